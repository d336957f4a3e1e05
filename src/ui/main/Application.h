#pragma once

// Program entry: single instance, the older data folder, database, main
// window and login.
//
// Two environment variables serve automation (tests, benchmarks), never the
// shop: KALVERO_MESSAGES_TO_STDERR=1 writes every message to the error output
// instead of a message box (questions are answered "Hayır"), and
// KALVERO_EXIT_AFTER_SHOW=1 skips the login and ends the program as soon as
// the main window is on the screen, printing "KALVERO_SHOWN <ms> <rss-kB>"
// (milliseconds since the program began, resident memory).
namespace Application {
int run(int argc, char* argv[]);
// Title, style and font of the program, and Qt's own texts (file dialogs,
// standard buttons) in Turkish (also used by the developer tools).
void applyLook();
// Loads Qt's Turkish translations (qtbase_tr); false when they are missing.
bool loadQtTranslations();
}
