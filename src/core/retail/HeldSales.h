#pragma once

#include "Cart.h"
#include "common/Money.h"
#include "data/HoldSlots.h"

#include <QList>
#include <optional>

class Database;

// The three hold slots (BeklemeTablo1..3), shared by every counter of the
// database. A held line keeps its amounts as plain text ("1234,5"), so they
// come back exactly. Parking and restoring each run as one posting under the
// posting lock, so a hold is restored once: a second counter finds the slot
// empty.
namespace HeldSales {

inline constexpr int Slots = 3;

using SlotState = HoldSlots::SlotState; // amount: the held line amounts

QString table(int slot);
QList<SlotState> states(Database& db);

// Writes the lines (with their line discounts) and the sale's general
// discount into the empty slot and empties `cart`; false (nothing done) when
// the slot was taken meanwhile or there are no lines.
bool park(Database& db, int slot, Cart& cart, const QList<CartLine>& lines,
          const std::optional<Money>& generalDiscount = std::nullopt);
// What a restore brings back: the cart's new lines and the general discount.
struct Restored {
    QList<CartLine> lines;
    std::optional<Money> generalDiscount;
};
// Replaces the cart's lines by the slot's and empties the slot; nothing
// (nothing done) when another counter restored it first.
std::optional<Restored> restore(Database& db, int slot, Cart& cart);

} // namespace HeldSales
