#pragma once

#include <QString>

class Database;
class QSqlDatabase;
struct sqlite3;

// Names sorted in Turkish alphabetical order (… H I İ J …, … S Ş T …, Ç after
// C, Ğ after G, Ö after O, Ü after U), not in byte order. SQLite gets the
// collation TURKCE on its connection (the Turkish alphabet, upper and lower
// case together, digits and signs before letters; fast enough to sort a
// hundred thousand names); PostgreSQL uses its ICU collation "tr-TR-x-icu".
namespace TurkishCollation {

inline const QString SqliteName = QStringLiteral("TURKCE");

// Registers the collation on an open SQLite connection; false when it could
// not be (no SQLite handle).
bool install(const QSqlDatabase& sqlite);
// The same on a connection opened through SQLite's own API.
bool install(sqlite3* handle);

// The expression that orders by a column in Turkish order, e.g.
// "\"AdiSoyadi\" COLLATE TURKCE".
QString orderBy(const Database& db, const QString& quotedColumn);

// The index that lists customers by name in Turkish order (its name, and
// the statement that creates it on the database's dialect).
inline const QString NameIndex = QStringLiteral("ix_Musteriler_AdiSoyadi_tr");
QString nameIndexStatement(const Database& db);

// The comparison itself (negative, zero, positive), a total order: equal
// under the Turkish rules falls back to the code points.
int compare(const QString& a, const QString& b);

} // namespace TurkishCollation
