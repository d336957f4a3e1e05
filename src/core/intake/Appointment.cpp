#include "Appointment.h"

#include "common/Money.h"
#include "data/Database.h"

#include <QSqlQuery>

namespace {

// Wall-clock arithmetic without daylight-saving jumps.
QDateTime wall(const QDate& d, const QTime& t) { return QDateTime(d, t, Qt::UTC); }

QDateTime startOfDayPlus(const QDateTime& x, int days, const QTime& at)
{
    return wall(x.date().addDays(days), at);
}

} // namespace

int AppointmentRules::workingMinutes() const
{
    const int seconds = opening.secsTo(closing);
    const int whole = seconds / 60;
    const int rest = seconds % 60;
    if (rest > 30 || (rest == 30 && whole % 2 == 1))
        return whole + 1;
    return whole;
}

AppointmentRules AppointmentRules::load(Database& db)
{
    AppointmentRules r;
    QSqlQuery q = db.exec(QStringLiteral(
        "SELECT \"AraKapasite\", \"kapasiteAdetteSure\", \"AcilisSaati\", \"KapanisSaati\", "
        "\"BirGunSonraRandevu\", \"PazarGunuAktiflik\", \"KapasiteYenile\", \"SonucKapasite\", "
        "\"ToplamKapasite\", \"DetaliSonRandevuTarihi\" FROM \"Ureticiler\" WHERE \"UreticiNo\"=1"));
    if (!q.next())
        return r;
    r.dailyCapacityKg = Money::fromDb(q.value(0)).wholePart();
    r.minutesPerKg = Money::fromDb(q.value(1)).wholePart();
    const QDateTime o = Database::dateTimeFrom(q.value(2));
    const QDateTime k = Database::dateTimeFrom(q.value(3));
    r.opening = o.isValid() ? o.time() : QTime(0, 0);
    r.closing = k.isValid() ? k.time() : QTime(0, 0);
    r.oneMoreDay = q.value(4).toInt() == 1;
    r.skipSundays = q.value(5).toInt() == 1;
    r.dailyRenewal = q.value(6).toInt() == 1;
    r.totalCapacityKg = Money::fromDb(q.value(7)).wholePart();
    r.takenSoFarKg = Money::fromDb(q.value(8)).wholePart();
    const QString last = q.value(9).toString().trimmed();
    if (!last.isEmpty())
        r.lastAppointment = Database::dateTimeFrom(last);
    return r;
}

std::optional<QDateTime> Appointment::compute(qint64 n, const AppointmentRules& rules,
                                              const QDateTime& nowLocal)
{
    const qint64 C = rules.dailyCapacityKg;
    if (C <= 0 || n < 0)
        return std::nullopt;
    const qint64 M = rules.minutesPerKg;
    const QTime O = rules.opening;
    const QTime K = rules.closing;
    const qint64 W = rules.workingMinutes();
    const QDateTime now = wall(nowLocal.date(), nowLocal.time());

    auto skipSundays = [&](QDateTime& x) {
        if (rules.skipSundays)
            while (x.date().dayOfWeek() == Qt::Sunday)
                x = x.addDays(1);
    };

    // 1. Queue after the last appointment when it lies after tomorrow.
    QDateTime L;
    if (rules.lastAppointment.isValid())
        L = wall(rules.lastAppointment.date(), rules.lastAppointment.time());
    const bool queueing = L.isValid() && L.date() > now.addDays(1).date();

    // 2. Start.
    QDateTime x = queueing ? L : now.addDays(rules.oneMoreDay ? 2 : 1);
    // 3.
    skipSundays(x);
    // 4. Into the opening hours.
    if (x.time() < O)
        x = startOfDayPlus(x, 0, O);
    else if (x.time() > K)
        x = startOfDayPlus(x, 1, O);
    // 5.
    qint64 D = n / C;
    qint64 R = M * (n % C);
    // 6. Full days.
    while (D > 0) {
        skipSundays(x);
        if (!queueing)
            x = startOfDayPlus(x, 0, O);
        qint64 t = W;
        while (R > 0 && t > 0) {
            if (R <= t) {
                x = x.addSecs(R * 60);
                t -= R;
                R = 0;
            } else {
                x = x.addSecs(t * 60);
                R -= t;
                t = 0;
            }
        }
        x = startOfDayPlus(x, 1, O);
        --D;
    }
    // 7. The rest, never more than one working day.
    if (R > 0) {
        skipSundays(x);
        if (!queueing)
            x = startOfDayPlus(x, 0, O);
        x = x.addSecs(std::min(R, W) * 60);
    }
    // 8., 9. Past or at closing time: next morning.
    while (x.time() > K) {
        x = startOfDayPlus(x, 1, O);
        skipSundays(x);
    }
    if (x.time() == K) {
        x = startOfDayPlus(x, 1, O);
        skipSundays(x);
    }
    return QDateTime(x.date(), x.time());
}

bool Appointment::capacityExhausted(const AppointmentRules& rules)
{
    const qint64 remaining = rules.dailyRenewal ? rules.dailyCapacityKg
                                                : rules.totalCapacityKg - rules.takenSoFarKg;
    return remaining <= 0;
}
