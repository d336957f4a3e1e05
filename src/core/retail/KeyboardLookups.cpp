/*
 * Finds, for a typed fragment, the first product or customer name in name order that contains it,
 * with one query per call.
 */
#include "KeyboardLookups.h"

#include "data/Database.h"
#include "data/TableNames.h"

namespace {

std::optional<QString> first(Database& db, const QString& table, const QString& column, const QString& typed)
{
    // Empty text runs no query.
    if (typed.isEmpty())
        return std::nullopt;
    // The pattern from containsPattern is matched with the database's own like operator and a
    // backslash as its escape.
    const QVariant v = db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %1 %3 ? ESCAPE '\\' ORDER BY %1 LIMIT 1")
                                     .arg(Database::q(column), Database::q(table), db.likeOperator()),
                                 {Database::containsPattern(typed)});
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toString();
}

} // namespace

std::optional<QString> KeyboardLookups::firstProductName(Database& db, const QString& typed)
{
    return first(db, TableNames::Products, QStringLiteral("UrunAdi"), typed);
}

std::optional<QString> KeyboardLookups::firstCustomerName(Database& db, const QString& typed)
{
    return first(db, TableNames::Customers, QStringLiteral("AdiSoyadi"), typed);
}
