#include "BackupAction.h"

#include "AppContext.h"
#include "backup/DatabaseBackup.h"
#include "common/Clock.h"
#include "common/DataFolder.h"
#include "common/Messages.h"
#include "data/Database.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QThread>
#include <memory>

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

// Keeps the waiting notice up until the work is done: no Esc, no close.
class StaysOpen : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Close) {
            e->ignore();
            return true;
        }
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
            return true;
        return QObject::eventFilter(watched, e);
    }
};

// The check of a large copy takes minutes: it runs on a worker thread while
// a notice that takes no input keeps the screen painted and every other
// window out of reach.
DatabaseBackup::LongWork onWorker(QWidget* parent)
{
    return [parent](const std::function<void()>& work) {
        QProgressDialog notice(QStringLiteral("Yedek denetleniyor, lütfen bekleyiniz..."), QString(), 0, 0, parent);
        notice.setObjectName(QStringLiteral("yedekBekle"));
        notice.setWindowTitle(QStringLiteral("Veritabanı yedekle"));
        notice.setWindowModality(Qt::ApplicationModal);
        notice.setCancelButton(nullptr);
        notice.setMinimumDuration(0);
        StaysOpen staysOpen;
        notice.installEventFilter(&staysOpen);
        std::unique_ptr<QThread> thread(QThread::create(work));
        QEventLoop loop;
        QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
        thread->start();
        notice.show();
        loop.exec();
        thread->wait();
    };
}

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
        result = DatabaseBackup::make(ctx.db, DatabaseBackup::targetPath(chosen, Clock::today(), ctx.db), {},
                                      onWorker(parent));
    }
    ctx.messages.info(result.message(), QString(), result.ok ? Messages::Icon::Information : Messages::Icon::Error);
}

QThread* startDaily(AppContext& ctx, QObject* context)
{
    const QDate today = Clock::today();
    const auto tell = [&ctx](const DatabaseBackup::Result& r) {
        if (!r.ok)
            ctx.messages.info(QStringLiteral("Günlük otomatik yedek alınamadı.\n") + r.message(), QString(),
                              Messages::Icon::Warning);
    };
    if (ctx.db.dialect() != Database::Dialect::SQLite) {
        tell(DatabaseBackup::daily(ctx.db, today));
        return nullptr;
    }
    const QString file = ctx.db.connection().databaseName();
    const QString folder = DatabaseBackup::automaticFolder();
    auto result = std::make_shared<DatabaseBackup::Result>();
    QThread* thread = QThread::create([file, folder, today, result] {
        try {
            auto own = Database::openSqlite(file);
            *result = DatabaseBackup::daily(*own, today, folder);
        } catch (const DbError& e) {
            result->ok = false;
            result->reason = e.text();
        }
    });
    QObject::connect(thread, &QThread::finished, context, [tell, result] { tell(*result); });
    thread->start(QThread::LowPriority);
    return thread;
}

} // namespace BackupAction
