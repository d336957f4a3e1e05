#pragma once

#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

class Database;

// A trigram index over one text column, for contains-searches that stay
// fast on a large table: FTS5 (tokenize 'trigram') kept in step with the
// table by triggers on SQLite, pg_trgm on PostgreSQL.
namespace TrigramIndex {

struct Layout {
    QString name;   // the FTS5 table (SQLite) and the index (PostgreSQL)
    QString table;  // the searched table
    QString key;    // its integer key: the FTS5 rowid
    QString column; // the searched column
    // The indexed text for a quoted column reference on the database's
    // dialect (e.g. the letters folded).
    std::function<QString(const Database& db, const QString& quotedColumn)> indexed;
};

// Builds the index and fills it from the table (a migration step). Without
// FTS5 or pg_trgm nothing is built and the searches scan.
void create(Database& db, const Layout& layout);

// Whether the index can serve a search for `text`: on SQLite, built, and
// the text three letters or more.
bool serves(Database& db, const Layout& layout, const QString& text);

// A condition on the table selecting the rows whose indexed text contains
// `text`, when the index serves it (SQLite, three letters or more) and
// fewer than `many` rows match. Otherwise none: walking the rows in list
// order then finds a page sooner than sorting every match.
struct Condition {
    QString sql;
    QVariantList binds;
};
std::optional<Condition> fewMatches(Database& db, const Layout& layout, const QString& text, int many);
// The same for a text serves() has already said the index serves.
std::optional<Condition> fewMatchesServed(Database& db, const Layout& layout, const QString& text, int many);

} // namespace TrigramIndex
