#pragma once

#include "RecordedSales.h"
#include "SaleReturn.h"

#include <QTextDocument>
#include <memory>

class Database;
class PrintSink;
class SettingsStore;

// The printouts of the returns window and the receipt list, from the
// built-in designs fed directly with the sale's rows: the return slip
// "İADE FİŞİ", the reprint of a sale, the exchange slip "HEDİYE/DEĞİŞİM
// FİŞİ" and the retroactive receipt of the receipt list.
namespace ReturnPrints {

inline constexpr const char* ReturnSlipDesign = "iade_fisi";
inline constexpr const char* ReprintDesign = "fis_tekrar";
inline constexpr const char* ExchangeSlipDesign = "degisim_fisi";
inline constexpr const char* PastReceiptDesign = "gecmis_fis";

// The exchange slip's EAN-13 data: the sale number padded with zeros to 12
// digits (the check digit is added by the symbol).
QString exchangeBarcode(qint64 saleNo);

std::unique_ptr<QTextDocument> returnSlip(Database& db, const ReturnOutcome& returned);
std::unique_ptr<QTextDocument> reprint(Database& db, const RecordedSale& sale, const QList<RecordedLine>& lines);
std::unique_ptr<QTextDocument> exchangeSlip(Database& db, qint64 saleNo);
// The receipt list's layout of a recorded sale: the lines, the breakdown's
// discount, the payment and the cashier.
std::unique_ptr<QTextDocument> pastReceipt(Database& db, const RecordedSale& sale);

// Prints on the receipt printer FisYazicisi (empty: the default printer),
// one copy, without a dialog. Throws ReportError.
void print(const SettingsStore& settings, PrintSink& sink, const QTextDocument& document);
// The preview, aimed at the receipt printer.
void preview(const SettingsStore& settings, PrintSink& sink, const QTextDocument& document);

} // namespace ReturnPrints
