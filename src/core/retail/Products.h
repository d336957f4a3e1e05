#pragma once

#include "common/Money.h"

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

class Database;

// A stock item (Urunler) as the point of sale sees it.
struct Product {
    qint64 no = 0;           // UrunNo
    QString barcode;         // SeriNumarasi
    QString name;            // UrunAdi
    QString group;           // GrupAdi
    Money stock;             // StoktakiBirimMiktari
    std::optional<Money> cost;   // BirimAlisFiyati (none when empty)
    std::optional<Money> price;  // BirimSatisFiyati
    std::optional<Money> price2; // BirimSatisFiyati2
    QString quickButton;     // HIZLIBUTON_NO
    QString colour;          // BUTON_RENK
    QString picture;         // URUN_RESIM
    bool soldByWeight = false; // Tartili: "tartılı", its quantity comes from the scale

    // The price of the first or the second price mode (none when empty).
    std::optional<Money> priceFor(bool secondPrice) const { return secondPrice ? price2 : price; }
};

namespace Products {

// The product whose barcode is the whole text; the first by number when
// several share it.
std::optional<Product> byBarcode(Database& db, const QString& barcode);
// The product named exactly so (the first by number).
std::optional<Product> byExactName(Database& db, const QString& name);
std::optional<Product> byNumber(Database& db, qint64 no);

// Quick-sale buttons: the product on each button 2..65, in one query; when
// several products hold a number, the first by product number wins.
inline constexpr int FirstQuickButton = 2;
inline constexpr int LastQuickButton = 65;
QMap<int, Product> quickButtons(Database& db);
std::optional<Product> onQuickButton(Database& db, int button);
// Puts the product on the button: whoever held the button lets it go, and
// the product leaves the button it held. Returns the button the product held
// before (0 when none). One transaction.
int assignQuickButton(Database& db, qint64 productNo, int button);
// Takes whatever product holds the button off it (number and colour emptied).
void clearQuickButton(Database& db, int button);

// The picker's list: every product, or those whose name contains the text
// (letter case and Turkish dotted/dotless letters not told apart), by name.
QList<Product> list(Database& db, const QString& text, int limit, int offset);

// The folded form the name search compares: I, ı, İ and i are one letter,
// upper and lower case are one.
QString fold(const QString& text);

} // namespace Products
