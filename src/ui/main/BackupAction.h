#pragma once

#include <QString>
#include <functional>

struct AppContext;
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

// The day's automatic copy at start-up, silent unless it fails.
void runDaily(AppContext& ctx);

} // namespace BackupAction
