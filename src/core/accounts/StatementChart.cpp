/*
 * Builds the statement chart's three series over the day, week or month buckets of a range. One
 * grouped query sums the net movement, the collections and the sales per bucket. The balance
 * series is then walked backwards from the customer's stored balance.
 */
#include "StatementChart.h"
#include "AccountValues.h"

#include "AccountTexts.h"
#include "data/Database.h"
#include "data/TableNames.h"

StatementChart StatementChart::of(Database& db, qint64 customerNo, const QDate& from, const QDate& to)
{
    StatementChart c{TimeBuckets(from, to), {AccountTexts::ChartBalance, {}}, {AccountTexts::ChartCollections, {}},
                     {AccountTexts::ChartSales, {}}};
    // An empty range returns the series with no values and runs no query.
    if (c.buckets.count() == 0)
        return c;
    // The customer number is stored as text (its index serves a text bind).
    const QString customer = QString::number(customerNo);
    const QString kind = QStringLiteral("\"HareketTipi\"");
    // The sums come back in the order of the three expressions: 0 is net Borc − Alacak, 1 is
    // collections, 2 is sales and service orders.
    const auto sums = c.buckets.sumsFrom(
        db, Database::q(TableNames::Movements),
        {AccountValues::KindCollection, AccountValues::KindSale, AccountValues::KindService}, QStringLiteral("\"Tarih\""),
        {QStringLiteral("COALESCE(\"Borc\", 0) - COALESCE(\"Alacak\", 0)"),
         QStringLiteral("CASE WHEN %1 = ? THEN \"Alacak\" END").arg(kind),
         QStringLiteral("CASE WHEN %1 IN (?, ?) THEN \"Borc\" END").arg(kind)},
        QStringLiteral("\"MusteriNo\"=?"), {customer});
    c.collections.values = sums.value(1);
    c.sales.values = sums.value(2);
    Money balance = Money::fromDb(db.scalar(
        QStringLiteral("SELECT \"ToplamBorc\" FROM %1 WHERE \"MusteriNo\"=?").arg(Database::q(TableNames::Customers)),
        {customerNo}));
    // Taking off what movements after the range's last day moved leaves the balance at the end of
    // the last bucket.
    balance -= Money::fromDb(
        db.scalar(QStringLiteral("SELECT CAST(SUM(COALESCE(\"Borc\", 0) - COALESCE(\"Alacak\", 0)) AS BIGINT) FROM %1 "
                                 "WHERE \"MusteriNo\"=? AND \"Tarih\" > ?")
                      .arg(Database::q(TableNames::Movements)),
                  {customer, Database::dayEnd(to)}));
    const QList<Money> net = sums.value(0);
    c.balance.values = QList<Money>(c.buckets.count());
    // The walk goes backwards: each bucket gets the balance at its end, then its own net is
    // removed for the bucket before. For example, stored 500 with a net of 100 after the range
    // gives 400 for the last bucket; if that bucket's net is 150, the one before ends at 250.
    for (int i = c.buckets.count() - 1; i >= 0; --i) {
        c.balance.values[i] = balance;
        balance -= net.value(i);
    }
    return c;
}
