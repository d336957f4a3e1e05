#pragma once

#include "DatabaseBackup.h"
#include "admin/Operator.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class Database;

// "Yedekten Geri Yükle": a copy of the backups folder becomes the shop's
// database again, in two steps with the program's restart between them.
//
// SQLite. prepare() runs while the program is open and changes nothing in
// the running database: it checks the chosen copy (a database of this
// program, PRAGMA quick_check sound, a schema version this program knows),
// keeps the current database as a copy of its own in the backups folder and
// stages the chosen copy beside the database file. Once the database is
// closed, putInPlace() renames the staged copy over the database file in one
// step; a failure before that rename leaves the current database as it was.
namespace DatabaseRestore {

inline const QString MenuText = QStringLiteral("Yedekten Geri Yükle");
// The current database, kept before a restore: "geri_yukleme_oncesi<dd.MM.yyyy-HH.mm.ss>.db".
inline const QString KeptBaseName = QStringLiteral("geri_yukleme_oncesi");

struct Copy {
    QString path;
    QDateTime made; // when the file was written
    qint64 size = 0;
    bool verified = false; // the full check passed (DatabaseBackup::isVerified)
};
// The copies in `folder` (the backups folder by default) and its subfolders
// that fit the database's kind (.db for SQLite, .dump for PostgreSQL),
// newest first.
QList<Copy> copies(const Database& db, const QString& folder = QString());

// "12,5 MB"
QString sizeText(qint64 bytes);

struct Prepared {
    bool ok = false;
    QString reason;      // why it was refused, for the operator
    QString staged;      // SQLite: the checked copy beside the database file
    QString keptCurrent; // the current database's own copy (PostgreSQL: the database left as it was)
    QString newServer;   // PostgreSQL: the restored database's address, for VeritabaniSunucusu
};
// PostgreSQL: refused while another session uses the database (another
// counter); the pg_dump copy is restored into a new database on the same
// server ("<database>_geri_<yyyyMMdd_HHmmss>"), which is dropped again unless
// it loaded whole and its schema version is one this program knows. The
// current database stays as it is; newServer names the restored one.
// runLong runs the long parts (copying and checking) as DatabaseBackup::make does.
Prepared prepare(Database& db, const QString& copy, const QDateTime& now,
                 const DatabaseBackup::LongWork& runLong = {}, const DatabaseBackup::Tools& tools = {});

// After every connection to `databaseFile` is closed: the staged copy takes
// its place in one rename (the closed database's log files go first).
bool putInPlace(const QString& staged, const QString& databaseFile, QString* reason);

// The staged file's name for a database file (one at a time).
QString stagedPath(const QString& databaseFile);

// Who put which copy back, for the restore's entry on the record of actions.
struct RestoredBy {
    QString copy;       // the copy put back
    Operator who;       // the operator logged in
    Operator approver;  // the manager who approved on the spot, if any
    QString workstation;
};
// After the restore succeeded: its entry (record: the copy's file name) goes
// into the database now in use, which `open` opens (and which is brought to
// this program's schema first), so the restored database tells who put it
// back. The restore stands when the entry cannot be written: the error log
// says why. False then.
bool record(const std::function<std::unique_ptr<Database>()>& open, const RestoredBy& by);

} // namespace DatabaseRestore
