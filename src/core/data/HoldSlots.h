#pragma once

#include "common/Money.h"

#include <QList>
#include <QString>
#include <functional>

class Database;

// What the hold slots of the counter and of the intake share: numbered
// tables, a slot occupied while its table has rows, the held amount the sum
// of the rows' Alan8 (plain number text).
namespace HoldSlots {

struct SlotState {
    bool occupied = false;
    Money amount; // sum of the held rows' Alan8
};

// The states of the slots 1..count, table(slot) naming each slot's table.
QList<SlotState> states(Database& db, const std::function<QString(int)>& table, int count);

// Whether the table holds a row.
bool occupied(Database& db, const QString& table);

} // namespace HoldSlots
