#pragma once

#include <QString>
#include <functional>

class QLineEdit;
class QWidget;

// The touch keyboard "POS KLAVYE" for counters without a physical keyboard.
// One keyboard at a time; it closes with the window that opened it.
namespace ScreenKeyboard {

// One opening: the field that receives the whole typed text on every change,
// whether only digits may be typed, and what the caller does once the
// keyboard closes (after the caller is enabled again).
struct Mode {
    QString name;                                   // e.g. "UrunKayit2BARKOD"
    QLineEdit* target = nullptr;
    bool digitsOnly = false;
    std::function<void(const QString&)> onChange;   // optional: a live lookup
    std::function<void()> onClose;                  // optional: the close action
};

// Opens the keyboard in one mode; the caller stays disabled until it closes.
void open(QWidget* caller, const Mode& mode);

// Free mode: types into the caller's focused field; the caller stays enabled.
void openFree(QWidget* caller);

} // namespace ScreenKeyboard
