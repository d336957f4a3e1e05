#pragma once

#include "common/Money.h"
#include "payment/CokluOdeme.h"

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
    bool weighed = false;             // the amount came from the scale ("TARTI")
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

// Writes the order in one transaction: the customer (found or new) and its
// balance, the order, its lines taken off this counter's working list (the
// list is empty afterwards), the business profile's capacity and last
// appointment, and the account movement. The order's amount is the lines'
// total minus the discount, so the stored lines always add up to amount plus
// discount. The receipt number is issued inside the transaction and never
// reused. A discount above the total or an amount out of range refuses the
// save (PostingRefused) before anything is written. The settings are only
// read: the caller records the receipt number afterwards (rememberReceiptNo).
SavedOrder post(Database& db, const SettingsStore& settings, const IntakeForm& form, PaymentPath path);

// Records the receipt number as the workstation's last one (HizmetNo). The
// record is written on the settings' writer, after the order's
// acknowledgement: the number itself was issued by the database.
void rememberReceiptNo(SettingsStore& settings, int receiptNo);

// Issues the next receipt number (call inside the posting's transaction):
// one above the highest number ever issued (or the workstation's record when
// that is higher); the first number on a database that issued none.
int nextReceiptNo(Database& db, const SettingsStore& settings);

// The print-mode setting of a path and what it says: "1" print, "4" none,
// anything else (empty included) preview.
enum class PrintMode { Print, Preview, None };
QString printModeSetting(PaymentPath path);
PrintMode printMode(const SettingsStore& settings, PaymentPath path);

// Text of a payment kind as stored in islemTipi.
QString paymentKind(PaymentPath path);

} // namespace IntakeSave
