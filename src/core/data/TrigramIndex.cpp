/*
 * Builds and queries a trigram index for contains-searches on the one column a Layout describes.
 * create runs once. On PostgreSQL it adds a pg_trgm GIN index inside a savepoint. On SQLite it
 * adds an FTS5 table, three triggers that keep it in step, and a fill from the existing rows. Per
 * search, serves and fewMatchesServed decide whether the SQLite table can answer and, when few
 * rows match, return an IN-condition for the caller's query.
 */
#include "TrigramIndex.h"

#include "Database.h"
#include "DbError.h"

namespace TrigramIndex {

void create(Database& db, const Layout& s)
{
    const QString column = Database::q(s.column);
    if (db.dialect() == Database::Dialect::PostgreSQL) {
        // pg_trgm may be missing or not ours to install: the search then
        // works without its index.
        const QString point = Database::q(s.name);
        // The savepoint lets a failed CREATE EXTENSION or CREATE INDEX be rolled back alone, so
        // the surrounding migration transaction can go on.
        db.exec(QStringLiteral("SAVEPOINT %1").arg(point));
        try {
            db.exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm"));
            db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 USING gin ((%3) gin_trgm_ops)")
                        .arg(Database::q(QStringLiteral("ix_%1_arama").arg(s.table)), Database::q(s.table),
                             s.indexed(db, column)));
            db.exec(QStringLiteral("RELEASE SAVEPOINT %1").arg(point));
        } catch (const DbError&) {
            db.exec(QStringLiteral("ROLLBACK TO SAVEPOINT %1").arg(point));
        }
        return;
    }
    const QString t = Database::q(s.name);
    try {
        db.exec(QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(ad, tokenize='trigram')").arg(t));
    } catch (const DbError&) {
        return; // no FTS5 in this SQLite: the search scans
    }
    const QString table = Database::q(s.table);
    const QString key = Database::q(s.key);
    const QString newText = s.indexed(db, QStringLiteral("new.") + column);
    auto trigger = [&](const char* suffix) { return Database::q(s.name + QString::fromLatin1(suffix)); };
    db.exec(QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 BEGIN "
                           "INSERT INTO %3(rowid, ad) VALUES (new.%4, %5); END")
                .arg(trigger("_ekle"), table, t, key, newText));
    db.exec(QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 BEGIN "
                           "DELETE FROM %3 WHERE rowid = old.%4; END")
                .arg(trigger("_sil"), table, t, key));
    // Fires on changes to the searched column or the key: it drops the entry under the old key and
    // inserts the new text under the new key.
    db.exec(QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2, %3 ON %4 BEGIN "
                           "DELETE FROM %5 WHERE rowid = old.%3; "
                           "INSERT INTO %5(rowid, ad) VALUES (new.%3, %6); END")
                .arg(trigger("_degis"), column, key, table, t, newText));
    // Fills the FTS5 table with the rows that existed before the triggers did.
    db.exec(QStringLiteral("INSERT INTO %1(rowid, ad) SELECT %2, %3 FROM %4").arg(t, key, s.indexed(db, column), table));
}

bool serves(Database& db, const Layout& s, const QString& text)
{
    // The trigram index serves texts of three letters or more.
    if (db.dialect() != Database::Dialect::SQLite || text.size() < 3)
        return false;
    // Built means an FTS5 table of that name is listed in sqlite_master; create leaves none when
    // FTS5 was missing.
    return db.readPrepared(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?"), {s.name},
                           [](Rows& q) { return q.next(); });
}

std::optional<Condition> fewMatches(Database& db, const Layout& s, const QString& text, int many)
{
    if (!serves(db, s, text))
        return std::nullopt;
    return fewMatchesServed(db, s, text, many);
}

std::optional<Condition> fewMatchesServed(Database& db, const Layout& s, const QString& text, int many)
{
    QString phrase = text;
    // Doubling the inner quotes and wrapping the text in quotes turns it into one FTS5 phrase, so
    // its quotes or operators are matched as letters.
    phrase.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    phrase = QLatin1Char('"') + phrase + QLatin1Char('"');
    const QString t = Database::q(s.name);
    // The inner LIMIT stops the count at `many`, so a common text costs at most that many hits.
    // For example, many 200 with 5000 matches counts 200 and returns none.
    const int found = db.readPrepared(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM %1 WHERE %1 MATCH ? LIMIT ?)").arg(t),
                                      {phrase, many}, [](Rows& q) { return q.next() ? q.value(0).toInt() : 0; });
    if (found >= many)
        return std::nullopt;
    return Condition{QStringLiteral("%1 IN (SELECT rowid FROM %2 WHERE %2 MATCH ?)").arg(Database::q(s.key), t), {phrase}};
}

} // namespace TrigramIndex
