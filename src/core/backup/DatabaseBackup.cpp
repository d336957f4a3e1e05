/*
 * Makes database backups and manages the automatic daily copies. For SQLite, a copy is written
 * into a reserved hidden temporary file (by VACUUM INTO, or by the online backup API in steps),
 * checked with quick_check on its own connection, then renamed over the target. For PostgreSQL,
 * pg_dump writes the temporary file and pg_restore --list must read it back before the rename.
 * daily names the copy after the day, does nothing when that file exists, prunes old copies with
 * BackupRetention and passes the new copy on to a second folder. Leftover temporaries are told
 * from copies still being written by an flock held on them.
 */
#include "DatabaseBackup.h"

#include "admin/IslemGunlugu.h"
#include "admin/Rights.h"
#include "common/DataFolder.h"
#include "common/ErrorLog.h"
#include "data/Database.h"
#include "data/TurkishCollation.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThread>
#include <QVersionNumber>
#include <algorithm>
#include <sqlite3.h>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace DatabaseBackup {
namespace {

QString extensionFor(const Database& db)
{
    // The extension follows the dialect: a pg_dump archive for PostgreSQL, a database file
    // otherwise.
    return db.dialect() == Database::Dialect::PostgreSQL ? QStringLiteral(".dump") : QStringLiteral(".db");
}

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

Result failed(const QString& target, const QString& reason)
{
    Result r;
    r.path = target;
    r.reason = reason;
    return r;
}

// Temporary copies are hidden files named ".<target>.XXXXXX.gecici" (the
// copy's own journal files add a suffix to that name).
const QString TemporaryMark = QStringLiteral(".gecici");

// An empty file with a unique name in the target's folder, locked for as
// long as the backup runs: a leftover is told from a copy still being
// written by that lock. false when the folder cannot be written to.
class Reservation {
public:
    bool reserve(const QString& target, QString* reason)
    {
        const QFileInfo info(target);
        const QDir dir = info.absoluteDir();
        // A missing folder is reported by name; it is not created here.
        if (!dir.exists()) {
            *reason = QStringLiteral("Klasör bulunamadı: %1").arg(native(dir.absolutePath()));
            return false;
        }
        // QTemporaryFile replaces the X run with a unique value, so two backups to the same target
        // never share a temporary file. The leading dot hides the file and is what removeLeftovers
        // looks for.
        QTemporaryFile file(dir.absoluteFilePath(QStringLiteral(".%1.XXXXXX").arg(info.fileName()) + TemporaryMark));
        // Auto-removal is off because the file must outlive this object: the copy is written into
        // it and later renamed to the target.
        file.setAutoRemove(false);
        if (!file.open()) {
            ErrorLog::write(QStringLiteral("Yedek için geçici dosya açılamadı: %1").arg(dir.absolutePath()), file.errorString());
            *reason = QStringLiteral("Klasöre yazılamıyor: %1").arg(native(dir.absolutePath()));
            return false;
        }
        m_path = file.fileName();
        // The Qt handle is closed before the copy is written; the lock is held on a separate
        // descriptor.
        file.close();
#ifndef Q_OS_WIN
        // Outside Windows, a read-only descriptor holds an exclusive flock until the Reservation
        // is destroyed, and inUse tests that lock. A failed open leaves m_fd at -1 and the file
        // unlocked.
        m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC);
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_EX);
#endif
        return true;
    }
    // Closing the descriptor releases the flock. The temporary file itself stays; its callers move
    // it into place or remove it.
    ~Reservation()
    {
#ifndef Q_OS_WIN
        if (m_fd >= 0)
            ::close(m_fd);
#endif
    }
    const QString& path() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
};

// Whether a temporary copy is still being written (its lock is held).
bool inUse(const QString& file)
{
#ifdef Q_OS_WIN
    Q_UNUSED(file);
    return false;
#else
    // A file that cannot be opened counts as not in use.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A new descriptor's flock conflicts with the one a Reservation holds, so this non-blocking
    // attempt fails just while a writer keeps its lock. When it succeeds, closing fd drops the
    // lock at once.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
#endif
}

// The Turkish reason of a failed copy; the driver's words go to the log.
QString copyFailed(const DbError& e, const QString& folder)
{
    ErrorLog::write(QStringLiteral("Veritabanı yedeği kopyalanamadı: %1").arg(folder), e.text());
    // Only a DiskFull error gets its own text; every other driver error gets the general text,
    // with the details in the log.
    if (e.kind() == DbError::Kind::DiskFull)
        return diskFullText(folder);
    return QStringLiteral("Veritabanı kopyalanamadı. Ayrıntılar hata kaydında.");
}

// The Turkish reason; the details (a driver's or the system's words) go to
// the error log.
QString logged(const QString& reason, const QString& details)
{
    ErrorLog::write(QStringLiteral("Yedek alınamadı: ") + reason, details);
    return reason;
}

// A check of the copy that failed; a full disk says so.
QString checkFailed(const QString& reason, const QSqlError& e, const QString& copy)
{
    // The low byte of the native code is SQLite's primary result code, so an extended code of the
    // full-disk class also matches.
    if ((e.nativeErrorCode().toInt() & 0xff) == 13 /* SQLITE_FULL */) {
        logged(reason, e.text());
        // The disk-full text names the copy's folder; the driver's words are still logged.
        return diskFullText(QFileInfo(copy).absolutePath());
    }
    return logged(reason + QStringLiteral(" Ayrıntılar hata kaydında."), e.text());
}

// Puts the checked copy in place in one step: the earlier backup of that
// name is replaced only now.
bool moveIntoPlace(const QString& tmp, const QString& target, QString* reason)
{
    // The earlier copy's verification does not pass to this one.
    QFile::remove(target + VerifiedSuffix);
    std::error_code ec;
    // The error_code overload does not throw. The rename replaces an existing target in one call,
    // so the earlier backup stays until this call succeeds.
    std::filesystem::rename(std::filesystem::path(tmp.toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), ec);
    if (ec) {
        *reason = logged(QStringLiteral("Yedek dosyası yerine konamadı: %1").arg(native(target)),
                         QString::fromLocal8Bit(ec.message().c_str()));
        return false;
    }
    return true;
}

// PRAGMA quick_check on the copy, through a connection of its own: every
// page and record is read (the full index-against-table check follows in
// the background). The copy is also turned into a single self-contained
// file (no write-ahead log).
bool checkSqliteCopy(const QString& file, QString* reason)
{
    static QAtomicInt counter;
    // Each check gets its own connection name from a shared atomic counter, so checks on different
    // threads never share a QSqlDatabase connection.
    const QString name = QStringLiteral("kalvero-yedek-denetimi-%1").arg(counter.fetchAndAddRelaxed(1));
    bool ok = false;
    {
        // The block scope makes c and q go away before removeDatabase, which expects no object
        // still using that connection name.
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        c.setDatabaseName(file);
        if (!c.open()) {
            *reason = checkFailed(QStringLiteral("Yedek açılamadı."), c.lastError(), file);
        } else {
            // The name index is kept in Turkish order: the check compares with it.
            TurkishCollation::install(c);
            QSqlQuery q(c);
            // journal_mode=DELETE runs first and turns a copy in write-ahead mode into one file;
            // if it fails, quick_check is not run.
            if (!q.exec(QStringLiteral("PRAGMA journal_mode=DELETE"))) {
                *reason = checkFailed(QStringLiteral("Yedek denetlenemedi."), q.lastError(), file);
            } else if (!q.exec(QStringLiteral("PRAGMA quick_check"))) {
                *reason = checkFailed(QStringLiteral("Yedek denetlenemedi."), q.lastError(), file);
            } else {
                QStringList answers;
                while (q.next())
                    answers << q.value(0).toString();
                // quick_check returns the single row "ok" when it finds nothing; any other rows
                // are its findings and are joined into the reason.
                ok = answers == QStringList{QStringLiteral("ok")};
                if (!ok)
                    *reason = QStringLiteral("Yedek denetimi hatalı: %1").arg(answers.join(QStringLiteral("; ")));
            }
            q.finish();
            c.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// A checked SQLite copy goes in place; one that is not ready (or cannot be
// moved) is removed and the reason returned.
Result placeCopy(const QString& tmp, const QString& target, bool ready, QString* reason)
{
    // *reason was filled by whichever step failed. The temporary copy and its rollback journal are
    // removed, and the earlier backup under the target name stays untouched.
    if (!ready || !moveIntoPlace(tmp, target, reason)) {
        QFile::remove(tmp);
        QFile::remove(tmp + QStringLiteral("-journal"));
        return failed(target, *reason);
    }
    Result r;
    r.ok = true;
    r.path = target;
    return r;
}

void runLongWork(const LongWork& runLong, const std::function<void()>& work)
{
    // Without a runner, the work runs on the calling thread and blocks it until done.
    if (runLong)
        runLong(work);
    else
        work();
}

Result makeSqlite(Database& db, const QString& target, const LongWork& runLong)
{
    // VACUUM cannot run inside an open transaction, so this case is refused with a clear reason
    // before any file is touched.
    if (db.inTransaction())
        return failed(target, QStringLiteral("Bir kayıt işlemi sürerken yedek alınamaz."));
    // This runs before the reservation. On Windows inUse never reports a file as in use, so
    // cleaning after reserving would delete this run's own temporary file.
    removeLeftovers(QFileInfo(target).absolutePath());
    Reservation reservation;
    QString reason;
    if (!reservation.reserve(target, &reason))
        return failed(target, reason);
    const QString tmp = reservation.path();
    try {
        // Writes the whole database through this connection into the reserved, still empty file,
        // with the path bound as a parameter.
        db.exec(QStringLiteral("VACUUM INTO ?"), {tmp});
    } catch (const DbError& e) {
        QFile::remove(tmp);
        Result r = failed(target, copyFailed(e, QFileInfo(target).absolutePath()));
        // A damaged-database error also sets r.damaged besides the reason.
        r.damaged = e.kind() == DbError::Kind::Damaged;
        return r;
    }
    // The copy is a file of its own: its check needs nothing of this
    // connection and may run elsewhere.
    bool checked = false;
    // checked is captured by reference and read right after this call, so a runner must have
    // finished the work when it returns.
    runLongWork(runLong, [&] { checked = checkSqliteCopy(tmp, &reason); });
    return placeCopy(tmp, target, checked, &reason);
}

sqlite3* handleOf(const QSqlDatabase& c)
{
    // The Qt SQLite driver's handle() is a QVariant holding sqlite3*. The type-name test turns any
    // other driver into nullptr, which copyInSteps reports as no connection.
    const QVariant v = c.driver() ? c.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

// Copies every page of `own`'s database into `file`, `steps.pages` at a
// time, in one read transaction; false with the reason when it failed.
bool copyInSteps(Database& own, const QString& file, const Steps& steps, QString* reason)
{
    sqlite3* source = handleOf(own.connection());
    if (!source) {
        *reason = QStringLiteral("Veritabanı kopyalanamadı: bağlantı yok");
        return false;
    }
    // One snapshot for the whole copy: the read transaction stays open
    // between the steps.
    own.exec(QStringLiteral("BEGIN"));
    // EndRead commits on every way out of the function, including a thrown DbError, so the read
    // transaction never outlives the copy; a failing COMMIT is ignored.
    struct EndRead {
        Database& db;
        ~EndRead()
        {
            try {
                db.exec(QStringLiteral("COMMIT"));
            } catch (const DbError&) {
            }
        }
    } endRead{own};
    // A plain BEGIN takes no snapshot until the first read, so this query starts the read now and
    // every step copies the same state.
    own.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
    sqlite3* dest = nullptr;
    // On a failed open, sqlite3_errmsg still gives the reason, and sqlite3_close must release the
    // handle it returned.
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr)
        != SQLITE_OK) {
        *reason = QStringLiteral("Yedek dosyası açılamadı: %1").arg(QString::fromUtf8(sqlite3_errmsg(dest)));
        sqlite3_close(dest);
        return false;
    }
    // The copy is a temporary file until checked: no journal, no sync of
    // its own. It goes to the disk a few megabytes at a time instead, from
    // this thread, so no large write-back competes with a posting's sync.
    sqlite3_exec(dest, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
    // This is the number of steps between syncs, so that about 8 MiB is written per sync, taking
    // pages as 4096 bytes. With steps.pages = 100, 8388608 / 409600 gives 20 steps; when one step
    // is over 8 MiB, it is at least 1.
    const int stepsPerSync = qMax(1, (8 << 20) / (qMax(1, steps.pages) * 4096));
    int rc = SQLITE_OK;
    if (sqlite3_backup* b = sqlite3_backup_init(dest, "main", source, "main")) {
        // The copy goes on while steps succeed or meet a busy or locked source and the stop flag,
        // when given, is not set; SQLITE_DONE ends it.
        const auto goesOn = [&] {
            return (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && !(steps.stop && steps.stop->load());
        };
        int n = 0;
        do {
            rc = sqlite3_backup_step(b, steps.pages);
            // fd is a plain descriptor of the destination, and fdatasync through it flushes the
            // pages written so far; when open failed (fd -1), no syncing is done.
            if (fd >= 0 && ++n % stepsPerSync == 0)
                ::fdatasync(fd);
            if (goesOn())
                QThread::msleep(static_cast<unsigned long>(qMax(1, steps.pauseMs)));
        } while (goesOn());
        sqlite3_backup_finish(b);
    } else {
        // When sqlite3_backup_init fails, the reason comes from dest's error code.
        rc = sqlite3_errcode(dest);
    }
    if (fd >= 0) {
        ::fdatasync(fd);
        ::close(fd);
    }
    // rc still at SQLITE_OK can only come from the stop flag. Any other code that is not DONE,
    // including busy or locked at the moment of stopping, is reported through sqlite3_errstr.
    if (rc != SQLITE_DONE)
        *reason = rc == SQLITE_OK ? QStringLiteral("Yedek yarıda bırakıldı (program kapanıyor).")
                                  : QStringLiteral("Veritabanı kopyalanamadı: %1")
                                        .arg(QString::fromUtf8(sqlite3_errstr(rc)));
    sqlite3_close(dest);
    return rc == SQLITE_DONE;
}

} // namespace

QString findTool(const QString& named, const QString& program)
{
    // An explicitly named tool is used only if it is executable, with no fallback. Otherwise the
    // search goes to PATH, then to the newest versioned folder under /usr/lib/postgresql.
    if (!named.isEmpty())
        return QFileInfo(named).isExecutable() ? named : QString();
    const QString onPath = QStandardPaths::findExecutable(program);
    if (!onPath.isEmpty())
        return onPath;
    QDir lib(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Folder names are compared as version numbers, so "9" sorts before "16", which a text sort
    // would reverse. The loop below walks from the highest.
    std::sort(versions.begin(), versions.end(), [](const QString& a, const QString& b) {
        return QVersionNumber::fromString(a) < QVersionNumber::fromString(b);
    });
    for (auto it = versions.crbegin(); it != versions.crend(); ++it) {
        const QString candidate = lib.absoluteFilePath(*it + QStringLiteral("/bin/") + program);
        if (QFileInfo(candidate).isExecutable())
            return candidate;
    }
    return {};
}

bool runTool(const QString& program, const QStringList& args, const QProcessEnvironment& env, QByteArray* out,
             QString* reason)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    // The start is waited for up to 30 s; the finish is waited for without limit, since a dump can
    // take long.
    if (!p.waitForStarted(30000)) {
        *reason = logged(QStringLiteral("%1 başlatılamadı.").arg(QFileInfo(program).fileName()), p.errorString());
        return false;
    }
    // Closing the write channel lets a tool that reads standard input see its end instead of
    // waiting.
    p.closeWriteChannel();
    p.waitForFinished(-1);
    // Standard output is read in full after the tool has finished and is held in memory.
    if (out)
        *out = p.readAllStandardOutput();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        const QString err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        const QString details = err.isEmpty() ? p.errorString() : err;
        // For a full disk, the folder comes from the --file= argument (mid(7) drops its
        // 7-character prefix). With no such argument, as for pg_restore --list, the path is empty.
        if (details.contains(QLatin1String("No space left on device"))) {
            logged(QFileInfo(program).fileName(), details);
            *reason = diskFullText(QFileInfo(args.filter(QStringLiteral("--file=")).value(0).mid(7)).absolutePath());
        } else {
            *reason = logged(QStringLiteral("%1 hata verdi (%2). Ayrıntılar hata kaydında.")
                                 .arg(QFileInfo(program).fileName())
                                 .arg(p.exitCode()),
                             details);
        }
        return false;
    }
    return true;
}

QProcessEnvironment toolEnvironment(const Database& db)
{
    const QSqlDatabase c = db.connection();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An inherited PGPASSWORD is removed, so only the connection's own password, when set, reaches
    // the tools.
    env.remove(QStringLiteral("PGPASSWORD"));
    if (!c.password().isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), c.password());
    return env;
}

QStringList connectionArguments(const Database& db)
{
    const QSqlDatabase c = db.connection();
    // --no-password makes a tool fail rather than prompt, since nothing is written to its input.
    return {QStringLiteral("--no-password"), QStringLiteral("--host=") + c.hostName(),
            QStringLiteral("--port=") + QString::number(c.port()), QStringLiteral("--username=") + c.userName()};
}

namespace {

Result makePostgres(Database& db, const QString& target, const Tools& tools, const LongWork& runLong)
{
    const QString pgDump = findTool(tools.pgDump, QStringLiteral("pg_dump"));
    const QString pgRestore = findTool(tools.pgRestore, QStringLiteral("pg_restore"));
    // Both tools are required: pg_restore reading the dump back is the only check of the copy.
    if (pgDump.isEmpty() || pgRestore.isEmpty())
        return failed(target, NoPgDumpText);
    removeLeftovers(QFileInfo(target).absolutePath());
    Reservation reservation;
    QString reason;
    if (!reservation.reserve(target, &reason))
        return failed(target, reason);
    const QString tmp = reservation.path();

    const QProcessEnvironment env = toolEnvironment(db);
    const QStringList dumpArgs = QStringList{QStringLiteral("--format=custom"), QStringLiteral("--file=") + tmp}
                                 + connectionArguments(db)
                                 + QStringList{QStringLiteral("--dbname=") + db.connection().databaseName()};
    QByteArray listing;
    bool ok = false;
    // pg_restore --list runs only after pg_dump succeeded, and both run inside the long-work
    // runner.
    runLongWork(runLong, [&] {
        ok = runTool(pgDump, dumpArgs, env, nullptr, &reason)
             && runTool(pgRestore, {QStringLiteral("--list"), tmp}, env, &listing, &reason);
    });
    // An empty listing counts as an unreadable dump even when pg_restore exited with 0.
    if (ok && listing.trimmed().isEmpty())
        reason = QStringLiteral("pg_restore yedeği okuyamadı.");
    if (!ok || listing.trimmed().isEmpty() || !moveIntoPlace(tmp, target, &reason)) {
        QFile::remove(tmp);
        return failed(target, reason);
    }
    Result r;
    r.ok = true;
    r.path = target;
    return r;
}

QRegularExpression automaticPattern()
{
    // Matches the automatic base name followed by a dd.MM.yyyy day and the .db or .dump extension.
    // Groups 1 to 3 are day, month and year, and group 4 is the extension.
    return QRegularExpression(QStringLiteral("^%1(\\d{2})\\.(\\d{2})\\.(\\d{4})\\.(db|dump)$")
                                  .arg(QRegularExpression::escape(AutomaticBaseName)));
}

} // namespace

QString Result::message() const
{
    return ok ? SuccessText + QLatin1Char('\n') + native(path) : FailureText + QLatin1Char('\n') + reason;
}

QString targetPath(const QString& chosen, const QDate& day, const Database& db)
{
    // The chosen path is a prefix: the day and extension are appended to it as they are, with no
    // separator.
    return chosen + day.toString(QStringLiteral("dd.MM.yyyy")) + extensionFor(db);
}

Result makeInSteps(Database& own, const QString& target, const Steps& steps)
{
    // Only SQLite is copied in steps; any other dialect goes to make without tools or a runner.
    if (own.dialect() != Database::Dialect::SQLite)
        return make(own, target);
    QString reason;
    Reservation reservation;
    if (!reservation.reserve(target, &reason))
        return failed(target, reason);
    const QString tmp = reservation.path();
    bool copied = false;
    try {
        // copyInSteps can throw DbError from its BEGIN or its first read on own. The temporary
        // copy is then removed and damage is flagged as in makeSqlite.
        copied = copyInSteps(own, tmp, steps, &reason);
    } catch (const DbError& e) {
        Result r = failed(target, copyFailed(e, QFileInfo(target).absolutePath()));
        r.damaged = e.kind() == DbError::Kind::Damaged;
        QFile::remove(tmp);
        return r;
    }
    // quick_check runs only when the stepped copy completed, and on this path it runs on the
    // calling thread.
    return placeCopy(tmp, target, copied && checkSqliteCopy(tmp, &reason), &reason);
}

Result make(Database& db, const QString& target, const Tools& tools, const LongWork& runLong)
{
    // A blank name is refused before any tool or file is touched.
    if (target.trimmed().isEmpty())
        return failed(target, QStringLiteral("Yedek dosyasının adı boş."));
    return db.dialect() == Database::Dialect::PostgreSQL ? makePostgres(db, target, tools, runLong)
                                                         : makeSqlite(db, target, runLong);
}

Result take(Database& db, const QString& target, const Tools& tools, const LongWork& runLong)
{
    Result r = make(db, target, tools, runLong);
    // Only a successful backup gets an entry, with the file name as record and the full path as
    // text. writeAfter is used because the file is already stored.
    if (r.ok)
        IslemGunlugu::writeAfter(db, {Rights::text(Rights::Action::Backup), QFileInfo(r.path).fileName(), {}, {},
                                      QDir::toNativeSeparators(r.path), {}});
    return r;
}

QString diskFullText(const QString& folder)
{
    return QStringLiteral("Diskte yer kalmadı; yedek alınamadı: %1\nÖnceki yedekler olduğu gibi duruyor. "
                          "Diskte yer açıp yedeği tekrar alın.")
        .arg(native(folder));
}

int removeLeftovers(const QString& folder, bool belowToo)
{
    int removed = 0;
    QDir dir(folder);
    // Hidden names that contain the mark anywhere are matched, which also takes in the copies'
    // journal files, whose names go on past the mark.
    const QStringList names = dir.entryList({QStringLiteral(".*") + TemporaryMark + QLatin1Char('*')},
                                            QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        // A copy and its journal files go together, unless it is still written.
        const QString copy = dir.absoluteFilePath(name.left(name.indexOf(TemporaryMark) + TemporaryMark.size()));
        if (inUse(copy))
            continue;
        if (QFile::remove(dir.absoluteFilePath(name)))
            ++removed;
    }
    // The logged count covers this folder only. Counts from the folders below are added to the
    // return value and logged by their own calls.
    if (removed > 0)
        ErrorLog::write(QStringLiteral("Yarım kalmış yedeklerden kalan %1 geçici dosya silindi (%2)").arg(removed).arg(folder));
    if (belowToo)
        for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            removed += removeLeftovers(dir.absoluteFilePath(sub), true);
    return removed;
}

QString automaticFolder()
{
    return DataFolder::backupsDir() + QLatin1Char('/') + AutomaticFolderName;
}

namespace {

// Every automatic copy in `dir` with its day and size.
QList<BackupRetention::CopyFile> automaticFiles(const QString& dir)
{
    const QRegularExpression re = automaticPattern();
    QList<BackupRetention::CopyFile> out;
    for (const QFileInfo& f : QDir(dir).entryInfoList(QDir::Files)) {
        const auto m = re.match(f.fileName());
        // QDate(year, month, day) is built from groups 3, 2 and 1. An impossible day such as day
        // 31 of month 02 gives an invalid date, and the file is skipped like any name that does
        // not match.
        const QDate d = m.hasMatch() ? QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt())
                                     : QDate();
        if (d.isValid())
            out.append({f.absoluteFilePath(), d, f.size()});
    }
    return out;
}

void prune(const QString& dir, const QDate& today, int sharePercent)
{
    // The free space is read on the folder's file system after the new copy was written.
    const qint64 free = QStorageInfo(dir).bytesAvailable();
    for (const QString& old : BackupRetention::toRemove(automaticFiles(dir), today, free, sharePercent)) {
        QFile::remove(old);
        // A copy's verified mark goes with it, so it cannot pass to a later file of the same name.
        QFile::remove(old + VerifiedSuffix);
    }
}

// The checked copy on into the second folder, through a temporary file
// there; empty when it went, else why not.
QString copyToSecond(const QString& copy, const QString& folder, QString* placed)
{
    // The second folder must already exist; it is not created.
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("İkinci yedek klasörü bulunamadı: %1").arg(native(folder));
    const QString target = QDir(folder).absoluteFilePath(QFileInfo(copy).fileName());
    QString reason;
    Reservation reservation;
    if (!reservation.reserve(target, &reason))
        return reason;
    const QString tmp = reservation.path();
    QFile in(copy);
    QFile out(tmp);
    bool ok = in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly);
    QByteArray block;
    // Copied in 1 MiB blocks; a short write stops the loop.
    while (ok && !(block = in.read(1 << 20)).isEmpty())
        ok = out.write(block) == block.size();
    // The data is flushed and fsync'ed before the rename, so the renamed file has its contents on
    // disk.
    ok = ok && in.error() == QFileDevice::NoError && out.flush() && ::fsync(out.handle()) == 0;
    if (!ok) {
        reason = QStringLiteral("İkinci yedek klasörüne yazılamadı: %1 (%2)")
                     .arg(native(folder), out.error() != QFileDevice::NoError ? out.errorString() : in.errorString());
        out.close();
        QFile::remove(tmp);
        return reason;
    }
    out.close();
    if (!moveIntoPlace(tmp, target, &reason)) {
        QFile::remove(tmp);
        return reason;
    }
    *placed = target;
    return QString();
}

} // namespace

QStringList automaticCopies(const QString& folder)
{
    QList<BackupRetention::CopyFile> found = automaticFiles(folder);
    // Sorted by the day in the name, oldest first; files of the same day keep no set order.
    std::sort(found.begin(), found.end(),
              [](const BackupRetention::CopyFile& a, const BackupRetention::CopyFile& b) { return a.day < b.day; });
    QStringList out;
    for (const BackupRetention::CopyFile& f : std::as_const(found))
        out << f.path;
    return out;
}

Result daily(Database& db, const QDate& today, const QString& folder, bool* made, const Tools& tools)
{
    DailyPlaces places;
    places.folder = folder;
    return daily(db, today, places, made, tools);
}

Result daily(Database& db, const QDate& today, const DailyPlaces& places, bool* made, const Tools& tools,
             const Steps* inSteps)
{
    // *made starts false and becomes true only after a new copy was made, not when today's copy
    // already existed.
    if (made)
        *made = false;
    const QString dir = places.folder.isEmpty() ? automaticFolder() : places.folder;
    QDir().mkpath(dir);
    const QString target = targetPath(QDir(dir).absoluteFilePath(AutomaticBaseName), today, db);
    // An existing file for today counts as success with no new copy, no pruning and no
    // second-folder copy, so each folder gets at most one copy a day.
    if (QFileInfo::exists(target)) {
        Result r;
        r.ok = true;
        r.path = target;
        return r;
    }
    Result r = inSteps ? makeInSteps(db, target, *inSteps) : make(db, target, tools);
    if (!r.ok)
        return r;
    if (made)
        *made = true;
    // Pruning runs only after a new copy, before the second folder gets it; toRemove always keeps
    // the newest, so today's copy survives.
    prune(dir, today, places.sharePercent);
    if (!places.secondFolder.trimmed().isEmpty()) {
        // A failure in the second folder does not make r fail: its reason goes into
        // r.secondReason, and that folder is pruned only when the copy arrived.
        r.secondReason = copyToSecond(target, places.secondFolder.trimmed(), &r.secondPath);
        if (r.secondReason.isEmpty())
            prune(places.secondFolder.trimmed(), today, places.sharePercent);
    }
    return r;
}

QString secondFolderText(const QString& reason)
{
    return QStringLiteral("Günlük yedek ikinci yedek klasörüne alınamadı. Bu uyarı sorun giderilene kadar "
                          "bir daha gösterilmeyecek.\n") + reason;
}

void markVerified(const QString& copy)
{
    QFile mark(copy + VerifiedSuffix);
    // The mark holds the current time in ISO form; its file time is what isVerified compares with
    // the copy's.
    if (mark.open(QIODevice::WriteOnly | QIODevice::Truncate))
        mark.write(QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + "\n");
}

bool isVerified(const QString& copy)
{
    const QFileInfo mark(copy + VerifiedSuffix);
    // A mark older than the copy belongs to an earlier file of that name.
    return mark.exists() && mark.lastModified() >= QFileInfo(copy).lastModified();
}

QString copyDamagedText(const QString& copy)
{
    return QStringLiteral("Yedeğin tam denetiminde bozukluk bulundu: %1\nBu yedek geri yüklenmemeli. "
                          "Veritabanının kendisinde de bozukluk olabilir; lütfen teknik destek alın.")
        .arg(native(copy));
}

} // namespace DatabaseBackup
