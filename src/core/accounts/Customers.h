#pragma once

#include "common/Money.h"

#include <QList>
#include <QString>

class Database;

// A customer record as the intake and the picker see it.
struct Customer {
    qint64 no = 0;
    QString name;
    QString phone;
    QString address;
    QString note;  // Aciklama: shown as a warning when the customer is chosen
    Money balance; // ToplamBorc
    bool blacklisted = false; // BabaAdi = "1"

    static inline const QString BlacklistMessage = QStringLiteral(
        "Cari/Müşteri Kara Listede Olduğundan İşlem Yapılmasına İzin Verilemiyor.");
};

// The "Müşteri Detay Toplam" figures: movements of the customer and their hazelnut sum.
struct CustomerTotals {
    int receipts = 0;
    Money hazelnut;
};

namespace Customers {

// Name contains the text (case-insensitive), ordered by name.
QList<Customer> searchByName(Database& db, const QString& text, int limit = -1, int offset = 0);
// Phone contains the text, ordered by name.
QList<Customer> searchByPhoneContaining(Database& db, const QString& text, int limit = -1, int offset = 0);
// Phone equals the text exactly, ordered by name.
QList<Customer> searchByPhoneExact(Database& db, const QString& phone);
// Every customer, newest first (or by name).
QList<Customer> all(Database& db, bool newestFirst, int limit = -1, int offset = 0);
std::optional<Customer> byNumber(Database& db, qint64 no);
// Customers named exactly so, by number.
QList<Customer> byExactName(Database& db, const QString& name);
CustomerTotals totals(Database& db, qint64 no);

} // namespace Customers
