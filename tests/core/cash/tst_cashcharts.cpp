/*
 * Checks the cash charts against a fixed shop for each database backend and period. The sales and
 * production charts must split the period into the expected number of day, week or month columns.
 * They must put each non-zero amount under the expected label and series, and their per-series
 * totals must equal the figures CashSummary reads alone. The combined readers that return a chart
 * with its figures must agree with those separate reads. A printout test renders the A4 sales
 * design to PDF and checks a figure, the page width and the sizes of the two pictures.
 */
#include "CashTestSupport.h"
#include "ExternalTools.h"
#include "TestShop.h"
#include "cash/CashCharts.h"
#include "cash/CashTexts.h"
#include "report/ReportEngine.h"
#include "report/ReportPainter.h"

#include <QTest>

using namespace CashTest;

namespace {

// Payment breakdowns and orders spread over two years before Today
// (15.06.2026, a Monday), and one just after it.
struct Shop : TestShop {
    // Rows sit on the edges of the tested periods. The 23:59:59 row is inside Today, while both
    // rows dated tomorrow lie outside every case, so the 1000 and 999 never appear. The rows at
    // -61 and -62 days separate the "62 days" case (Day columns) from the "63 days" case (Week
    // columns).
    explicit Shop(const QString& backend) : TestShop(backend)
    {
        paid(at(Today, 10, 0), "100", "0", "0", "0");
        paid(at(Today, 23, 59, 59), "0", "30", "0", "0");
        paid(at(Today.addDays(-1), 12, 0), "0", "0", "40", "0");
        paid(at(Today.addDays(-61), 12, 0), "0", "0", "0", "70");
        paid(at(Today.addDays(-62), 0, 0), "5", "0", "0", "0");
        paid(at(Today.addDays(-400), 9, 0), "0", "9", "0", "0");
        paid(at(Today.addDays(-730), 9, 0), "11", "0", "0", "0");
        paid(at(Today.addDays(1), 0, 0), "1000", "0", "0", "0");
        History h{*db, settings};
        h.order(7000001, at(Today, 14, 0), 0, 0, 1, "100", "50", "50");
        h.order(7000002, at(Today.addDays(-10), 9, 0), 1, 0, 1, "200", "80", "0", "80");
        h.order(7000003, at(Today.addDays(-70), 9, 0), 1, 1, 1, "300", "90", "0", "0", "90");
        h.order(7000004, at(Today.addDays(1), 0, 0), 0, 0, 1, "999", "999", "999");
    }
    // Inserts one payment row with the four amounts parsed by m. Every row carries satisNo "1",
    // yet the expected cells still list each row by its own date, so the charts group by tarih.
    void paid(const QString& when, const char* nakit, const char* kart, const char* borc, const char* internet)
    {
        db->insert(QStringLiteral("satisHareketleri"),
                   {{QStringLiteral("satisNo"), QStringLiteral("1")},
                    {QStringLiteral("tarih"), when},
                    {QStringLiteral("nakit"), m(nakit).toDb()},
                    {QStringLiteral("kart"), m(kart).toDb()},
                    {QStringLiteral("borc"), m(borc).toDb()},
                    {QStringLiteral("internet"), m(internet).toDb()}});
    }
};

// "label:series=amount" for every non-zero value of a chart.
QStringList cells(const ColumnChart& c)
{
    QStringList out;
    // Columns form the outer loop and series the inner one, so the list runs column by column and,
    // within a column, in series order (Nakit before Kart). The expected lists must keep that
    // order. value(i) reads a default value instead of indexing past the end of a shorter series.
    for (int i = 0; i < c.buckets.count(); ++i)
        for (const Chart::Series& s : c.series)
            if (s.values.value(i).units() != 0)
                out << QStringLiteral("%1:%2=%3").arg(c.buckets.label(i), s.name, s.values[i].toText());
    return out;
}

// Every figure of a side, for comparing two readings of it.
QStringList all(const SalesFigures& f)
{
    // Lists the sale count and then sixteen amounts in a fixed order, so one QCOMPARE of two lists
    // shows by position which field differs.
    QStringList out{QString::number(f.saleCount)};
    for (const Money& m : {f.total, f.discounts, f.cost, f.expenses, f.returns, f.cashSales, f.cardSales,
                           f.creditSales, f.internetSales, f.collectedCash, f.collectedCard, f.collectedCheque,
                           f.paidCash, f.paidCard, f.paidCheque, f.financeDiscounts})
        out << m.toText();
    return out;
}
QStringList all(const ProductionFigures& f)
{
    // Lists the three counts and then nine amounts in a fixed order, so two readings compare as
    // plain lists.
    QStringList out{QString::number(f.waitingCount), QString::number(f.readyCount),
                    QString::number(f.deliveredCount)};
    for (const Money& m : {f.waitingKg, f.readyKg, f.deliveredKg, f.paidAtIntake, f.dueAtDelivery, f.paidCash,
                           f.paidCard, f.paidCredit, f.paidDiscount})
        out << m.toText();
    return out;
}

} // namespace

class TestCashCharts : public QObject {
    Q_OBJECT
    TempDataFolder m_folder;

private Q_SLOTS:
    // printoutWithPictures fixes the clock, and resetting it after every test function keeps that
    // from reaching later tests.
    void cleanup() { Clock::setFixed({}); }

    void periods_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("fromDays");
        QTest::addColumn<int>("toDays");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("firstLabel");
        QTest::addColumn<QStringList>("sales");
        QTest::addColumn<QStringList>("kilograms");
        using S = TimeBuckets::Size;
        // Worked cases: "empty" (-5..-2) gives four day columns from 10.06 with no data. "start
        // after end" gives no columns, so labels().value(0) is empty. "63 days" starts on Tuesday
        // 14.04, giving a cut first week, eight full weeks and Today alone, ten in all. "two
        // years" runs from 06.2024 to 06.2026, 25 months.
        const QList<std::tuple<const char*, int, int, S, int, const char*, QStringList, QStringList>> cases{
            {"empty", -5, -2, S::Day, 4, "10.06", {}, {}},
            {"start after end", 0, -1, S::Day, 0, "", {}, {}},
            // The sale at 23:59:59 is the day's; tomorrow 00:00:00 is not.
            {"one day", 0, 0, S::Day, 1, "15.06",
             {"15.06:Nakit=100,00", "15.06:Kart=30,00"}, {"15.06:Hazırlanan=100,00"}},
            {"62 days", -61, 0, S::Day, 62, "15.04",
             {"15.04:İnternet=70,00", "14.06:Veresiye=40,00", "15.06:Nakit=100,00", "15.06:Kart=30,00"},
             {"05.06:Teslim Edilecek=200,00", "15.06:Hazırlanan=100,00"}},
            // Weeks from Monday to Sunday, the first (from a Tuesday) and the
            // last (Today alone) cut to the period.
            {"63 days", -62, 0, S::Week, 10, "14.04",
             {"14.04:Nakit=5,00", "14.04:İnternet=70,00", "08.06:Veresiye=40,00", "15.06:Nakit=100,00",
              "15.06:Kart=30,00"},
             {"01.06:Teslim Edilecek=200,00", "15.06:Hazırlanan=100,00"}},
            {"two years", -730, 0, S::Month, 25, "06.2024",
             {"06.2024:Nakit=11,00", "05.2025:Kart=9,00", "04.2026:Nakit=5,00", "04.2026:İnternet=70,00",
              "06.2026:Nakit=100,00", "06.2026:Kart=30,00", "06.2026:Veresiye=40,00"},
             {"04.2026:Teslim Edilen=300,00", "06.2026:Hazırlanan=100,00", "06.2026:Teslim Edilecek=200,00"}},
        };
        // Each case runs once per backend, and the row name joins the backend and the case name.
        for (const QString& backend : TestDatabase::backends())
            for (const auto& [name, from, to, size, columns, first, sales, kg] : cases)
                QTest::newRow(qPrintable(backend + QLatin1Char(' ') + QString::fromUtf8(name)))
                    << backend << from << to << int(size) << columns << QString::fromUtf8(first) << sales << kg;
    }
    // The columns of a period, their sums, and the sums' totals against the
    // figures beside them.
    void periods()
    {
        QFETCH(QString, backend);
        QFETCH(int, fromDays);
        QFETCH(int, toDays);
        QFETCH(int, size);
        QFETCH(int, columns);
        QFETCH(QString, firstLabel);
        QFETCH(QStringList, sales);
        QFETCH(QStringList, kilograms);
        Shop shop(backend);
        // Both dates count as inside the period.
        const CashPeriod p{Today.addDays(fromDays), Today.addDays(toDays)};

        const ColumnChart s = CashCharts::sales(*shop.db, p);
        // The enum is compared as int, the way the data column stores it.
        QCOMPARE(int(s.buckets.size()), size);
        QCOMPARE(s.buckets.count(), columns);
        QCOMPARE(s.buckets.labels().value(0), firstLabel);
        QCOMPARE(cells(s), sales);
        const SalesFigures f = CashSummary::sales(*shop.db, p);
        // Series 0 to 3 are matched to cash, card, credit and internet sales. That ties the
        // chart's series order to those figures and checks that no in-period amount falls outside
        // the columns.
        QCOMPARE(s.total(0), f.cashSales);
        QCOMPARE(s.total(1), f.cardSales);
        QCOMPARE(s.total(2), f.creditSales);
        QCOMPARE(s.total(3), f.internetSales);

        const ColumnChart k = CashCharts::production(*shop.db, p);
        QCOMPARE(k.buckets.count(), columns);
        QCOMPARE(cells(k), kilograms);
        const ProductionFigures pf = CashSummary::production(*shop.db, p);
        // Production series 0 to 2 are matched to waiting, ready and delivered kilograms, in that
        // order.
        QCOMPARE(k.total(0), pf.waitingKg);
        QCOMPARE(k.total(1), pf.readyKg);
        QCOMPARE(k.total(2), pf.deliveredKg);
        // Every day of the period is in exactly one column.
        for (QDate d = p.from; d <= p.to; d = d.addDays(1))
            QVERIFY(k.buckets.indexOf(d) >= 0);

        // Read with the chart, as the window reads a side while its chart
        // is in sight, the figures are those read alone.
        const SalesWithChart sw = CashCharts::salesWithFigures(*shop.db, p);
        // The combined readers must give the same cells and every figure of all(), not just the
        // totals checked above.
        QCOMPARE(cells(sw.chart), sales);
        QCOMPARE(all(sw.figures), all(f));
        const ProductionWithChart pw = CashCharts::productionWithFigures(*shop.db, p);
        QCOMPARE(cells(pw.chart), kilograms);
        QCOMPARE(all(pw.figures), all(pf));
    }

    // The A4 day summary holds the figures and both pictures.
    void printoutWithPictures()
    {
        Shop shop(QStringLiteral("sqlite"));
        // Fixes the clock at Today noon so the rendering reads a known time; cleanup clears it.
        Clock::setFixed(QDateTime(Today, QTime(12, 0)));
        const CashPeriod p{Today.addDays(-61), Today};
        // Inside -61..0 only Today's 100 is cash. The 5 at -62 days and tomorrow's 1000 fall
        // outside, so the printout must show 100,00.
        const auto doc = ReportEngine::render(CashCharts::a4Design(CashSummary::SalesDesign),
                                              CashCharts::salesReport(*shop.db, CashSummary::sales(*shop.db, p), p));
        const QString pdf = m_folder.path() + QStringLiteral("/gun_ozeti.pdf");
        ReportPainter::writePdf(*doc, pdf);
        const QString text = ExternalTools::squeezed(ExternalTools::pdfText(pdf));
        QVERIFY2(text.contains(QStringLiteral("NAKİT SATIŞ : 100,00")), qPrintable(text));
        // 595 points is the A4 width of 210 mm at 72 points per inch, rounded.
        QCOMPARE(qRound(ExternalTools::pdfPageSize(pdf).width()), 595);
        // The pictures at the printout's resolution: 180 × 80 mm and 150 × 60 mm at 300 dpi.
        QCOMPARE(ExternalTools::pdfImageSizes(pdf), (QList<QSize>{QSize(2126, 945), QSize(1772, 709)}));
    }
};

QTEST_MAIN(TestCashCharts)
#include "tst_cashcharts.moc"
