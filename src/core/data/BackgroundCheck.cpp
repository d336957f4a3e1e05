/*
 * Runs SQLite's integrity check or quick check on a database file over a separate read-only
 * connection, on a thread at idle priority, and hands the Finding back on the owner's thread. Stop
 * lets the owner cancel. request sets a flag and interrupts whatever handle attach has registered,
 * under a mutex so that the handle is not swapped during the interrupt. The destructor requests a
 * stop and waits for the thread, and a stopped run sends no Finding.
 */
#include "BackgroundCheck.h"

#include "TurkishCollation.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <sqlite3.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

sqlite3* handleOf(const QSqlDatabase& db)
{
    // Only a driver whose handle is typed sqlite3* yields a handle; otherwise the result is
    // nullptr, and attach then registers nothing to interrupt.
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

} // namespace

void BackgroundCheck::Stop::request()
{
    // The flag is set before the lock is taken. A request made before attach is still seen when
    // attach checks the flag under the lock and interrupts at once.
    m_requested = true;
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Also inside the one long step that walks every b-tree.
    if (m_handle)
        sqlite3_interrupt(static_cast<sqlite3*>(m_handle));
}

void BackgroundCheck::Stop::attach(void* sqliteHandle)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_handle = sqliteHandle;
    if (m_handle && m_requested)
        sqlite3_interrupt(static_cast<sqlite3*>(m_handle));
}

BackgroundCheck::Finding BackgroundCheck::run(const QString& file, Depth depth, Stop* stop)
{
    static QAtomicInt counter;
    // Each run gets its own connection name, because Qt keeps connections by name; the atomic
    // counter keeps names apart across threads.
    const QString name = QStringLiteral("kalvero-denetim-%1").arg(counter.fetchAndAddRelaxed(1));
    Finding f;
    if (stop && stop->requested())
        return f;
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        c.setDatabaseName(file);
        // Read-only, and a lock held by a writer makes the check wait up to 15 s instead of
        // failing at once.
        c.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=15000"));
        if (!c.open()) {
            f.details = c.lastError().text();
        } else {
            // The index kept in Turkish order is checked against that order.
            TurkishCollation::install(c);
            if (stop)
                stop->attach(handleOf(c));
            QStringList answers;
            QSqlError error;
            {
                QSqlQuery q(c);
                q.setForwardOnly(true);
                if (q.exec(depth == Depth::Full ? QStringLiteral("PRAGMA integrity_check")
                                                : QStringLiteral("PRAGMA quick_check")))
                    while (q.next())
                        answers << q.value(0).toString();
                error = q.lastError();
            }
            // Detached before the connection closes, so that request never interrupts a closed
            // handle.
            if (stop)
                stop->attach(nullptr);
            // A stopped run keeps the default Finding.
            if (stop && stop->requested()) {
                // Whatever it found before it was stopped is no verdict.
            } else if (error.type() != QSqlError::NoError) {
                // Errors that the Database class counts as damage give Damaged; any other error
                // gives Unfinished.
                f.verdict = Database::isDamageError(error) ? Database::Integrity::Damaged
                                                           : Database::Integrity::Unfinished;
                f.details = error.text();
            } else if (answers == QStringList{QStringLiteral("ok")}) {
                f.verdict = Database::Integrity::Sound;
            } else {
                f.verdict = Database::Integrity::Damaged;
                f.details = answers.join(QLatin1Char('\n'));
            }
            c.close();
        }
    }
    // Called after the scope holding every QSqlDatabase copy has ended, since Qt expects no copy
    // of a connection to remain when it is removed.
    QSqlDatabase::removeDatabase(name);
    return f;
}

void BackgroundCheck::idlePriority()
{
    // SCHED_IDLE for the processor.
    QThread::currentThread()->setPriority(QThread::IdlePriority);
#ifdef SYS_ioprio_set
    // The idle I/O class for this thread (IOPRIO_WHO_PROCESS, 0 = the caller).
    constexpr int WhoProcess = 1;
    constexpr int ClassIdle = 3;
    // The I/O priority value holds the class in the bits from bit 13 up.
    constexpr int ClassShift = 13;
    ::syscall(SYS_ioprio_set, WhoProcess, 0, ClassIdle << ClassShift);
#endif
}

BackgroundCheck::BackgroundCheck(const QString& file, Depth depth, Done done, QObject* parent)
    : QObject(parent), m_file(file), m_done(std::move(done))
{
    // The worker uses this and m_stop, so it must not outlive the object; the destructor waits for
    // it.
    m_thread = QThread::create([this, depth] {
        idlePriority();
        const Finding f = run(m_file, depth, &m_stop);
        if (m_stop.requested())
            return;
        // Queued to this object's thread, so m_done runs on the owner's thread and not on the
        // worker.
        QMetaObject::invokeMethod(
            this, [this, f] {
                if (m_done)
                    m_done(f);
            },
            Qt::QueuedConnection);
    });
    m_thread->start();
}

BackgroundCheck::~BackgroundCheck()
{
    // Interrupts a running check so that the wait below ends soon.
    m_stop.request();
    m_thread->wait();
    delete m_thread;
}

bool BackgroundCheck::isRunning() const
{
    // True until the worker's function has returned.
    return m_thread->isRunning();
}
