#pragma once

class Database;

// What a new database holds so that the shop can work at once: the business
// profile with working appointment settings, the SMS account (sending off),
// the caption record, the user with the default password and a starter
// catalogue of hazelnut operations.
namespace Seed {

// The default password of a new database (digits, typed on the login keypad).
inline constexpr const char* DefaultPassword = "1234";

void newDatabase(Database& db);

} // namespace Seed
