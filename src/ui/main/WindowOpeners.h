#pragma once

class TMdiForm;

// Connects the menu entries and navigation buttons of the main window to the
// windows behind them (TMdiForm::setOpener). Every window that lands adds its
// line in WindowOpeners.cpp; entries without one stay visible but disabled.
void installWindowOpeners(TMdiForm& main);
