#pragma once

#include "common/Money.h"
#include "orders/ServiceOrder.h"
#include "report/ReportData.h"

#include <QString>
#include <QTextDocument>
#include <memory>
#include <variant>

class Database;
class SheetWriter;

// The order search ("SİPARİŞ ARAMA") beyond its list: the bounds of
// "Miktar Ara" / "Tutar Ara", the spreadsheet of the listed orders and the
// list report.
namespace OrderSearch {

struct Range {
    Money from;
    Money to;
};

// Both fields must hold amounts (nothing: empty or no amount), and
// "Başlangıç" may not be above "Bitiş"; otherwise the text to show (the list
// stays).
std::variant<Range, QString> range(std::optional<Money> from, std::optional<Money> to);

// "EXCEL'E" / "AKTAR": A1 the business name; row 2 the headers; from row 3
// one row per order in list order (receipt number, name, phone, kilograms,
// appointment and intake as dates, amount, note); under them G "TOPLAM
// TUTAR:" with the sum of the amounts in H, and on the next row G "TOPLAM
// FINDIK MİKTARI:" with the sum of the kilograms. Rows are written in order,
// as a streaming sheet needs. Throws SheetError when the list does not fit
// on one sheet (checked before anything is written).
void writeSheet(Database& db, const OrderSelection& selection, SheetWriter& sheet);

// "RAPOR" / "ÇIKTISI": the list report (A4 landscape), one line per order,
// every second line shaded (228, 228, 228), with the count and both sums.
inline constexpr const char* ReportDesignId = "siparis_arama";
inline const QString ReportList = QStringLiteral("SIPARISLER");
ReportData reportData(Database& db, const OrderSelection& selection);
// Throws ReportError.
std::unique_ptr<QTextDocument> report(Database& db, const OrderSelection& selection);

} // namespace OrderSearch
