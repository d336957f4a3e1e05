/*
 * Tests the account statement end to end: date checks and range rules, the day-by-day balance
 * chart, the statement report and its sheet export, the collection receipt, the per-customer sales
 * and finance reports, and the retroactive receipt. initTestCase fixes Clock at 11:00 on Today, so
 * the code under test and the Today constant agree on "today"; cleanupTestCase clears it.
 * Movements are written straight into the movements table by the movement helper and read back
 * through AccountMovement, StatementChart and AccountReports. Reports are checked by writing PDFs
 * with ReportPainter and reading back their text through ExternalTools; the sheet is checked by
 * converting it with xlsx2csv.
 */
#include "ExternalTools.h"
#include "common/DateRange.h"
#include "accounts/AccountValues.h"
#include "OrderTestSupport.h"
#include "TestDatabase.h"
#include "accounts/AccountMovement.h"
#include "accounts/AccountPostings.h"
#include "accounts/AccountReports.h"
#include "accounts/AccountTexts.h"
#include "accounts/RetroReceipt.h"
#include "accounts/StatementChart.h"
#include "accounts/StatementRules.h"
#include "common/Clock.h"
#include "data/TableNames.h"
#include "report/RecordingPrintSink.h"
#include "report/ReportEngine.h"
#include "report/ReportPainter.h"
#include "report/ReportPages.h"
#include "settings/SettingsStore.h"
#include "sheet/SheetWriter.h"

#include <QTest>

using namespace ExternalTools;

namespace {

// The fixed "today" shared by the clock and every date in the rows below.
const QDate Today(2026, 12, 12);

// Writes one movement row and returns the new row's number; amounts come as text with a comma
// decimal, parsed by OrderTest::m.
qint64 movement(Database& db, qint64 customer, const QString& name, const QDate& day, const QString& kind,
                const char* borc, const char* alacak, const QString& note = QString(), const QString& satisNo = QString())
{
    // The customer number is stored as text, and the detailed time is 10:00 on the given day.
    return db.insert(TableNames::Movements, {{QStringLiteral("MusteriNo"), QString::number(customer)},
                                             {QStringLiteral("MusteriAdi"), name},
                                             {QStringLiteral("Tarih"), Database::toDb(day)},
                                             {QStringLiteral("DetayliTarih"), Database::toDb(QDateTime(day, QTime(10, 0)))},
                                             {QStringLiteral("HareketTipi"), kind},
                                             {QStringLiteral("islemTipi"), QStringLiteral("Nakit")},
                                             {QStringLiteral("Aciklama"), note},
                                             {QStringLiteral("SatisNo"), satisNo},
                                             {QStringLiteral("Borc"), OrderTest::m(borc).toDb()},
                                             {QStringLiteral("Alacak"), OrderTest::m(alacak).toDb()},
                                             {QStringLiteral("Bakiye"), Money().toDb()}});
}

} // namespace

class TestStatement : public QObject {
    Q_OBJECT
    TempDataFolder m_folder;

private Q_SLOTS:
    void initTestCase() { Clock::setFixed(QDateTime(Today, QTime(11, 0))); }
    void cleanupTestCase() { Clock::setFixed(QDateTime()); }

    void dateChecks_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QString>("message");
        // One day ahead is still accepted for both start and end.
        QTest::newRow("tomorrow passes") << Today.addDays(1) << Today.addDays(1) << QString();
        // Both dates are two days ahead and StartInFuture is the answer, so the start is checked
        // before the end.
        QTest::newRow("start the day after") << Today.addDays(2) << Today.addDays(2) << DateRange::StartInFuture;
        QTest::newRow("end the day after") << Today << Today.addDays(2) << DateRange::EndInFuture;
        QTest::newRow("start after end") << Today << Today.addDays(-1) << DateRange::StartAfterEnd;
        QTest::newRow("a month") << Today.addDays(-30) << Today << QString();
    }
    void dateChecks()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QString, message);
        // Today is passed in rather than read from Clock.
        const auto r = StatementRules::checkDates(start, end, Today);
        // An accepted outcome maps to the empty string the passing rows expect.
        QCOMPARE(r.isRefused() ? r.text : QString(), message);
    }

    // The balance at each day's end runs back from the stored balance by the
    // movements after it; collections and sales mark their days.
    void balanceChart_data() { TestDatabase::addBackendRows(); }
    void balanceChart()
    {
        QFETCH(QString, backend);
        QTemporaryDir dir;
        auto db = TestDatabase::open(backend, dir.path());
        const QString name = QStringLiteral("AYŞE KAYA");
        // Balance 150: 100 of an older sale, +80 a service 5 days ago, −50 a
        // collection 2 days ago, +20 a sale after the range (today).
        const qint64 c = db->insert(TableNames::Customers, {{QStringLiteral("AdiSoyadi"), name},
                                                            {QStringLiteral("ToplamBorc"), OrderTest::m("150").toDb()}});
        // A second customer with the same name, whose 999 movement inside the range must not reach
        // the chart.
        const qint64 other = db->insert(TableNames::Customers, {{QStringLiteral("AdiSoyadi"), name}});
        movement(*db, c, name, Today.addDays(-20), AccountValues::KindSale, "100", "0");
        movement(*db, c, name, Today.addDays(-5), AccountValues::KindService, "80", "0");
        movement(*db, c, name, Today.addDays(-2), AccountValues::KindCollection, "0", "50");
        movement(*db, c, name, Today, AccountValues::KindSale, "20", "0");
        movement(*db, other, name, Today.addDays(-3), AccountValues::KindSale, "999", "0");
        // The range Today-6..Today-1 gives six day buckets. Going back from 150, removing today's
        // 20 leaves 130 for days -1 and -2. Adding back the collection of -2 gives 180 for days -3
        // to -5. Removing the service of -5 leaves 100 for day -6.
        const StatementChart chart = StatementChart::of(*db, c, Today.addDays(-6), Today.addDays(-1));
        QCOMPARE(chart.buckets.count(), 6);
        auto texts = [](const Chart::Series& s) {
            QStringList out;
            for (const Money& m : s.values)
                out << m.toText();
            return out.join(QLatin1Char(' '));
        };
        QCOMPARE(texts(chart.balance), QStringLiteral("100,00 180,00 180,00 180,00 130,00 130,00"));
        // The 50 collection falls in bucket 4, day -2.
        QCOMPARE(texts(chart.collections), QStringLiteral("0,00 0,00 0,00 0,00 50,00 0,00"));
        // The service counts among sales in bucket 1, day -5; the sale 20 days ago and today's
        // sale lie outside the range.
        QCOMPARE(texts(chart.sales), QStringLiteral("0,00 80,00 0,00 0,00 0,00 0,00"));
        // A start after the end gives no buckets.
        QCOMPARE(StatementChart::of(*db, c, Today, Today.addDays(-1)).buckets.count(), 0);
    }

    // "Raporla" with 0, 1 and 2 pickers chosen; then the report of what it
    // covers, read back from its PDF.
    void report_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("startChosen");
        QTest::addColumn<bool>("endChosen");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("rows");
        for (const QString& b : TestDatabase::backends()) {
            QTest::newRow(qPrintable(b + "/none: whole history")) << b << false << false << QString() << 3;
            QTest::newRow(qPrintable(b + "/start only")) << b << true << false << AccountTexts::EndMissing << 0;
            QTest::newRow(qPrintable(b + "/end only")) << b << false << true << AccountTexts::StartMissing << 0;
            QTest::newRow(qPrintable(b + "/both: the range")) << b << true << true << QString() << 2;
        }
    }
    void report()
    {
        QFETCH(QString, backend);
        QFETCH(bool, startChosen);
        QFETCH(bool, endChosen);
        QFETCH(QString, message);
        QFETCH(int, rows);
        // m_folder is shared by every slot here; each row opens its database in it.
        auto db = TestDatabase::open(backend, m_folder.path());
        const int c = OrderTest::addCustomer(*db, QStringLiteral("ŞÜKRÜ ÖZ"), Money());
        // A twin with the same name, whose 7777 payment must not show on the statement.
        const int twin = OrderTest::addCustomer(*db, QStringLiteral("ŞÜKRÜ ÖZ"), Money());
        movement(*db, c, QStringLiteral("ŞÜKRÜ ÖZ"), Today.addDays(-40), AccountValues::KindSale, "1000", "0");
        movement(*db, c, QStringLiteral("ŞÜKRÜ ÖZ"), Today.addDays(-3), AccountValues::KindCollection, "0", "250,5", QStringLiteral("kasa"));
        movement(*db, c, QStringLiteral("ŞÜKRÜ ÖZ"), Today, AccountValues::KindPayment, "100", "0");
        movement(*db, twin, QStringLiteral("ŞÜKRÜ ÖZ"), Today, AccountValues::KindPayment, "7777", "0");

        // Start Today-10 and end Today count only when chosen; choosing just one is refused with
        // the text of the missing side.
        const auto range = StatementRules::reportRange(startChosen, Today.addDays(-10), endChosen, Today, Today);
        QCOMPARE(range.outcome.isRefused() ? range.outcome.text : QString(), message);
        if (range.outcome.isRefused())
            return;
        // The whole history gives all three movements of c; the range Today-10..Today drops the
        // sale of 40 days ago, leaving two.
        const auto list = AccountMovement::list(*db, {qint64(c), range.from, range.to, false});
        QCOMPARE(list.size(), rows);
        QCOMPARE(list.first().kind, AccountValues::KindPayment); // newest day first
        const QString pdf = m_folder.path() + QStringLiteral("/ekstre.pdf");
        // The query is by customer number c, so the twin's row stays out even though the name is
        // the same.
        ReportPainter::writePdf(*AccountReports::statement(*db, QStringLiteral("ŞÜKRÜ ÖZ"), {qint64(c), range.from, range.to, false}), pdf);
        const QString text = squeezed(pdfText(pdf));
        // firstMissingInOrder yields an empty string when every text appears in the given order.
        QCOMPARE(firstMissingInOrder(text, {"CARİ/MÜŞTERİ HESAP EKSTRESİ", "Müşteri Adı : ŞÜKRÜ ÖZ", "Tahsilat", "Ödeme",
                                            "Güncel Bakiye", "(Alınan Borç)", "(Verilen Alacak)", "Tutar Tutar"}),
                 QString());
        QVERIFY(!text.contains(QStringLiteral("7.777,00")));
        // Totals give the collection, the debits and their difference: whole history 1.100,00 −
        // 250,50 = 849,50; in the range only the 100 payment counts, 100,00 − 250,50 = −150,50.
        QVERIFY(text.contains(rows == 3 ? QStringLiteral("TOPLAM : 250,50 1.100,00 849,50")
                                        : QStringLiteral("TOPLAM : 250,50 100,00 -150,50")));
    }

    // A history longer than a chunk, read a chunk at a time as its pages
    // are laid out, gives the pages of the statement laid out whole from
    // every movement: the running balance goes on from chunk to chunk, the
    // page count and the totals cover all of them.
    void longStatementReadAsLaidOut_data() { TestDatabase::addBackendRows(); }
    void longStatementReadAsLaidOut()
    {
        QFETCH(QString, backend);
        auto db = TestDatabase::open(backend, m_folder.path());
        const QString name = QStringLiteral("ŞÜKRÜ ÖZ");
        const int c = OrderTest::addCustomer(*db, name, Money());
        // Two full chunks plus 37 rows, so the chunked layout joins three reads and the last one
        // is partial.
        const int n = 2 * ReportEngine::ChunkRows + 37;
        Money balance;
        db->transaction([&] {
            for (int i = 0; i < n; ++i) {
                // Two movements a day, every ninth with a note that wraps.
                const QDate day = Today.addDays(i / 2 - n / 2);
                // Every third movement, i divisible by 3, is a 250 collection; the others are
                // sales of (i*37) mod 5000, so i=1 is a 37 sale.
                const Money borc = Money::fromInt(i % 3 ? (i * 37) % 5000 : 0), alacak = Money::fromInt(i % 3 ? 0 : 250);
                // Bakiye carries the running balance, so the two layouts have a real balance
                // column to agree on.
                balance += borc - alacak;
                db->insert(TableNames::Movements,
                           {{QStringLiteral("MusteriNo"), QString::number(c)},
                            {QStringLiteral("MusteriAdi"), name},
                            {QStringLiteral("Tarih"), Database::toDb(day)},
                            {QStringLiteral("DetayliTarih"), Database::toDb(QDateTime(day, QTime(9 + i % 2, 0)))},
                            {QStringLiteral("HareketTipi"), i % 3 ? AccountValues::KindSale : AccountValues::KindCollection},
                            {QStringLiteral("islemTipi"), QStringLiteral("Nakit")},
                            {QStringLiteral("Aciklama"), i % 9 == 4 ? QStringLiteral("%1 nolu fişe ait ürünler: kırma, kurutma ve eleme; çuvallar ayrı teslim edildi.").arg(7000000 + i)
                                                                    : QStringLiteral("%1 nolu fiş").arg(7000000 + i)},
                            {QStringLiteral("Borc"), borc.toDb()},
                            {QStringLiteral("Alacak"), alacak.toDb()},
                            {QStringLiteral("Bakiye"), balance.toDb()}});
            }
        });
        // An empty range asks for the whole history.
        const AccountMovement::Query query{qint64(c), {}, {}, false};
        // The reference layout: the built-in design rendered in one pass from the full movement
        // list.
        const auto whole = ReportEngine::render(ReportDesign::builtIn(QStringLiteral("cari_hesap_ekstresi")),
                                                AccountReports::statementData(*db, name, AccountMovement::list(*db, query)));
        const QStringList wholeTexts = DocumentPages::documentPageTexts(*whole);
        const auto pages = AccountReports::statement(*db, name, query);
        // statement() hands back pages with no whole document, meaning they are laid out chunk by
        // chunk.
        QVERIFY(!pages->document()); // laid out a chunk at a time
        QCOMPARE(pages->pageCount(), whole->pageCount());
        for (int p = 0; p < pages->pageCount(); ++p)
            QVERIFY2(pages->pageText(p) == wholeTexts[p], qPrintable(QStringLiteral("page %1").arg(p + 1)));
        QVERIFY(wholeTexts.constLast().contains(QStringLiteral("TOPLAM :")));
    }

    // The statement's sheet read back: titles, a row per movement, the totals.
    void exportCells()
    {
        auto db = TestDatabase::open(QStringLiteral("sqlite"), m_folder.path());
        // The customer row's name has a comma, but the movements are written as "ALİ VELİ", and
        // the sheet header shows the movements' name.
        const int c = OrderTest::addCustomer(*db, QStringLiteral("ALİ, VELİ"), Money());
        movement(*db, c, QStringLiteral("ALİ VELİ"), Today.addDays(-1), AccountValues::KindSale, "1000", "0", QStringLiteral("7000001 nolu fişe ait ürünler."));
        movement(*db, c, QStringLiteral("ALİ VELİ"), Today, AccountValues::KindCollection, "0", "250,5");
        SheetWriter sheet(QStringLiteral("Cari Hesap Ekstresi"), SheetWriter::Mode::Streaming);
        // The returned count is the number of movement rows written.
        QCOMPARE(AccountReports::fillStatementSheet(sheet, *db, {qint64(c), {}, {}, false}), 2);
        const QString path = m_folder.path() + QStringLiteral("/ekstre.xlsx");
        sheet.saveAs(path);
        bool ok = false;
        // run returns the tool's output and sets ok when the tool ran; empty lines are dropped
        // before comparing.
        const QStringList lines = run(QStringLiteral("xlsx2csv"), {path}, &ok).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(ok);
        QCOMPARE(lines.value(0), QStringLiteral(",,Müşteri Adı :,ALİ VELİ,,,"));
        QCOMPARE(lines.value(1), QStringLiteral("Detaylı Tarih,Hareket Tipi,İşlem Tipi,Açıklama,Alınan(Borç),Verilen(Alacak),Güncel Bakiye"));
        // Newest first: the collection's 250,5 lands under the first amount heading, and with the
        // helper's zero Bakiye the balance column reads 0.
        QCOMPARE(lines.value(2), QStringLiteral("12.12.2026 10:00,Tahsilat,Nakit,,250.5,0,0"));
        QCOMPARE(lines.value(3), QStringLiteral("11.12.2026 10:00,POS Satış,Nakit,7000001 nolu fişe ait ürünler.,0,1000,0"));
        // The total row gives 250.5, 1000 and their difference 1000 − 250.5 = 749.5.
        QCOMPARE(lines.value(4), QStringLiteral(",,,TOPLAM :,250.5,1000,749.5"));
        // Nothing in the range: nothing written.
        SheetWriter none(QStringLiteral("Cari Hesap Ekstresi"), SheetWriter::Mode::Streaming);
        // Today-9..Today-5 holds no movement, so no rows are written.
        QCOMPARE(AccountReports::fillStatementSheet(none, *db, {qint64(c), Today.addDays(-9), Today.addDays(-5), false}), 0);
    }

    // The collection receipt on the receipt printer, and the two
    // per-customer reports, read back from their PDFs.
    void receiptAndCustomerReports()
    {
        auto db = TestDatabase::open(QStringLiteral("sqlite"), m_folder.path());
        SettingsStore settings(m_folder.path() + QStringLiteral("/ayarlar"));
        // The receipt printer setting that printReceipt reads.
        settings.write(Setting::FisYazicisi, QStringLiteral("FISYAZICI"));
        const int c = OrderTest::addCustomer(*db, QStringLiteral("ALİ VELİ"), OrderTest::m("500"));
        // A 100 cash collection with a 20 discount noted "elden", against a starting balance of
        // 500.
        const auto p = AccountPostings::postNew(*db, AccountPostings::Kind::Collection, c,
                                                {AmountInput::of(OrderTest::m("100")), QStringLiteral("Nakit"),
                                                 AmountInput::of(OrderTest::m("20")), QStringLiteral("elden"), {}, {}});
        RecordingPrintSink sink;
        AccountReports::printReceipt(*db, settings, sink, p);
        QCOMPARE(sink.jobs().size(), 1);
        // The receipt goes straight to the printer, not to a preview.
        QVERIFY(!sink.jobs()[0].preview);
        QCOMPARE(sink.jobs()[0].printer, QStringLiteral("FISYAZICI"));
        QString pdf = m_folder.path() + QStringLiteral("/dekont.pdf");
        ReportPainter::writePdf(*sink.jobs()[0].document, pdf);
        // 80 mm at 72 points per inch is 80/25.4×72 ≈ 226.8, rounded to 227.
        QCOMPARE(qRound(pdfPageSize(pdf).width()), 227); // 80 mm
        // 500 − 100 − 20 leaves the balance of 380,00.
        QCOMPARE(firstMissingInOrder(squeezed(pdfText(pdf)),
                                     {"TAHSİLAT DEKONTU", QStringLiteral("Belge Kodu : %1").arg(p.finansNo),
                                      "Sayın :ALİ VELİ", QStringLiteral("Cari No : %1").arg(c), "TAHSİLAT TUTAR : 100,00",
                                      "Tahsilat Tipi : Nakit", "İNDİRİM : 20,00", "GÜNCEL BAKİYE : 380,00",
                                      "MALİ DEĞERİ YOKTUR"}),
                 QString());

        // Sales grouped by receipt.
        QVERIFY(!AccountReports::salesData(*db, c, QStringLiteral("ALİ VELİ")));
        // Two rows for 7000002 (50 and 20) and one for 7000001 (10,5), inserted out of number
        // order.
        for (const auto& [no, amount] : {std::pair{7000002, "50"}, std::pair{7000001, "10,5"}, std::pair{7000002, "20"}})
            db->insert(QStringLiteral("SatilanUrunler"), {{QStringLiteral("SatisNo"), no},
                                                          {QStringLiteral("MusteriNo"), c},
                                                          {QStringLiteral("UrunAdi"), QStringLiteral("İÇ FINDIK")},
                                                          {QStringLiteral("BirimAdedi"), OrderTest::m("2").toDb()},
                                                          {QStringLiteral("BirimSatisFiyati"), OrderTest::m(amount).toDb()},
                                                          {QStringLiteral("UrunSatisTutari"), OrderTest::m(amount).toDb()}});
        const auto sales = AccountReports::salesData(*db, c, QStringLiteral("ALİ VELİ"));
        QVERIFY(sales);
        pdf = m_folder.path() + QStringLiteral("/satis.pdf");
        ReportPainter::writePdf(*AccountReports::sales(*sales), pdf);
        // Receipts come in number order, each with its own total (10,50, then 50+20 = 70,00), and
        // the grand total is 80,50.
        QCOMPARE(firstMissingInOrder(squeezed(pdfText(pdf)),
                                     {"CARİ/MÜŞTERİ SATIŞ RAPORU", "Müşteri Adı : ALİ VELİ", "FİŞ NO : 7000001",
                                      "ÜRÜN ADI", "10,50", "FİŞ TUTAR : 10,50", "FİŞ NO : 7000002", "50,00", "20,00",
                                      "FİŞ TUTAR : 70,00", "GENEL FİŞ TOPLAM :80,50"}),
                 QString());

        // Collections and payments by name, as written.
        QVERIFY(!AccountReports::financeData(*db, QStringLiteral("VELİ ALİ")));
        // A 30 cheque payment beside the earlier 100 collection.
        AccountPostings::postNew(*db, AccountPostings::Kind::Payment, c,
                                 {AmountInput::of(OrderTest::m("30")), QStringLiteral("Çek"), {}, {}, {}, {}});
        const auto finance = AccountReports::financeData(*db, QStringLiteral("ALİ VELİ"));
        QVERIFY(finance);
        pdf = m_folder.path() + QStringLiteral("/finans.pdf");
        ReportPainter::writePdf(*AccountReports::finance(*finance), pdf);
        // Totals: 100 collected and 30 paid, so 30 − 100 = −70.
        QCOMPARE(firstMissingInOrder(squeezed(pdfText(pdf)),
                                     {"CARİ/MÜŞTERİ TAHSİLAT-ÖDEME RAPORU", "Müşteri Adı : ALİ VELİ", "İndirim:20,00TL elden",
                                      "100,00", "Çek", "30,00", "TOPLAM : 100,00 30,00 -70,00"}),
                 QString());
        // noFinance puts the name into a fixed sentence that ends with a space.
        QCOMPARE(AccountTexts::noFinance(QStringLiteral("X")), QStringLiteral("Ödeme/Tahsilat X için veri bulunmamaktadır. "));
    }

    // The retroactive receipt's outcomes.
    void retroReceipt_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("satisNo");
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("intakeBusy");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("shows");
        using O = RetroReceipt::Outcome;
        for (const QString& b : TestDatabase::backends()) {
            // row adds a named row with the backend already streamed and returns a pointer, so
            // each line below can stream its remaining columns.
            auto row = [&](const char* n) { return &(QTest::newRow(qPrintable(b + QLatin1Char('/') + QLatin1String(n))) << b); };
            *row("collection") << "Tahsilat" << "5" << "" << false << int(O::NotSaleOrService) << "";
            *row("sale by number") << "POS Satış" << "7000005" << "" << false << int(O::Shown) << "Toplam : 70,00 TL";
            *row("sale by note") << "POS Satış" << "" << "7000005 nolu fişe ait ürünler." << false << int(O::Shown) << "Cari : ALİ VELİ";
            *row("sale not found") << "POS Satış" << "" << "7000099 nolu fişe ait ürünler." << false << int(O::NotFound) << "";
            *row("sale without a number") << "POS Satış" << "" << "fiş" << false << int(O::NotFound) << "";
            *row("service by note") << "Üretim Hizmet" << "" << "7000001 nolu Hizmet." << false << int(O::Shown) << "7000001";
            *row("service while intake") << "Üretim Hizmet" << "7000001" << "" << true << int(O::IntakeInProgress) << "";
            *row("service not found") << "Üretim Hizmet" << "7000002" << "" << false << int(O::NotFound) << "";
        }
    }
    void retroReceipt()
    {
        QFETCH(QString, backend);
        QFETCH(QString, kind);
        QFETCH(QString, satisNo);
        QFETCH(QString, note);
        QFETCH(bool, intakeBusy);
        QFETCH(int, outcome);
        QFETCH(QString, shows);
        auto db = TestDatabase::open(backend, m_folder.path());
        SettingsStore settings(m_folder.path() + QStringLiteral("/ayarlar"));
        const int c = OrderTest::addCustomer(*db, QStringLiteral("ALİ VELİ"), Money());
        // One order for c; the service rows expect to find 7000001 and to miss 7000002.
        OrderTest::addOrder(*db, {.musteriNo = c});
        for (const char* amount : {"50", "20"})
            db->insert(QStringLiteral("SatilanUrunler"), {{QStringLiteral("SatisNo"), 7000005},
                                                          {QStringLiteral("MusteriNo"), c},
                                                          {QStringLiteral("UrunAdi"), QStringLiteral("İÇ FINDIK")},
                                                          {QStringLiteral("BirimAdedi"), OrderTest::m("1").toDb()},
                                                          {QStringLiteral("UrunSatisTutari"), OrderTest::m(amount).toDb()}});
        // The busy row is tied to this database's workstation.
        if (intakeBusy)
            db->insert(TableNames::WorkingList, {{QStringLiteral("IslemAdi"), QStringLiteral("KIRMA")},
                                                 {TableNames::WorkstationColumn, db->workstation()}});
        // A 10 debit movement of the row's kind, with the row's SatisNo and note.
        const qint64 no = movement(*db, c, QStringLiteral("ALİ VELİ"), Today, kind, "10", "0", note, satisNo);
        RecordingPrintSink sink;
        // byNo reads back the movement just written, as the input of show.
        const auto got = RetroReceipt::show(*db, settings, sink, *AccountMovement::byNo(*db, no));
        QCOMPARE(int(got), outcome);
        // Only a shown receipt produces a print job.
        QCOMPARE(sink.jobs().size(), got == RetroReceipt::Outcome::Shown ? 1 : 0);
        if (!shows.isEmpty()) {
            // The retroactive receipt goes to a preview, unlike the collection receipt.
            QVERIFY(sink.jobs().first().preview);
            QVERIFY2(squeezed(sink.jobs().first().text).contains(shows), qPrintable(sink.jobs().first().text));
        }
        // The service copy leaves no scratch rows behind.
        if (!intakeBusy)
            QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM \"gecici_uretim_hizmet\"")).toInt(), 0);
    }
};

// QTEST_MAIN builds a full application object here, while the customers test uses the GUI-less
// main.
QTEST_MAIN(TestStatement)
#include "tst_statement.moc"
