#include "OlderDataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace OlderDataFolder {

QString pathFor(const QString& dataFolder)
{
    const QFileInfo info(QDir::cleanPath(dataFolder));
    return info.dir().filePath(QStringLiteral("DORVEN") + info.fileName());
}

Result move(const QString& older, const QString& dataFolder, const QStringList& keep)
{
    Result r;
    QDir from(older);
    if (!from.exists())
        return r;
    r.found = true;
    QDir().mkpath(dataFolder);
    const QDir to(dataFolder);
    const QFileInfoList files = from.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& f : files) {
        if (keep.contains(f.fileName()))
            continue;
        const QString target = to.filePath(f.fileName());
        // Replace a file of the same name: move the new copy in beside it
        // first, so a failure never leaves neither copy.
        const QString staged = target + QStringLiteral(".tasiniyor");
        QFile::remove(staged);
        if (!QFile::rename(f.filePath(), staged) && !QFile::copy(f.filePath(), staged)) {
            r.failed << f.fileName();
            continue;
        }
        QFile::remove(target);
        if (!QFile::rename(staged, target)) {
            r.failed << f.fileName();
            continue;
        }
        QFile::remove(f.filePath()); // when the move was a copy
        ++r.moved;
    }
    // Folders inside (the older program kept none) go along whole when the
    // name is free; otherwise they stay and so does the older folder.
    const QFileInfoList dirs = from.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& d : dirs) {
        const QString target = to.filePath(d.fileName());
        if (QFileInfo::exists(target) || !QDir().rename(d.filePath(), target))
            r.failed << d.fileName() + QLatin1Char('/');
        else
            ++r.moved;
    }
    if (r.failed.isEmpty())
        r.removed = from.removeRecursively();
    return r;
}

QString failureText(const Result& r, const QString& older)
{
    return QStringLiteral("Eski program klasöründeki bazı dosyalar taşınamadı (%1): %2\n"
                          "Klasör silinmedi; dosyaları elle taşıyabilirsiniz.")
        .arg(older, r.failed.join(QStringLiteral(", ")));
}

} // namespace OlderDataFolder
