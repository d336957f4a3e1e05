#pragma once

#include "AccountMovement.h"
#include "AccountPostings.h"
#include "report/ReportData.h"
#include "report/ReportPages.h"

#include <QTextDocument>
#include <memory>
#include <optional>

class Database;
class PrintSink;
class SettingsStore;
class SheetWriter;

// The customer accounts' printouts and the statement's export.
namespace AccountReports {

// The 80 mm "TAHSİLAT DEKONTU" / "ÖDEME DEKONTU" of a posting.
ReportData receiptData(Database& db, const AccountPostings::Posted& posted);
std::unique_ptr<QTextDocument> receipt(Database& db, const AccountPostings::Posted& posted);
// Prints it on the FisYazicisi printer (empty: the default printer), no
// dialog, no preview. Throws ReportError.
void printReceipt(Database& db, const SettingsStore& settings, PrintSink& sink,
                  const AccountPostings::Posted& posted);

// The A4 "CARİ/MÜŞTERİ HESAP EKSTRESİ" of the movements (as listed).
// statementData holds the movements given; streamedStatementData reads the
// query's movements once for their count, totals and widest texts, and
// then a chunk at a time by number as the pages are laid out (`db` must
// outlive the data and its pages).
ReportData statementData(Database& db, const QString& customerName, const QList<AccountMovement>& movements);
ReportData streamedStatementData(Database& db, const QString& customerName, const AccountMovement::Query& query);
// The statement of the query's movements, laid out as its pages are asked
// for, in the memory of a few hundred rows however long the history.
std::unique_ptr<ReportPages> statement(Database& db, const QString& customerName,
                                       const AccountMovement::Query& query);

// The statement's sheet: "Müşteri Adı :" and the name of the last movement
// in row 1, the titles in row 2, a row per movement of the query from row 3
// (read one at a time, rows in order: a streaming sheet serves), and the
// "TOPLAM :" row with Σ Alacak, Σ Borc and Σ Borc − Σ Alacak. Returns the
// number of movements; with none, the sheet is left untouched.
int fillStatementSheet(SheetWriter& sheet, Database& db, const AccountMovement::Query& query);

// "CARİ/MÜŞTERİ SATIŞ RAPORU": the customer's sale lines grouped by
// receipt. No value when the customer has no sale line.
std::optional<ReportData> salesData(Database& db, qint64 customerNo, const QString& customerName);
std::unique_ptr<QTextDocument> sales(const ReportData& data);

// "CARİ/MÜŞTERİ TAHSİLAT-ÖDEME RAPORU": the finance records written under
// the customer's name. No value when there is none.
std::optional<ReportData> financeData(Database& db, const QString& customerName);
std::unique_ptr<QTextDocument> finance(const ReportData& data);

} // namespace AccountReports
