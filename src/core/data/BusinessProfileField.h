#pragma once

#include <QString>
#include <QVariant>

class Database;

// One field of the business profile (the Ureticiler record UreticiNo = 1);
// an invalid QVariant when there is no such record.
namespace BusinessProfile {
QVariant field(Database& db, const QString& name);
}
