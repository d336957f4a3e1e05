/*
 * Gives now: the fixed moment while one is valid, else system time cut to whole seconds.
 */
#include "Clock.h"

namespace {
QDateTime g_fixed;
}

QDateTime Clock::now()
{
    if (g_fixed.isValid())
        return g_fixed;
    QDateTime t = QDateTime::currentDateTime();
    // Stored moments keep whole seconds.
    return t.addMSecs(-t.time().msec());
}

void Clock::setFixed(const QDateTime& fixed)
{
    g_fixed = fixed;
}
