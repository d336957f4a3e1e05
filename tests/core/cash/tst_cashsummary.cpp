/*
 * Checks the CashSummary readers against the shop that History::write fills: period presets, the
 * sales tab figures, paged sale, finance and return lists, the production tab with its paged order
 * lists, and two roll printouts. Figures are turned into name=value text by shown() and checked by
 * compareFigures, which also requires every figure the expected string leaves out to read zero.
 * The data-driven cases run once per database backend.
 */
#include "CashTestSupport.h"
#include "ExternalTools.h"
#include "TestShop.h"
#include "cash/CashSummary.h"
#include "report/ReportEngine.h"
#include "report/ReportPainter.h"

#include <QTest>

using namespace CashTest;

namespace {

struct Shop : TestShop {
    // Every expected number in this file comes from the history written here.
    explicit Shop(const QString& backend) : TestShop(backend) { History{*db, settings}.write(); }
};

// "name=value" pairs of the shown figures.
QMap<QString, QString> shown(const SalesFigures& s)
{
    // Keys are the names used in the expected strings. Turnover, profit and discount are derived
    // through their methods rather than read as stored fields.
    return {{QStringLiteral("ciro"), s.turnover().toText()},
            {QStringLiteral("sayi"), QString::number(s.saleCount)},
            {QStringLiteral("kar"), s.profit().toText()},
            {QStringLiteral("iade"), s.returns.toText()},
            {QStringLiteral("indirim"), s.discount().toText()},
            {QStringLiteral("masraf"), s.expenses.toText()},
            {QStringLiteral("nakit"), s.cashSales.toText()},
            {QStringLiteral("kart"), s.cardSales.toText()},
            {QStringLiteral("borc"), s.creditSales.toText()},
            {QStringLiteral("internet"), s.internetSales.toText()},
            {QStringLiteral("tNakit"), s.collectedCash.toText()},
            {QStringLiteral("tKart"), s.collectedCard.toText()},
            {QStringLiteral("tCek"), s.collectedCheque.toText()},
            {QStringLiteral("oNakit"), s.paidCash.toText()},
            {QStringLiteral("oKart"), s.paidCard.toText()},
            {QStringLiteral("oCek"), s.paidCheque.toText()}};
}

QMap<QString, QString> shown(const ProductionFigures& p)
{
    // fToplam is totalKg(), so with the productionTab numbers it reads 300 + 700 + 500 = 1.500,00.
    return {{QStringLiteral("c1"), QString::number(p.waitingCount)},
            {QStringLiteral("c2"), QString::number(p.readyCount)},
            {QStringLiteral("c3"), QString::number(p.deliveredCount)},
            {QStringLiteral("f1"), p.waitingKg.toText()},
            {QStringLiteral("f2"), p.readyKg.toText()},
            {QStringLiteral("f3"), p.deliveredKg.toText()},
            {QStringLiteral("fToplam"), p.totalKg().toText()},
            {QStringLiteral("p1"), p.paidAtIntake.toText()},
            {QStringLiteral("p2"), p.dueAtDelivery.toText()},
            {QStringLiteral("pn"), p.paidCash.toText()},
            {QStringLiteral("pk"), p.paidCard.toText()},
            {QStringLiteral("pb"), p.paidCredit.toText()},
            {QStringLiteral("pi"), p.paidDiscount.toText()}};
}

// Every pair must name an existing figure with exactly that value. With SkipEmptyParts an empty
// expected string yields no pairs, so the second loop then demands that every figure be zero.
void compareFigures(const QMap<QString, QString>& actual, const QString& expected)
{
    const QStringList pairs = expected.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& pair : pairs) {
        const QString name = pair.section(QLatin1Char('='), 0, 0);
        QVERIFY2(actual.contains(name), qPrintable(name));
        // Comparing the joined "name=value" text puts the figure's name into the failure message.
        QCOMPARE(name + QLatin1Char('=') + actual.value(name), pair);
    }
    // Figures not named are zero.
    for (auto it = actual.cbegin(); it != actual.cend(); ++it)
        if (!expected.contains(it.key() + QLatin1Char('=')))
            QVERIFY2(it.value() == QLatin1String("0,00") || it.value() == QLatin1String("0"),
                     qPrintable(it.key() + QLatin1Char('=') + it.value()));
}

} // namespace

class TestCashSummary : public QObject {
    Q_OBJECT
    TempDataFolder m_folder;

private Q_SLOTS:
    // Clears any fixed clock after each test function.
    void cleanup() { Clock::setFixed({}); }

    void presets_data()
    {
        QTest::addColumn<int>("preset");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        using P = CashPeriod::Preset;
        // Each preset ends at the given day and reaches back a fixed number of days, so Bu Hafta
        // starts seven days back rather than at a week's first day.
        QTest::newRow("Bugün") << int(P::Bugun) << Today << Today;
        QTest::newRow("Dün") << int(P::Dun) << Today.addDays(-1) << Today.addDays(-1);
        QTest::newRow("Bu Hafta") << int(P::BuHafta) << Today.addDays(-7) << Today;
        QTest::newRow("Bu Ay") << int(P::BuAy) << Today.addDays(-30) << Today;
        QTest::newRow("Bu Yıl") << int(P::BuYil) << Today.addDays(-365) << Today;
        QTest::newRow("Tüm Zamanlar") << int(P::TumZamanlar) << Today.addDays(-5475) << Today;
    }
    void presets()
    {
        QFETCH(int, preset);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        const CashPeriod p = CashPeriod::preset(CashPeriod::Preset(preset), Today);
        QCOMPARE(p.from, from);
        QCOMPARE(p.to, to);
    }

    void salesTab_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("fromDays");
        QTest::addColumn<int>("toDays");
        QTest::addColumn<QString>("expected");
        // Worked numbers: on Bugün, ciro 150 is the 100 sale plus the 50 card collection, and kar
        // 40 is 100 minus the cost of 60. Bu Hafta holds only those two days: ciro 212 + 150 =
        // 362, sayi 4 + 1 = 5, kar 120 + 40 = 160 and masraf 25 + 15 = 40. A reversed period must
        // read all zeros.
        const QList<std::tuple<const char*, int, int, const char*>> cases{
            // One cash sale of 100 (cost 60), a card collection of 50 and a cash
            // payment of 20; the cheque collection stays out of the turnover,
            // the payment at tomorrow 00:00:00 out of the day.
            {"Bugün", 0, 0,
             "ciro=150,00 sayi=1 kar=40,00 masraf=15,00 nakit=100,00 tKart=50,00 tCek=500,00 oNakit=20,00"},
            // Every sale mode, a split among them; card payments 30 + 40; a
            // collection at 23:59:59 counted; discounts of the sale and of
            // the collection.
            {"Dün", -1, -1,
             "ciro=212,00 sayi=4 kar=120,00 iade=12,00 indirim=15,00 masraf=25,00 nakit=50,00 kart=55,00 "
             "borc=55,00 internet=70,00 tNakit=107,00 oKart=70,00"},
            {"Bu Hafta", -7, 0,
             "ciro=362,00 sayi=5 kar=160,00 iade=12,00 indirim=15,00 masraf=40,00 nakit=150,00 kart=55,00 "
             "borc=55,00 internet=70,00 tNakit=107,00 tKart=50,00 tCek=500,00 oNakit=20,00 oKart=70,00"},
            {"start after end", 0, -1, ""},
        };
        // Each case runs once per backend, and the row name joins the backend and the case name.
        for (const QString& backend : TestDatabase::backends())
            for (const auto& [name, from, to, expected] : cases)
                QTest::newRow(qPrintable(backend + QLatin1Char(' ') + QString::fromUtf8(name)))
                    << backend << from << to << QString::fromUtf8(expected);
    }
    void salesTab()
    {
        QFETCH(QString, backend);
        QFETCH(int, fromDays);
        QFETCH(int, toDays);
        QFETCH(QString, expected);
        Shop shop(backend);
        const CashPeriod p{Today.addDays(fromDays), Today.addDays(toDays)};
        compareFigures(shown(CashSummary::sales(*shop.db, p)), expected);
    }

    // The data rows carry only the backend column.
    void saleLists_data() { TestDatabase::addBackendRows(); }
    void saleLists()
    {
        QFETCH(QString, backend);
        Shop shop(backend);
        const CashPeriod yesterday{Today.addDays(-1), Today.addDays(-1)};
        // Yesterday holds four sales, the same as Dün's sayi=4, returned newest sale number first.
        const QList<SaleHeaderRow> sales = CashSummary::salePage(*shop.db, yesterday, 100, 0);
        QCOMPARE(sales.size(), 4);
        QVERIFY(sales[0].satisNo > sales[1].satisNo && sales[1].satisNo > sales[2].satisNo);
        QCOMPARE(sales[0].toplamTutar.toText(), QStringLiteral("70,00"));
        QCOMPARE(sales[0].satisSaati, QStringLiteral("10:00"));
        // Pages continue where the first stopped.
        QCOMPARE(CashSummary::salePage(*shop.db, yesterday, 2, 2).first().satisNo, sales[2].satisNo);
        // Lines of the newest sale: two lines, the goods line first.
        const QList<SoldLineRow> lines = CashSummary::saleLines(*shop.db, sales[0].satisNo);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].urunAdi, QStringLiteral("İÇ FINDIK"));
        // No sale in the period: no rows at all.
        QVERIFY(CashSummary::salePage(*shop.db, {Today.addDays(-30), Today.addDays(-20)}, 100, 0).isEmpty());

        // Finance rows are also newest first, so the collection at 23:59:59 leads.
        const QList<FinanceRow> finance = CashSummary::financePage(*shop.db, yesterday, 100, 0);
        QCOMPARE(finance.size(), 4);
        QCOMPARE(finance[0].saat.toDateTime().toString(QStringLiteral("HH:mm")), QStringLiteral("23:59"));
        // Yesterday's single return row matches iade=12,00 on the sales tab.
        QCOMPARE(CashSummary::returnPage(*shop.db, yesterday, 100, 0).size(), 1);
    }

    void productionTab_data() { TestDatabase::addBackendRows(); }
    void productionTab()
    {
        QFETCH(QString, backend);
        Shop shop(backend);
        const CashPeriod today{Today, Today};
        compareFigures(shown(CashSummary::production(*shop.db, today)),
                       QStringLiteral("c1=2 c2=2 c3=1 f1=300,00 f2=700,00 f3=500,00 fToplam=1.500,00 p1=50,00 "
                                      "p2=140,00 pn=50,00 pk=120,00 pb=90,00 pi=10,00"));
        // A reversed period again gives all-zero production figures.
        compareFigures(shown(CashSummary::production(*shop.db, {Today, Today.addDays(-1)})), QString());

        using L = CashSummary::OrderList;
        // Collects the receipt numbers of one list page in the order returned, for comparison with
        // newest-intake-first lists.
        const auto numbers = [&](L list) {
            QList<int> out;
            for (const ServiceOrder& o : CashSummary::orderPage(*shop.db, list, today, 100, 0))
                out << o.hizmetNo;
            return out;
        };
        // Newest intake first.
        QCOMPARE(numbers(L::Hazirlanan), (QList<int>{7000002, 7000001}));
        QCOMPARE(numbers(L::TeslimEdilecek), (QList<int>{7000004, 7000003}));
        QCOMPARE(numbers(L::Tamamlanmis), (QList<int>{7000005}));
        // A page of one row from offset 1 is the second Hazirlanan order, 7000001.
        QCOMPARE(CashSummary::orderPage(*shop.db, L::Hazirlanan, today, 1, 1).first().hizmetNo, 7000001);
    }

    void printouts()
    {
        Shop shop(QStringLiteral("sqlite"));
        const CashPeriod today{Today, Today};
        // Sets producer 1's KisiAdi so both printouts can be checked for that name.
        shop.db->update(QStringLiteral("Ureticiler"), {{QStringLiteral("KisiAdi"), QStringLiteral("HASAN USTA")}},
                        QStringLiteral("\"UreticiNo\"=1"));
        // Renders a built-in design, writes it to PDF and returns its text. The width is checked
        // against 72 mm, about 204.1 points, within one point. qFatal is used because the QVERIFY
        // family returns with no value, which cannot compile inside a lambda that returns QString.
        auto pdfOf = [&](const QString& design, const ReportData& data) {
            const auto doc = ReportEngine::render(ReportDesign::builtIn(design), data);
            const QString pdf = shop.folder.filePath(design + QStringLiteral(".pdf"));
            ReportPainter::writePdf(*doc, pdf);
            // 72 mm roll.
            const double width = ExternalTools::pdfPageSize(pdf).width();
            if (qAbs(width - 72 / 25.4 * 72) > 1)
                qFatal("page width %f", width);
            return ExternalTools::pdfText(pdf);
        };
        const QString sales = pdfOf(CashSummary::SalesDesign,
                                    CashSummary::salesReport(*shop.db, CashSummary::sales(*shop.db, today), today));
        // 150,00 is the day's turnover and 500,00 the cheque collection, which appear on the
        // printout even though the cheque stays out of the turnover.
        for (const char* line :
             {"GÜN ÖZETİ", "KALVERO FINDIK İŞLEME", "HASAN USTA", "15.06.2026 15.06.2026", "TOPLAM CİRO :",
              "SATIŞ SAYISI :", "TOPLAM KAR :", "TOPLAM İNİDİRİM :", "MASRAF & GİDER :", "NAKİT SATIŞ :",
              "KARTLI SATIŞ :", "BORÇLU SATIŞ :", "İNTERNET SATIŞ :", "NAKİT TAHSİLAT :", "KART TAHSİLAT :",
              "ÇEK TAHSİLAT :", "NAKİT ÖDEME :", "KART ÖDEME :", "ÇEK ÖDEME :", "TOPLAM İADE :", "150,00", "500,00"})
            QVERIFY2(sales.contains(QString::fromUtf8(line)), line);
        QVERIFY(sales.contains(QStringLiteral("15.06.2026 12:00")));

        const QString production =
            pdfOf(CashSummary::ProductionDesign,
                  CashSummary::productionReport(*shop.db, CashSummary::production(*shop.db, today), today));
        // 700,00 is the ready kilograms and 140,00 the amount due at delivery from the production
        // figures above.
        for (const char* line :
             {"GÜN ÖZETİ", "HASAN USTA", "Hazırlanan Fiş Sayısı :", "Teslim Edilecek Fiş Sayısı :",
              "Tamamlanmış Fiş Sayısı :", "Hazırlanan Fındık Miktarı :", "Teslim Edilecek Fındık Miktarı",
              "Teslim Edilen Fındık Miktarı :", "Teslim Alırken Ödenen Tutar :", "Teslimde Ödenecek Tutar :",
              "Nakit Ödenen Toplam Tutar", "Kart ile Ödenen Toplam Tutar :", "Veresiye Toplam Tutar :",
              "Toplam İndirim Tutarı :", "700,00", "140,00", "15.06.2026 15.06.2026"})
            QVERIFY2(production.contains(QString::fromUtf8(line)), line);
    }
};

QTEST_MAIN(TestCashSummary)
#include "tst_cashsummary.moc"
