#pragma once

// Program entry: single instance, data folder, database, main window.
namespace Application {
int run(int argc, char* argv[]);
}
