#include "SingleInstance.h"

#include <QDir>
#include <QLockFile>

SingleInstance::SingleInstance(const QString& dataFolder)
    : m_path(QDir(dataFolder).filePath(LockName))
{
    QDir().mkpath(dataFolder);
    m_lock = std::make_unique<QLockFile>(m_path);
    // Age alone never makes the lock stale: the program runs all day.
    // Only a holder that is no longer alive gives it up.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire()
{
    return m_lock->isLocked() || m_lock->tryLock(0);
}

QString SingleInstance::lockFile() const
{
    return m_path;
}
