/*
 * Reads one named column of the business-profile row whose key is 1, with every name quoted as an
 * identifier.
 */
#include "BusinessProfileField.h"

#include "Database.h"
#include "TableNames.h"

QVariant BusinessProfile::field(Database& db, const QString& name)
{
    return db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 1")
                         .arg(Database::q(name), Database::q(TableNames::BusinessProfile), Database::q(Key)));
}
