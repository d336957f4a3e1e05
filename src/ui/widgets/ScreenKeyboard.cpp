#include "ScreenKeyboard.h"

// The keyboard window itself is not built yet: opening it does nothing.
void ScreenKeyboard::open(QWidget*, const Mode&) {}

void ScreenKeyboard::openFree(QWidget*) {}
