#pragma once

// What a window test needs: a throwaway data folder with a migrated SQLite
// database, its own settings, scripted messages and a printer stand-in.
#include "TestDatabase.h"
#include "common/ScriptedMessages.h"
#include "AppContext.h"
#include "report/RecordingPrintSink.h"
#include "settings/SettingsStore.h"

struct UiShop {
    TempDataFolder folder;
    SettingsStore settings{folder.path() + QStringLiteral("/ayarlar")};
    std::unique_ptr<Database> db = TestDatabase::open(QStringLiteral("sqlite"), folder.path());
    ScriptedMessages messages;
    RecordingPrintSink printer;
    AppContext ctx{*db, settings, messages, printer};

    int rows(const char* table)
    {
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Database::q(QString::fromLatin1(table))))
            .toInt();
    }
};
