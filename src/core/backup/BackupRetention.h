#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// Which automatic copies stay: every day's copy for a week, one copy a week
// (the newest of its week) for a month, and together never more than a
// share of the space they could take (the free space plus their own). The
// newest copy always stays.
namespace BackupRetention {

inline constexpr int DailyDays = 7;
inline constexpr int WeeklyDays = 31;
// The share of the space the copies may take, in percent, when the setting
// YedekAlanPayi does not say otherwise.
inline constexpr int DefaultSharePercent = 50;

struct CopyFile {
    QString path;
    QDate day;
    qint64 size = 0;
};

// The copies to remove, oldest first.
QStringList toRemove(QList<CopyFile> copies, const QDate& today, qint64 freeBytes, int sharePercent);

// The share setting's text as a percent between 1 and 100; the default
// when it is empty or not a number.
int sharePercent(const QString& setting);

} // namespace BackupRetention
