/*
 * Decides from where the program's folder lies, who owns it and whether it can be written how the
 * program counts as installed, and supplies what follows from that: the request kind, the folder
 * and name a package is saved under, and a check that a saved file is a Debian package.
 */
#include "UpdateInstall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace UpdateInstall {

Kind of(const QString& programFile)
{
    const QString folder = QFileInfo(programFile).absolutePath();
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // canonicalFilePath is empty when the folder cannot be resolved; such a folder counts as a
    // package install, so nothing is written where the owner is unknown.
    if (canonical.isEmpty())
        return Kind::Package;
    // The prefix holds the slash, so /usr and folders below it match but a name such as /usrx does
    // not.
    if (canonical == QLatin1String("/usr") || canonical.startsWith(QLatin1String("/usr/")))
        return Kind::Package;
    struct stat st {};
    // The owner is compared with the effective user, so a folder of another user counts as a
    // package install even when this user may write there.
    if (::stat(QFile::encodeName(canonical).constData(), &st) != 0 || st.st_uid != ::geteuid())
        return Kind::Package;
    if (::access(QFile::encodeName(canonical).constData(), W_OK) != 0)
        return Kind::Package;
    return Kind::OwnFolder;
}

QString requestKind(Kind kind)
{
    return kind == Kind::Package ? QStringLiteral("deb") : QString();
}

QString downloadFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return folder.isEmpty() ? QDir::homePath() : folder;
}

QString packageFileName(const QString& version)
{
    return QStringLiteral("kalvero_%1_amd64.deb").arg(version);
}

bool isDebianPackage(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // "!<arch>\n", then the first member's 16-byte name field.
    const QByteArray head = f.read(8 + 16);
    // A file shorter than 24 bytes fails; the 16-byte name field is accepted padded with spaces or
    // ended by a slash.
    return head.size() == 24 && head.startsWith("!<arch>\n")
           && (head.mid(8) == "debian-binary   " || head.mid(8) == "debian-binary/  ");
}

} // namespace UpdateInstall
