#pragma once

#include "common/Money.h"
#include "common/Outcome.h"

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
// searchByName() walks the names in order for about this many of SQLite's
// steps (some thousands of names, half a millisecond) before it asks the
// trigram index.
constexpr long NameWalkSteps = 50000;
// Builds the trigram index that serves searchByName() (a migration step).
void createNameIndex(Database& db);
// Phone contains the text, ordered by name (or by phone).
QList<Customer> searchByPhoneContaining(Database& db, const QString& text, int limit = -1, int offset = 0,
                                        bool orderByPhone = false);
// Phone equals the text exactly, ordered by name.
QList<Customer> searchByPhoneExact(Database& db, const QString& phone);
// Every customer, newest first (or by name).
QList<Customer> all(Database& db, bool newestFirst, int limit = -1, int offset = 0);
std::optional<Customer> byNumber(Database& db, qint64 no);
// Customers named exactly so, by number.
QList<Customer> byExactName(Database& db, const QString& name);
CustomerTotals totals(Database& db, qint64 no);

// Whether the customer may be picked for a service order, a sale or a
// posting: a blacklisted one is refused.
Outcome<> pickable(const Customer& c);

// The quick add's phone checks, in order: "05" alone, empty, not eleven
// characters, not starting "05". The message of the first that fails.
std::optional<QString> phoneRefusal(const QString& phone);

// The quick add and edit group's fields.
struct CustomerForm {
    QString name;
    QString phone;
    QString address;
    QString note;
};
// A new customer with a balance of 0 (phone checked first; throws
// PostingRefused). Returns its number.
qint64 add(Database& db, const CustomerForm& form);
// Rewrites the customer and, in the same transaction, the name and phone on
// every service order of the customer (uretim_hizmet, uretim_hizmet_iptal).
// Account movements and finance records keep the name they were written
// with. Throws PostingRefused (phone, or the customer is gone).
void update(Database& db, qint64 no, const CustomerForm& form);
// BabaAdi "1" or "0".
void setBlacklisted(Database& db, qint64 no, bool on);
// Deletes the customer when its balance is 0 (checked inside the
// transaction); its movements and finance records stay. Throws
// PostingRefused (DeleteRefused, or the customer is gone).
void remove(Database& db, qint64 no);
// Whether the customer's balance refuses a delete (read as it is now).
bool hasBalance(Database& db, qint64 no);
// Moves the customer's balance (ToplamBorc) by `by`, inside the caller's
// posting: a debt raises it, a payment or a return lowers it.
void moveBalance(Database& db, qint64 no, Money by);

} // namespace Customers
