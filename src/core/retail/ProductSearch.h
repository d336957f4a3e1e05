#pragma once

#include <QString>
#include <QVariantList>

class Database;

// The product name search: a contains-search that does not tell letter case
// or the Turkish dotted and dotless i apart, served by a trigram index
// (FTS5 on SQLite, pg_trgm on PostgreSQL) so it stays fast on a large
// product table.
namespace ProductSearch {

// I, ı, İ and i become i; every other upper-case letter its lower case
// (the Turkish ones included).
QString fold(const QString& text);

// An SQL condition on "Urunler" selecting the names that contain the text.
struct Condition {
    QString sql;
    QVariantList binds;
};
Condition condition(Database& db, const QString& text);

// Builds the index and keeps it in step with the products (a migration step).
void createIndex(Database& db);

} // namespace ProductSearch
