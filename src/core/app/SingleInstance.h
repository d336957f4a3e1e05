#pragma once

#include <QString>
#include <memory>

class QLockFile;

// Keeps a second copy of the program from running on the same data folder:
// a lock file held for the life of the object. A lock left behind by a
// crashed process is taken over; a living holder is never displaced.
class SingleInstance {
public:
    explicit SingleInstance(const QString& dataFolder);
    ~SingleInstance();

    enum class Outcome {
        Acquired,          // this process now holds the lock
        HeldByRunningCopy, // another living copy holds it
        FolderNotWritable, // the data folder takes no files at all
    };
    Outcome tryAcquire();
    // True when this process now holds the lock.
    bool acquire() { return tryAcquire() == Outcome::Acquired; }
    QString lockFile() const;
    // Gives the lock up (before a new copy of the program starts).
    void release();

    static inline const QString LockName = QStringLiteral("KALVERO.EXE.lock");
    static inline const QString InUseText = QStringLiteral("UYARI ! Program kullanımda... ");
    static QString notWritableText(const QString& dataFolder);

private:
    std::unique_ptr<QLockFile> m_lock;
    QString m_folder;
    QString m_path;
};
