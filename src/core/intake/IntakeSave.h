#pragma once

#include "common/Money.h"

#include <QDateTime>
#include <QString>
#include <optional>

class Database;
class SettingsStore;
class PrintSink;
class Messages;

// How the customer pays for a service order.
enum class PaymentPath {
    Nakit,    // "NAKİT"
    Kart,     // "KART"
    Veresiye, // "VERESİYE": on the customer's account
    Coklu,    // "ÇOKLU\r\nÖDEME": split between cash, card and account
    TeslimAl, // "ÜRÜNÜ TESLİM AL": take the lot in now, payment later
};

// The intake panel's fields as typed, at the moment of saving.
struct IntakeForm {
    QString name;
    QString phone;
    QString customerNo;   // MusteriNoGizli: empty for a new customer
    QString hazelnut;     // FINDIK MİKTARI
    QString discount;     // İNDİRİM
    QString note;         // SİPARİŞ NOTU
    QString totalLabel;   // the total label's text ("1.234,50")
    Money workingTotal;   // sum of the working list
    QDateTime delivery;   // delivery date + time of day
    bool moneyReceived = false; // "PARA ALINDI MI?"
    QString received;     // "ALINAN PARA"
    bool torpilli = false;
    // Split payment parts as handed back by the dialog; empty = not used.
    QString cashPart, cardPart, creditPart;
};

// A check that failed: the message, and the field that gets the focus.
struct Refusal {
    enum class Focus { None, Name, Phone, Received, Hazelnut };
    QString message;
    Focus focus = Focus::None;
};

struct SavedOrder {
    int receiptNo = 0;
    qint64 customerNo = 0;
    Money amount;       // A
    Money balanceAfter; // the customer's ToplamBorc after the posting
};

namespace IntakeSave {

inline const QString EmptyListMessage = QStringLiteral("Üretim Yapılacak Hizmet Listeniz Boş.");
inline const QString ReprintBusyMessage = QStringLiteral(
    "Lütfen Önce Üretim Hizmet İşleminizi tamamlayınız ya da Beklemeye Alınız.");
inline constexpr int FirstReceiptNo = 7000001;

// The six checks made before any save, in order.
std::optional<Refusal> check(const IntakeForm& form);

// Writes the order in one transaction: the customer (found or new) and its
// balance, the order, its lines from the working list, the business profile's
// capacity and last appointment, and the account movement. The receipt number
// is issued inside the transaction and never reused. A field that is not a
// number refuses the save (PostingRefused) before anything is written.
SavedOrder post(Database& db, SettingsStore& settings, const IntakeForm& form, PaymentPath path);

// The next receipt number for the path (call inside the posting's transaction).
int nextReceiptNo(Database& db, const SettingsStore& settings, PaymentPath path);

// The print-mode setting of a path and what it says: "1" print, "4" none,
// anything else (empty included) preview.
enum class PrintMode { Print, Preview, None };
QString printModeSetting(PaymentPath path);
PrintMode printMode(const SettingsStore& settings, PaymentPath path);

// Fills the receipt header Tablo3 and prints or previews the receipt as the
// path's print mode says (nothing in mode "4"). Throws ReportError.
void printReceipt(Database& db, const SettingsStore& settings, PrintSink& sink,
                  const IntakeForm& form, int receiptNo, PaymentPath path);

// "SON FİŞİ\r\nYAZDIR": prints the last saved order again. Refused while the
// working list holds lines. Throws ReportError.
void reprintLast(Database& db, const SettingsStore& settings, PrintSink& sink, Messages& messages);

// Text of a payment kind as stored in islemTipi.
QString paymentKind(PaymentPath path);

} // namespace IntakeSave
