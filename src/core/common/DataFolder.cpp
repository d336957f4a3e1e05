/*
 * Builds the program's folder and file paths from one root. Each folder is created when missing
 * before its path is returned, and the file paths rely on root() having been created. A non-empty
 * override variable moves the data root and the settings into one tree.
 */
#include "DataFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace {

QString ensured(const QString& path)
{
    // mkpath's result is not checked, so the path comes back even when the folder could not be
    // made.
    QDir().mkpath(path);
    return path;
}

QString overrideRoot()
{
    return qEnvironmentVariable(DataFolder::OverrideVariable);
}

} // namespace

QString DataFolder::root()
{
    const QString o = overrideRoot();
    if (!o.isEmpty())
        return ensured(QDir(o).absolutePath());
    return ensured(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                   + QStringLiteral("/KALVERO"));
}

QString DataFolder::settingsDir()
{
    if (!overrideRoot().isEmpty())
        return ensured(root() + QStringLiteral("/ayarlar"));
    return ensured(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                   + QStringLiteral("/KALVERO"));
}

QString DataFolder::databaseFile() { return root() + QStringLiteral("/veritabani.db"); }
QString DataFolder::designsDir() { return ensured(root() + QStringLiteral("/tasarimlar")); }
QString DataFolder::exportsDir() { return ensured(root() + QStringLiteral("/disa_aktarim")); }
QString DataFolder::backupsDir() { return ensured(root() + QStringLiteral("/yedekler")); }
QString DataFolder::logoFile() { return root() + QStringLiteral("/logo.png"); }
