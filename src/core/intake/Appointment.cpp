#include "Appointment.h"

#include "common/Money.h"
#include "data/Database.h"
#include "data/TableNames.h"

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
    static const QString sql =
        QStringLiteral("SELECT \"AraKapasite\", \"kapasiteAdetteSure\", \"AcilisSaati\", \"KapanisSaati\", "
                       "\"BirGunSonraRandevu\", \"PazarGunuAktiflik\", \"KapasiteYenile\", \"SonucKapasite\", "
                       "\"ToplamKapasite\", \"DetaliSonRandevuTarihi\" FROM %1 WHERE \"UreticiNo\"=1")
            .arg(Database::q(TableNames::BusinessProfile));
    db.readPrepared(sql, {}, [&](Rows& q) {
        if (!q.next())
            return;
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
    });
    return r;
}

namespace {

// k rounds of "skip Sundays when the rule says so, then step days ahead",
// from `from`. The weekday pattern repeats within a week, so whole cycles
// are jumped over and the run takes the same few steps for any k.
QDate advanceDays(QDate from, qint64 k, int step, bool skipSundays)
{
    auto once = [&](QDate d) {
        if (skipSundays && d.dayOfWeek() == Qt::Sunday)
            d = d.addDays(1);
        return d.addDays(step);
    };
    if (!skipSundays)
        return from.addDays(k * step);
    // Weekday seen → (round, date) when first seen.
    qint64 seenAt[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    QDate seenDate[8];
    QDate d = from;
    for (qint64 i = 0; i < k; ++i) {
        const int w = d.dayOfWeek();
        if (seenAt[w] >= 0) {
            const qint64 cycle = i - seenAt[w];
            const qint64 daysPerCycle = seenDate[w].daysTo(d);
            const qint64 cycles = (k - i) / cycle;
            d = d.addDays(cycles * daysPerCycle);
            for (qint64 j = i + cycles * cycle; j < k; ++j)
                d = once(d);
            return d;
        }
        seenAt[w] = i;
        seenDate[w] = d;
        d = once(d);
    }
    return d;
}

// More full days than this give no proposal: such a date lies thousands of
// years ahead and beyond what a date can hold.
constexpr qint64 MaxFullDays = 100'000'000;

} // namespace

std::optional<QDateTime> Appointment::compute(qint64 n, const AppointmentRules& rules,
                                              const QDateTime& nowLocal)
{
    const qint64 C = rules.dailyCapacityKg;
    if (C <= 0 || n < 0 || !nowLocal.isValid())
        return std::nullopt;
    const qint64 M = std::max<qint64>(rules.minutesPerKg, 0);
    const QTime O = rules.opening;
    const QTime K = rules.closing;
    // Opening after closing leaves no working time: every morning would
    // already be past closing.
    if (!O.isValid() || !K.isValid() || O > K)
        return std::nullopt;
    const qint64 W = rules.workingMinutes();
    const QDateTime now = wall(nowLocal.date(), nowLocal.time());

    auto skipSundays = [&](QDateTime& x) {
        if (rules.skipSundays && x.date().dayOfWeek() == Qt::Sunday)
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
    // 5. Full days and the remaining minutes. Minutes beyond what the full
    //    days and one more working day can take are dropped anyway.
    qint64 D = n / C;
    if (D > MaxFullDays)
        return std::nullopt;
    const qint64 rest = n % C;
    const qint64 usable = W * (D + 1);
    qint64 R = (M > 0 && rest > usable / M) ? usable + 1 : M * rest;

    // 6. Full days. Each spends up to one working day of the remaining
    //    minutes and moves to the next morning.
    auto fullDay = [&](qint64 spend) {
        skipSundays(x);
        if (!queueing)
            x = startOfDayPlus(x, 0, O);
        x = x.addSecs(spend * 60);
        R -= spend;
        x = startOfDayPlus(x, 1, O);
        --D;
    };
    auto spendToday = [&] { return W > 0 ? std::min(R, W) : 0; };
    if (D > 0)
        fullDay(spendToday());
    // From now on every day starts at the opening time: days that spend a
    // whole working day, at most one day that spends the last minutes,
    // then days that spend none.
    if (D > 0 && W > 0 && R >= W) {
        const qint64 whole = std::min(D, R / W);
        const int pastMidnight = O.msecsSinceStartOfDay() / 1000 + W * 60 >= 86400 ? 1 : 0;
        x = wall(advanceDays(x.date(), whole, 1 + pastMidnight, rules.skipSundays), O);
        R -= whole * W;
        D -= whole;
    }
    if (D > 0 && R > 0)
        fullDay(spendToday());
    if (D > 0) {
        x = wall(advanceDays(x.date(), D, 1, rules.skipSundays), O);
        D = 0;
    }
    if (!x.isValid())
        return std::nullopt;
    // 7. The rest, never more than one working day.
    if (R > 0) {
        skipSundays(x);
        if (!queueing)
            x = startOfDayPlus(x, 0, O);
        x = x.addSecs(std::min(R, W) * 60);
    }
    // 8., 9. Past or at closing time: next morning.
    if (x.time() > K) {
        x = startOfDayPlus(x, 1, O);
        skipSundays(x);
    }
    if (x.time() == K) {
        x = startOfDayPlus(x, 1, O);
        skipSundays(x);
    }
    if (!x.isValid())
        return std::nullopt;
    return QDateTime(x.date(), x.time());
}

bool Appointment::capacityExhausted(const AppointmentRules& rules)
{
    const qint64 remaining = rules.dailyRenewal ? rules.dailyCapacityKg
                                                : rules.totalCapacityKg - rules.takenSoFarKg;
    return remaining <= 0;
}
