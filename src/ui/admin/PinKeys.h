#pragma once

#include <QString>

class QGridLayout;
class QLineEdit;
class QPushButton;

// The touch keypad the login and the manager's approval share: keys "1"–"9"
// in three rows and "0" in the middle of the fourth, each appending its
// digit to the entry. The fourth row's corners are the caller's.
namespace PinKeys {

QPushButton* key(const QString& text, const QString& name, int pt, double scale);
void addDigits(QGridLayout* grid, QLineEdit* entry, double scale);

} // namespace PinKeys
