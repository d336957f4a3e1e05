#pragma once

#include "cash/CashSummary.h"

#include <QString>
#include <QVariantList>

class Database;

// The sums the cash summary and the day close share: each one statement
// over the rows a condition selects, summed by the database as exact
// integers (amounts are stored as ten-thousandths).
namespace CashSql {

QString sum(const QString& expression);
// The sum of `field` over the rows that meet `condition`.
QString when(const QString& condition, const QString& field);
QString field(const char* name);

// Over the rows `where` selects (with its bound values):
// Satislar: the count, Σ ToplamTutar, Σ Kazanc, Σ AlisFiyati;
void saleTotals(Database& db, const QString& where, const QVariantList& binds, SalesFigures& out);
// satisHareketleri: Σ nakit, kart, borc, internet;
void paymentSplit(Database& db, const QString& where, const QVariantList& binds, SalesFigures& out);
// Finans: collections and payments of the three kinds and their discounts.
void finance(Database& db, const QString& where, const QVariantList& binds, SalesFigures& out);

} // namespace CashSql
