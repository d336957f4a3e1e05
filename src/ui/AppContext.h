#pragma once

class Database;
class SettingsStore;
class Messages;
class PrintSink;
class Connectivity;
class Scale;

// What every window of a running program shares: the one database
// connection, the workstation settings, the message boxes and the printer.
struct AppContext {
    Database& db;
    SettingsStore& settings;
    Messages& messages;
    PrintSink& printSink;
    // Whether the machine is online, asked before every SMS (the system's
    // view when not set; tests fix it).
    Connectivity* connectivity = nullptr;
    // The weighing scale ("TARTI" buttons); none: no button is shown.
    Scale* scale = nullptr;
};
