/*
 * Chooses the automatic copies to delete, in passes over the copies sorted oldest first. It first
 * marks daily and weekly keepers walking from the newest, then unmarks the oldest keepers until
 * they fit the space budget, and finally collects every unmarked path in that order.
 */
#include "BackupRetention.h"

#include <QSet>
#include <algorithm>

namespace BackupRetention {

QStringList toRemove(QList<CopyFile> copies, const QDate& today, qint64 freeBytes, int share)
{
    // Sorting by day and then path gives copies of the same day a fixed order, so the same input
    // always removes the same files.
    std::sort(copies.begin(), copies.end(), [](const CopyFile& a, const CopyFile& b) {
        return a.day != b.day ? a.day < b.day : a.path < b.path;
    });
    qint64 taken = 0;
    for (const CopyFile& c : std::as_const(copies))
        taken += c.size;
    // Newest first: the first copy met in a week is that week's copy.
    QList<bool> keep(copies.size(), false);
    QSet<QDate> weeks;
    for (qsizetype i = copies.size() - 1; i >= 0; --i) {
        const qint64 age = copies[i].day.daysTo(today);
        // The last index (the newest copy) is always kept, and so is any copy under DailyDays old.
        // For example, with today the 20th, a copy of the 14th (age 6) stays, while one of the
        // 13th (age 7) goes to the weekly test.
        if (i == copies.size() - 1 || age < DailyDays) {
            keep[i] = true;
        } else if (age < WeeklyDays) {
            // This is the Monday of the copy's week: dayOfWeek is 1 for Monday, so a Wednesday (3)
            // goes back 2 days.
            const QDate monday = copies[i].day.addDays(1 - copies[i].day.dayOfWeek());
            if (!weeks.contains(monday)) {
                weeks.insert(monday);
                keep[i] = true;
            }
        }
    }
    // The space: the oldest kept go first, the newest never.
    const qint64 budget = (qMax<qint64>(0, freeBytes) + taken) / 100 * qBound(1, share, 100);
    qint64 kept = 0;
    for (qsizetype i = 0; i < copies.size(); ++i)
        if (keep[i])
            kept += copies[i].size;
    // The loop stops before the last index, so the newest copy stays even when it alone is over
    // the budget.
    for (qsizetype i = 0; i < copies.size() - 1 && kept > budget; ++i)
        if (keep[i]) {
            keep[i] = false;
            kept -= copies[i].size;
        }
    QStringList out;
    for (qsizetype i = 0; i < copies.size(); ++i)
        if (!keep[i])
            out << copies[i].path;
    return out;
}

int sharePercent(const QString& setting)
{
    bool ok = false;
    const int v = setting.trimmed().toInt(&ok);
    return ok && v >= 1 && v <= 100 ? v : DefaultSharePercent;
}

} // namespace BackupRetention
