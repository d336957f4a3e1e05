#pragma once

#include <QString>

class Database;
class SettingsStore;

// The rules the main window applies while it is being created.
namespace StartupSteps {

inline const QString AppTitle = QStringLiteral("KALVERO OTOMASYON PROGRAMI");
// The program's product code, sent with the update check.
inline const QString ProductCode = QStringLiteral("KALVERO-QT6");
// Click-to-chat address prefix written by the one-time caption migration.
inline const QString ChatPrefix = QStringLiteral("https://wa.me/");

// The older settings key's values move into the program's key; a failure is
// swallowed (start-up goes on).
void migrateOlderSettings(SettingsStore& settings);

// TEMA: "0" → no theme (returns empty); empty → the default is written and
// used; otherwise the stored name.
QString themeToUse(SettingsStore& settings);

// The one-time data migration behind the Migrated marker: the caption
// record no = 1 gets PLU1 = "POS" and the chat prefix. Returns true when it
// ran now.
bool migrateCaptionRecord(Database& db, SettingsStore& settings);

// UreticiAdi of the business profile (UreticiNo = 1).
QString businessName(Database& db);

// Empties this counter's intake working list (at start-up, so lines left by
// a crash never join the next order, and when the main window closes);
// other counters' lists on the same database stay.
void clearWorkingList(Database& db);

} // namespace StartupSteps
