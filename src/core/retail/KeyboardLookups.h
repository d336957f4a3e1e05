#pragma once

#include <QString>
#include <optional>

class Database;

// What the point of sale's name fields show while the on-screen keyboard
// types into them: the first name, in name order, that contains the typed
// text (its % and _ match only themselves). Empty text: nothing.
namespace KeyboardLookups {

std::optional<QString> firstProductName(Database& db, const QString& typed);
std::optional<QString> firstCustomerName(Database& db, const QString& typed);

} // namespace KeyboardLookups
