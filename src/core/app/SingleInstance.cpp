#include "SingleInstance.h"

#include <QDir>
#include <QLockFile>
#include <QTemporaryFile>

SingleInstance::SingleInstance(const QString& dataFolder)
    : m_folder(dataFolder), m_path(QDir(dataFolder).filePath(LockName))
{
    QDir().mkpath(dataFolder);
    m_lock = std::make_unique<QLockFile>(m_path);
    // Age alone never makes the lock stale: the program runs all day.
    // Only a holder that is no longer alive gives it up.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Outcome SingleInstance::tryAcquire()
{
    if (m_lock->isLocked() || m_lock->tryLock(0))
        return Outcome::Acquired;
    // A lock that cannot be taken is a running copy's only when the folder
    // takes files at all: in a read-only folder even a dead copy's lock
    // could not be cleared.
    QTemporaryFile probe(QDir(m_folder).filePath(QStringLiteral("yazma-denemesi-XXXXXX")));
    if (m_lock->error() != QLockFile::LockFailedError || !probe.open())
        return Outcome::FolderNotWritable;
    return Outcome::HeldByRunningCopy;
}

QString SingleInstance::lockFile() const
{
    return m_path;
}

QString SingleInstance::notWritableText(const QString& dataFolder)
{
    return QStringLiteral("Veri klasörüne yazılamıyor: %1").arg(QDir::toNativeSeparators(dataFolder));
}

void SingleInstance::release()
{
    if (m_lock && m_lock->isLocked())
        m_lock->unlock();
}
