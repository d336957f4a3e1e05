#pragma once

#include <QString>

// Where the program keeps its files. By default the user's data folder
// (~/.local/share/KALVERO on Linux) for the database, designs, exports and
// backups, and the user's config folder for the settings. The environment
// variable KALVERO_DATA_DIR moves everything, settings included, into one
// other folder: tests and a second copy use it so they never touch the
// user's own data.
namespace DataFolder {

inline constexpr const char* OverrideVariable = "KALVERO_DATA_DIR";

QString root();          // the data folder, created when missing
QString settingsDir();   // where the settings files live
QString databaseFile();  // root()/veritabani.db
QString designsDir();    // root()/tasarimlar
QString exportsDir();    // root()/disa_aktarim
QString backupsDir();    // root()/yedekler
QString logoFile();      // root()/logo.png

} // namespace DataFolder
