/*
 * Prepares a chosen backup for restoring and later puts it in place. For SQLite, prepare() copies
 * the backup to a staged file beside the database. It checks the staged file with the quick check
 * and reads its schema version, then takes a copy of the current database before reporting ok.
 * putInPlace() then renames the staged file over the database file, and refuses while the
 * write-ahead log still holds pages. For PostgreSQL, the dump is loaded into a new database and
 * the caller gets its URL. record() writes the restore into the action record through a freshly
 * opened connection.
 */
#include "DatabaseRestore.h"

#include "DatabaseBackup.h"
#include "admin/IslemGunlugu.h"
#include "admin/OperatorSession.h"
#include "admin/Rights.h"
#include "common/ErrorLog.h"
#include "common/DataFolder.h"
#include "data/BackgroundCheck.h"
#include "data/Database.h"
#include "data/Migrations.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>
#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace DatabaseRestore {
namespace {

// Paths shown to the operator use the platform's separators.
QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// Builds the Prepared returned by each refusal; it carries only the operator's reason.
Prepared refused(const QString& reason)
{
    Prepared p;
    p.reason = reason;
    return p;
}

// The file's bytes (or a folder's entries) on the disk before going on.
void syncToDisk(const QString& path)
{
    // The sync is best effort: a path that cannot be opened is skipped silently. Opening a folder
    // read-only and calling fsync makes a rename inside it durable.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The copy's schema version; 0 when it has none (not a database of ours).
int versionOf(const QString& file)
{
    // Opening can throw DbError; prepare() catches it and refuses.
    auto copy = Database::openSqlite(file);
    return copy->schemaVersion();
}

Prepared preparePostgres(Database& db, const QString& dump, const QDateTime& now,
                         const DatabaseBackup::LongWork& runLong, const DatabaseBackup::Tools& tools)
{
    // Counts the other sessions on this database. Two other tills connected give a refusal that
    // names the count 2.
    const int others = db.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity "
                                                "WHERE datname = current_database() AND pid <> pg_backend_pid()"))
                           .toInt();
    if (others > 0)
        return refused(QStringLiteral("Veritabanına bağlı başka bir kasa var (%1 bağlantı). Geri yüklemeden önce "
                                      "diğer kasalarda programı kapatın.")
                           .arg(others));
    const QString pgRestore = DatabaseBackup::findTool(tools.pgRestore, QStringLiteral("pg_restore"));
    if (pgRestore.isEmpty())
        return refused(QStringLiteral("PostgreSQL yedeğini geri yüklemek için pg_restore bulunamadı."));
    // A new database named after the current one, "_geri_" and the time as yyyyMMdd_HHmmss. The
    // current database is left untouched.
    const QString name = db.connection().databaseName() + QStringLiteral("_geri_")
                         + now.toString(QStringLiteral("yyyyMMdd_HHmmss"));
    try {
        db.exec(QStringLiteral("CREATE DATABASE %1").arg(Database::q(name)));
    } catch (const DbError& e) {
        return refused(QStringLiteral("Geri yükleme için yeni veritabanı oluşturulamadı: %1").arg(e.text()));
    }
    // Cleanup for each later refusal. A failed drop is ignored, so the operator sees the refusal's
    // own reason.
    const auto dropNew = [&] {
        try {
            db.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(Database::q(name)));
        } catch (const DbError&) {
        }
    };
    QString reason;
    bool loaded = false;
    // With --single-transaction and --exit-on-error, pg_restore loads all or nothing. With
    // --no-owner, the objects belong to the connecting user.
    const QStringList args = QStringList{QStringLiteral("--no-owner"), QStringLiteral("--exit-on-error"),
                                         QStringLiteral("--single-transaction")}
                             + DatabaseBackup::connectionArguments(db)
                             + QStringList{QStringLiteral("--dbname=") + name, dump};
    // The lambda captures by reference, so runLong must return only once the work has ended.
    const auto work = [&] {
        loaded = DatabaseBackup::runTool(pgRestore, args, DatabaseBackup::toolEnvironment(db), nullptr, &reason);
    };
    if (runLong)
        runLong(work);
    else
        work();
    if (!loaded) {
        dropNew();
        return refused(QStringLiteral("Seçilen yedek geri yüklenemedi; hiçbir şey değişmedi: %1\n%2")
                           .arg(native(dump), reason));
    }
    // The URL of the new database is built from the current connection's user, password, host and
    // port. It is handed back as newServer, password included.
    QUrl server;
    server.setScheme(QStringLiteral("postgresql"));
    server.setUserName(db.connection().userName());
    server.setPassword(db.connection().password());
    server.setHost(db.connection().hostName());
    server.setPort(db.connection().port());
    server.setPath(QLatin1Char('/') + name);
    int version = 0;
    // A database that cannot be opened or read counts as version 0, that is, not one of ours.
    try {
        auto restored = Database::openPostgres(server.toString());
        version = restored->schemaVersion();
    } catch (const DbError&) {
        version = 0;
    }
    // Only versions 1 up to Migrations::latestVersion() pass. A newer version needs a newer
    // program.
    if (version <= 0 || version > Migrations::latestVersion()) {
        dropNew();
        return refused(version <= 0
                           ? QStringLiteral("Seçilen dosya bu programın veritabanı yedeği değil: %1").arg(native(dump))
                           : QStringLiteral("Seçilen yedek programın daha yeni bir sürümüyle alınmış; "
                                            "önce programı güncelleyin: %1")
                                 .arg(native(dump)));
    }
    Prepared p;
    p.ok = true;
    p.newServer = server.toString();
    // On PostgreSQL the current database stays as it was, so keptCurrent describes it instead of
    // naming a file.
    p.keptCurrent = db.description();
    return p;
}

} // namespace

// Walks the folder and every folder below it. Only files with the dialect's extension are kept
// (.dump on PostgreSQL, .db otherwise), newest modification time first.
QList<Copy> copies(const Database& db, const QString& folder)
{
    const QString dir = folder.isEmpty() ? DataFolder::backupsDir() : folder;
    const QString suffix = db.dialect() == Database::Dialect::PostgreSQL ? QStringLiteral(".dump")
                                                                         : QStringLiteral(".db");
    QList<Copy> out;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        // Hidden files are copies still being written.
        if (f.fileName().startsWith(QLatin1Char('.')) || !f.fileName().endsWith(suffix))
            continue;
        out.append({f.absoluteFilePath(), f.lastModified(), f.size(), DatabaseBackup::isVerified(f.absoluteFilePath())});
    }
    // Descending by time, so the newest copy comes first.
    std::sort(out.begin(), out.end(), [](const Copy& a, const Copy& b) { return a.made > b.made; });
    return out;
}

// 1572864 bytes gives "1,5 MB", with the Turkish decimal comma and one decimal.
QString sizeText(qint64 bytes)
{
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(double(bytes) / 1048576.0, 'f', 1)
           + QStringLiteral(" MB");
}

// The staged file sits beside the database, so the rename in putInPlace() stays on one file
// system.
QString stagedPath(const QString& databaseFile)
{
    return databaseFile + QStringLiteral(".geri_yukleme");
}

Prepared prepare(Database& db, const QString& copy, const QDateTime& now, const DatabaseBackup::LongWork& runLong,
                 const DatabaseBackup::Tools& tools)
{
    // A restore is refused while this connection has an open transaction.
    if (db.inTransaction())
        return refused(QStringLiteral("Bir kayıt işlemi sürerken geri yükleme yapılamaz."));
    if (!QFileInfo(copy).isFile())
        return refused(QStringLiteral("Yedek dosyası bulunamadı: %1").arg(native(copy)));
    if (db.dialect() == Database::Dialect::PostgreSQL)
        return preparePostgres(db, copy, now, runLong, tools);
    const QString databaseFile = db.connection().databaseName();
    // canonicalFilePath resolves links, so a link to the database also counts as the database
    // itself.
    if (QFileInfo(copy).canonicalFilePath() == QFileInfo(databaseFile).canonicalFilePath())
        return refused(QStringLiteral("Seçilen dosya kullanılan veritabanının kendisi."));

    // What is checked is what will be put in place: the staged file.
    Prepared p;
    p.staged = stagedPath(databaseFile);
    // Clears the staged file and any SQLite side files left by an earlier attempt, so the check
    // sees only this copy.
    const auto dropStaged = [&] {
        for (const char* s : {"", "-wal", "-shm", "-journal"})
            QFile::remove(p.staged + QLatin1String(s));
    };
    dropStaged();
    bool copied = false;
    BackgroundCheck::Finding check;
    const auto work = [&] {
        copied = QFile::copy(copy, p.staged);
        if (copied) {
            // Owner read and write, so the file can be written once it is the database, even if
            // the backup was read-only.
            QFile::setPermissions(p.staged, QFile::ReadOwner | QFile::WriteOwner);
            check = BackgroundCheck::run(p.staged, BackgroundCheck::Depth::Quick);
        }
    };
    if (runLong)
        runLong(work);
    else
        work();
    if (!copied) {
        dropStaged();
        return refused(QStringLiteral("Yedek dosyası kopyalanamadı: %1").arg(native(copy)));
    }
    // Any verdict but Sound is refused. Damaged gets its own message; other verdicts carry the
    // check's details.
    if (check.verdict != Database::Integrity::Sound) {
        dropStaged();
        return refused(check.verdict == Database::Integrity::Damaged
                           ? QStringLiteral("Seçilen yedek bozuk; geri yüklenmedi: %1").arg(native(copy))
                           : QStringLiteral("Seçilen yedek denetlenemedi; geri yüklenmedi: %1\n%2")
                                 .arg(native(copy), check.details));
    }
    int version = 0;
    try {
        version = versionOf(p.staged);
    } catch (const DbError&) {
        dropStaged();
        return refused(QStringLiteral("Seçilen yedek açılamadı; geri yüklenmedi: %1").arg(native(copy)));
    }
    if (version <= 0) {
        dropStaged();
        return refused(QStringLiteral("Seçilen dosya bu programın veritabanı yedeği değil: %1").arg(native(copy)));
    }
    if (version > Migrations::latestVersion()) {
        dropStaged();
        return refused(QStringLiteral("Seçilen yedek programın daha yeni bir sürümüyle alınmış; "
                                      "önce programı güncelleyin: %1")
                           .arg(native(copy)));
    }
    // The staged bytes reach the disk before ok is reported, so a later rename cannot leave a
    // database with unwritten pages.
    syncToDisk(p.staged);

    // The current database stays as a copy of its own.
    QDir().mkpath(DataFolder::backupsDir());
    // The name holds the time down to the second, so two restores within one minute do not
    // overwrite each other's kept copy.
    const QString kept = QDir(DataFolder::backupsDir())
                             .absoluteFilePath(KeptBaseName + now.toString(QStringLiteral("dd.MM.yyyy-HH.mm.ss"))
                                               + QStringLiteral(".db"));
    // A failed copy of the current database stops the restore, so the current data is not replaced
    // without a copy.
    const DatabaseBackup::Result keptCopy = DatabaseBackup::make(db, kept, {}, runLong);
    if (!keptCopy.ok) {
        dropStaged();
        return refused(QStringLiteral("Kullanılan veritabanı yedeklenemediği için geri yükleme yapılmadı.\n%1")
                           .arg(keptCopy.reason));
    }
    p.keptCurrent = keptCopy.path;
    p.ok = true;
    return p;
}

// Opens a new connection through `open` and brings its schema up to date. It then writes the
// restore under the approver's approval, with by.who as the one who did it. Any exception is
// logged and gives false, so the caller never sees a throw.
bool record(const std::function<std::unique_ptr<Database>()>& open, const RestoredBy& by)
{
    try {
        const std::unique_ptr<Database> now = open();
        now->migrate();
        now->setWorkstation(by.workstation);
        const OperatorSession::Approved approved(*now, by.approver);
        return IslemGunlugu::writeAfter(*now, {Rights::text(Rights::Action::Restore), QFileInfo(by.copy).fileName(), {},
                                               {}, native(by.copy), by.who});
    } catch (const std::exception& e) {
        ErrorLog::write(QStringLiteral("Geri yükleme işlem günlüğüne yazılamadı: %1").arg(native(by.copy)),
                        QString::fromLocal8Bit(e.what()));
        return false;
    }
}

// Precondition: every connection to the database has been closed.
bool putInPlace(const QString& staged, const QString& databaseFile, QString* reason)
{
    if (!QFileInfo(staged).isFile()) {
        *reason = QStringLiteral("Geri yüklenecek dosya bulunamadı: %1").arg(native(staged));
        return false;
    }
    // Closed as the last connection, the database folded its log in; a log
    // still holding pages means something has it open.
    const QFileInfo wal(databaseFile + QStringLiteral("-wal"));
    // A log of zero length, or no log at all, passes; any pages in it mean the database is still
    // open.
    if (wal.exists() && wal.size() > 0) {
        *reason = QStringLiteral("Veritabanı hâlâ açık: %1").arg(native(databaseFile));
        return false;
    }
    // The empty log and the shared-memory file go first, so SQLite does not pair the restored file
    // with the old database's side files.
    QFile::remove(wal.filePath());
    QFile::remove(databaseFile + QStringLiteral("-shm"));
    std::error_code ec;
    // On POSIX the rename replaces the target in one step. Failures arrive in ec, not as an
    // exception.
    std::filesystem::rename(std::filesystem::path(staged.toStdU16String()),
                            std::filesystem::path(databaseFile.toStdU16String()), ec);
    if (ec) {
        *reason = QStringLiteral("Yedek yerine konamadı: %1 (%2)")
                      .arg(native(databaseFile), QString::fromLocal8Bit(ec.message().c_str()));
        return false;
    }
    // Syncing the folder makes the rename itself durable.
    syncToDisk(QFileInfo(databaseFile).absolutePath());
    return true;
}

} // namespace DatabaseRestore
