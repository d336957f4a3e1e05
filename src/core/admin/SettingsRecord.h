#pragma once

#include "common/Money.h"

#include <QList>
#include <QString>
#include <optional>

class Database;

// A settings save on the record of actions: one entry with the action
// "Ayar Değişikliği", the settings' name as its record ("Genel Ayarlar")
// and the names of the values that changed as its text. A save that
// changes nothing writes no entry.
namespace SettingsRecord {

// Names of the settings as the record shows them (the windows' own names
// where they have one).
inline const QString Sms = QStringLiteral("SMS Ayarları");
inline const QString Operations = QStringLiteral("Yapılacak İşlemler");
inline const QString Templates = QStringLiteral("İşlem Şablonları");
inline const QString Designs = QStringLiteral("Fiş Tasarım Dizayn");
inline const QString Limits = QStringLiteral("Kullanıcı Sınırları");

// One value of a save: its caption, and whether the save changes it.
struct Value {
    QString caption;
    bool changed = false;
};
template <class T>
Value value(const QString& caption, const T& before, const T& after)
{
    return {caption, !(before == after)};
}

// The captions of the changed values, "A, B"; empty: nothing changed.
QString changedText(const QList<Value>& values);

struct Entry {
    QString record;
    QString text; // empty: nothing changed, nothing is written
    std::optional<Money> before;
    std::optional<Money> after;
};

// A save into the database: the entry joins the caller's transaction.
// False when there was nothing to write.
bool write(Database& db, const Entry& entry);
// A save into a settings or design file: called once the file was stored
// (IslemGunlugu::writeAfter).
bool writeAfterFile(Database& db, const Entry& entry);

} // namespace SettingsRecord
