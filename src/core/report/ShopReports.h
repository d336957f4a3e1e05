#pragma once

#include "ReportData.h"

class Database;
class PrintSink;

// The three reports of the main window's "Raporlar" menu. Each reads what it
// shows in one go, renders its built-in design and opens the preview (the
// operator prints, saves or exports from there). The rows live in memory
// only: no scratch table is written, so counters sharing a database never
// see each other's report rows.
namespace ShopReports {

// Data-source names of the designs.
inline const QString StockRows = QStringLiteral("STOKLAR");
inline const QString CustomerRows = QStringLiteral("MUSTERILER");
inline const QString& OrderRows = ReportData::Yedek1;

// "Stok Envanter Raporu": one row per product in key order, the two
// products (quantity × purchase price, quantity × sale price) exact.
ReportData stockInventoryData(Database& db);
// "Müşteriler Raporu": one row per customer in key order.
ReportData customersData(Database& db);
// "Siparişler Raporu": one row per catalogue operation that has order lines
// (Alan1 name, Alan13 sum of miktar, Alan14 sum of tutar), in the
// catalogue's Sira order; an operation listed twice counts once.
QList<ReportData::Record> orderRows(Database& db);
ReportData ordersData(Database& db);

// Render and preview; throw DbError or ReportError.
void previewStockInventory(Database& db, PrintSink& sink);
void previewCustomers(Database& db, PrintSink& sink);
void previewOrders(Database& db, PrintSink& sink);

} // namespace ShopReports
