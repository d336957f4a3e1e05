#pragma once

#include "backup/DatabaseBackup.h"

#include <QString>
#include <functional>

struct AppContext;
class QObject;
class QThread;
class QWidget;

// "Veritabanı yedekle": asks for a file name (the save dialog opens in the
// backups folder proposing "yedek"), makes the checked copy and says how it
// went, with the path or the reason on a second line. Cancelling, or an
// empty name, does nothing.
namespace BackupAction {

// Asks for the name; empty when cancelled. Tests replace the dialog.
using NameAsker = std::function<QString(QWidget* parent, const QString& proposedPath)>;
void setNameAsker(NameAsker asker);

void run(AppContext& ctx, QWidget* parent);

// The day's automatic copy at start-up, silent unless it fails (then the
// message is shown on `context`'s thread while `context` lives). A SQLite
// database is copied on a thread of its own through a connection of its
// own, so the counter stays usable meanwhile; the thread returned (null when
// the copy was made at once) must be waited for before the program ends.
QThread* startDaily(AppContext& ctx, QObject* context);

// Runs long work (a copy's check) on a worker thread while a notice with
// `text` that takes no input keeps the screen painted and every other window
// out of reach.
DatabaseBackup::LongWork onWorker(QWidget* parent, const QString& text);

// The full check of a copy (SQLite) in the background while `owner` lives:
// a copy it passes is marked verified; damage is said, nothing else is.
void verifyInBackground(AppContext& ctx, const QString& copy, QObject* owner);

} // namespace BackupAction
