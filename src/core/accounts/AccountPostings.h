#pragma once

#include "AccountMovement.h"
#include "common/AmountText.h"
#include "common/Money.h"
#include "common/Outcome.h"

#include <QString>
#include <optional>

class Database;

// Collections ("Tahsilat": money received, lowering the customer's debt,
// with an optional discount) and payments ("Ödeme": money handed to the
// customer, raising it), their edit and removal, and the statement's cancel.
//
// Every posting is one transaction under the posting lock: the finance
// record (Finans), the account movement (cariHareketleri) and the
// customer's balance land together or not at all. The balance moves by an
// increment, and "balance before" is read inside the posting, so another
// counter's posting in between is never overwritten. A posting moves the
// balance by exactly the Borc − Alacak its movement writes, changes or
// removes. Refusals found inside a posting throw PostingRefused (nothing
// written).
namespace AccountPostings {

enum class Kind { Collection, Payment };

QString movementKind(Kind kind); // "Tahsilat" / "Ödeme"
std::optional<Kind> kindOf(const QString& hareketTipi);
// The three types a collection or payment takes.
const QStringList& types();

// What the operator typed.
struct Form {
    AmountInput amount;
    QString type;         // "Nakit", "Kredi Kartı", "Çek"
    AmountInput discount; // collection only; empty: none
    QString note;
    QString userType; // the logged-in user; empty: nobody
    QString userName;
};

// The window's fields a refusal sends the caret to.
enum class Field { None, Amount, Type, Discount };

// The checks of "Kaydet", in order: amount empty, type empty (or not one
// of the three), amount not above 0; and a discount that is no amount or is
// above the amount it is granted with. Done when the form passes.
Outcome<Field> check(Kind kind, const Form& form);

// The collection's note with the discount prefix: "İndirim:" + discount +
// "TL " + note when there is a discount, else the note.
QString noteWithDiscount(Money discount, const QString& note);
// The note as the operator typed it: a discount prefix written by a
// discounted collection is taken off ("İndirim:20,00TL Kasa" → "Kasa");
// any other text, "TL" inside it included, stays.
QString typedNote(const QString& stored);

// What a posting wrote, for its receipt and its notice.
struct Posted {
    Kind kind = Kind::Collection;
    qint64 finansNo = 0;
    qint64 movementNo = 0;
    qint64 customerNo = 0;
    QString customerName;
    Money amount;
    Money discount;
    QString type;
    QString note; // as typed
    Money balanceBefore;
    Money balanceAfter;
};

// A new collection or payment for the customer (checked first; throws
// PostingRefused on a refusal or when the customer is gone).
Posted postNew(Database& db, Kind kind, qint64 customerNo, const Form& form);

// The edit window's fields for a movement of the statement.
struct EditForm {
    Kind kind = Kind::Collection;
    AccountMovement movement;
    qint64 finansNo = 0; // 0: none found
    Money amount;        // the amount without the discount
    Money discount;      // the recorded discount (0 when none)
    QString type;
    QString note;        // as typed
};
// Throws PostingRefused: the movement is gone, or it is no collection or
// payment (the editing refusal).
EditForm editForm(Database& db, qint64 movementNo);

// Changes the movement's amount, type and note; the finance record follows
// and the balance moves by the change of the movement's Borc − Alacak. The
// recorded discount is kept (in the amount and the note). The finance
// record is found by the movement's document number, else by its values;
// missing or not unique → FinanceMissing and nothing changes.
Posted postEdit(Database& db, qint64 movementNo, const Form& form);

// "Sil" of the collection or payment window: removes the movement and its
// finance record and takes back what the movement recorded. A movement
// already gone changes nothing and says so (MovementGone).
Posted remove(Database& db, qint64 movementNo);

// "Sil" of the statement: the finance record stays, marked cancelled in its
// note (moment + " Tarihinde iptal edilmiştir. " + old note) with the
// balance before the reversal and deger 0; the balance takes back the
// movement; the movement is deleted. Refused for other kinds.
void cancel(Database& db, qint64 movementNo);

} // namespace AccountPostings
