#pragma once

#include <QDateTime>
#include <optional>

class Database;

// The shop's appointment rules, from the business profile.
struct AppointmentRules {
    qint64 dailyCapacityKg = 0;   // C: one full day of work
    qint64 minutesPerKg = 0;      // M: for the part that does not fill a day
    QTime opening{8, 30};         // O
    QTime closing{18, 0};         // K
    bool oneMoreDay = false;      // a fresh queue starts the day after tomorrow
    bool skipSundays = false;     // no appointments on Sundays
    bool dailyRenewal = true;     // the capacity renews every day
    qint64 totalCapacityKg = 0;   // SonucKapasite
    qint64 takenSoFarKg = 0;      // ToplamKapasite
    QDateTime lastAppointment;    // L; invalid: none given yet

    // Reads the business profile (Ureticiler row 1).
    static AppointmentRules load(Database& db);
    // Working minutes of a day: (K − O) rounded to the nearest minute, a half
    // going to the even neighbour.
    int workingMinutes() const;
};

namespace Appointment {

// When an order of n whole kilograms will be ready: queued after the last
// appointment when that lies after tomorrow, otherwise from tomorrow (or the
// day after); full days of capacity take a working day each, the rest takes
// minutes per kg inside the opening hours. No value when the daily capacity
// is 0 (the proposal is then undefined and the pickers keep theirs).
std::optional<QDateTime> compute(qint64 n, const AppointmentRules& rules, const QDateTime& now);

// True when the remaining capacity (daily capacity with daily renewal, else
// total capacity − taken so far) is 0 or less.
bool capacityExhausted(const AppointmentRules& rules);

inline const QString CapacityWarning = QStringLiteral(
    "Güncel Kapasitenizi Yükselmeniz Gerekmektedir. Lütfen Kapasitenizi artırın ya da Son Randevu "
    "tarihinden sonraki güne randevu verilecektir. ");

} // namespace Appointment
