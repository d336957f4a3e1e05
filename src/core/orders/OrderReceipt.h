#pragma once

#include <QList>

class Database;
struct ServiceOrder;

// The receipt of a saved order, printed again: its header goes into Tablo3
// and its operation lines onto the intake working list, where the service
// receipt reads them.
namespace OrderReceipt {

// Fills the header and the lines (call inside a transaction); returns the
// working-list keys of the lines, so only they are removed afterwards.
QList<qint64> fill(Database& db, const ServiceOrder& order);

// Empties the header and removes the given lines from the working list.
void clear(Database& db, const QList<qint64>& lines);

} // namespace OrderReceipt
