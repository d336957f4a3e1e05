#pragma once

#include <QString>

class Database;

// The numbers customers see on their receipts: retail sale numbers and
// service receipt numbers. The last number issued of each kind is kept in
// the database (one row of SonNumaralar per kind) and moves on inside the
// posting that uses the number, so a number is issued once, whatever was
// returned, cancelled or deleted since and whatever a counter's settings
// say. The workstation settings SonSatisNo and HizmetNo stay as each
// counter's record of its last number; a record ahead of the database
// (a shop that starts its numbering elsewhere) moves the numbering on.
namespace NumberCounters {

enum class Kind { Sale, ServiceReceipt };

inline constexpr qint64 FirstNumber = 7000001;

// The stored name of a kind ("SatisNo", "HizmetNo").
QString kindText(Kind kind);

// The number the next posting of this kind gets: the first number while
// none has been issued, else one above the highest of the issued number and
// the workstation's record. One read on the key; nothing is written.
qint64 peek(Database& db, Kind kind, qint64 workstationLast);

// Issues the next number (call inside the posting's transaction, after
// Database::lockForPosting): the number peek() names, recorded as issued.
// One statement.
qint64 issue(Database& db, Kind kind, qint64 workstationLast);

// The workstation record of a settings text: its number, or 0 when the
// text is empty or not a number.
qint64 recordOf(const QString& settingsText);

// Creates the table and seeds each kind from the highest number anywhere it
// appears: sale headers, sold lines, payment rows and the account movements
// of sales and returns; orders, their lines, cancelled orders and their
// lines and the account movements of service orders.
void createAndSeed(Database& db);
// Raises each counter to the highest number found in those places (rows
// written around the program, as the data generator writes them).
void seed(Database& db);

} // namespace NumberCounters
