#pragma once

#include "common/Money.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class Database;

// One line of the point-of-sale cart (GeciciSatilanUrunler).
struct CartLine {
    qint64 id = 0;        // UrunSatisNo: grid order
    qint64 saleNo = 0;    // SatisNo the sale is expected to get
    qint64 productNo = 0; // UrunNo; 0: a free-sale line
    QString name;         // UrunAdi
    QDateTime addedAt;    // UrunAciklamasi
    Money quantity;       // BirimAdedi
    std::optional<Money> price; // BirimSatisFiyati (none when the product has none)
    Money amount;         // UrunSatisTutari
    std::optional<Money> cost;  // AlisFiyati
    QString barcode;      // barkod
    Money unitDiscount;   // Kazanc: the discount given on each unit of the line
    // The discount the line records: unit discount × quantity.
    Money discount() const;

    bool isFreeSale() const { return productNo == 0; }
};

// The cart of one counter: its rows carry the counter's workstation
// identity, so several counters share one database without seeing each
// other's lines.
class Cart {
public:
    Cart(Database& db, QString workstation);

    QList<CartLine> lines() const;
    // Appends the line and returns it with its key.
    CartLine add(CartLine line);
    // Quantity, unit price and amount of a line as given.
    void update(const CartLine& line);
    void remove(qint64 id);
    void clear();

    static const QString Table;

private:
    Database& m_db;
    QString m_workstation;
};
