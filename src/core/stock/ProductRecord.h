#pragma once

#include "common/AmountText.h"
#include "common/Money.h"
#include "common/Outcome.h"
#include "retail/Products.h"

#include <QString>
#include <optional>

class Database;
class SettingsStore;

// The product record's rules: checking and saving a product with its manual
// stock in and out, generating barcodes and searching.
namespace ProductRecord {

// The record window's fields as typed.
struct Form {
    QString barcode;
    QString name;
    AmountInput in;  // "Giriş": booked in on this save
    AmountInput out; // "Çıkış": booked out on this save
    AmountInput cost;
    AmountInput price;
    AmountInput price2; // empty: the price
    bool soldByWeight = false; // "TARTILI": sold by the kilo, its quantity from the scale
    qint64 loadedNo = 0; // the product being updated; 0: a new product
    QString userName;    // Ekleyen of the movements
};

// The field a refused save points at.
enum class Field { None, Barcode, Name, In, Out, Cost, Price, Price2 };

// The checks before a save, in order; Done when the form passes.
Outcome<Field> check(const Form& form);

struct SaveResult {
    // Saved: a notice of what was done; else the refusal and its field.
    Outcome<Field> outcome;
    bool created = false;
    std::optional<Product> product; // the product as stored after the save
    bool saved() const { return outcome.wentAhead(); }
};

// Saves in one transaction on the stock stored at this moment (after the
// posting lock): a new product with its stock-in movement, or an update
// with the stock in booked before the stock out, each movement carrying the
// stock after it. A barcode that another product holds is refused on both
// paths; a product deleted since it was loaded is refused. Nothing is
// written on a refusal. Database errors throw DbError.
SaveResult save(Database& db, const Form& form);

// "BARKOD ÜRET": the next number after the counter in the settings (70000001
// when the table is empty or the counter is unset or no number), skipping
// numbers that a product already holds; the counter is written back.
QString nextBarcode(Database& db, SettingsStore& settings);
inline const QString FirstBarcode = QStringLiteral("70000001");

// Search by name or barcode: the exact match, else the contains-search.
enum class SearchKind { Name, Barcode };
struct SearchResult {
    enum class Outcome { Empty, None, One, Many } outcome = Outcome::Empty;
    std::optional<Product> product; // with One
};
SearchResult search(Database& db, SearchKind kind, const QString& text);

// Deletes the product row (its movements and sale lines stay).
void remove(Database& db, qint64 productNo);

// The label count "ADET": a whole number above 0, else 1.
int copiesFrom(const QString& adet);

} // namespace ProductRecord
