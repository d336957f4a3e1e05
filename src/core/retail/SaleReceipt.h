#pragma once

#include "SaleCompletion.h"
#include "report/ReportData.h"
#include "report/ReportDesign.h"

#include <QStringList>
#include <QTextDocument>
#include <memory>

class Database;
class PrintSink;
class SettingsStore;

// The retail sale receipt and the texts around it: the confirmation
// dialog's lines and the footer row (TABLO3) the design prints under the
// lines. The receipt is fed in memory: the lines of the recorded sale with
// its number, this footer and the business profile.
namespace SaleReceipt {

inline constexpr const char* BuiltInDesign = "satis_fisi";

// "1" print, "2" preview, "4" none; anything else asks.
enum class Mode { Print, Preview, None, Ask };
Mode mode(const SettingsStore& settings, SaleMode sale);

// "Ödeme Türü : NAKİT(100,00) +KART(50,00) " (used parts, closing blank).
QString splitText(const SplitResult& split);
// The confirmation dialog's first line.
QString dialogPaymentLine(const SaleRequest& sale);
// The discount amount, or "0 TL" without a discount.
QString discountText(const std::optional<Money>& discount);
// Alan1..Alan5 of the footer row. With a user logged in, Alan1 names the
// user and the payment lines move one field down.
QStringList footer(const SaleRequest& sale);

// The design (FisTasarim replaces the built-in one) and, for printing, the
// printer (FisYazicisi): both checked before anything is recorded. Throws
// ReportError.
struct Target {
    ReportDesign design;
    QString printer;
};
Target target(const SettingsStore& settings, const PrintSink& sink, bool preview);

ReportData data(Database& db, const SaleRequest& sale, qint64 saleNo);

// A copy of a recorded sale's receipt (the retroactive receipt): the sale's
// lines of the customer, "Toplam :" with their sum and " TL", the sale's
// discount, the seller's user type and the customer. No value when the
// sale has no line of that customer.
std::optional<ReportData> recordedData(Database& db, qint64 saleNo, qint64 customerNo, const QString& customerName);
std::unique_ptr<QTextDocument> document(Database& db, const ReportDesign& design, const SaleRequest& sale,
                                        qint64 saleNo);

} // namespace SaleReceipt
