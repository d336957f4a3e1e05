#pragma once

#include "common/Money.h"

#include <QDate>
#include <QList>
#include <QString>

class Database;

// The main window's load figures: the hazelnut taken in today and, for the
// next twelve working days, how much is due and how much of it is ready.
namespace LoadPanel {

inline constexpr int DayCount = 12;

struct Day {
    QDate date;
    QString name;  // "Bugün", "Yarın", then the Turkish weekday name
    Money due;     // FindikMiktari of the orders due that day (delivered ones included)
    Money ready;   // ... of those among them that are ready (Hazir = 1)

    QString amountText() const; // "1.250,00 / 300,00"
    QString dateText() const;   // "12.12.2026\nCumartesi"
};

struct Figures {
    Money todayIntake; // "Bugün Verilen Fındık Miktarı"
    QList<Day> days;   // DayCount cells
};

// Computes the figures for `today`. With PazarGunuAktiflik = 1 in the
// business profile a Sunday is passed over (the cell shows the Monday).
Figures compute(Database& db, const QDate& today);

// "Pazartesi" … "Pazar" (Qt::DayOfWeek numbering).
QString weekdayName(int dayOfWeek);

} // namespace LoadPanel
