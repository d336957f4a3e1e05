#pragma once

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

} // namespace BackupAction
