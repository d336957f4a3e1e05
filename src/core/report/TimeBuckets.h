#pragma once

#include "common/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class Database;

// A period of whole days cut into the columns of a chart: one a day up to
// 62 days, one a week (Monday to Sunday) up to a year (366 days), one a
// month beyond. The first and last column are cut to the period. A start
// after the end gives no column.
class TimeBuckets {
public:
    enum class Size { Day, Week, Month };

    TimeBuckets() = default;
    TimeBuckets(const QDate& from, const QDate& to);
    // Columns of a given size.
    TimeBuckets(const QDate& from, const QDate& to, Size size);
    static Size sizeFor(const QDate& from, const QDate& to);

    Size size() const { return m_size; }
    int count() const { return int(m_first.size()); }
    QDate first(int i) const { return m_first.value(i); }
    QDate last(int i) const { return m_last.value(i); }
    // "13.12" (a day, a week by its first day), "12.2026" (a month).
    QString label(int i) const;
    QStringList labels() const;
    // The column of a day, -1 outside the period.
    int indexOf(const QDate& day) const;

    // Sums grouped by column in one statement: for every expression of
    // `sums` (an SQL expression of stored amounts, e.g. "nakit" or
    // "CASE WHEN … THEN … END"), its total per column. `dateColumn` (a
    // quoted name of a stored date-time) bounds the rows to the period;
    // `where` (may be empty) and its binds narrow them further.
    QList<QList<Money>> sums(Database& db, const QString& table, const QString& dateColumn, const QStringList& sums,
                             const QString& where = QString(), const QVariantList& binds = {}) const;
    // The same for a column that holds whole days (few distinct moments):
    // summed per stored day first, in the date index's order without a
    // sort, then per column. The sales' payment breakdown is read so.
    QList<QList<Money>> sumsOfDays(Database& db, const QString& table, const QString& dateColumn,
                                   const QStringList& sums) const;
    // The same over `source` (a table's quoted name, or a parenthesised
    // query with its alias); `leadingBinds` are the binds of the sums and
    // of the source, in that order.
    QList<QList<Money>> sumsFrom(Database& db, const QString& source, const QVariantList& leadingBinds,
                                 const QString& dateColumn, const QStringList& sums, const QString& where = QString(),
                                 const QVariantList& binds = {}) const;

    // The SQL expression of a stored date-time's column key, and the key of
    // a column (they compare equal as text).
    QString keyExpression(const Database& db, const QString& dateColumn) const;
    QString key(int i) const;

private:
    Size m_size = Size::Day;
    QList<QDate> m_first;
    QList<QDate> m_last;
};
