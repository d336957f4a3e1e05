#pragma once

#include "WorkingList.h"
#include "common/Money.h"
#include "data/HoldSlots.h"

#include <QList>
#include <QString>
#include <optional>

class Database;

// The three hold slots of the intake (BeklemeHizmetTablo1..3), shared by
// every counter of the database. A held line is one row of text fields:
// Alan1 and Alan3 the line's islemID, Alan2 the customer's name, Alan4 the
// operation, Alan5 its amount, Alan6 the phone, Alan7 the price, Alan8 the
// line total, Alan9 the hazelnut amount, Alan10 the chosen customer's
// number. Amounts are written as plain number text ("1234,56"), so they
// come back exactly.
namespace HeldIntakes {

inline constexpr int Slots = 3;

QString table(int slot);

using SlotState = HoldSlots::SlotState; // amount: the held line totals (Alan8)
QList<SlotState> states(Database& db);
// Whether any slot holds an intake.
bool anyHeld(Database& db);

// The customer part of a held intake (the same in every row).
struct HeldCustomer {
    QString name;
    QString phone;
    QString hazelnut;                 // as plain number text
    std::optional<qint64> customerNo; // the chosen customer; none for a new one
};

struct Held {
    QList<WorkingLine> lines;
    HeldCustomer customer; // from the slot's last row
};

// Inside the caller's transaction: whether the slot holds rows; writes the
// lines into the slot; reads the slot (throws PostingRefused when a stored
// number cannot be read back); empties the slot.
bool occupied(Database& db, int slot);
void write(Database& db, int slot, const QList<WorkingLine>& lines, const HeldCustomer& customer);
Held read(Database& db, int slot);
void empty(Database& db, int slot);

} // namespace HeldIntakes
