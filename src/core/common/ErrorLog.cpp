/*
 * Appends dated entries to the file whose path setFile keeps in a function-local static. When no
 * path is set, it writes a warning instead.
 */
#include "ErrorLog.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

namespace {
constexpr qint64 MaxSize = 1024 * 1024;
QString& logFile()
{
    static QString path;
    return path;
}
} // namespace

void ErrorLog::setFile(const QString& path)
{
    logFile() = path;
}

QString ErrorLog::file()
{
    return logFile();
}

void ErrorLog::write(const QString& what, const QString& details)
{
    const QString path = file();
    if (path.isEmpty()) {
        qWarning("%s%s%s", qUtf8Printable(what), details.isEmpty() ? "" : ": ", qUtf8Printable(details));
        return;
    }
    // Rotation happens before the write, so the file can pass MaxSize by one entry. The old .1 is
    // removed first because QFile::rename does not overwrite.
    if (QFileInfo(path).size() > MaxSize) {
        QFile::remove(path + QStringLiteral(".1"));
        QFile::rename(path, path + QStringLiteral(".1"));
    }
    QFile f(path);
    // If the file cannot be opened, the entry is dropped without notice.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    QString entry = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")) + what;
    if (!details.isEmpty())
        entry += QStringLiteral("\n    ") + QString(details).replace(QLatin1Char('\n'), QStringLiteral("\n    "));
    entry += QLatin1Char('\n');
    f.write(entry.toUtf8());
}
