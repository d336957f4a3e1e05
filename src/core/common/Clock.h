#pragma once

#include <QDateTime>

// "Now" for every business rule. Tests fix it; the program reads the system clock.
namespace Clock {

QDateTime now();
inline QDate today() { return now().date(); }

// Fixes "now" (an invalid value returns to the system clock).
void setFixed(const QDateTime& fixed);

} // namespace Clock
