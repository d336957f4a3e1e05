#include "DatabaseBackup.h"

#include "common/DataFolder.h"
#include "common/ErrorLog.h"
#include "data/Database.h"
#include "data/TurkishCollation.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QVersionNumber>
#include <algorithm>
#include <filesystem>
#include <system_error>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace DatabaseBackup {
namespace {

QString extensionFor(const Database& db)
{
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
        if (!dir.exists()) {
            *reason = QStringLiteral("Klasör bulunamadı: %1").arg(native(dir.absolutePath()));
            return false;
        }
        QTemporaryFile file(dir.absoluteFilePath(QStringLiteral(".%1.XXXXXX").arg(info.fileName()) + TemporaryMark));
        file.setAutoRemove(false);
        if (!file.open()) {
            ErrorLog::write(QStringLiteral("Yedek için geçici dosya açılamadı: %1").arg(dir.absolutePath()), file.errorString());
            *reason = QStringLiteral("Klasöre yazılamıyor: %1").arg(native(dir.absolutePath()));
            return false;
        }
        m_path = file.fileName();
        file.close();
#ifndef Q_OS_WIN
        m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC);
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_EX);
#endif
        return true;
    }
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
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
#endif
}

// The Turkish reason of a failed copy; the driver's words go to the log.
QString copyFailed(const DbError& e, const QString& folder)
{
    ErrorLog::write(QStringLiteral("Veritabanı yedeği kopyalanamadı: %1").arg(folder), e.text());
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
    if ((e.nativeErrorCode().toInt() & 0xff) == 13 /* SQLITE_FULL */) {
        logged(reason, e.text());
        return diskFullText(QFileInfo(copy).absolutePath());
    }
    return logged(reason + QStringLiteral(" Ayrıntılar hata kaydında."), e.text());
}

// Puts the checked copy in place in one step: the earlier backup of that
// name is replaced only now.
bool moveIntoPlace(const QString& tmp, const QString& target, QString* reason)
{
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(tmp.toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), ec);
    if (ec) {
        *reason = logged(QStringLiteral("Yedek dosyası yerine konamadı: %1").arg(native(target)),
                         QString::fromLocal8Bit(ec.message().c_str()));
        return false;
    }
    return true;
}

// PRAGMA integrity_check on the copy, through a connection of its own. The
// copy is also turned into a single self-contained file (no write-ahead log).
bool checkSqliteCopy(const QString& file, QString* reason)
{
    static QAtomicInt counter;
    const QString name = QStringLiteral("kalvero-yedek-denetimi-%1").arg(counter.fetchAndAddRelaxed(1));
    bool ok = false;
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        c.setDatabaseName(file);
        if (!c.open()) {
            *reason = checkFailed(QStringLiteral("Yedek açılamadı."), c.lastError(), file);
        } else {
            // The name index is kept in Turkish order: the check compares with it.
            TurkishCollation::install(c);
            QSqlQuery q(c);
            if (!q.exec(QStringLiteral("PRAGMA journal_mode=DELETE"))) {
                *reason = checkFailed(QStringLiteral("Yedek denetlenemedi."), q.lastError(), file);
            } else if (!q.exec(QStringLiteral("PRAGMA integrity_check"))) {
                *reason = checkFailed(QStringLiteral("Yedek denetlenemedi."), q.lastError(), file);
            } else {
                QStringList answers;
                while (q.next())
                    answers << q.value(0).toString();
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

void runLongWork(const LongWork& runLong, const std::function<void()>& work)
{
    if (runLong)
        runLong(work);
    else
        work();
}

Result makeSqlite(Database& db, const QString& target, const LongWork& runLong)
{
    if (db.inTransaction())
        return failed(target, QStringLiteral("Bir kayıt işlemi sürerken yedek alınamaz."));
    removeLeftovers(QFileInfo(target).absolutePath());
    Reservation reservation;
    QString reason;
    if (!reservation.reserve(target, &reason))
        return failed(target, reason);
    const QString tmp = reservation.path();
    try {
        db.exec(QStringLiteral("VACUUM INTO ?"), {tmp});
    } catch (const DbError& e) {
        QFile::remove(tmp);
        return failed(target, copyFailed(e, QFileInfo(target).absolutePath()));
    }
    // The copy is a file of its own: its check needs nothing of this
    // connection and may run elsewhere.
    bool checked = false;
    runLongWork(runLong, [&] { checked = checkSqliteCopy(tmp, &reason); });
    if (!checked || !moveIntoPlace(tmp, target, &reason)) {
        QFile::remove(tmp);
        QFile::remove(tmp + QStringLiteral("-journal"));
        return failed(target, reason);
    }
    Result r;
    r.ok = true;
    r.path = target;
    return r;
}

// A PostgreSQL program: the one named, else on the PATH, else in the newest
// server binary folder. Empty when there is none.
QString findTool(const QString& named, const QString& program)
{
    if (!named.isEmpty())
        return QFileInfo(named).isExecutable() ? named : QString();
    const QString onPath = QStandardPaths::findExecutable(program);
    if (!onPath.isEmpty())
        return onPath;
    QDir lib(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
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

// Runs a program without a shell; false with the reason when it could not
// start or did not end well.
bool runTool(const QString& program, const QStringList& args, const QProcessEnvironment& env, QByteArray* out,
             QString* reason)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForStarted(30000)) {
        *reason = logged(QStringLiteral("%1 başlatılamadı.").arg(QFileInfo(program).fileName()), p.errorString());
        return false;
    }
    p.closeWriteChannel();
    p.waitForFinished(-1);
    if (out)
        *out = p.readAllStandardOutput();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        const QString err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        const QString details = err.isEmpty() ? p.errorString() : err;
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

Result makePostgres(Database& db, const QString& target, const Tools& tools, const LongWork& runLong)
{
    const QString pgDump = findTool(tools.pgDump, QStringLiteral("pg_dump"));
    const QString pgRestore = findTool(tools.pgRestore, QStringLiteral("pg_restore"));
    if (pgDump.isEmpty() || pgRestore.isEmpty())
        return failed(target, NoPgDumpText);
    removeLeftovers(QFileInfo(target).absolutePath());
    Reservation reservation;
    QString reason;
    if (!reservation.reserve(target, &reason))
        return failed(target, reason);
    const QString tmp = reservation.path();

    const QSqlDatabase c = db.connection();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("PGPASSWORD"));
    if (!c.password().isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), c.password());
    const QStringList dumpArgs{QStringLiteral("--format=custom"),
                               QStringLiteral("--no-password"),
                               QStringLiteral("--file=") + tmp,
                               QStringLiteral("--host=") + c.hostName(),
                               QStringLiteral("--port=") + QString::number(c.port()),
                               QStringLiteral("--username=") + c.userName(),
                               QStringLiteral("--dbname=") + c.databaseName()};
    QByteArray listing;
    bool ok = false;
    runLongWork(runLong, [&] {
        ok = runTool(pgDump, dumpArgs, env, nullptr, &reason)
             && runTool(pgRestore, {QStringLiteral("--list"), tmp}, env, &listing, &reason);
    });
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
    return chosen + day.toString(QStringLiteral("dd.MM.yyyy")) + extensionFor(db);
}

Result make(Database& db, const QString& target, const Tools& tools, const LongWork& runLong)
{
    if (target.trimmed().isEmpty())
        return failed(target, QStringLiteral("Yedek dosyasının adı boş."));
    return db.dialect() == Database::Dialect::PostgreSQL ? makePostgres(db, target, tools, runLong)
                                                         : makeSqlite(db, target, runLong);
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

QStringList automaticCopies(const QString& folder)
{
    const QRegularExpression re = automaticPattern();
    QList<QPair<QDate, QString>> found;
    for (const QString& f : QDir(folder).entryList(QDir::Files)) {
        const auto m = re.match(f);
        if (!m.hasMatch())
            continue;
        const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        if (d.isValid())
            found.append({d, QDir(folder).absoluteFilePath(f)});
    }
    std::sort(found.begin(), found.end());
    QStringList out;
    for (const auto& [day, path] : found)
        out << path;
    return out;
}

Result daily(Database& db, const QDate& today, const QString& folder, bool* made, const Tools& tools)
{
    if (made)
        *made = false;
    const QString dir = folder.isEmpty() ? automaticFolder() : folder;
    QDir().mkpath(dir);
    const QString target = targetPath(QDir(dir).absoluteFilePath(AutomaticBaseName), today, db);
    if (QFileInfo::exists(target)) {
        Result r;
        r.ok = true;
        r.path = target;
        return r;
    }
    Result r = make(db, target, tools);
    if (!r.ok)
        return r;
    if (made)
        *made = true;
    QStringList copies = automaticCopies(dir);
    while (copies.size() > AutomaticKept)
        QFile::remove(copies.takeFirst());
    return r;
}

} // namespace DatabaseBackup
