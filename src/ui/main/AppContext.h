#pragma once

class Database;
class SettingsStore;
class Messages;
class PrintSink;

// What every window of a running program shares: the one database
// connection, the workstation settings, the message boxes and the printer.
struct AppContext {
    Database& db;
    SettingsStore& settings;
    Messages& messages;
    PrintSink& printSink;
};
