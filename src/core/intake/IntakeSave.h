#pragma once

#include "common/Money.h"
#include "orders/CokluOdeme.h"

#include <QDateTime>
#include <QString>
#include <optional>

class Database;
class SettingsStore;

// How the customer pays for a service order.
enum class PaymentPath {
    Nakit,    // "NAKİT"
    Kart,     // "KART"
    Veresiye, // "VERESİYE": on the customer's account
    Coklu,    // "ÇOKLU\r\nÖDEME": split between cash, card and account
    TeslimAl, // "ÜRÜNÜ TESLİM AL": take the lot in now, payment later
};

// The intake's fields that a posting stores, typed.
struct IntakeForm {
    QString name;
    QString phone;
    std::optional<qint64> customerNo; // chosen customer; none for a new one
    Money hazelnut;                   // FINDIK MİKTARI
    Money discount;                   // İNDİRİM (0 when empty)
    QString note;                     // SİPARİŞ NOTU
    QDateTime delivery;               // delivery date + time of day
    bool moneyReceived = false;       // "PARA ALINDI MI?"
    bool torpilli = false;
    SplitResult split;                // split payment only
};

struct SavedOrder {
    int receiptNo = 0;
    qint64 orderId = 0; // islemID of the order record
    qint64 customerNo = 0;
    Money amount;       // A: the lines' total minus the discount
    Money balanceAfter; // the customer's ToplamBorc after the posting
};

namespace IntakeSave {

inline constexpr int FirstReceiptNo = 7000001;

// Writes the order in one transaction: the customer (found or new) and its
// balance, the order, its lines taken off this counter's working list (the
// list is empty afterwards), the business profile's capacity and last
// appointment, and the account movement. The order's amount is the lines'
// total minus the discount, so the stored lines always add up to amount plus
// discount. The receipt number is issued inside the transaction and never
// reused. A discount above the total or an amount out of range refuses the
// save (PostingRefused) before anything is written. The settings are only
// read: the caller writes the receipt counter afterwards (rememberReceiptNo),
// off the posting's path.
SavedOrder post(Database& db, const SettingsStore& settings, const IntakeForm& form, PaymentPath path);

// Writes the workstation's receipt counter HizmetNo. The counter is a hint
// (the number is settled by the order that carries it), so it is written
// once the order, its receipt and its message are out.
void rememberReceiptNo(SettingsStore& settings, int receiptNo);

// The next receipt number for the path (call inside the posting's
// transaction): the number the settings propose, or the first number at or
// above it that no order carries. One statement.
int nextReceiptNo(Database& db, const SettingsStore& settings, PaymentPath path);

// The print-mode setting of a path and what it says: "1" print, "4" none,
// anything else (empty included) preview.
enum class PrintMode { Print, Preview, None };
QString printModeSetting(PaymentPath path);
PrintMode printMode(const SettingsStore& settings, PaymentPath path);

// Text of a payment kind as stored in islemTipi.
QString paymentKind(PaymentPath path);

} // namespace IntakeSave
