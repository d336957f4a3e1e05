#pragma once

// What a window test needs: the test shop (data folder, settings, database,
// clock) with scripted messages, a printer stand-in and the AppContext the
// windows are opened with.
#include "TestShop.h"
#include "common/ScriptedMessages.h"
#include "AppContext.h"
#include "report/RecordingPrintSink.h"

struct UiShop : TestShop {
    explicit UiShop(const QString& backend = QStringLiteral("sqlite"), const QDateTime& now = QDateTime())
        : TestShop(backend, now)
    {
    }
    ScriptedMessages messages;
    RecordingPrintSink printer;
    AppContext ctx{*db, settings, messages, printer};
};
