#include "CashSql.h"
#include "accounts/AccountValues.h"

#include "CashTexts.h"
#include "data/Database.h"
#include "data/TableNames.h"

#include <QSqlQuery>

QString CashSql::sum(const QString& expression) { return QStringLiteral("CAST(sum(%1) AS BIGINT)").arg(expression); }

// A filtered aggregate: both engines skip the other rows before adding
// (a CASE in the sum cost a year's production figures half as much again).
QString CashSql::when(const QString& condition, const QString& field)
{
    return QStringLiteral("CAST(sum(%1) FILTER (WHERE %2) AS BIGINT)").arg(field, condition);
}

QString CashSql::field(const char* name) { return Database::q(QString::fromUtf8(name)); }

void CashSql::saleTotals(Database& db, const QString& where, const QVariantList& binds, SalesFigures& out)
{
    // The same text for every period (only the binds differ): kept prepared.
    db.readPrepared(QStringLiteral("SELECT count(*), %1, %2, %3 FROM %4 WHERE %5")
                        .arg(sum(field("ToplamTutar")), sum(field("Kazanc")), sum(field("AlisFiyati")),
                             Database::q(TableNames::Sales), where),
                    binds, [&out](Rows& q) {
        if (!q.next())
            return;
        out.saleCount = q.value(0).toInt();
        out.total = Money::fromDb(q.value(1));
        out.discounts = Money::fromDb(q.value(2));
        out.cost = Money::fromDb(q.value(3));
    });
}

void CashSql::paymentSplit(Database& db, const QString& where, const QVariantList& binds, SalesFigures& out)
{
    // The same text for every period (only the binds differ): kept prepared.
    db.readPrepared(QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE %6")
                        .arg(sum(field("nakit")), sum(field("kart")), sum(field("borc")), sum(field("internet")),
                             Database::q(TableNames::SalePayments), where),
                    binds, [&out](Rows& q) {
        if (!q.next())
            return;
        out.cashSales = Money::fromDb(q.value(0));
        out.cardSales = Money::fromDb(q.value(1));
        out.creditSales = Money::fromDb(q.value(2));
        out.internetSales = Money::fromDb(q.value(3));
    });
}

void CashSql::finance(Database& db, const QString& where, const QVariantList& binds, SalesFigures& out)
{
    // The three kinds of collection and payment; the discounts of those
    // three kinds (an empty discount is 0).
    const QString type = field("islemTipi");
    const QString is = type + QStringLiteral("=?");
    QVariantList b{AccountValues::TypeCash, AccountValues::TypeCard, AccountValues::TypeCheque,
                   AccountValues::TypeCash, AccountValues::TypeCard, AccountValues::TypeCheque,
                   AccountValues::TypeCash, AccountValues::TypeCard, AccountValues::TypeCheque};
    b << binds;
    const QString in = field("TahsilatMiktari");
    const QString paid = field("OdemeMiktari");
    // The same text for every period (only the binds differ): kept prepared.
    db.readPrepared(QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7 FROM %8 WHERE %9")
                        .arg(when(is, in), when(is, in), when(is, in), when(is, paid), when(is, paid),
                             when(is, paid), when(QStringLiteral("%1 IN (?, ?, ?)").arg(type), field("indirim")),
                             Database::q(TableNames::Finance), where),
                    b, [&out](Rows& q) {
        if (!q.next())
            return;
        out.collectedCash = Money::fromDb(q.value(0));
        out.collectedCard = Money::fromDb(q.value(1));
        out.collectedCheque = Money::fromDb(q.value(2));
        out.paidCash = Money::fromDb(q.value(3));
        out.paidCard = Money::fromDb(q.value(4));
        out.paidCheque = Money::fromDb(q.value(5));
        out.financeDiscounts = Money::fromDb(q.value(6));
    });
}
