#include "ProductSearch.h"

#include "data/Database.h"
#include "data/DbError.h"

namespace {

const QString IndexTable = QStringLiteral("urun_arama");

// Upper-case letters and their folded partners, for translate() and replace().
const QString Upper = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZıİŞÇÖÜĞ");
const QString Lower = QStringLiteral("abcdefghijklmnopqrstuvwxyziişçöüğ");

QString sqlText(const QString& s)
{
    QString t = s;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// The same folding as fold(), in the dialect's SQL.
QString foldExpression(const Database& db, const QString& column)
{
    if (db.dialect() == Database::Dialect::PostgreSQL)
        return QStringLiteral("translate(%1, %2, %3)").arg(column, sqlText(Upper), sqlText(Lower));
    // SQLite's lower() folds only A-Z; the Turkish letters are replaced first.
    QString e = column;
    for (int i = 26; i < Upper.size(); ++i)
        e = QStringLiteral("replace(%1, '%2', '%3')").arg(e, Upper.at(i), Lower.at(i));
    return QStringLiteral("lower(%1)").arg(e);
}

const QString NameColumn = QStringLiteral("\"UrunAdi\"");

} // namespace

QString ProductSearch::fold(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        const int i = Upper.indexOf(c);
        if (i >= 0)
            c = Lower.at(i);
    }
    return out;
}

ProductSearch::Condition ProductSearch::condition(Database& db, const QString& text)
{
    const QString folded = fold(text);
    // The trigram index serves texts of three letters or more.
    if (db.dialect() == Database::Dialect::SQLite && folded.size() >= 3 && db.hasTable(IndexTable)) {
        QString phrase = folded;
        phrase.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        phrase = QLatin1Char('"') + phrase + QLatin1Char('"');
        // A text few names contain: its names come from the index and are
        // sorted. A text many names contain ("FINDIK"): walking the names in
        // order finds a page of them sooner than sorting them all.
        constexpr int Many = 1000;
        const int found = db.scalar(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM %1 WHERE %1 MATCH ? LIMIT %2)")
                                        .arg(Database::q(IndexTable))
                                        .arg(Many),
                                    {phrase})
                              .toInt();
        if (found < Many)
            return {QStringLiteral("\"UrunNo\" IN (SELECT rowid FROM %1 WHERE %1 MATCH ?)").arg(Database::q(IndexTable)),
                    {phrase}};
    }
    return {foldExpression(db, NameColumn) + QStringLiteral(" LIKE ? ESCAPE '\\'"), {Database::containsPattern(folded)}};
}

void ProductSearch::createIndex(Database& db)
{
    if (db.dialect() == Database::Dialect::PostgreSQL) {
        // pg_trgm may be missing or not ours to install: the search then
        // works without its index.
        db.exec(QStringLiteral("SAVEPOINT urun_arama"));
        try {
            db.exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm"));
            db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS \"ix_Urunler_arama\" ON \"Urunler\" USING gin ((%1) gin_trgm_ops)")
                        .arg(foldExpression(db, NameColumn)));
            db.exec(QStringLiteral("RELEASE SAVEPOINT urun_arama"));
        } catch (const DbError&) {
            db.exec(QStringLiteral("ROLLBACK TO SAVEPOINT urun_arama"));
        }
        return;
    }
    try {
        db.exec(QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(ad, tokenize='trigram')").arg(Database::q(IndexTable)));
    } catch (const DbError&) {
        return; // no FTS5 in this SQLite: the search scans
    }
    const QString t = Database::q(IndexTable);
    const QString newName = foldExpression(db, QStringLiteral("new.\"UrunAdi\""));
    db.exec(QStringLiteral("CREATE TRIGGER \"urun_arama_ekle\" AFTER INSERT ON \"Urunler\" BEGIN "
                           "INSERT INTO %1(rowid, ad) VALUES (new.\"UrunNo\", %2); END")
                .arg(t, newName));
    db.exec(QStringLiteral("CREATE TRIGGER \"urun_arama_sil\" AFTER DELETE ON \"Urunler\" BEGIN "
                           "DELETE FROM %1 WHERE rowid = old.\"UrunNo\"; END")
                .arg(t));
    db.exec(QStringLiteral("CREATE TRIGGER \"urun_arama_degis\" AFTER UPDATE OF \"UrunAdi\", \"UrunNo\" ON \"Urunler\" BEGIN "
                           "DELETE FROM %1 WHERE rowid = old.\"UrunNo\"; "
                           "INSERT INTO %1(rowid, ad) VALUES (new.\"UrunNo\", %2); END")
                .arg(t, newName));
    db.exec(QStringLiteral("INSERT INTO %1(rowid, ad) SELECT \"UrunNo\", %2 FROM \"Urunler\"")
                .arg(t, foldExpression(db, NameColumn)));
}
