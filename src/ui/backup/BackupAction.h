#pragma once

#include "backup/DatabaseBackup.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <functional>

struct AppContext;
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
// `stop` set: a copy under way ends unfinished (the program is closing).
QThread* startDaily(AppContext& ctx, QObject* context, const std::atomic_bool* stop = nullptr);

// Starts the day's automatic copy once nobody has touched the program (no
// key, click or touch) for `quietMs`, rather than at start-up: the copy then
// runs in steps at idle priority beside the shop's work. Destroyed, it stops
// a copy under way and waits for its thread.
class DailyWhenQuiet : public QObject {
public:
    static constexpr int QuietMs = 3 * 60 * 1000;
    DailyWhenQuiet(AppContext& ctx, QObject* context, int quietMs = QuietMs);
    ~DailyWhenQuiet() override;
    // The copy's thread once started (null before, and on PostgreSQL).
    bool started() const { return m_started; }
    QThread* thread() const { return m_thread; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void tick();
    AppContext& m_ctx;
    QObject* m_context;
    int m_quietMs;
    QElapsedTimer m_sinceInput;
    QTimer m_timer;
    std::atomic_bool m_stop{false};
    bool m_started = false;
    QThread* m_thread = nullptr;
};

// Runs long work (a copy's check) on a worker thread while a notice with
// `text` that takes no input keeps the screen painted and every other window
// out of reach.
DatabaseBackup::LongWork onWorker(QWidget* parent, const QString& text);

// The full check of a copy (SQLite) in the background while `owner` lives:
// a copy it passes is marked verified; damage is said, nothing else is.
void verifyInBackground(AppContext& ctx, const QString& copy, QObject* owner);

} // namespace BackupAction
