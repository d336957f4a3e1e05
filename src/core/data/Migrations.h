#pragma once

#include <QString>

class Database;

// The stored schema version and the numbered migrations that bring a database
// up to date. apply() runs every missing migration in one transaction.
namespace Migrations {

int latestVersion();
int currentVersion(Database& db);
void apply(Database& db);

// CREATE TABLE / CREATE INDEX statements of the schema for db's dialect.
QStringList createStatements(const Database& db);

// The autonumber key of a table ("" when it has none).
QString keyOf(const QString& table);

} // namespace Migrations
