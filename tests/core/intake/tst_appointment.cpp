/*
 * Checks Appointment::compute, which turns an amount in kilograms, an AppointmentRules value and
 * the current local time into a delivery moment or none. A table of hand-traced examples pins
 * single cases. sameAsDayByDay compares the computation with dayByDay, a slow walk that moves
 * forward one working day at a time, over many amounts, rule sets and starting times. Smaller
 * tests cover the rounding of workingMinutes, zero capacity, opening after closing,
 * AppointmentRules::capacityExhausted, and AppointmentRules::load reading its values from a new
 * database and again after an update.
 */
#include "TestDatabase.h"
#include "intake/Appointment.h"

#include <QTest>

namespace {
// Tuesday 15 December 2026.
const QDate Tue(2026, 12, 15);
// Builds a local date-time with zero seconds, the form in which the expected results are written.
QDateTime at(const QDate& d, int h, int m) { return QDateTime(d, QTime(h, m)); }

// The appointment walked one day at a time, as the rules read: the
// reference the computation must agree with wherever this one finishes.
std::optional<QDateTime> dayByDay(qint64 n, const AppointmentRules& rules, const QDateTime& nowLocal)
{
    // Every step works on copies marked as UTC, so addDays and addSecs move by plain wall-clock
    // time and a daylight-saving change cannot shift a result; the return at the end turns the
    // final reading back into a local date-time with the same date and time.
    auto wall = [](const QDate& d, const QTime& t) { return QDateTime(d, t, Qt::UTC); };
    const qint64 C = rules.dailyCapacityKg;
    // No capacity gives no appointment, as zeroCapacityGivesNoAppointment expects of compute; a
    // negative amount gives none as well.
    if (C <= 0 || n < 0)
        return std::nullopt;
    const qint64 M = rules.minutesPerKg;
    const QTime O = rules.opening;
    const QTime K = rules.closing;
    // W is the number of minutes in one working day from opening to closing; with the default
    // hours it is 570.
    const qint64 W = rules.workingMinutes();
    const QDateTime now = wall(nowLocal.date(), nowLocal.time());
    // Moves x forward a whole day at a time, keeping its time of day, for as long as it falls on a
    // Sunday and the rule is on; with the rule off it leaves x alone.
    auto skip = [&](QDateTime& x) {
        if (rules.skipSundays)
            while (x.date().dayOfWeek() == Qt::Sunday)
                x = x.addDays(1);
    };
    // The opening time on the date `days` after x's: morning(x, 0) goes back to the same day's
    // opening, morning(x, 1) gives the next day's.
    auto morning = [&](const QDateTime& x, int days) { return wall(x.date().addDays(days), O); };
    QDateTime L;
    if (rules.lastAppointment.isValid())
        L = wall(rules.lastAppointment.date(), rules.lastAppointment.time());
    // Queueing means the last appointment lies after tomorrow's date, so the new one starts from
    // that appointment's exact moment instead of from now; a last appointment tomorrow or earlier
    // is ignored, as in the fresh-start example.
    const bool queueing = L.isValid() && L.date() > now.addDays(1).date();
    // Without a queue the start is now plus one day, or two with oneMoreDay, keeping now's time of
    // day: Tuesday 10:15 starts on Wednesday at 10:15.
    QDateTime x = queueing ? L : now.addDays(rules.oneMoreDay ? 2 : 1);
    skip(x);
    // A start before opening moves to that day's opening, one after closing to the next day's
    // opening: Tuesday 19:00 gives Wednesday 19:00, which becomes Thursday 08:30.
    if (x.time() < O)
        x = morning(x, 0);
    else if (x.time() > K)
        x = morning(x, 1);
    // D counts full days of capacity and R the minutes needed for what is left over: 2500 kg at
    // 1000 kg a day and 1 min/kg gives D = 2 and R = 500.
    qint64 D = n / C;
    qint64 R = M * (n % C);
    // Each full day starts at that day's opening unless queueing, when time keeps running from
    // wherever the queue left x. Leftover minutes are spent inside the full days first, at most W
    // a day, and each day then ends at the next morning. For 2500 kg: Wednesday 08:30 + 500 min =
    // 16:50, then Thursday 08:30; the second day gives Friday 08:30.
    while (D > 0) {
        skip(x);
        if (!queueing)
            x = morning(x, 0);
        qint64 t = W;
        while (R > 0 && t > 0) {
            const qint64 spend = std::min(R, t);
            x = x.addSecs(spend * 60);
            t -= spend;
            R -= spend;
        }
        x = morning(x, 1);
        --D;
    }
    // Minutes still left after the full days are added in one step, capped at W: a rest of 900
    // minutes from Wednesday 08:30 stops at 18:00, the closing time.
    if (R > 0) {
        skip(x);
        if (!queueing)
            x = morning(x, 0);
        x = x.addSecs(std::min(R, W) * 60);
    }
    // A time past closing, reached while queueing or through the cap, rolls to the next morning
    // and past Sundays if the rule is on: the queue from Saturday 15:00 plus 200 min reaches 18:20
    // and lands on Sunday 08:30, or Monday 08:30 with the rule.
    while (x.time() > K) {
        x = morning(x, 1);
        skip(x);
    }
    // Ending exactly at closing counts as a finished day, so Wednesday 18:00 becomes Thursday
    // 08:30.
    if (x.time() == K) {
        x = morning(x, 1);
        skip(x);
    }
    return QDateTime(x.date(), x.time());
}
} // namespace

// Each *_data slot fills the table that the slot of the same name reads row by row with QFETCH.
class TestAppointment : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every row uses 1000 kg of daily capacity and the default hours; minutesPerKg 0 makes R zero,
    // so only whole days count. An invalid `last` means no last appointment.
    void examples_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<qlonglong>("n");
        QTest::addColumn<qlonglong>("minutesPerKg");
        QTest::addColumn<QDateTime>("last");
        QTest::addColumn<bool>("sundayRule");
        QTest::addColumn<bool>("oneMoreDay");
        QTest::addColumn<QDateTime>("expected");
        const QDateTime none;
        QTest::newRow("n=0 by day: tomorrow same time") << at(Tue, 10, 15) << 0LL << 0LL << none << false << false << at(Tue.addDays(1), 10, 15);
        QTest::newRow("before opening: tomorrow 08:30") << at(Tue, 7, 0) << 0LL << 0LL << none << false << false << at(Tue.addDays(1), 8, 30);
        QTest::newRow("after closing: day after 08:30") << at(Tue, 19, 0) << 0LL << 0LL << none << false << false << at(Tue.addDays(2), 8, 30);
        // 1000 kg is exactly one day of capacity: D = 1 and R = 0, so Wednesday is used up and the
        // result is Thursday's opening.
        QTest::newRow("one full day: Thursday 08:30") << at(Tue, 10, 15) << 1000LL << 0LL << none << false << false << at(Tue.addDays(2), 8, 30);
        QTest::newRow("2500 kg, 1 min/kg: Friday 08:30") << at(Tue, 10, 15) << 2500LL << 1LL << none << false << false << at(Tue.addDays(3), 8, 30);
        QTest::newRow("rest only: Wednesday 08:30 + 200 min") << at(Tue, 10, 15) << 200LL << 1LL << none << false << false << at(Tue.addDays(1), 11, 50);
        QTest::newRow("rest capped at one working day") << at(Tue, 10, 15) << 900LL << 1LL << none << false << false << at(Tue.addDays(2), 8, 30);
        // Tue.addDays(4) is the Saturday; queueing keeps time running from 15:00 instead of
        // resetting to the opening.
        QTest::newRow("queue after Saturday 15:00 runs into Sunday") << at(Tue, 10, 15) << 200LL << 1LL << at(Tue.addDays(4), 15, 0) << false << false << at(Tue.addDays(5), 8, 30);
        QTest::newRow("queue with the Sunday rule: Monday") << at(Tue, 10, 15) << 200LL << 1LL << at(Tue.addDays(4), 15, 0) << true << false << at(Tue.addDays(6), 8, 30);
        // Wednesday 17:00 is not after tomorrow's date, so no queue forms and the start is simply
        // Wednesday 10:15.
        QTest::newRow("last appointment tomorrow: fresh start") << at(Tue, 10, 15) << 0LL << 0LL << at(Tue.addDays(1), 17, 0) << false << false << at(Tue.addDays(1), 10, 15);
        QTest::newRow("one more day rule") << at(Tue, 10, 15) << 0LL << 0LL << none << false << true << at(Tue.addDays(2), 10, 15);
        // Saturday 10:15 plus a day is Sunday, which the rule moves to Monday at the same time of
        // day.
        QTest::newRow("Saturday + Sunday rule: Monday") << at(Tue.addDays(4), 10, 15) << 0LL << 0LL << none << true << false << at(Tue.addDays(6), 10, 15);
        QTest::newRow("ends exactly at closing: next morning") << at(Tue, 10, 15) << 570LL << 1LL << none << false << false << at(Tue.addDays(2), 8, 30);
    }
    void examples()
    {
        QFETCH(QDateTime, now);
        QFETCH(qlonglong, n);
        QFETCH(qlonglong, minutesPerKg);
        QFETCH(QDateTime, last);
        QFETCH(bool, sundayRule);
        QFETCH(bool, oneMoreDay);
        QFETCH(QDateTime, expected);
        AppointmentRules r;
        r.dailyCapacityKg = 1000;
        r.minutesPerKg = minutesPerKg;
        r.lastAppointment = last;
        r.skipSundays = sundayRule;
        r.oneMoreDay = oneMoreDay;
        // Opening and closing keep AppointmentRules' defaults here; only the amount rules, the
        // last appointment and the two day rules change per row.
        const auto x = Appointment::compute(n, r, now);
        QVERIFY(x.has_value());
        QCOMPARE(*x, expected);
    }

    // Ordinary and huge amounts under varied rules: the same moment as the
    // day-by-day walk. Amounts whose walk would take too long are only
    // computed (they must come back at once, with a date or none).
    void sameAsDayByDay_data()
    {
        QTest::addColumn<qlonglong>("capacity");
        QTest::addColumn<qlonglong>("minutesPerKg");
        QTest::addColumn<QTime>("opening");
        QTest::addColumn<QTime>("closing");
        QTest::addColumn<bool>("sundayRule");
        QTest::addColumn<bool>("oneMoreDay");
        QTest::addColumn<QDateTime>("last");
        const QDateTime none;
        QTest::newRow("plain") << 1000LL << 1LL << QTime(8, 30) << QTime(18, 0) << false << false << none;
        QTest::newRow("Sundays skipped") << 1000LL << 1LL << QTime(8, 30) << QTime(18, 0) << true << false << none;
        // At 7 min/kg a leftover of up to 499 kg needs up to 3493 minutes, more than six
        // 570-minute days, so the rest spreads over several full days.
        QTest::newRow("slow work spread over days") << 500LL << 7LL << QTime(8, 30) << QTime(18, 0) << true << true << none;
        QTest::newRow("queued after Saturday") << 700LL << 3LL << QTime(9, 0) << QTime(17, 30) << true << false << at(Tue.addDays(4), 15, 0);
        QTest::newRow("queued, no Sunday rule") << 700LL << 3LL << QTime(9, 0) << QTime(17, 30) << false << false << at(Tue.addDays(9), 16, 45);
        // One kilogram a day makes every kilogram a full day, so 1234567 kg is walked day by day
        // while 9'999'999 kg and above pass the walk limit in sameAsDayByDay.
        QTest::newRow("one kilogram a day") << 1LL << 0LL << QTime(8, 30) << QTime(18, 0) << true << false << none;
        // A closing of 23:59:45 gives 1439.75 working minutes, which round to 1440, so a full
        // day's spend from 00:00 reaches the following midnight.
        QTest::newRow("whole day window runs past midnight") << 300LL << 50LL << QTime(0, 0) << QTime(23, 59, 45) << true << false << none;
        QTest::newRow("window past midnight, queued") << 300LL << 50LL << QTime(0, 0) << QTime(23, 59, 45) << true << false << at(Tue.addDays(3), 22, 0);
        // Equal times give zero working minutes: no minutes are ever spent, and any moment at
        // 12:00 counts as closing and moves on a day.
        QTest::newRow("opening equals closing") << 100LL << 2LL << QTime(12, 0) << QTime(12, 0) << true << false << none;
        // With a leftover of 999 kg R is about 4 × 10^15 minutes, yet each full day and the final
        // rest take at most W of it.
        QTest::newRow("huge minutes per kg") << 1000LL << 4'000'000'000'000LL << QTime(8, 30) << QTime(18, 0) << true << false << none;
    }
    void sameAsDayByDay()
    {
        QFETCH(qlonglong, capacity);
        QFETCH(qlonglong, minutesPerKg);
        QFETCH(QTime, opening);
        QFETCH(QTime, closing);
        QFETCH(bool, sundayRule);
        QFETCH(bool, oneMoreDay);
        QFETCH(QDateTime, last);
        AppointmentRules r;
        r.dailyCapacityKg = capacity;
        r.minutesPerKg = minutesPerKg;
        r.opening = opening;
        r.closing = closing;
        r.skipSundays = sundayRule;
        r.oneMoreDay = oneMoreDay;
        r.lastAppointment = last;
        // Amounts around one, two, seven and thirteen days of capacity hit the boundaries where D
        // and R change.
        const QList<qint64> amounts{0, 1, 2, 99, capacity - 1, capacity, capacity + 1, 2 * capacity + 17,
                                    7 * capacity + 3, 13 * capacity - 1, 1234567, 9'999'999,
                                    123'456'789'012LL, 999'999'999'999'999LL};
        // Tuesday within opening hours, Saturday after closing, and Sunday before opening.
        const QList<QDateTime> nows{at(Tue, 10, 15), at(Tue.addDays(4), 19, 0), at(Tue.addDays(5), 7, 0)};
        for (const QDateTime& now : nows) {
            for (qint64 n : amounts) {
                const auto fast = Appointment::compute(n, r, now);
                // More than three million full days would make the walk too long;
                // 999'999'999'999'999 kg at 1000 kg a day is about 10^12 days, so such amounts are
                // only computed.
                if (n / capacity > 3'000'000) {
                    QVERIFY(!fast || fast->isValid());
                    continue;
                }
                const auto slow = dayByDay(n, r, now);
                QVERIFY2(fast.has_value(), qPrintable(QString::number(n)));
                QCOMPARE(*fast, *slow);
            }
        }
    }

    void openingAfterClosingGivesNoAppointment()
    {
        AppointmentRules r;
        r.dailyCapacityKg = 1000;
        r.opening = QTime(18, 0);
        r.closing = QTime(8, 30);
        // Opening after closing gives no appointment, both for an amount below one day's capacity
        // and for five days' worth at night.
        QVERIFY(!Appointment::compute(100, r, at(Tue, 10, 0)).has_value());
        QVERIFY(!Appointment::compute(5000, r, at(Tue, 20, 0)).has_value());
    }

    void workingMinutesRoundHalfToEven()
    {
        AppointmentRules r;
        QCOMPARE(r.workingMinutes(), 570);
        r.closing = QTime(18, 0, 30); // 9 h 30 min 30 s
        // 570.5 minutes rounds to the even 570, not up to 571.
        QCOMPARE(r.workingMinutes(), 570);
        r.closing = QTime(18, 1, 30); // 571,5 → 572
        QCOMPARE(r.workingMinutes(), 572);
    }

    void zeroCapacityGivesNoAppointment()
    {
        AppointmentRules r;
        r.dailyCapacityKg = 0;
        QVERIFY(!Appointment::compute(100, r, at(Tue, 10, 0)).has_value());
    }

    void capacityWarning()
    {
        AppointmentRules r;
        // With dailyRenewal set, a dailyCapacityKg of 0 warns and 5 does not; with it cleared the
        // check uses totalCapacityKg and takenSoFarKg, where 500 − 500 = 0 warns and 500 − 499 = 1
        // does not.
        r.dailyRenewal = true;
        r.dailyCapacityKg = 0;
        QVERIFY(Appointment::capacityExhausted(r));
        r.dailyCapacityKg = 5;
        QVERIFY(!Appointment::capacityExhausted(r));
        r.dailyRenewal = false;
        r.totalCapacityKg = 500;
        r.takenSoFarKg = 500; // exactly 0 left
        QVERIFY(Appointment::capacityExhausted(r));
        r.takenSoFarKg = 499;
        QVERIFY(!Appointment::capacityExhausted(r));
    }

    void rulesLoadFromTheBusinessProfile()
    {
        // A new database in a temporary folder that QTemporaryDir removes when dir goes out of
        // scope.
        QTemporaryDir dir;
        auto db = TestDatabase::open(QStringLiteral("sqlite"), dir.path());
        AppointmentRules r = AppointmentRules::load(*db);
        QCOMPARE(r.opening, QTime(8, 30));
        QCOMPARE(r.closing, QTime(18, 0));
        QVERIFY(r.dailyCapacityKg > 0);
        QVERIFY(!r.lastAppointment.isValid()); // a new database has given none
        // Writes the detailed last appointment into the Ureticiler row with UreticiNo 1; load then
        // returns it, so this is the row and column the rules read.
        db->update(QStringLiteral("Ureticiler"), {{QStringLiteral("DetaliSonRandevuTarihi"), Database::toDb(at(Tue, 9, 0))}},
                   QStringLiteral("\"UreticiNo\"=1"));
        QCOMPARE(AppointmentRules::load(*db).lastAppointment, at(Tue, 9, 0));
    }
};

// Runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestAppointment)
#include "tst_appointment.moc"
