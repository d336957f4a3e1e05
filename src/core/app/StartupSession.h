#pragma once

#include "admin/OperatorSession.h"
#include "common/Outcome.h"
#include "intake/LoadPanel.h"
#include "update/UpdateDownload.h"

#include <QString>
#include <QUrl>
#include <optional>

class Connectivity;
class Database;
class SettingsStore;

// What the main window does while it starts, hands over and closes: the
// older settings, the theme, the business name, the one-time caption
// migration, this counter's working list, the load panel's figures, the
// operator at the counter, and the update decision chain.
class StartupSession {
public:
    StartupSession(Database& db, SettingsStore& settings) : m_db(db), m_settings(settings) {}

    void migrateOlderSettings();
    QString themeToUse();
    QString businessName();
    void migrateCaptionRecord();
    void clearWorkingList();
    // Today's intake and the day cells.
    LoadPanel::Figures loadFigures();
    // The operator logged in at this counter (none: not known()).
    Operator currentOperator();
    // The hand-over: the operator's logout is logged and the session ends.
    void logOut();

    // The download an accepted update offer starts: a package saved into
    // a folder, or the program file replaced.
    struct UpdatePlan {
        QUrl url;
        UpdateDownload::Expected published;
        bool package = false;
        UpdateDownload::SaveAs saveAs; // package only
    };
    // The update check for the program file: Done when there is nothing to
    // offer (no address, no network, up to date, no answer); the server's
    // refusal as it is; else the offer as a question, whose "Evet" starts
    // plan(). A package is saved into downloadFolder (empty: the usual one).
    Outcome<> checkForUpdate(const QString& programFile, const QString& downloadFolder, Connectivity& network);
    const std::optional<UpdatePlan>& plan() const { return m_plan; }

private:
    Database& m_db;
    SettingsStore& m_settings;
    std::optional<UpdatePlan> m_plan;
};
