#pragma once

#include <QString>
#include <QVariant>

class Database;

// One field of the business profile (the Ureticiler record UreticiNo = 1);
// an invalid QVariant when there is no such record.
namespace BusinessProfile {
// The profile's key column; the shop's one profile is row 1.
inline const QString Key = QStringLiteral("UreticiNo");
QVariant field(Database& db, const QString& name);
}
