/*
 * Computes the product movement report: the header found by barcode, totals of sales and stock
 * movements, a page of movements, and monthly charts, each optionally narrowed to a day range.
 * movementWhere gives figures and movements one shared filter on the movements table, so the
 * totals match the rows listed; sales are filtered through the sales table instead. Prices come
 * from the product's current row, so turnover and profit are the current price times the quantity.
 * charts rebuilds past stock by working backwards from today's stock.
 */
#include "MovementReport.h"

#include "StockTexts.h"
#include "data/Database.h"
#include "data/TableNames.h"

#include <QSqlQuery>

namespace {

// A WHERE fragment and its binds, kept together so that the placeholders and values stay in the
// same order.
struct Where {
    QString sql;
    QVariantList binds;
};

Where movementWhere(qint64 productNo, const std::optional<MovementReport::Range>& range)
{
    // Both ends become whole days, from dayStart of the first day to dayEnd of the last, so the
    // end day itself is included.
    Where w{QStringLiteral("\"UrunNo\"=?"), {productNo}};
    if (range) {
        w.sql += QStringLiteral(" AND \"Tarih\" >= ? AND \"Tarih\" <= ?");
        w.binds << Database::dayStart(range->start) << Database::dayEnd(range->end);
    }
    return w;
}

} // namespace

Outcome<DateRange::Field> MovementReport::checkRange(const Range& range, const QDate& today)
{
    return DateRange::check(range.start, range.end, today);
}

std::optional<MovementReport::Header> MovementReport::header(Database& db, const QString& barcode)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT \"UrunNo\", \"UrunAdi\", \"StoktakiBirimMiktari\", \"BirimSatisFiyati2\" "
                                         "FROM %1 WHERE \"SeriNumarasi\"=? ORDER BY \"UrunNo\" LIMIT 1")
                              .arg(Database::q(TableNames::Products)),
                          {barcode});
    // No product has the barcode, so nullopt is returned. When several products share it, the
    // lowest UrunNo is taken.
    if (!q.next())
        return std::nullopt;
    return Header{q.value(0).toLongLong(), q.value(1).toString(), Money::fromDb(q.value(2)), Money::fromDb(q.value(3))};
}

Money MovementReport::quantitySold(Database& db, qint64 productNo, const std::optional<Range>& range)
{
    // EXISTS: a line counts once even when several sales share its number.
    QString sql = QStringLiteral("SELECT COALESCE(SUM(l.\"BirimAdedi\"), 0) FROM %1 l "
                                 "WHERE l.\"UrunNo\"=? AND EXISTS (SELECT 1 FROM %2 s "
                                 "WHERE s.\"SatisNo\" = l.\"SatisNo\"")
                      .arg(Database::q(TableNames::SoldLines), Database::q(TableNames::Sales));
    QVariantList binds{productNo};
    // The range test goes inside the EXISTS subquery, which is why the closing parenthesis is
    // appended only after it.
    if (range) {
        sql += QStringLiteral(" AND s.\"SatisTarihi\" >= ? AND s.\"SatisTarihi\" <= ?");
        binds << Database::dayStart(range->start) << Database::dayEnd(range->end);
    }
    sql += QLatin1Char(')');
    return Money::fromDb(db.scalar(sql, binds));
}

QString MovementReport::profitRatio(Money price, Money cost)
{
    // A zero cost gives an empty ratio instead of a division. For example, price 15 and cost 10
    // give "50%"; price 10 and cost 3 give "233%".
    if (cost.isZero())
        return QString();
    // Truncated toward zero, as the integer part does.
    return QString::number(*(price - cost).percentOf(cost)) + QLatin1Char('%');
}

MovementReport::Figures MovementReport::figures(Database& db, qint64 productNo, const std::optional<Range>& range)
{
    Figures f;
    QSqlQuery p = db.exec(QStringLiteral("SELECT \"BirimSatisFiyati\", \"BirimAlisFiyati\", \"StoktakiBirimMiktari\" "
                                         "FROM %1 WHERE \"UrunNo\"=?")
                              .arg(Database::q(TableNames::Products)),
                          {productNo});
    // With no product row, price, cost and remaining stay default Money, and turnover and profit
    // are derived from those values.
    if (p.next()) {
        f.price = Money::fromDb(p.value(0));
        f.cost = Money::fromDb(p.value(1));
        f.remaining = Money::fromDb(p.value(2));
    }
    f.sold = quantitySold(db, productNo, range);
    // Example: price 15, cost 10 and 4 sold give a turnover of 60 and a profit of 20.
    f.turnover = f.price * f.sold;
    f.profit = (f.price - f.cost) * f.sold;
    f.ratio = profitRatio(f.price, f.cost);
    // This is the same filter movements() uses, so in and out are the sums over the rows the list
    // pages through.
    const Where w = movementWhere(productNo, range);
    QSqlQuery m = db.exec(QStringLiteral("SELECT COALESCE(SUM(\"Giris\"), 0), COALESCE(SUM(\"Cikis\"), 0) "
                                         "FROM %1 WHERE %2")
                              .arg(Database::q(TableNames::ProductMovements), w.sql),
                          w.binds);
    if (m.next()) {
        f.in = Money::fromDb(m.value(0));
        f.out = Money::fromDb(m.value(1));
    }
    return f;
}

QList<MovementReport::Movement> MovementReport::movements(Database& db, qint64 productNo,
                                                          const std::optional<Range>& range, int limit, int offset)
{
    const Where w = movementWhere(productNo, range);
    // Ordering by date and then by No fixes the order of rows on the same day, so pages read at
    // different offsets neither repeat nor skip rows. limit and offset are formatted into the text
    // as integers.
    QSqlQuery q = db.exec(QStringLiteral("SELECT \"No\", \"Tarih\", \"Giris\", \"Cikis\", \"Bakiye\" FROM %1 "
                                         "WHERE %2 ORDER BY \"Tarih\", \"No\" LIMIT %3 OFFSET %4")
                              .arg(Database::q(TableNames::ProductMovements), w.sql)
                              .arg(limit)
                              .arg(offset),
                          w.binds);
    QList<Movement> out;
    while (q.next())
        out.append({q.value(0).toLongLong(), Database::dateTimeFrom(q.value(1)).date(), Money::fromDb(q.value(2)),
                    Money::fromDb(q.value(3)), Money::fromDb(q.value(4))});
    return out;
}

MovementReport::Charts MovementReport::charts(Database& db, qint64 productNo, const std::optional<Range>& range,
                                              const QDate& today)
{
    QDate from, to = today;
    if (range) {
        from = range->start;
        to = range->end;
    } else {
        // Without a range, the months start at the earlier of the first movement and the first
        // sale. A null MIN gives an invalid date, which the loop below skips.
        const QVariant firstMove = db.scalar(
            QStringLiteral("SELECT MIN(\"Tarih\") FROM %1 WHERE \"UrunNo\"=?")
                .arg(Database::q(TableNames::ProductMovements)),
            {productNo});
        const QVariant firstSale = db.scalar(
            QStringLiteral("SELECT MIN(\"SatisTarihi\") FROM %1 WHERE \"UrunNo\"=?")
                .arg(Database::q(TableNames::SoldLines)),
            {productNo});
        for (const QVariant& v : {firstMove, firstSale}) {
            const QDate d = Database::dateTimeFrom(v).date();
            if (d.isValid() && (!from.isValid() || d < from))
                from = d;
        }
        // With no dated activity, or with the first activity after today, the result has empty
        // buckets and the two titled series with no values.
        if (!from.isValid() || from > to)
            return Charts{TimeBuckets(), {StockTexts::SoldPerMonth, {}}, {StockTexts::StockOverTime, {}}};
    }
    Charts c{TimeBuckets(from, to, TimeBuckets::Size::Month), {StockTexts::SoldPerMonth, {}},
             {StockTexts::StockOverTime, {}}};
    // Guards against a span that yields no month buckets.
    if (c.months.count() == 0)
        return c;
    // The same day bounds feed both the sold query below and the query for the stock moved after
    // the range.
    const QString dayStart = Database::dayStart(from), dayEnd = Database::dayEnd(to);
    // Each line dated by the first sale of its number within the range: it
    // counts once, as in the figure.
    c.sold.values = c.months
                        .sumsFrom(db,
                                  QStringLiteral("(SELECT l.\"BirimAdedi\", (SELECT MIN(s.\"SatisTarihi\") FROM "
                                                 "%1 s WHERE s.\"SatisNo\" = l.\"SatisNo\" AND "
                                                 "s.\"SatisTarihi\" >= ? AND s.\"SatisTarihi\" <= ?) AS \"Gun\" "
                                                 "FROM %2 l WHERE l.\"UrunNo\"=?) x")
                                      .arg(Database::q(TableNames::Sales), Database::q(TableNames::SoldLines)),
                                  {dayStart, dayEnd, productNo}, QStringLiteral("\"Gun\""),
                                  {QStringLiteral("\"BirimAdedi\"")})
                        .value(0);
    // The net change per month is in minus out, with missing values taken as 0.
    const QList<Money> net = c.months
                                 .sums(db, TableNames::ProductMovements, QStringLiteral("\"Tarih\""),
                                       {QStringLiteral("COALESCE(\"Giris\", 0) - COALESCE(\"Cikis\", 0)")},
                                       QStringLiteral("\"UrunNo\"=?"), {productNo})
                                 .value(0);
    // Today's stock, less everything moved after the last day, gives the stock at the end of the
    // range.
    Money stock = Money::fromDb(
        db.scalar(QStringLiteral("SELECT \"StoktakiBirimMiktari\" FROM %1 WHERE \"UrunNo\"=?")
                      .arg(Database::q(TableNames::Products)),
                  {productNo}));
    stock -= Money::fromDb(db.scalar(QStringLiteral("SELECT CAST(SUM(COALESCE(\"Giris\", 0) - COALESCE(\"Cikis\", 0)) "
                                                    "AS BIGINT) FROM %1 WHERE \"UrunNo\"=? AND "
                                                    "\"Tarih\" > ?")
                                         .arg(Database::q(TableNames::ProductMovements)),
                                     {productNo, dayEnd}));
    // Walking from the last month back, each month gets the stock at its end, and then that
    // month's net is taken off to reach the previous month's end. Example: stock 90 at the range
    // end and a last-month net of +20 give 90 for the last month and 70 for the one before.
    c.stock.values = QList<Money>(c.months.count());
    for (int i = c.months.count() - 1; i >= 0; --i) {
        c.stock.values[i] = stock;
        stock -= net.value(i);
    }
    return c;
}
