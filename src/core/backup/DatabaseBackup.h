#pragma once

#include "BackupRetention.h"

#include <QDate>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

class Database;

// A copy of the shop's database that can be put back by hand.
//
// SQLite: an online copy through the open connection (VACUUM INTO, so
// rows still in the write-ahead log are in it), written to a temporary file
// beside the target, checked with PRAGMA quick_check (every page and record)
// and only then renamed over the target. A copy that fails half-way leaves
// the earlier backup of that name as it was. The full check (every index
// against its table) follows in the background (BackgroundCheck); a copy
// it passes is marked verified.
// A killed backup's temporary file is removed by the next backup into that
// folder, and at start-up in the backups folder.
// PostgreSQL: pg_dump in its custom format into a temporary file, read back
// with pg_restore --list, then renamed over the target. The programs are
// started directly (no shell); the password goes in the child's environment.
namespace DatabaseBackup {

inline const QString SuccessText = QStringLiteral(" Veritabanınız başarılı bir şekilde yedeklendi.");
inline const QString FailureText = QStringLiteral("HATA! Şuanda işleminizi gerçekleştiremiyoruz.");
inline const QString NoPgDumpText = QStringLiteral("PostgreSQL yedeği için pg_dump bulunamadı.");
// Proposed in the save dialog.
inline const QString ProposedName = QStringLiteral("yedek");
// The daily copies: yedekler/otomatik, kept as BackupRetention says.
inline const QString AutomaticFolderName = QStringLiteral("otomatik");
inline const QString AutomaticBaseName = QStringLiteral("otomatik");

struct Result {
    bool ok = false;
    QString path;   // the backup written (also on failure: the one intended)
    QString reason; // why it failed, for the operator
    bool damaged = false; // the database itself showed damage while being copied
    // The day's copy in the second folder: where it went, or why it did not.
    QString secondPath;
    QString secondReason;

    // " Veritabanınız başarılı …" or "HATA! …", then a line with the path
    // or the reason.
    QString message() const;
};

// The programs a PostgreSQL backup runs; found on the PATH and in the
// server's binary folders when empty.
struct Tools {
    QString pgDump;
    QString pgRestore;
};

// A PostgreSQL program: the one named, else on the PATH, else in the newest
// server binary folder. Empty when there is none.
QString findTool(const QString& named, const QString& program);
// Runs a program without a shell; false with the reason when it could not
// start or did not end well. `out` receives its standard output.
bool runTool(const QString& program, const QStringList& args, const QProcessEnvironment& env, QByteArray* out,
             QString* reason);
// The environment a PostgreSQL program of `db` runs with (its password
// in PGPASSWORD, never on the command line), and its connection arguments.
QProcessEnvironment toolEnvironment(const Database& db);
QStringList connectionArguments(const Database& db);

// "<chosen><dd.MM.yyyy>.db" (".dump" on PostgreSQL); a typed extension stays
// before the date.
QString targetPath(const QString& chosen, const QDate& day, const Database& db);

// Runs the long part of a backup that needs no connection of the caller's
// (checking the SQLite copy; pg_dump and pg_restore): given the work, it
// returns when the work is done. A window runs it on a worker thread and
// keeps its screen painted meanwhile; by default it runs in place.
using LongWork = std::function<void(const std::function<void()>& work)>;

// Makes the backup at `target` (overwriting one of that name once the new
// copy has been checked).
Result make(Database& db, const QString& target, const Tools& tools = {}, const LongWork& runLong = {});
// The backup an operator takes: make(), then, when the copy stands, its
// entry on the record of actions (the record: the copy's file name). The
// day's automatic copy writes none.
Result take(Database& db, const QString& target, const Tools& tools = {}, const LongWork& runLong = {});

// Where the day's automatic copy goes besides its own folder, and how much
// room the copies may take.
struct DailyPlaces {
    QString folder;       // DataFolder::backupsDir()/otomatik when empty
    QString secondFolder; // a second device (a USB stick, a network share); none when empty
    int sharePercent = BackupRetention::DefaultSharePercent;
};

// The automatic copy of a SQLite database, made so that it never holds a
// posting up: SQLite's online backup a few pages at a time with a pause
// between steps, inside one read transaction of `own` (a connection of the
// copy's own, used on the copying thread), so what other connections commit
// meanwhile neither waits for it nor restarts it. Then checked and put in
// place as make() does.
struct Steps {
    int pages = 256;  // a megabyte a step
    int pauseMs = 10; // between steps
    const std::atomic_bool* stop = nullptr; // set: the copy ends unfinished
};
Result makeInSteps(Database& own, const QString& target, const Steps& steps = {});

// The day's automatic copy: made once per day (nothing when today's copy is
// there), copied on into the second folder, then each folder keeps what
// BackupRetention keeps. `made` tells whether a copy was made this time.
// With `inSteps` a SQLite copy is made by makeInSteps() (db is then the
// copying thread's own connection).
Result daily(Database& db, const QDate& today, const DailyPlaces& places, bool* made = nullptr,
             const Tools& tools = {}, const Steps* inSteps = nullptr);
Result daily(Database& db, const QDate& today, const QString& folder = QString(), bool* made = nullptr,
             const Tools& tools = {});
QString automaticFolder();

// Removes the temporary copies a backup that was killed left in `folder`
// (and in the folders below it when `belowToo`); a copy another backup is
// still writing stays. Every backup does this in its target's folder first;
// start-up does it in the backups folder. Returns how many files went.
int removeLeftovers(const QString& folder, bool belowToo = false);

// The reason of a backup the disk had no room for: Turkish only.
QString diskFullText(const QString& folder);

// The backups in `folder` that `daily` keeps and removes, oldest first.
QStringList automaticCopies(const QString& folder);

// A copy the full check passed carries a mark beside it ("<copy>.dogrulandi");
// a new copy of the same name loses the mark until its own check passes.
inline const QString VerifiedSuffix = QStringLiteral(".dogrulandi");
void markVerified(const QString& copy);
bool isVerified(const QString& copy);
// Said when the full check of a copy finds damage.
QString copyDamagedText(const QString& copy);

// Said once when the second folder cannot take the day's copy (the
// setting IkinciYedekSorunu remembers what was said until it works again).
QString secondFolderText(const QString& reason);

} // namespace DatabaseBackup

// Workstation settings of the automatic copies (the program's key).
namespace Setting {
// A second folder that receives each day's copy too; empty: none.
inline const QString IkinciYedekKlasoru = QStringLiteral("IkinciYedekKlasoru");
// The share of the space the copies may take, in percent (1-100).
inline const QString YedekAlanPayi = QStringLiteral("YedekAlanPayi");
// What was last said about the second folder; empty while it works.
inline const QString IkinciYedekSorunu = QStringLiteral("IkinciYedekSorunu");
} // namespace Setting
