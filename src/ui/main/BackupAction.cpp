#include "BackupAction.h"

#include "AppContext.h"
#include "backup/DatabaseBackup.h"
#include "common/Clock.h"
#include "common/DataFolder.h"
#include "common/Messages.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

namespace BackupAction {
namespace {

QString askWithDialog(QWidget* parent, const QString& proposedPath)
{
    // No file type filter, no default extension; the date and the extension
    // are added to the name, so nothing is overwritten without the date.
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Veritabanı yedekle"), proposedPath, QString(),
                                        nullptr, QFileDialog::DontConfirmOverwrite);
}

NameAsker& asker()
{
    static NameAsker a = askWithDialog;
    return a;
}

// The busy cursor while the copy runs.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

void setNameAsker(NameAsker a)
{
    asker() = a ? std::move(a) : NameAsker(askWithDialog);
}

void run(AppContext& ctx, QWidget* parent)
{
    const QString proposed = QDir(DataFolder::backupsDir()).absoluteFilePath(DatabaseBackup::ProposedName);
    const QString chosen = asker()(parent, proposed);
    if (chosen.trimmed().isEmpty())
        return;
    DatabaseBackup::Result result;
    {
        WaitCursor wait;
        result = DatabaseBackup::make(ctx.db, DatabaseBackup::targetPath(chosen, Clock::today(), ctx.db));
    }
    ctx.messages.info(result.message(), QString(), result.ok ? Messages::Icon::Information : Messages::Icon::Error);
}

void runDaily(AppContext& ctx)
{
    const DatabaseBackup::Result result = DatabaseBackup::daily(ctx.db, Clock::today());
    if (!result.ok)
        ctx.messages.info(QStringLiteral("Günlük otomatik yedek alınamadı.\n") + result.message(), QString(),
                          Messages::Icon::Warning);
}

} // namespace BackupAction
