#pragma once

#include "common/Outcome.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Database;
class SheetWriter;

// Customers from a spreadsheet ("İÇERİ AKTAR") and to one ("DIŞARI AKTAR").
namespace CustomerImport {

inline const QString SheetName = QStringLiteral("Sayfa1");

struct Line {
    QString name;  // column 1
    QString phone; // column 2
};

// Reads the whole sheet "Sayfa1" of the file: the first row is the headings,
// columns by position (a missing column reads empty). A file that cannot be
// read or has no "Sayfa1" gives the message to show and no rows.
struct Sheet {
    QList<Line> lines;
    QString error; // empty when read
};
Sheet read(const QString& path);

// The four checks, row by row, stopping at the first failure; empty when
// every row passes.
std::optional<QString> check(const QList<Line>& lines);

// Adds or updates the customers, in one transaction: a phone held by
// customers updates the one with the lowest MusteriNo (name and phone only;
// balance and blacklist untouched); any other phone adds a customer with
// balance 0. Names are stored as written.
struct Result {
    int added = 0;
    int updated = 0;
    int failed = 0;
};
Result import(Database& db, const QList<Line>& lines);
QString resultText(const Result& r);

// Fills the export: "POS", the headings, one row per customer in number
// order and the balance total. Refused when there is no customer.
Outcome<> fillExport(Database& db, SheetWriter& sheet);

// The texts of the import window, verbatim.
QStringList instructionLines();
inline const QString ActiveFile = QStringLiteral("Aktif Bir işleminiz bulunmktadır.");
inline const QString NoRows = QStringLiteral("Lütfen önce excel verisi ekleyiniz.");
inline const QString NoCustomers = QStringLiteral("Lütfen Önce Müşteri Ekleyiniz.");
inline const QString CountPrefix = QStringLiteral("Toplam Müşteri Sayısı :");
inline const QString Note = QStringLiteral("NOT: Kullanım talimatını mutlaka okuyunuz.");
QString unreadableText(const QString& fileName, const QString& reason);
QString noSheetText();

} // namespace CustomerImport
