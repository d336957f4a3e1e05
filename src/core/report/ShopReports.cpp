/*
 * Builds the data of three built-in shop reports from database queries and previews each with its
 * built-in design. Every data set starts with the business profile, then adds one named list of
 * records whose amounts are Money values. The order list is computed in SQL, folding the catalogue
 * and the lines per operation name before joining them.
 */
#include "ShopReports.h"

#include "PrintSink.h"
#include "ReportDesign.h"
#include "ReportEngine.h"
#include "common/Money.h"
#include "data/Database.h"
#include "data/TableNames.h"

#include <QTextDocument>

namespace ShopReports {
namespace {

// Quotes a column name given as a Latin-1 literal the way Database quotes identifiers.
QString q(const char* name) { return Database::q(QString::fromLatin1(name)); }

// Money is wrapped as a QVariant so displayText shows it as an amount, such as "1.234,50".
QVariant money(Money m) { return QVariant::fromValue(m); }

void preview(const QString& design, const ReportData& data, PrintSink& sink)
{
    // render throws ReportError on a bad design or barcode, so nothing reaches the sink then; the
    // preview gets an empty printer name.
    const auto doc = ReportEngine::render(ReportDesign::builtIn(design), data);
    sink.preview(*doc, QString());
}

} // namespace

ReportData stockInventoryData(Database& db)
{
    ReportData data;
    data.addBusinessProfile(db);
    QSqlQuery r = db.exec(QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 ORDER BY %7")
                              .arg(q("SeriNumarasi"), q("UrunAdi"), q("StoktakiBirimMiktari"), q("BirimAlisFiyati"),
                                   q("BirimSatisFiyati"), Database::q(TableNames::Products), q("UrunNo")));
    QList<ReportData::Record> rows;
    while (r.next()) {
        // Quantity and prices are read as Money, so cost × quantity and quantity × price are
        // computed as Money too.
        const Money quantity = Money::fromDb(r.value(2));
        const Money cost = Money::fromDb(r.value(3));
        const Money price = Money::fromDb(r.value(4));
        rows.append({{QStringLiteral("SeriNumarasi"), r.value(0).toString()},
                     {QStringLiteral("UrunAdi"), r.value(1).toString()},
                     // The quantity as stored: only the decimals it has.
                     {QStringLiteral("Miktar"), quantity.toPlainText()},
                     {QStringLiteral("BirimAlisFiyati"), money(cost)},
                     {QStringLiteral("ToplamMaliyet"), money(cost * quantity)},
                     {QStringLiteral("BirimSatisFiyati"), money(price)},
                     {QStringLiteral("SatisTutari"), money(quantity * price)}});
    }
    // The four Money fields of each row are named together with the list.
    data.setList(StockRows, rows,
                 {QStringLiteral("BirimAlisFiyati"), QStringLiteral("ToplamMaliyet"),
                  QStringLiteral("BirimSatisFiyati"), QStringLiteral("SatisTutari")});
    return data;
}

ReportData customersData(Database& db)
{
    ReportData data;
    data.addBusinessProfile(db);
    QSqlQuery r = db.exec(QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 ORDER BY %6")
                              .arg(q("AdiSoyadi"), q("TelefonNumarasi"), q("FaturaAdresi"), q("ToplamBorc"),
                                   Database::q(TableNames::Customers), q("MusteriNo")));
    QList<ReportData::Record> rows;
    while (r.next())
        rows.append({{QStringLiteral("AdiSoyadi"), r.value(0).toString()},
                     {QStringLiteral("TelefonNumarasi"), r.value(1).toString()},
                     {QStringLiteral("FaturaAdresi"), r.value(2).toString()},
                     {QStringLiteral("ToplamBorc"), money(Money::fromDb(r.value(3)))}});
    data.setList(CustomerRows, rows, {QStringLiteral("ToplamBorc")});
    return data;
}

// k keeps one row per operation name, with its lowest Sira (a null counts as 0) and its lowest no.
// For example, a name listed at Sira 3 and Sira 1 sorts once at 1. l sums quantity and amount per
// line name as BIGINT. The inner join drops catalogue names that have no lines, and lines whose
// name is not in the catalogue.
QList<ReportData::Record> orderRows(Database& db)
{
    // The lines summed per name first (one pass over the lines, as a bare
    // GROUP BY), then matched with the catalogue folded by name: a name
    // listed twice is one operation (at its first place) and counts once.
    const QString sql =
        QStringLiteral("SELECT k.%1, l.m, l.t "
                       "FROM (SELECT %1, MIN(COALESCE(%4, 0)) AS s, MIN(%5) AS n FROM %6 GROUP BY %1) k "
                       "JOIN (SELECT %8 AS ad, CAST(SUM(%2) AS BIGINT) AS m, CAST(SUM(%3) AS BIGINT) AS t "
                       "FROM %7 GROUP BY %8) l ON l.ad = k.%1 "
                       "ORDER BY k.s, k.n")
            .arg(q("YapilacakIslemAdi"), q("miktar"), q("tutar"), q("Sira"), q("no"),
                 Database::q(TableNames::Operations), Database::q(TableNames::OrderLines), q("IslemAdi"));
    QSqlQuery r = db.exec(sql);
    QList<ReportData::Record> rows;
    // Each row holds the operation name as Alan1, the summed quantity as Alan13 and the summed
    // amount as Alan14, both as Money.
    while (r.next())
        rows.append({{QStringLiteral("Alan1"), r.value(0).toString()},
                     {QStringLiteral("Alan13"), money(Money::fromDb(r.value(1)))},
                     {QStringLiteral("Alan14"), money(Money::fromDb(r.value(2)))}});
    return rows;
}

ReportData ordersData(Database& db)
{
    ReportData data;
    data.addBusinessProfile(db);
    // The two summed Money fields are named with the list.
    data.setList(OrderRows, orderRows(db), {QStringLiteral("Alan13"), QStringLiteral("Alan14")});
    return data;
}

void previewStockInventory(Database& db, PrintSink& sink)
{
    // Each preview pairs one data builder with the built-in design of the same report.
    preview(QStringLiteral("stok_envanter_raporu"), stockInventoryData(db), sink);
}

void previewCustomers(Database& db, PrintSink& sink)
{
    preview(QStringLiteral("musteriler_raporu"), customersData(db), sink);
}

void previewOrders(Database& db, PrintSink& sink)
{
    preview(QStringLiteral("siparisler_raporu"), ordersData(db), sink);
}

} // namespace ShopReports
