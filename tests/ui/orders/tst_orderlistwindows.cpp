/*
 * Qt Test suite that drives the four order list windows (prepared, completed, cancelled and
 * search) through their widgets with simulated keys and clicks. It checks the order numbers each
 * window lists, its four totals labels, and side effects such as spreadsheet exports, printed
 * reports and SMS requests. Each test builds its own UiShop, seeds orders with the add helper,
 * opens one window, and reads results back through listedNumbers and the small lookup helpers
 * below. The clock is fixed for the whole suite, so date defaults are predictable. Messages the
 * windows show are collected on the shop and compared after the action that raises them.
 */
#include "ExternalTools.h"
#include "FakeSmsGateway.h"
#include "OrderTestSupport.h"
#include "TypeText.h"
#include "../UiShop.h"
#include "common/AmountText.h"
#include "common/Clock.h"
#include "main/TMdiForm.h"
#include "orders/OrderLifecycle.h"
#include "orders/OrderTexts.h"
#include "orders/TFormSiparisArama.h"
#include "orders/TFormUretimSiparis.h"
#include "orders/TFormUretimSiparisTamam.h"
#include "orders/TFormUretimiptal.h"
#include "report/ReportPainter.h"
#include "sheet/FileOpener.h"
#include "sms/Connectivity.h"
#include "sms/GatewayOrderSmsSender.h"

#include "TestKit.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QRegularExpression>
#include <QTest>

using namespace OrderTest;

namespace {

// Reference day for the seeded orders; the fixed clock sits five days later, on 6 March 2026 at
// 10:00.
const QDate March1(2026, 3, 1);

// Lets calls read child<QLabel>(w, name); the lookup by object name is TestKit's.
template <class T = QWidget>
T* child(QObject* in, const char* name)
{
    return TestKit::child<T>(in, name);
}

void tap(QWidget* w, const char* name) { QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton); }

// Replaces the whole field the way an operator would: focus, select all, Backspace, then type key
// by key, so handlers that react to each keystroke (upper-casing, search as you type) all run.
// Enter is optional because some fields only search on Return.
void typeInto(QWidget* w, const char* field, const QString& text, bool enter)
{
    auto* e = child<QLineEdit>(w, field);
    e->setFocus();
    e->selectAll();
    // Backspace over the selection empties the field, so an empty text argument leaves it empty.
    QTest::keyClick(e, Qt::Key_Backspace);
    typeText(e, text);
    if (enter)
        QTest::keyClick(e, Qt::Key_Return);
}

// Reads the four totals labels in a fixed order (receipt count, hazelnut quantity, unpaid sum,
// paid sum) and keeps only the part after " : ". For example, "Fiş Sayısı : 4" gives "4", and the
// whole result looks like "4|22,00|100,00|120,00".
QString totals(QWidget* w)
{
    QStringList out;
    for (const char* n : {"LabelFisSayisi", "LabelFindikMiktari", "LabelOdenmeyen", "LabelOdenen"})
        out << child<QLabel>(w, n)->text().section(QStringLiteral(" : "), 1);
    return out.join(QLatin1Char('|'));
}

// The hazelnut field is always the amount times 0,1, so orders of 40, 50, 60 and 70 give the
// quantity total 22,00. The paid, hazir and teslimat arguments are 0/1 flags on the order.
void add(Database& db, int no, const QString& name, const char* tutar, int paid, int hazir, int teslimat,
         const QDateTime& verilis, const QString& note = QStringLiteral("kavrulacak"))
{
    addOrder(db, {.no = no, .tutar = m(tutar), .paraAlindi = paid, .hazir = hazir, .teslimat = teslimat,
                  .name = name, .findik = m(tutar) * m("0,1"), .verilis = verilis, .note = note});
}

// Records each path instead of opening it and reports success, so the export test can find the
// written file and count how many times it was handed over.
class FakeOpener : public FileOpener {
public:
    bool open(const QString& path) override
    {
        opened << path;
        return true;
    }
    QStringList opened;
};

} // namespace

// Each private slot runs in turn under QTEST_MAIN; a slot ending in _data feeds rows to the slot
// of the same name.
class TestOrderListWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Fixing the clock makes Clock::today() reproducible; passing an invalid QDateTime at cleanup
    // releases it.
    void initTestCase() { Clock::setFixed(QDateTime(March1.addDays(5), QTime(10, 0))); }
    void cleanupTestCase() { Clock::setFixed(QDateTime()); }

    // Each order entry of the main window opens its window with its caption
    // over a disabled main window.
    void openers_data()
    {
        // Each row gives the main window's entry text, the expected class and object name of the
        // window it opens, and the expected caption.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("title");
        QTest::newRow("hazirlanan") << "Sipariş Hazırlanan Müşteriler" << "TFormUretimSiparis"
                                    << "SİPARİŞİ HAZIRLANAN MÜŞTERİLER";
        QTest::newRow("tamamlanan") << "Siparişi Tamamlanan Müşteriler" << "TFormUretimSiparisTamam"
                                    << "SİPARİŞİ TAMAMLANAN MÜŞTERİLER";
        QTest::newRow("iptal") << "İptal Edilen Siparişler/Fişler" << "TFormUretimiptal" << "İPTAL EDİLEN FİŞLER";
        // The entry text is matched with its embedded "\r\n" line break.
        QTest::newRow("arama") << "SİPARİŞ\r\nARAMA" << "TFormSiparisArama" << "SİPARİŞ ARAMA";
    }
    void openers()
    {
        QFETCH(QString, entry);
        QFETCH(QString, className);
        QFETCH(QString, title);
        UiShop shop;
        TMdiForm main(shop.ctx);
        // Suppresses the login step on show so the main window can be used at once.
        main.setLoginOnShow(false);
        main.show();
        QVERIFY(main.hasOpener(entry));
        QVERIFY(main.openWindow(entry));
        QWidget* opened = nullptr;
        // A window counts only when it is visible and both its object name and its class match; if
        // several match, the last one found is kept.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == className && w->inherits(qPrintable(className)))
                opened = w;
        QVERIFY(opened);
        QCOMPARE(opened->windowTitle(), title);
        // Column titles are Turkish words, never field names.
        static const QRegularExpression fieldName(QStringLiteral("[a-z][A-Z]|^islem|_"));
        for (QTableView* grid : opened->findChildren<QTableView*>())
            for (int c = 0; c < grid->model()->columnCount(); ++c) {
                const QString header = grid->model()->headerData(c, Qt::Horizontal).toString();
                QVERIFY2(!fieldName.match(header).hasMatch(), qPrintable(header));
            }
        // The main window stays disabled while the opened window is up; QTRY below waits for
        // events until it is re-enabled after closing.
        QVERIFY(!main.isEnabled());
        opened->close();
        QTRY_VERIFY(main.isEnabled());
        // Opening a window must not raise any message.
        QVERIFY(shop.messages.shown().isEmpty());
    }

    // The completed list: the name on Enter, word by word with the Turkish
    // letters folded; the totals always those of the rows listed.
    void completedList()
    {
        UiShop shop;
        Database& db = *shop.db;
        add(db, 412, QStringLiteral("ISMAIL KARA"), "40", 0, 1, 1, QDateTime(March1, QTime(8, 0)));
        add(db, 512, QStringLiteral("İsmail Öztürk"), "50", 1, 1, 1, QDateTime(March1, QTime(9, 0)));
        add(db, 520, QStringLiteral("ISMET DOĞAN"), "60", 0, 1, 1, QDateTime(March1, QTime(10, 0)));
        add(db, 530, QStringLiteral("ŞEN ALİ"), "70", 1, 1, 1, QDateTime(March1.addDays(1), QTime(8, 0)));
        // Order 600 is neither ready nor delivered, so the completed list leaves it out even
        // though it has the earliest time.
        add(db, 600, QStringLiteral("BEKLEYEN"), "10", 0, 0, 0, QDateTime(March1, QTime(8, 0)));

        TFormUretimSiparisTamam w(shop.ctx);
        w.show();
        // Newest first: 530 was given on 2 March, and the other three on 1 March at 10:00, 9:00
        // and 8:00. Totals: 4 receipts, 22,00 hazelnuts, unpaid 40+60=100,00 and paid
        // 50+70=120,00.
        QCOMPARE(w.listedNumbers(), (QList<int>{530, 520, 512, 412}));
        QCOMPARE(totals(&w), QStringLiteral("4|22,00|100,00|120,00"));
        // The lines of the current order.
        QCOMPARE(child<QTableView>(&w, "GridFisIcerigi")->model()->rowCount(), 2);

        // Typed lower case comes out upper case; nothing happens before Enter.
        typeInto(&w, "EditMusteriAdi", QStringLiteral("ismail"), false);
        // Upper-casing follows Turkish rules, so the dotted i becomes İ while typing.
        QCOMPARE(child<QLineEdit>(&w, "EditMusteriAdi")->text(), QStringLiteral("İSMAİL"));
        // Typing alone does not search; the list still has all four orders.
        QCOMPARE(w.listedNumbers().size(), 4);
        QTest::keyClick(child<QLineEdit>(&w, "EditMusteriAdi"), Qt::Key_Return);
        // After Enter, "İSMAİL" matches both "ISMAIL KARA" and "İsmail Öztürk" but not "ISMET
        // DOĞAN", and results come in ascending number order. Totals: 4+5 hazelnuts, 40 unpaid
        // from 412, and 50 paid from 512.
        QCOMPARE(w.listedNumbers(), (QList<int>{412, 512}));
        QCOMPARE(totals(&w), QStringLiteral("2|9,00|40,00|50,00"));

        // Words match in any order: "ALİ ŞEN" finds "ŞEN ALİ".
        typeInto(&w, "EditMusteriAdi", QStringLiteral("ALİ ŞEN"), true);
        QCOMPARE(w.listedNumbers(), (QList<int>{530}));

        // Nothing found: an empty list and zero totals, not the figures before.
        typeInto(&w, "EditMusteriAdi", QStringLiteral("ZEKİ"), true);
        QVERIFY(w.listedNumbers().isEmpty());
        QCOMPARE(totals(&w), QStringLiteral("0|0,00|0,00|0,00"));
        QCOMPARE(child<QTableView>(&w, "GridFisIcerigi")->model()->rowCount(), 0);

        // Blanks are an empty field: the window is cleared, no broken search.
        typeInto(&w, "EditMusteriAdi", QStringLiteral("   "), true);
        // A field holding only blanks gives back the full opening list and totals.
        QCOMPARE(w.listedNumbers(), (QList<int>{530, 520, 512, 412}));
        QCOMPARE(totals(&w), QStringLiteral("4|22,00|100,00|120,00"));

        // The phone as it is typed.
        typeInto(&w, "EditTelefon", QStringLiteral("0532"), false);
        // The phone search runs on each keystroke with no Enter; all four seeded orders match
        // "0532" and come in ascending number order.
        QCOMPARE(w.listedNumbers(), (QList<int>{412, 512, 520, 530}));

        // Delivered on 1 March (both ends of the day), then "Temizle".
        child<QDateEdit>(&w, "DateBaslangic")->setDate(March1);
        child<QDateEdit>(&w, "DateBitis")->setDate(March1);
        // 412 is delivered at 00:00 and 512 at 23:59:59 on 1 March, both ends of that day; 520 and
        // 530 get 00:00 on 2 March, just past the end.
        for (const auto& [no, when] : {std::pair{412, QTime(0, 0)}, std::pair{512, QTime(23, 59, 59)}})
            db.update(QStringLiteral("uretim_hizmet"), {{QStringLiteral("Tarih"), Database::toDb(QDateTime(March1, when))}},
                      QStringLiteral("\"HizmetNo\"=?"), {no});
        db.update(QStringLiteral("uretim_hizmet"),
                  {{QStringLiteral("Tarih"), Database::toDb(QDateTime(March1.addDays(1), QTime(0, 0)))}},
                  QStringLiteral("\"HizmetNo\" IN (520, 530)"));
        // Temizle clears the window, date fields included, so the dates are set again before
        // filtering.
        tap(&w, "ButonTemizle");
        child<QDateEdit>(&w, "DateBaslangic")->setDate(March1);
        child<QDateEdit>(&w, "DateBitis")->setDate(March1);
        tap(&w, "ButonTarihFiltrele");
        // Only 412 and 512 fall inside 1 March; both come in with 4+5 hazelnuts, 40 unpaid and 50
        // paid.
        QCOMPARE(w.listedNumbers(), (QList<int>{512, 412}));
        QCOMPARE(totals(&w), QStringLiteral("2|9,00|40,00|50,00"));
        tap(&w, "ButonTemizle");
        QCOMPARE(w.listedNumbers().size(), 4);
        // After Temizle the start date goes back 30 days from the fixed today of 6 March, to 4
        // February 2026.
        QCOMPARE(child<QDateEdit>(&w, "DateBaslangic")->date(), Clock::today().addDays(-30));
        QVERIFY(shop.messages.shown().isEmpty());
    }

    // The prepared list searches as the operator types; the cancelled list
    // shows its orders' cancelled lines.
    void preparedAndCancelled()
    {
        UiShop shop;
        Database& db = *shop.db;
        add(db, 112, QStringLiteral("ALİ"), "100", 0, 0, 0, QDateTime(March1, QTime(8, 0)));
        add(db, 120, QStringLiteral("VELİ"), "200", 1, 0, 0, QDateTime(March1, QTime(9, 0)));
        // None of these orders is ready, so all three belong to the prepared list.
        add(db, 130, QStringLiteral("AYŞE"), "300", 0, 0, 0, QDateTime(March1, QTime(10, 0)));
        {
            TFormUretimSiparis w(shop.ctx);
            w.show();
            QCOMPARE(w.listedNumbers(), (QList<int>{130, 120, 112}));
            // The receipt-number search runs as each key is typed and matches by containment: "12"
            // finds 112 and 120, but not 130. Totals: 10+20 hazelnuts, 112's 100 unpaid and 120's
            // 200 paid.
            typeInto(&w, "EditFisNo", QStringLiteral("12"), false);
            QCOMPARE(w.listedNumbers(), (QList<int>{112, 120}));
            QCOMPARE(totals(&w), QStringLiteral("2|30,00|100,00|200,00"));
            // Emptying the field shows everything again.
            typeInto(&w, "EditFisNo", QString(), false);
            QCOMPARE(w.listedNumbers(), (QList<int>{130, 120, 112}));
        }

        FakeOrderSms sms;
        OrderLifecycle life(db, &sms);
        // Cancellation goes through OrderLifecycle with the fake SMS sender and must go ahead for
        // the cancelled window to show 112.
        QVERIFY(life.cancel(112, true).wentAhead());
        TFormUretimiptal w(shop.ctx);
        w.show();
        QCOMPARE(w.listedNumbers(), (QList<int>{112}));
        QCOMPARE(child<QTableView>(&w, "GridFisIcerigi")->model()->rowCount(), 2);
        QCOMPARE(child<QTableView>(&w, "GridFisler")->model()->columnCount(), 23);
        // The cancelled order was unpaid, so its 100 is in the unpaid sum and the paid sum is
        // zero.
        QCOMPARE(totals(&w), QStringLiteral("1|10,00|100,00|0,00"));
    }

    // The order search: a filter narrows the current search; a bad bound is
    // told and the list stays; the list goes to a spreadsheet and a report.
    void search()
    {
        UiShop shop;
        Database& db = *shop.db;
        // The producer's name is what the export writes as its first cell.
        db.exec(QStringLiteral("UPDATE \"Ureticiler\" SET \"UreticiAdi\"='KALVERO TEST' WHERE \"UreticiNo\"=1"));
        // The amount uses a thousands dot and a decimal comma, giving a hazelnut quantity of
        // 125,05.
        add(db, 7000001, QStringLiteral("ALİ KAYA"), "1.250,50", 0, 0, 0, QDateTime(March1, QTime(8, 0)), QStringLiteral("acil"));
        add(db, 7000002, QStringLiteral("ALİ VELİ"), "40", 1, 1, 1, QDateTime(March1, QTime(9, 0)));
        add(db, 7000003, QStringLiteral("MEHMET"), "60", 0, 1, 0, QDateTime(March1, QTime(10, 0)));
        add(db, 7000004, QStringLiteral("ALİCAN"), "5000", 0, 0, 0, QDateTime(March1, QTime(11, 0)));
        FakeOrderSms sms;
        FakeOpener opener;
        TFormSiparisArama w(shop.ctx, &sms, &opener);
        w.show();
        // The search window lists in ascending number order, and bulk SMS starts disabled.
        QCOMPARE(w.listedNumbers(), (QList<int>{7000001, 7000002, 7000003, 7000004}));
        QVERIFY(!child<QPushButton>(&w, "ButonTopluSMS")->isEnabled());

        // "ali" matches ALİ KAYA, ALİ VELİ and ALİCAN, but not MEHMET.
        typeInto(&w, "EditMusteriAdi", QStringLiteral("ali"), true);
        QCOMPARE(w.listedNumbers(), (QList<int>{7000001, 7000002, 7000004}));
        typeInto(&w, "EditBaslangic", QStringLiteral("4"), false);
        typeInto(&w, "EditBitis", QStringLiteral("50"), false);
        // The quantity range 4..50 on hazelnuts (125,05, 4 and 500 among the name matches) leaves
        // only 7000002.
        tap(&w, "ButonMiktarAra");
        QCOMPARE(w.listedNumbers(), (QList<int>{7000002}));
        // A bad bound: told, the list stays.
        typeInto(&w, "EditBaslangic", QStringLiteral("60"), false);
        // A start of 60 above the end of 50 is refused with a message, and the list is left as it
        // was.
        tap(&w, "ButonTutarAra");
        QCOMPARE(shop.messages.last(), OrderTexts::RangeReversed);
        typeInto(&w, "EditBaslangic", QString(), false);
        tap(&w, "ButonTutarAra");
        // An empty bound is not a number; the list is still just 7000002.
        QCOMPARE(shop.messages.last(), AmountText::NotANumber);
        QCOMPARE(w.listedNumbers(), (QList<int>{7000002}));
        // Each filter replaces the one before, on the name search.
        typeInto(&w, "EditBaslangic", QStringLiteral("40"), false);
        typeInto(&w, "EditBitis", QStringLiteral("1250,50"), false);
        tap(&w, "ButonTutarAra");
        // The amount range 40..1250,50 applies to the name search, not to the earlier quantity
        // result. Both bounds are inclusive: 40 and 1.250,50 are in, 5000 is out.
        QCOMPARE(w.listedNumbers(), (QList<int>{7000001, 7000002}));

        // Three orders to the spreadsheet.
        tap(&w, "ButonFiltreTemizle");
        typeInto(&w, "EditBaslangic", QStringLiteral("0"), false);
        typeInto(&w, "EditBitis", QStringLiteral("200"), false);
        tap(&w, "ButonMiktarAra");
        QCOMPARE(w.listedNumbers(), (QList<int>{7000001, 7000002, 7000003}));
        tap(&w, "ButonExcel");
        // The export writes one file and hands it to the opener exactly once.
        QCOMPARE(opener.opened.size(), 1);
        bool ok = false;
        // The external xlsx2csv tool turns the workbook into CSV text; ok is false if it fails,
        // and its output is then shown as the reason.
        const QString csv = ExternalTools::run(QStringLiteral("xlsx2csv"), {opener.opened.first()}, &ok);
        QVERIFY2(ok, qPrintable(csv));
        const QStringList rows = csv.trimmed().split(QLatin1Char('\n'));
        // Seven rows: the producer title, the header, three orders, and two total lines.
        QCOMPARE(rows.size(), 7);
        QCOMPARE(rows[0].section(QLatin1Char(','), 0, 0), QStringLiteral("KALVERO TEST"));
        QCOMPARE(rows[1], QStringLiteral("FİŞ NO,MÜŞTERİ ADI SOYADI,TELEFON NUMARASI,FINDIK MİKTARI,"
                                         "TESLİMAT TARİHİ,VERİLİŞ TARİHİ,TUTAR,SİPARİŞ NOTU"));
        // In the CSV, numbers use a decimal point with no thousands separator, unlike the Turkish
        // format on screen.
        QCOMPARE(rows[2], QStringLiteral("7000001,ALİ KAYA,05321234567,125.05,03.12.2026 14:30,01.03.2026 08:00,1250.5,acil"));
        QCOMPARE(rows[3].section(QLatin1Char(','), 0, 1), QStringLiteral("7000002,ALİ VELİ"));
        QCOMPARE(rows[4].section(QLatin1Char(','), 0, 1), QStringLiteral("7000003,MEHMET"));
        // From column 6, the TUTAR column onward: a label, then 1250,5+40+60 = 1350.5; the next
        // row gives hazelnuts 125.05+4+6 = 135.05.
        QCOMPARE(rows[5].section(QLatin1Char(','), 6), QStringLiteral("TOPLAM TUTAR:,1350.5"));
        QCOMPARE(rows[6].section(QLatin1Char(','), 6), QStringLiteral("TOPLAM FINDIK MİKTARI:,135.05"));
        // No temporary file stays beside the export.
        QCOMPARE(QDir(QFileInfo(opener.opened.first()).path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

        // The list report: a line per order, the count and both sums.
        tap(&w, "ButonRapor");
        // The report goes to the shop's printer as a single preview job.
        QCOMPARE(shop.printer.jobs().size(), 1);
        QVERIFY(shop.printer.jobs().first().preview);
        const QString text = shop.printer.jobs().first().text;
        // A4 landscape; every second line light grey (228, 228, 228).
        const auto& doc = *shop.printer.jobs().first().document;
        // Landscape means a page wider than it is tall.
        QVERIFY(doc.pageSize().width() > doc.pageSize().height());
        QVERIFY(doc.toHtml().contains(QStringLiteral("#e4e4e4")));
        // The report prints amounts in Turkish format, for example 1.250,50, where the CSV has
        // 1250.5.
        for (const QString& s : {QStringLiteral("FİŞ NO"), QStringLiteral("7000003"), QStringLiteral("1.250,50"),
                                 QStringLiteral("FİŞ SAYISI :"), QStringLiteral("TOPLAM FINDIK MİKTARI :"),
                                 QStringLiteral("135,05"), QStringLiteral("TOPLAM TUTAR :"), QStringLiteral("1.350,50")})
            QVERIFY2(text.contains(s), qPrintable(s));

        // An empty list is not exported.
        typeInto(&w, "EditFisNo", QStringLiteral("99"), true);
        QVERIFY(w.listedNumbers().isEmpty());
        tap(&w, "ButonExcel");
        QCOMPARE(shop.messages.last(), OrderTexts::NothingToExport);
        // The refused export does not reach the opener, so its count stays at one.
        QCOMPARE(opener.opened.size(), 1);
    }

    // "SEÇİLİ" / "SMS GÖNDER": after "Yes", the selected order's customer gets
    // ready template B (a blank after the name) at the gateway.
    void selectedSms()
    {
        UiShop shop;
        // The sender sees itself online and the provider address points at the fake gateway, so a
        // request really reaches it.
        FixedConnectivity online;
        shop.ctx.connectivity = &online;
        FakeSmsGateway gateway;
        shop.settings.write(Setting::SmsSaglayiciAdresi, gateway.address());
        // Row 1 of the SMS settings turns sending on, puts the name in the message, and sets the
        // ready text.
        shop.db->exec(QStringLiteral("UPDATE \"SMS_AYARI\" SET \"AKTIFLIK\"=1, \"SMS_BITT_ISIM\"=1, "
                                     "\"SMS_MESAJ_BITTI\"='Fındığınız hazır.' WHERE \"NO\"=1"));
        add(*shop.db, 7000001, QStringLiteral("ALİ KAYA"), "100", 0, 1, 0, QDateTime(March1, QTime(8, 0)));
        add(*shop.db, 7000002, QStringLiteral("VELİ"), "100", 0, 1, 0, QDateTime(March1, QTime(8, 0)));
        GatewayOrderSmsSender sms(shop.ctx, nullptr);
        // The search window is given the real gateway sender here, with no file opener.
        TFormSiparisArama w(shop.ctx, &sms);
        w.show();
        // "No": nothing sent.
        tap(&w, "ButonSeciliSMS");
        QCOMPARE(gateway.requests.size(), 0);
        // Queues "Yes" for the next question.
        shop.messages.answer(true);
        tap(&w, "ButonSeciliSMS");
        QCOMPARE(gateway.requests.size(), 1);
        const QString body = QString::fromUtf8(gateway.requests.first().body);
        // One request for the selected order 7000001 only. The body holds the name, two blanks,
        // the ready text, two blanks, and "Fiş No :" with the number.
        QVERIFY2(body.contains(QStringLiteral("Sayın ALİ KAYA  Fındığınız hazır.  Fiş No :7000001")), qPrintable(body));
        QVERIFY2(body.contains(QStringLiteral("05321234567")), qPrintable(body));
    }
};

// QTEST_MAIN creates the application and runs the slots; the moc include is needed because the
// Q_OBJECT class lives in this .cpp.
QTEST_MAIN(TestOrderListWindows)
#include "tst_orderlistwindows.moc"
