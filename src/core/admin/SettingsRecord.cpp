/*
 * Writes a settings save to the record of actions. changedText turns the per-value flags into the
 * entry's text, and write or writeAfterFile pass an entry under the Settings action name only when
 * that text is not empty.
 */
#include "SettingsRecord.h"

#include "IslemGunlugu.h"
#include "Rights.h"

#include <QStringList>

QString SettingsRecord::changedText(const QList<Value>& values)
{
    // Keeps the values' order: A changed, B unchanged and C changed give "A, C"; none changed
    // gives an empty string.
    QStringList changed;
    for (const Value& v : values)
        if (v.changed)
            changed << v.caption;
    return changed.join(QStringLiteral(", "));
}

bool SettingsRecord::write(Database& db, const Entry& entry)
{
    // An empty text means nothing changed, so no entry is written and false tells the caller.
    if (entry.text.isEmpty())
        return false;
    IslemGunlugu::write(db, {Rights::text(Rights::Action::Settings), entry.record, entry.before, entry.after,
                             entry.text, {}});
    return true;
}

bool SettingsRecord::writeAfterFile(Database& db, const Entry& entry)
{
    if (entry.text.isEmpty())
        return false;
    // Returns writeAfter's own result, unlike write, which returns true once IslemGunlugu::write
    // was called.
    return IslemGunlugu::writeAfter(db, {Rights::text(Rights::Action::Settings), entry.record, entry.before,
                                         entry.after, entry.text, {}});
}
