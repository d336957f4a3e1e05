/*
 * Cuts a closed range of days into chart columns of a day, a Monday-to-Sunday week or a calendar
 * month, held as parallel lists of first and last days. The sum methods run one grouped statement
 * bounded by the first column's start and the last column's end. They place each result row by
 * matching its SQL key text with key(i), so keyExpression and key must give equal text for the
 * same column.
 */
#include "TimeBuckets.h"

#include "data/Database.h"

#include <QHash>
#include <QSqlQuery>

namespace {

const QDate WeekEpoch(1900, 1, 1); // a Monday

} // namespace

TimeBuckets::Size TimeBuckets::sizeFor(const QDate& from, const QDate& to)
{
    // Both ends count: 1 January to 3 March of a non-leap year is 62 days and gives day columns;
    // one day more gives weeks.
    const qint64 days = from.daysTo(to) + 1;
    if (days <= 62)
        return Size::Day;
    return days <= 366 ? Size::Week : Size::Month;
}

TimeBuckets::TimeBuckets(const QDate& from, const QDate& to) : TimeBuckets(from, to, sizeFor(from, to)) {}

TimeBuckets::TimeBuckets(const QDate& from, const QDate& to, Size size) : m_size(size)
{
    if (!from.isValid() || !to.isValid() || from > to)
        return;
    QDate d = from;
    while (d <= to) {
        QDate end;
        switch (m_size) {
        case Size::Day: end = d; break;
        // Qt numbers Monday 1 to Sunday 7, so a Wednesday (3) runs 4 more days to its Sunday, and
        // a Sunday ends on itself.
        case Size::Week: end = d.addDays(7 - d.dayOfWeek()); break;
        case Size::Month: end = QDate(d.year(), d.month(), d.daysInMonth()); break;
        }
        // The last column stops at the period's end even mid-week or mid-month; the next start is
        // the day after the end, so columns neither overlap nor leave gaps.
        end = std::min(end, to);
        m_first << d;
        m_last << end;
        d = end.addDays(1);
    }
}

QString TimeBuckets::label(int i) const
{
    return first(i).toString(m_size == Size::Month ? QStringLiteral("MM.yyyy") : QStringLiteral("dd.MM"));
}

QStringList TimeBuckets::labels() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << label(i);
    return out;
}

int TimeBuckets::indexOf(const QDate& day) const
{
    for (int i = 0; i < count(); ++i)
        if (day >= m_first[i] && day <= m_last[i])
            return i;
    return -1;
}

QString TimeBuckets::keyExpression(const Database& db, const QString& c) const
{
    switch (m_size) {
    // Takes the first ten or seven characters of the stored value, which match key(i)'s yyyy-MM-dd
    // or yyyy-MM text only when the stored text begins with the date written that way.
    case Size::Day: return QStringLiteral("substr(%1, 1, 10)").arg(c);
    case Size::Month: return QStringLiteral("substr(%1, 1, 7)").arg(c);
    case Size::Week: break;
    }
    return QStringLiteral("CAST(%1 AS VARCHAR(12))").arg(db.weekNumber(c));
}

QString TimeBuckets::key(int i) const
{
    switch (m_size) {
    case Size::Day: return first(i).toString(QStringLiteral("yyyy-MM-dd"));
    case Size::Month: return first(i).toString(QStringLiteral("yyyy-MM"));
    case Size::Week: break;
    }
    // Whole weeks from WeekEpoch, a Monday, to the column's first day; a first column cut to start
    // on a Wednesday still divides to the same number as its Monday.
    return QString::number(WeekEpoch.daysTo(first(i)) / 7);
}

QList<QList<Money>> TimeBuckets::sums(Database& db, const QString& table, const QString& dateColumn,
                                      const QStringList& expressions, const QString& where,
                                      const QVariantList& whereBinds) const
{
    return sumsFrom(db, Database::q(table), {}, dateColumn, expressions, where, whereBinds);
}

QList<QList<Money>> TimeBuckets::sumsOfDays(Database& db, const QString& table, const QString& dateColumn,
                                            const QStringList& expressions) const
{
    // No column: one empty list per expression, and no statement is run.
    if (count() == 0)
        return QList<QList<Money>>(expressions.size());
    // The inner query totals each stored day once, grouping on the date column; the outer
    // statement then sums those day totals per column, keyed on the "Gun" alias.
    QStringList inner{QStringLiteral("%1 AS \"Gun\"").arg(dateColumn)}, outer;
    for (int e = 0; e < expressions.size(); ++e) {
        inner << QStringLiteral("sum(%1) AS \"t%2\"").arg(expressions[e]).arg(e);
        outer << QStringLiteral("\"t%1\"").arg(e);
    }
    return sumsFrom(db,
                    QStringLiteral("(SELECT %1 FROM %2 WHERE %3 >= ? AND %3 <= ? GROUP BY %3) d")
                        .arg(inner.join(QStringLiteral(", ")), Database::q(table), dateColumn),
                    {Database::dayStart(first(0)), Database::dayEnd(last(count() - 1))}, QStringLiteral("\"Gun\""),
                    outer);
}

QList<QList<Money>> TimeBuckets::sumsFrom(Database& db, const QString& source, const QVariantList& leadingBinds,
                                          const QString& dateColumn, const QStringList& expressions,
                                          const QString& where, const QVariantList& whereBinds) const
{
    QList<QList<Money>> out(expressions.size(), QList<Money>(count()));
    if (count() == 0)
        return out;
    QStringList columns;
    for (const QString& e : expressions)
        columns << QStringLiteral("CAST(sum(%1) AS BIGINT)").arg(e);
    const QString keyExpr = keyExpression(db, dateColumn);
    QVariantList binds = leadingBinds;
    // Bind order follows the placeholders: leading binds, then the period's start and end, then
    // the where binds; sumsOfDays passes its subquery's day bounds as the leading binds.
    binds << Database::dayStart(first(0)) << Database::dayEnd(last(count() - 1)) << whereBinds;
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 >= ? AND %4 <= ?%5 GROUP BY %1")
                              .arg(keyExpr, columns.join(QStringLiteral(", ")), source, dateColumn,
                                   where.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(where)),
                          binds);
    // Result rows whose key matches no column are skipped, and a column that no row reached keeps
    // a zero total.
    QHash<QString, int> column;
    for (int i = 0; i < count(); ++i)
        column.insert(key(i), i);
    while (q.next()) {
        const int i = column.value(q.value(0).toString(), -1);
        if (i < 0)
            continue;
        for (int e = 0; e < expressions.size(); ++e)
            out[e][i] = Money::fromDb(q.value(e + 1));
    }
    return out;
}
