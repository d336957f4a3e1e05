/*
 * Takes database backups from the UI. run asks for a file name, copies under a busy cursor and a
 * blocking notice, reports the result, and starts a full background check of the copy. startDaily
 * takes the daily automatic backup: on the caller's thread for non-SQLite databases, and otherwise
 * on a low-priority thread with its own SQLite connection that reports back on the context's
 * thread. DailyWhenQuiet watches application input and calls startDaily once, after quietMs pass
 * with no key, mouse or touch press. The name asker is a replaceable function that defaults to a
 * save dialog.
 */
#include "BackupAction.h"

#include "AppContext.h"
#include "backup/DatabaseBackup.h"
#include "common/Clock.h"
#include "common/DataFolder.h"
#include "common/ErrorLog.h"
#include "common/Messages.h"
#include "data/BackgroundCheck.h"
#include "data/Database.h"
#include "settings/SettingsStore.h"
#include "widgets/ActionGuard.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QKeyEvent>
#include <QPointer>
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

// A function-local static, so the current asker lasts for the whole program and setNameAsker
// replaces it for every later run.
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
    // Close events are refused and Esc is swallowed; every other event passes on.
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

} // namespace

// Returns a runner that runs the work on its own thread. Meanwhile it shows an indeterminate,
// uncancellable, application-modal notice at once and spins a local event loop, so the UI keeps
// painting without accepting input.
DatabaseBackup::LongWork onWorker(QWidget* parent, const QString& text)
{
    return [parent, text](const std::function<void()>& work) {
        QProgressDialog notice(text, QString(), 0, 0, parent);
        notice.setObjectName(QStringLiteral("yedekBekle"));
        notice.setWindowTitle(QStringLiteral("Veritabanı yedekle"));
        notice.setWindowModality(Qt::ApplicationModal);
        notice.setCancelButton(nullptr);
        notice.setMinimumDuration(0);
        StaysOpen staysOpen;
        notice.installEventFilter(&staysOpen);
        std::unique_ptr<QThread> thread(QThread::create(work));
        QEventLoop loop;
        // Connected before start so a quick finish is never missed; wait then ensures the thread
        // has fully ended before the unique_ptr deletes it.
        QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
        thread->start();
        notice.show();
        loop.exec();
        thread->wait();
    };
}

namespace {

// Damage the copy met in the database itself ends the program as damage
// met by any statement does.
void endIfDamaged(AppContext& ctx, const DatabaseBackup::Result& r)
{
    // Either the copy's own report or the database's damaged state leads to damageFound, with the
    // copy's reason.
    if (r.damaged || ctx.db.isDamaged())
        ctx.db.damageFound(r.reason);
}

} // namespace

void verifyInBackground(AppContext& ctx, const QString& copy, QObject* owner)
{
    // Only SQLite copies are checked; for other dialects nothing happens.
    if (ctx.db.dialect() != Database::Dialect::SQLite)
        return;
    // The check deletes itself on completion through this shared QPointer; if owner has already
    // destroyed it, the pointer is null and nothing is deleted.
    auto self = std::make_shared<QPointer<BackgroundCheck>>();
    *self = new BackgroundCheck(copy, BackgroundCheck::Depth::Full,
                                [&ctx, copy, self](const BackgroundCheck::Finding& f) {
                                    // A sound copy is marked verified, and a damaged one is logged
                                    // and shown as a warning; any other verdict just ends the
                                    // check.
                                    if (f.verdict == Database::Integrity::Sound) {
                                        DatabaseBackup::markVerified(copy);
                                    } else if (f.verdict == Database::Integrity::Damaged) {
                                        ErrorLog::write(QStringLiteral("Yedeğin tam denetimi bozukluk buldu: %1")
                                                            .arg(copy),
                                                        f.details);
                                        ctx.messages.info(DatabaseBackup::copyDamagedText(copy), QString(),
                                                          Messages::Icon::Warning);
                                    }
                                    if (*self)
                                        (*self)->deleteLater();
                                },
                                owner);
}

void setNameAsker(NameAsker a)
{
    // An empty asker restores the file dialog.
    asker() = a ? std::move(a) : NameAsker(askWithDialog);
}

void run(AppContext& ctx, QWidget* parent)
{
    const QString proposed = QDir(DataFolder::backupsDir()).absoluteFilePath(DatabaseBackup::ProposedName);
    const QString chosen = asker()(parent, proposed);
    // An empty or blank name means the user cancelled, so nothing is copied.
    if (chosen.trimmed().isEmpty())
        return;
    DatabaseBackup::Result result;
    {
        // The cursor is restored when this block ends, before any message appears.
        WaitCursor wait;
        // targetPath builds the final path from the chosen name, today's date and the database.
        result = DatabaseBackup::take(ctx.db, DatabaseBackup::targetPath(chosen, Clock::today(), ctx.db), {},
                                      onWorker(parent, QStringLiteral("Yedek denetleniyor, lütfen bekleyiniz...")));
    }
    // Damage is handled before the result message is shown.
    endIfDamaged(ctx, result);
    ctx.messages.info(result.message(), QString(), result.ok ? Messages::Icon::Information : Messages::Icon::Error);
    if (result.ok)
        verifyInBackground(ctx, result.path, parent);
}

QThread* startDaily(AppContext& ctx, QObject* context, const std::atomic_bool* stop)
{
    const QDate today = Clock::today();
    // tell reports one result under ActionGuard. Damage is handled first and a failure is shown as
    // a warning; a newly made backup starts the background check and the second-folder note, while
    // a successful day with no new backup says nothing.
    const auto tell = [&ctx, context](const DatabaseBackup::Result& r, bool made) {
        ActionGuard::run(ctx.messages, [&] {
            endIfDamaged(ctx, r);
            if (!r.ok) {
                ctx.messages.info(QStringLiteral("Günlük otomatik yedek alınamadı.\n") + r.message(), QString(),
                                  Messages::Icon::Warning);
                return;
            }
            if (!made)
                return;
            verifyInBackground(ctx, r.path, context);
            // The second folder's trouble is said once, until it works again.
            const QString told = ctx.settings.read(Setting::IkinciYedekSorunu);
            // The second folder's reason is stored, and shown if non-empty, only when it differs
            // from the stored one; an empty reason clears the stored trouble silently.
            if (r.secondReason != told) {
                ctx.settings.write(Setting::IkinciYedekSorunu, r.secondReason);
                if (!r.secondReason.isEmpty())
                    ctx.messages.info(DatabaseBackup::secondFolderText(r.secondReason), QString(),
                                      Messages::Icon::Warning);
            }
        });
    };
    DatabaseBackup::DailyPlaces places;
    places.folder = DatabaseBackup::automaticFolder();
    places.secondFolder = ctx.settings.read(Setting::IkinciYedekKlasoru);
    places.sharePercent = BackupRetention::sharePercent(ctx.settings.read(Setting::YedekAlanPayi));
    // Non-SQLite databases take the daily backup on this thread, and there is no thread to return.
    if (ctx.db.dialect() != Database::Dialect::SQLite) {
        bool made = false;
        const DatabaseBackup::Result r = DatabaseBackup::daily(ctx.db, today, places, &made);
        tell(r, made);
        return nullptr;
    }
    const QString file = ctx.db.connection().databaseName();
    // Shared, so the thread and the finished handler can both reach the result after this function
    // returns.
    auto result = std::make_shared<DatabaseBackup::Result>();
    auto made = std::make_shared<bool>(false);
    // The thread opens its own connection to the same file, because a Qt database connection may
    // only be used in the thread that created it.
    QThread* thread = QThread::create([file, places, today, result, made, stop] {
        // Idle CPU and I/O priority, a megabyte a step with a pause between:
        // a posting never waits behind the copy.
        BackgroundCheck::idlePriority();
        DatabaseBackup::Steps steps;
        steps.stop = stop;
        try {
            auto own = Database::openSqlite(file);
            *result = DatabaseBackup::daily(*own, today, places, made.get(), {}, &steps);
        } catch (const DbError& e) {
            result->ok = false;
            result->reason = e.text();
            result->damaged = e.kind() == DbError::Kind::Damaged;
        }
    });
    // The finished signal is handled on context's thread; once stop is set, the result is dropped
    // unreported. The caller owns the returned thread.
    QObject::connect(thread, &QThread::finished, context, [tell, result, made, stop] {
        if (!(stop && stop->load()))
            tell(*result, *made);
    });
    thread->start(QThread::LowPriority);
    return thread;
}

DailyWhenQuiet::DailyWhenQuiet(AppContext& ctx, QObject* context, int quietMs)
    : m_ctx(ctx), m_context(context), m_quietMs(quietMs)
{
    m_sinceInput.start();
    QCoreApplication::instance()->installEventFilter(this);
    connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
    // The timer checks about six times per quiet period, clamped to 50 ms to 10 s: 60000 ms gives
    // 10000, 3000 gives 500, and 120 gives 50.
    m_timer.start(qBound(50, quietMs / 6, 10000));
}

DailyWhenQuiet::~DailyWhenQuiet()
{
    // Setting m_stop, which the copy's steps and the finished handler share, silences the report;
    // the thread is waited for before it is deleted.
    m_stop = true;
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

bool DailyWhenQuiet::eventFilter(QObject* watched, QEvent* e)
{
    // Only presses restart the quiet clock; mouse moves and releases do not.
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        m_sinceInput.restart();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, e);
}

void DailyWhenQuiet::tick()
{
    // Starts at most once: after the first quiet start, the timer stops and input is no longer
    // watched.
    if (m_started || m_sinceInput.elapsed() < m_quietMs)
        return;
    m_started = true;
    m_timer.stop();
    QCoreApplication::instance()->removeEventFilter(this);
    // m_thread stays null for non-SQLite databases, since startDaily returns nullptr for them.
    ActionGuard::run(m_ctx.messages, [&] { m_thread = startDaily(m_ctx, m_context, &m_stop); });
}

} // namespace BackupAction
