#include "ProductSearch.h"

#include "data/Database.h"
#include "data/TableNames.h"
#include "data/TrigramIndex.h"

namespace {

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

// The folded names in a trigram index.
const TrigramIndex::Layout& index()
{
    static const TrigramIndex::Layout layout{TableNames::ProductNameIndex, TableNames::Products,
                                         QStringLiteral("UrunNo"), QStringLiteral("UrunAdi"),
                                         foldExpression};
    return layout;
}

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
    // A text few names contain: its names come from the index and are
    // sorted. A text many names contain ("FINDIK"): walking the names in
    // order finds a page of them sooner than sorting them all.
    constexpr int Many = 1000;
    if (const auto few = TrigramIndex::fewMatches(db, index(), folded, Many))
        return {few->sql, few->binds};
    return {foldExpression(db, NameColumn) + QStringLiteral(" LIKE ? ESCAPE '\\'"), {Database::containsPattern(folded)}};
}

void ProductSearch::createIndex(Database& db)
{
    TrigramIndex::create(db, index());
}
