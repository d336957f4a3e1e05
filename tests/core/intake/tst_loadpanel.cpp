/*
 * Checks LoadPanel::compute on each backend. Rows go straight into uretim_hizmet with intake and
 * due times, plus one cancelled row. They must yield today's intake total and twelve day cells,
 * each labelled with date and weekday and showing due kilograms over ready kilograms.
 * setSundayRule flips the producer's Sunday flag between computes, so one database serves the
 * Sunday-skipping run, the Sunday-keeping run and a Sunday start.
 */
#include "TestDatabase.h"
#include "common/Money.h"
#include "intake/LoadPanel.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Saturday 12 December 2026; when Sundays are skipped, the expected labels put Monday the 14th
// right after it as "Yarın".
const QDate Saturday(2026, 12, 12);

// Inserts one order row. kg must be an amount Money::parse accepts, with a comma as the decimal
// mark, because the parsed result is dereferenced; it is stored in the form toDb gives.
void order(Database& db, int no, const char* given, const char* due, const char* kg, int ready,
           int delivered = 0)
{
    db.insert(QStringLiteral("uretim_hizmet"),
              {{QStringLiteral("HizmetNo"), no},
               {QStringLiteral("FindikMiktari"), Money::parse(QString::fromLatin1(kg))->toDb()},
               {QStringLiteral("VerilisTarihi"), QString::fromLatin1(given)},
               {QStringLiteral("TeslimatTarihi"), QString::fromLatin1(due)},
               {QStringLiteral("Hazir"), ready},
               {QStringLiteral("Teslimat"), delivered}});
}

// Only producer row 1 is changed; 1 makes compute pass over Sundays and 0 keeps them, as the
// checks below show.
void setSundayRule(Database& db, int on)
{
    db.update(QStringLiteral("Ureticiler"), {{QStringLiteral("PazarGunuAktiflik"), on}},
              QStringLiteral("\"UreticiNo\" = 1"));
}

} // namespace

class TestLoadPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void figures_data() { TestDatabase::addBackendRows(); }
    void figures()
    {
        QFETCH(QString, backend);
        QTemporaryDir dir;
        auto db = TestDatabase::open(backend, dir.path());
        // Taken in: the first and the last second of today count, the
        // neighbouring days do not.
        order(*db, 7000001, "2026-12-12 00:00:00", "2026-12-12 10:00:00", "100", 0);
        // Given at the last second of today, so today's intake is 100 + 50,5 = 150,50. It is due
        // on the Sunday, so it shows up only when Sundays are kept.
        order(*db, 7000002, "2026-12-12 23:59:59", "2026-12-13 09:00:00", "50,5", 0);
        order(*db, 7000003, "2026-12-11 23:59:59", "2026-12-14 23:59:59", "1000", 1, 1); // delivered
        order(*db, 7000004, "2026-12-13 00:00:00", "2026-12-14 00:00:00", "7", 0);
        order(*db, 7000005, "2026-12-10 12:00:00", "2026-12-15 12:00:00", "200", 1);
        order(*db, 7000006, "2026-12-10 12:00:00", "2026-12-20 12:00:00", "40", 0);   // a Sunday
        order(*db, 7000007, "2026-12-10 12:00:00", "2026-12-25 08:00:00", "30", 0);
        // A cancelled order has left the table and is not counted.
        db->insert(QStringLiteral("uretim_hizmet_iptal"),
                   {{QStringLiteral("HizmetNo"), 7000008},
                    {QStringLiteral("FindikMiktari"), Money::fromInt(999).toDb()},
                    {QStringLiteral("VerilisTarihi"), QStringLiteral("2026-12-12 09:00:00")},
                    {QStringLiteral("TeslimatTarihi"), QStringLiteral("2026-12-12 11:00:00")}});

        // Sundays skipped: Saturday, then Monday as "Yarın", one Sunday
        // passed over each week.
        setSundayRule(*db, 1);
        LoadPanel::Figures f = LoadPanel::compute(*db, Saturday);
        QCOMPARE(f.todayIntake.toText(), QStringLiteral("150,50"));
        QCOMPARE(f.days.size(), 12);
        const QStringList skipped{"12.12.2026\nBugün",     "14.12.2026\nYarın",
                                  "15.12.2026\nSalı",      "16.12.2026\nÇarşamba",
                                  "17.12.2026\nPerşembe",  "18.12.2026\nCuma",
                                  "19.12.2026\nCumartesi", "21.12.2026\nPazartesi",
                                  "22.12.2026\nSalı",      "23.12.2026\nÇarşamba",
                                  "24.12.2026\nPerşembe",  "25.12.2026\nCuma"};
        for (int i = 0; i < 12; ++i)
            QCOMPARE(f.days[i].dateText(), skipped[i]);
        // Only order 7000001 is due today and it is not ready, so the cell reads 100,00 over 0,00.
        QCOMPARE(f.days[0].amountText(), QStringLiteral("100,00 / 0,00"));
        // The delivered order still counts, due and ready.
        QCOMPARE(f.days[1].amountText(), QStringLiteral("1.007,00 / 1.000,00"));
        QCOMPARE(f.days[2].amountText(), QStringLiteral("200,00 / 200,00"));
        // Cell 7 is Monday the 21st; the 40 kg due on Sunday the 20th is not moved onto it.
        QCOMPARE(f.days[7].amountText(), QStringLiteral("0,00 / 0,00"));
        QCOMPARE(f.days[11].amountText(), QStringLiteral("30,00 / 0,00"));

        // Sundays kept: twelve days in a row.
        setSundayRule(*db, 0);
        f = LoadPanel::compute(*db, Saturday);
        QCOMPARE(f.days[1].dateText(), QStringLiteral("13.12.2026\nYarın"));
        QCOMPARE(f.days[1].amountText(), QStringLiteral("50,50 / 0,00"));
        QCOMPARE(f.days[2].dateText(), QStringLiteral("14.12.2026\nPazartesi"));
        QCOMPARE(f.days[2].amountText(), QStringLiteral("1.007,00 / 1.000,00"));
        QCOMPARE(f.days[8].dateText(), QStringLiteral("20.12.2026\nPazar"));
        QCOMPARE(f.days[8].amountText(), QStringLiteral("40,00 / 0,00"));
        // Twelve days from Saturday without skipping end on the 23rd, so order 7000007, due on the
        // 25th, falls outside.
        QCOMPARE(f.days[11].date, QDate(2026, 12, 23));

        // Today a Sunday with the rule on: the first cell is already Monday.
        setSundayRule(*db, 1);
        f = LoadPanel::compute(*db, QDate(2026, 12, 13));
        QCOMPARE(f.days[0].dateText(), QStringLiteral("14.12.2026\nBugün"));
        QCOMPARE(f.days[1].dateText(), QStringLiteral("15.12.2026\nYarın"));
        // Intake still counts the date passed in: only 7000004, taken in at 00:00 on the 13th,
        // counts, giving 7,00.
        QCOMPARE(f.todayIntake.toText(), QStringLiteral("7,00"));
    }
};

QTEST_GUILESS_MAIN(TestLoadPanel)
#include "tst_loadpanel.moc"
