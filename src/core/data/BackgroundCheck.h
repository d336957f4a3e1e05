#pragma once

#include "Database.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <mutex>

class QThread;

// The structural check of an SQLite file that must not hold the counter up:
// it runs on a thread of its own at idle CPU and I/O priority, through a
// read-only connection of its own, so nothing is ever written to the file
// and no posting waits for it.
//   Quick: PRAGMA quick_check: every page and every record of every b-tree.
//   Full: PRAGMA integrity_check: besides, every index against its table.
class BackgroundCheck : public QObject {
public:
    enum class Depth { Quick, Full };
    struct Finding {
        Database::Integrity verdict = Database::Integrity::Unfinished;
        QString details; // what SQLite answered, for the error log
    };
    using Done = std::function<void(const Finding&)>;

    // Ends a check early from another thread (it then gives no verdict).
    class Stop {
    public:
        void request();
        bool requested() const { return m_requested.load(); }

    private:
        friend class BackgroundCheck;
        void attach(void* sqliteHandle);
        std::mutex m_mutex;
        void* m_handle = nullptr;
        std::atomic_bool m_requested{false};
    };

    // The check itself, on the calling thread.
    static Finding run(const QString& file, Depth depth, Stop* stop = nullptr);

    // Lowers the calling thread to idle CPU and I/O priority: it gets the
    // processor and the disk only when nothing else wants them.
    static void idlePriority();

    // Starts the check at once; `done` runs on this object's thread when it
    // ends, unless the object is gone by then.
    BackgroundCheck(const QString& file, Depth depth, Done done, QObject* parent = nullptr);
    // Stops the check and waits for its thread.
    ~BackgroundCheck() override;
    BackgroundCheck(const BackgroundCheck&) = delete;
    BackgroundCheck& operator=(const BackgroundCheck&) = delete;

    const QString& file() const { return m_file; }
    bool isRunning() const;

private:
    QString m_file;
    Done m_done;
    Stop m_stop;
    QThread* m_thread = nullptr;
};
