#include "TestDatabase.h"
#include "intake/Appointment.h"

#include <QTest>

namespace {
// Tuesday 15 December 2026.
const QDate Tue(2026, 12, 15);
QDateTime at(const QDate& d, int h, int m) { return QDateTime(d, QTime(h, m)); }
} // namespace

class TestAppointment : public QObject {
    Q_OBJECT
private Q_SLOTS:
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
        QTest::newRow("one full day: Thursday 08:30") << at(Tue, 10, 15) << 1000LL << 0LL << none << false << false << at(Tue.addDays(2), 8, 30);
        QTest::newRow("2500 kg, 1 min/kg: Friday 08:30") << at(Tue, 10, 15) << 2500LL << 1LL << none << false << false << at(Tue.addDays(3), 8, 30);
        QTest::newRow("rest only: Wednesday 08:30 + 200 min") << at(Tue, 10, 15) << 200LL << 1LL << none << false << false << at(Tue.addDays(1), 11, 50);
        QTest::newRow("rest capped at one working day") << at(Tue, 10, 15) << 900LL << 1LL << none << false << false << at(Tue.addDays(2), 8, 30);
        QTest::newRow("queue after Saturday 15:00 runs into Sunday") << at(Tue, 10, 15) << 200LL << 1LL << at(Tue.addDays(4), 15, 0) << false << false << at(Tue.addDays(5), 8, 30);
        QTest::newRow("queue with the Sunday rule: Monday") << at(Tue, 10, 15) << 200LL << 1LL << at(Tue.addDays(4), 15, 0) << true << false << at(Tue.addDays(6), 8, 30);
        QTest::newRow("last appointment tomorrow: fresh start") << at(Tue, 10, 15) << 0LL << 0LL << at(Tue.addDays(1), 17, 0) << false << false << at(Tue.addDays(1), 10, 15);
        QTest::newRow("one more day rule") << at(Tue, 10, 15) << 0LL << 0LL << none << false << true << at(Tue.addDays(2), 10, 15);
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
        const auto x = Appointment::compute(n, r, now);
        QVERIFY(x.has_value());
        QCOMPARE(*x, expected);
    }

    void workingMinutesRoundHalfToEven()
    {
        AppointmentRules r;
        QCOMPARE(r.workingMinutes(), 570);
        r.closing = QTime(18, 0, 30); // 9 h 30 min 30 s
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
        QTemporaryDir dir;
        auto db = TestDatabase::open(QStringLiteral("sqlite"), dir.path());
        AppointmentRules r = AppointmentRules::load(*db);
        QCOMPARE(r.opening, QTime(8, 30));
        QCOMPARE(r.closing, QTime(18, 0));
        QVERIFY(r.dailyCapacityKg > 0);
        QVERIFY(!r.lastAppointment.isValid()); // a new database has given none
        db->update(QStringLiteral("Ureticiler"), {{QStringLiteral("DetaliSonRandevuTarihi"), Database::toDb(at(Tue, 9, 0))}},
                   QStringLiteral("\"UreticiNo\"=1"));
        QCOMPARE(AppointmentRules::load(*db).lastAppointment, at(Tue, 9, 0));
    }
};

QTEST_GUILESS_MAIN(TestAppointment)
#include "tst_appointment.moc"
