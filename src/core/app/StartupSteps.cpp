/*
 * Carries out the main window's start-up rules on the settings store and the database. Each
 * function stands alone and keeps no state; migrateCaptionRecord is the only one guarded by a
 * marker, so it runs once.
 */
#include "StartupSteps.h"

#include "data/BusinessProfileField.h"
#include "data/Database.h"
#include "data/TableNames.h"
#include "intake/WorkingList.h"
#include "settings/SettingsStore.h"

#include <exception>

namespace StartupSteps {

void migrateOlderSettings(SettingsStore& settings)
{
    try {
        settings.migrateOlderKey();
    } catch (const std::exception&) {
        // Whatever was copied stays; the older key is tried again next time.
    }
}

QString themeToUse(SettingsStore& settings)
{
    const QString tema = settings.read(Setting::TEMA);
    // "0" is tested first, so it turns the theme off and never reaches the default.
    if (tema == QLatin1String("0"))
        return QString();
    // An unset TEMA is stored as the default now, so later starts read a stored name.
    if (tema.isEmpty()) {
        settings.write(Setting::TEMA, Setting::DefaultTheme);
        return Setting::DefaultTheme;
    }
    return tema;
}

bool migrateCaptionRecord(Database& db, SettingsStore& settings)
{
    // Once the marker is set, the update is never run again.
    if (settings.migrated())
        return false;
    db.update(TableNames::QuickButtonHeadings,
              {{QStringLiteral("PLU1"), QStringLiteral("POS")},
               {QStringLiteral("WHATSAPP_ILETISIM"), ChatPrefix}},
              Database::q(QStringLiteral("no")) + QStringLiteral(" = 1"));
    // The marker is set only after db.update returns. If the update throws, the marker stays unset
    // and the migration runs again on the next start.
    settings.setMigrated(true);
    return true;
}

QString businessName(Database& db)
{
    return BusinessProfile::field(db, QStringLiteral("UreticiAdi")).toString();
}

void clearWorkingList(Database& db)
{
    WorkingList(db).clear();
}

} // namespace StartupSteps
