/*
 * Qt Test suite for the follow-up windows where orders are marked ready (TFormUrunHazir) and
 * handed back (TFormUrunTeslim), and for the split-payment dialog TFormCOKLUODEME. Each test calls
 * open to get a fresh UiShop and a fresh FakeOrderSms, seeds orders with addOrder, then drives
 * widgets by object name with clicks, key presses and grid row clicks. It checks listed numbers,
 * labels, database fields, recorded messages, refresh signals and sent SMS. Answers to
 * confirmation questions are queued with messages.answer(true) before the action that asks. The
 * clock is fixed on 12 December 2026 for the suite. One test runs once per backend row; the others
 * use sqlite.
 */
#include "../UiShop.h"
#include "OrderTestSupport.h"
#include "payment/PaymentTexts.h"
#include "common/Clock.h"
#include "common/ScriptedMessages.h"
#include "AppContext.h"
#include "orders/OrderTexts.h"
#include "widgets/TFormCOKLUODEME.h"
#include "orders/TFormUrunHazir.h"
#include "orders/TFormUrunTeslim.h"
#include "settings/SettingsStore.h"

#include "TestKit.h"
#include "widgets/PressAndHold.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace OrderTest;

namespace {

template <class T = QWidget>
T* child(QObject* in, const char* name)
{
    return TestKit::child<T>(in, name);
}

// The dialog is created by the window, not the test, so it is found as the first visible top-level
// TFormCOKLUODEME; nullptr when none is showing.
TFormCOKLUODEME* openSplitDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<TFormCOKLUODEME*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

void tap(QWidget* w, const char* name)
{
    QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton);
}

// Clicks the part's field to make it the keypad's target, then presses on-screen keys: ',' maps to
// ButonVirgul and any other character to "Buton" plus that character, so "200" presses Buton2,
// Buton0, Buton0. Empty keys only picks the field.
void keypad(QWidget* dialog, const char* part, const QString& keys)
{
    QTest::mouseClick(child<QLineEdit>(dialog, part), Qt::LeftButton);
    for (QChar k : keys)
        tap(dialog, k == QLatin1Char(',') ? "ButonVirgul" : qPrintable(QStringLiteral("Buton") + k));
}

// Clicks the centre of the row's column-1 cell after focusing the grid, so the grid's own click
// handling picks the order.
void selectRow(QTableView* grid, int row)
{
    grid->setFocus();
    const QRect r = grid->visualRect(grid->model()->index(row, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
}

} // namespace

class TestOrderWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<UiShop> m_shop;
    // One fake sender is shared by all windows in a test; open replaces it, so its sent list
    // starts empty.
    FakeOrderSms m_sms;

    // The old shop is destroyed before the new one is built, so two shops never exist at once; the
    // windows take the returned context.
    AppContext& open(const QString& backend)
    {
        m_shop.reset();
        m_shop = std::make_unique<UiShop>(backend);
        m_sms = FakeOrderSms();
        return m_shop->ctx;
    }

private Q_SLOTS:
    void initTestCase() { Clock::setFixed(QDateTime(QDate(2026, 12, 12), QTime(10, 0))); }
    void cleanupTestCase() { Clock::setFixed(QDateTime()); }

    // A barcode scan into "ÜRÜN HAZIR" with auto-ready on marks the order
    // ready without a question, sends the ready SMS, and the order then waits
    // in "ÜRÜN TESLİM", where the paid order is handed back.
    void scanReadyThenDeliver_data() { TestDatabase::addBackendRows(); }
    void scanReadyThenDeliver()
    {
        QFETCH(QString, backend);
        AppContext& ctx = open(backend);
        addOrder(*m_shop->db, {.no = 7000001, .verilis = QDateTime(QDate(2026, 12, 1), QTime(8, 0))});
        addOrder(*m_shop->db, {.no = 7000002, .paraAlindi = 1, .phone = QStringLiteral("05557776655")});
        addOrder(*m_shop->db, {.no = 112, .verilis = QDateTime(QDate(2026, 12, 2), QTime(8, 0))});
        // Stored as "1", these turn on auto-ready on Enter and the ready SMS; the window shows
        // both on open.
        m_shop->settings.write(Setting::HazirFisNoEnter, QStringLiteral("1"));
        m_shop->settings.write(Setting::HazirSMSVar, QStringLiteral("1"));

        {
            TFormUrunHazir hazir(ctx, &m_sms);
            // Counts loadPanelRefreshNeeded emissions, which one ready-marking must raise exactly
            // once.
            QSignalSpy refresh(&hazir, &OrderFollowUpWindow::loadPanelRefreshNeeded);
            hazir.open();
            QVERIFY(child<QCheckBox>(&hazir, "CheckFisNoEnter")->isChecked());
            QVERIFY(child<QRadioButton>(&hazir, "HazirSMSVar")->isChecked());
            QCOMPARE(hazir.listedNumbers(), (QList<int>{7000001, 7000002, 112}));
            QCOMPARE(child<QLabel>(&hazir, "LabelFisSayisi")->text(), QStringLiteral("Fiş Sayısı : 3"));
            auto* fisNo = child<QLineEdit>(&hazir, "EditFisNo");
            QTest::keyClicks(fisNo, QStringLiteral("7000002"));
            // With auto-ready on, Return marks 7000002 ready with no question, refreshes once, and
            // sends one SMS to that order's phone.
            QTest::keyClick(fisNo, Qt::Key_Return);
            QVERIFY(m_shop->messages.shown().isEmpty());
            QCOMPARE(refresh.size(), 1);
            QCOMPARE(m_sms.sent.size(), 1);
            QCOMPARE(m_sms.sent[0].phone, QStringLiteral("05557776655"));
            QCOMPARE(m_sms.sent[0].text, QStringLiteral("Sayın ALİ VELİ siparişiniz hazır Fiş No :7000002"));
            // The ready order leaves the list and the field empties for the next scan.
            QCOMPARE(hazir.listedNumbers(), (QList<int>{7000001, 112}));
            QVERIFY(fisNo->text().isEmpty());
            QCOMPARE(child<QLabel>(&hazir, "LabelFisSayisi")->text(), QStringLiteral("Fiş Sayısı : 2"));
            // The auto-ready box is stored at every click, the radio choice on closing.
            child<QCheckBox>(&hazir, "CheckFisNoEnter")->click();
            // Unticking is stored at once, and the stored value is "2", not "0".
            QCOMPARE(m_shop->settings.read(Setting::HazirFisNoEnter), QStringLiteral("2"));
            child<QRadioButton>(&hazir, "HazirSMSYok")->click();
            hazir.close();
            // The radio choice is written only on closing, as "0" for no SMS.
            QCOMPARE(m_shop->settings.read(Setting::HazirSMSVar), QStringLiteral("0"));
        }

        TFormUrunTeslim teslim(ctx, &m_sms);
        QSignalSpy refresh(&teslim, &OrderFollowUpWindow::loadPanelRefreshNeeded);
        teslim.open();
        // Only the order marked ready above waits for delivery.
        QCOMPARE(teslim.listedNumbers(), QList<int>{7000002});
        auto* grid = child<QTableView>(&teslim, "GridFisler");
        selectRow(grid, 0);
        QCOMPARE(child<QLineEdit>(&teslim, "EditFisNo")->text(), QStringLiteral("7000002"));
        QVERIFY(child<QPushButton>(&teslim, "ButonTeslimEt")->isVisible());
        // The paid order shows the deliver button and hides the cash payment button.
        QVERIFY(!child<QPushButton>(&teslim, "ButonNakit")->isVisible());
        m_shop->messages.answer(true);
        tap(&teslim, "ButonTeslimEt");
        // The question names the order number and the customer.
        QCOMPARE(m_shop->messages.last(), OrderTexts::confirmFor(7000002, QStringLiteral("ALİ VELİ")));
        QCOMPARE(field(*m_shop->db, 7000002, QStringLiteral("Teslimat")).toInt(), 1);
        QVERIFY(teslim.listedNumbers().isEmpty());
        QCOMPARE(refresh.size(), 1);
        // A scan while the grid holds the focus lands in the receipt-number field.
        grid->setFocus();
        for (QChar c : QStringLiteral("7000001"))
            QTest::keyClick(teslim.focusWidget(), c.toLatin1());
        QCOMPARE(child<QLineEdit>(&teslim, "EditFisNo")->text(), QStringLiteral("7000001"));
    }

    // The delivery window's controls follow the scanned order; the split
    // payment with a discount books the parts and hands the order back.
    void deliveryWithSplitPayment()
    {
        AppContext& ctx = open(QStringLiteral("sqlite"));
        const int c = addCustomer(*m_shop->db, QStringLiteral("ALİ VELİ"), m("1.250,00"));
        addOrder(*m_shop->db, {.no = 7000010, .tutar = m("1.250,00"), .hazir = 1, .musteriNo = c});
        addOrder(*m_shop->db, {.no = 7000011, .paraAlindi = 1, .hazir = 1});
        TFormUrunTeslim teslim(ctx, &m_sms);
        teslim.open();
        auto* fisNo = child<QLineEdit>(&teslim, "EditFisNo");
        // The letter is dropped as it is typed.
        QTest::keyClicks(fisNo, QStringLiteral("70000a10")); // digits only
        QCOMPARE(fisNo->text(), QStringLiteral("7000010"));
        QTest::keyClick(fisNo, Qt::Key_Return);
        QCOMPARE(teslim.listedNumbers(), QList<int>{7000010});
        QVERIFY(!child<QPushButton>(&teslim, "ButonTeslimEt")->isVisible());
        QVERIFY(child<QPushButton>(&teslim, "ButonCokluOdeme")->isVisible());
        // Unpaid: the deliver button is hidden, the split-payment button shown, and the received
        // amount starts at the full 1.250,00.
        QCOMPARE(child<QLineEdit>(&teslim, "EditAlinanPara")->text(), QStringLiteral("1.250,00"));
        // The leading comma and the letter are refused, leaving a discount of 50, so 1.250,00 − 50
        // = 1.200,00.
        QTest::keyClicks(child<QLineEdit>(&teslim, "EditIndirim"), QStringLiteral(",5x0"));
        QCOMPARE(child<QLineEdit>(&teslim, "EditAlinanPara")->text(), QStringLiteral("1.200,00"));

        tap(&teslim, "ButonCokluOdeme");
        TFormCOKLUODEME* d = openSplitDialog();
        QVERIFY(d);
        QCOMPARE(d->objectName(), QStringLiteral("TFormCOKLUODEME3"));
        // The dialog's total is the discounted amount.
        QCOMPARE(child<QLineEdit>(d, "EditTutar")->text(), QStringLiteral("1.200,00"));
        keypad(d, "EditKart", QStringLiteral("1000"));
        QCOMPARE(child<QLineEdit>(d, "EditKalan")->text(), QStringLiteral("200,00"));
        keypad(d, "EditVeresiye", QStringLiteral("200"));
        // 1.200 − 1.000 card = 200,00 left, and 200 on credit brings it to 0,00.
        QCOMPARE(child<QLineEdit>(d, "EditKalan")->text(), QStringLiteral("0,00"));
        m_shop->messages.answer(true);
        tap(d, "ButonTamamla");
        // Exactly one question, built from the parts: cash 0,00, card 1.000,00 and credit 200,00,
        // out of 1.200,00.
        QCOMPARE(m_shop->messages.texts(),
                 QStringList{OrderTexts::paymentQuestion(
                     7000010, QStringLiteral("ALİ VELİ"),
                     OrderTexts::paymentTaken(QStringLiteral("1.200,00"),
                                              OrderTexts::splitParts(QStringLiteral("0,00"), QStringLiteral("1.000,00"),
                                                                     QStringLiteral("200,00"))),
                     true)});
        // The parts came back typed: no hidden fields on the window.
        QVERIFY(!teslim.findChild<QLineEdit*>(QStringLiteral("COKLUODEMEkart")));
        // Card and credit parts give this type text, with its leading blank. The booked amount is
        // the discounted 1.200,00, and the credit part lands on the customer's balance.
        QCOMPARE(field(*m_shop->db, 7000010, QStringLiteral("islemTipi")).toString(), QStringLiteral(" KART BORÇ"));
        QCOMPARE(field(*m_shop->db, 7000010, QStringLiteral("Teslimat")).toInt(), 1);
        QCOMPARE(Money::fromDb(field(*m_shop->db, 7000010, QStringLiteral("Tutar"))), m("1.200,00"));
        QCOMPARE(balanceOf(*m_shop->db, c), m("200,00"));
        // The delivered order leaves the list; only the other ready order is left.
        QCOMPARE(teslim.listedNumbers(), QList<int>{7000011});
    }

    // "ÜRÜN HAZIR": payment from the grid's menu, and cancelling the only order.
    void preparationPaymentAndCancel()
    {
        AppContext& ctx = open(QStringLiteral("sqlite"));
        const int c = addCustomer(*m_shop->db, QStringLiteral("ALİ VELİ"), m("150"));
        addOrder(*m_shop->db, {.no = 7000001, .musteriNo = c});
        addOrder(*m_shop->db, {.no = 7000002, .paraAlindi = 1, .musteriNo = c,
                         .verilis = QDateTime(QDate(2026, 12, 5), QTime(8, 0))});
        TFormUrunHazir hazir(ctx, &m_sms);
        QSignalSpy refresh(&hazir, &OrderFollowUpWindow::loadPanelRefreshNeeded);
        hazir.open();
        auto* grid = child<QTableView>(&hazir, "GridFisler");
        // Triggers a named grid-menu action directly, without opening the menu.
        auto action = [&](const char* name) { hazir.findChild<QAction*>(QString::fromLatin1(name))->trigger(); };

        // A receipt number that matches nothing keeps the list; typed names
        // are upper-cased the Turkish way.
        auto* fisNo = child<QLineEdit>(&hazir, "EditFisNo");
        QTest::keyClicks(fisNo, QStringLiteral("999"));
        QTest::keyClick(fisNo, Qt::Key_Return);
        // A receipt number that matches nothing leaves the full list in place.
        QCOMPARE(hazir.listedNumbers(), (QList<int>{7000001, 7000002}));
        QCOMPARE(child<QLabel>(&hazir, "LabelFisSayisi")->text(), QStringLiteral("Fiş Sayısı : 2"));
        auto* name = child<QLineEdit>(&hazir, "EditMusteriAdi");
        QTest::keyClicks(name, QStringLiteral("ali vel"));
        QCOMPARE(name->text(), QStringLiteral("ALİ VEL"));
        QTest::keyClick(name, Qt::Key_Return);
        // "ALİ VEL" matches both orders, which share the customer ALİ VELİ.
        QCOMPARE(hazir.listedNumbers(), (QList<int>{7000001, 7000002}));
        QTest::keyClicks(name, QStringLiteral("x"));
        QTest::keyClick(name, Qt::Key_Return);
        // The appended x makes a name nobody has, so the list and the unpaid total both empty.
        QVERIFY(hazir.listedNumbers().isEmpty());
        QCOMPARE(child<QLabel>(&hazir, "LabelOdenmeyen")->text(), QStringLiteral("Ödenmeyen Toplam Tutar : 0,00"));
        // Emptying a search field clears the window.
        name->selectAll();
        QTest::keyClick(name, Qt::Key_Backspace);
        // Emptying the name field with Backspace restores the full list and also clears the
        // receipt-number field.
        QCOMPARE(hazir.listedNumbers(), (QList<int>{7000001, 7000002}));
        QVERIFY(fisNo->text().isEmpty());

        selectRow(grid, 1);
        action("MenuOdemeAl");
        // Row 1 is the paid 7000002, so payment is refused and the panel stays hidden.
        QCOMPARE(m_shop->messages.last(), OrderTexts::AlreadyPaid);
        QVERIFY(!child<QWidget>(&hazir, "PanelOdeme")->isVisible());

        selectRow(grid, 0);
        action("MenuOdemeAl");
        QVERIFY(child<QWidget>(&hazir, "PanelOdeme")->isVisible());
        QVERIFY(!child<QPushButton>(&hazir, "ButonHazirSMSGonder")->isVisible());
        QTest::keyClicks(child<QLineEdit>(&hazir, "EditIndirim"), QStringLiteral("10"));
        // The received amount drops by the discount of 10, to 140,00.
        QCOMPARE(child<QLineEdit>(&hazir, "EditAlinanPara")->text(), QStringLiteral("140,00"));
        // Changing the selection does not move the payment to another order.
        selectRow(grid, 1);
        m_shop->messages.answer(true);
        tap(&hazir, "ButonNakit");
        // Cash is booked on 7000001, the order the panel was opened for, even though row 1 is now
        // selected; the customer's balance ends empty.
        QCOMPARE(Money::fromDb(field(*m_shop->db, 7000001, QStringLiteral("nakit"))), m("140"));
        QCOMPARE(balanceOf(*m_shop->db, c), Money());
        QVERIFY(!child<QWidget>(&hazir, "PanelOdeme")->isVisible());
        QCOMPARE(refresh.size(), 1);

        // Reprint from the menu previews the receipt.
        selectRow(grid, 0);
        action("MenuTekrarYazdir");
        QCOMPARE(m_shop->printer.jobs().size(), 1);

        // Cancel both; the last one leaves empty grids.
        m_shop->messages.answer(true);
        action("MenuFisiIptalEt");
        m_shop->messages.answer(true);
        action("MenuFisiIptalEt");
        QVERIFY(hazir.listedNumbers().isEmpty());
        QCOMPARE(child<QTableView>(&hazir, "GridFisIcerigi")->model()->rowCount(), 0);
        // Both cancelled orders are copied into the cancellation table.
        QCOMPARE(m_shop->db->scalar(QStringLiteral("SELECT count(*) FROM \"uretim_hizmet_iptal\"")).toInt(), 2);
        QCOMPARE(child<QLabel>(&hazir, "LabelFisSayisi")->text(), QStringLiteral("Fiş Sayısı : 0"));
    }

    // Delivery window with its auto box ticked: a scan asks, sends the ready
    // message of the order found and leaves all ready orders listed by number.
    void deliveryAutoSmsOnScan()
    {
        AppContext& ctx = open(QStringLiteral("sqlite"));
        // 157 was given on 1 December, ahead of 57 and 58, so it is listed first.
        addOrder(*m_shop->db, {.no = 157, .hazir = 1, .verilis = QDateTime(QDate(2026, 12, 1), QTime(8, 0))});
        addOrder(*m_shop->db, {.no = 57, .hazir = 1, .phone = QStringLiteral("05441234567")});
        addOrder(*m_shop->db, {.no = 58, .hazir = 1});
        TFormUrunTeslim teslim(ctx, &m_sms);
        teslim.open();
        QCOMPARE(teslim.listedNumbers(), (QList<int>{157, 57, 58}));
        QVERIFY(!child<QCheckBox>(&teslim, "CheckFisNoEnter")->isChecked());
        child<QCheckBox>(&teslim, "CheckFisNoEnter")->click();
        auto* fisNo = child<QLineEdit>(&teslim, "EditFisNo");
        m_shop->messages.answer(true);
        QTest::keyClicks(fisNo, QStringLiteral("57"));
        // The keypad Enter key triggers the scan, just like Return.
        QTest::keyClick(fisNo, Qt::Key_Enter);
        QCOMPARE(m_shop->messages.texts(), QStringList{OrderTexts::confirmFor(57, QStringLiteral("ALİ VELİ"))});
        QCOMPARE(m_sms.sent.size(), 1);
        // The order stays undelivered: the scan only re-sends its ready message, of kind
        // readyAgain, for 57.
        QCOMPARE(m_sms.sent[0].kind, QStringLiteral("readyAgain"));
        QCOMPARE(m_sms.sent[0].hizmetNo, 57);
        QVERIFY(fisNo->text().isEmpty());
        // After the scan, the ready orders are listed in ascending number order.
        QCOMPARE(teslim.listedNumbers(), (QList<int>{57, 58, 157}));
        // Nothing changed on the orders.
        QCOMPARE(m_shop->db->scalar(QStringLiteral("SELECT count(*) FROM \"uretim_hizmet\" WHERE \"Teslimat\"=0")).toInt(), 3);
    }

    // Press and hold on the order grid opens its menu (touch screens).
    // The highlighted row of "ÜRÜN TESLİM" is the selected order from the
    // start: the buttons follow it, "TESLİM ET" delivers it, and a notice
    // names the receipt. The ready-marking says so too.
    void highlightedRowIsTheOrder()
    {
        AppContext& ctx = open(QStringLiteral("sqlite"));
        addOrder(*m_shop->db, {.no = 7000021, .tutar = m("80,00"), .hazir = 1,
                         .verilis = QDateTime(QDate(2026, 12, 1), QTime(8, 0))});
        addOrder(*m_shop->db, {.no = 7000022, .paraAlindi = 1, .hazir = 1, .name = QStringLiteral("AYŞE KAYA")});
        {
            TFormUrunTeslim teslim(ctx, &m_sms);
            teslim.open();
            auto* grid = child<QTableView>(&teslim, "GridFisler");
            // On open, the first row is both the current order and the selected grid row, before
            // any click.
            QCOMPARE(teslim.currentOrder()->hizmetNo, 7000021);
            QVERIFY(grid->selectionModel()->isRowSelected(0, {}));
            // Unpaid: the payment controls, for this order.
            QVERIFY(!child<QPushButton>(&teslim, "ButonTeslimEt")->isVisible());
            QCOMPARE(child<QLineEdit>(&teslim, "EditAlinanPara")->text(), QStringLiteral("80,00"));
            selectRow(grid, 1);
            // Row 1 is paid, so clicking it swaps the payment controls for the deliver button.
            QVERIFY(child<QPushButton>(&teslim, "ButonTeslimEt")->isVisible());
        }
        // Paid now: the first row, highlighted and untouched, is delivered.
        m_shop->db->exec(QStringLiteral("UPDATE \"uretim_hizmet\" SET \"ParaAlindi\"=1 WHERE \"HizmetNo\"=7000021"));
        TFormUrunTeslim teslim(ctx, &m_sms);
        teslim.open();
        QVERIFY(child<QPushButton>(&teslim, "ButonTeslimEt")->isVisible());
        // The receipt field is empty, so delivery has to come from the highlighted row.
        QVERIFY(child<QLineEdit>(&teslim, "EditFisNo")->text().isEmpty());
        // Clears earlier messages so texts() holds only the delivery question.
        m_shop->messages.clear();
        m_shop->messages.answer(true);
        tap(&teslim, "ButonTeslimEt");
        QCOMPARE(m_shop->messages.texts(), QStringList{OrderTexts::confirmFor(7000021, QStringLiteral("ALİ VELİ"))});
        QCOMPARE(field(*m_shop->db, 7000021, QStringLiteral("Teslimat")).toInt(), 1);
        QCOMPARE(field(*m_shop->db, 7000022, QStringLiteral("Teslimat")).toInt(), 0);
        // The notice label is found by object name and names the delivered receipt.
        auto* notice = teslim.findChild<QLabel*>(QStringLiteral("transientNotice"));
        QVERIFY(notice);
        QCOMPARE(notice->text(), QStringLiteral("Fiş No: 7000021 teslim edildi."));

        addOrder(*m_shop->db, {.no = 7000023});
        TFormUrunHazir hazir(ctx, &m_sms);
        hazir.open();
        QCOMPARE(hazir.currentOrder()->hizmetNo, 7000023);
        m_shop->messages.answer(true);
        // Marks the current order ready through this button, after a queued "Yes".
        tap(&hazir, "ButonHazirSMSGonderme");
        QCOMPARE(field(*m_shop->db, 7000023, QStringLiteral("Hazir")).toInt(), 1);
        notice = hazir.findChild<QLabel*>(QStringLiteral("transientNotice"));
        QVERIFY(notice);
        QCOMPARE(notice->text(), QStringLiteral("Fiş No: 7000023 hazır olarak işaretlendi."));
    }

    // The order windows and the split dialog write no colour of their own:
    // the theme colours them, so a theme change reaches them.
    void coloursComeFromTheTheme()
    {
        AppContext& ctx = open(QStringLiteral("sqlite"));
        TFormUrunHazir hazir(ctx, &m_sms);
        TFormUrunTeslim teslim(ctx, &m_sms);
        // The dialog is built directly with a 150 total and a customer lookup that returns an
        // empty name, as a child of the delivery window.
        auto* split = new TFormCOKLUODEME(TFormCOKLUODEME::Variant::OrderPayment, Money::fromInt(150),
                                          Money::fromInt(150), [] { return QString(); }, m_shop->messages, &teslim);
        // Matches three- to six-digit hex colours, rgb(), white or black in any style sheet.
        const QRegularExpression colour(QStringLiteral("#[0-9a-fA-F]{3,6}|rgb|white|black"));
        for (QWidget* window : std::initializer_list<QWidget*>{&hazir, &teslim, split}) {
            QList<QWidget*> all = window->findChildren<QWidget*>();
            // The window's own style sheet is checked along with its children's.
            all << window;
            for (QWidget* w : all)
                QVERIFY2(!w->styleSheet().contains(colour),
                         qPrintable(w->objectName() + QLatin1Char(' ') + w->styleSheet()));
        }
        // Buttons carry the roles the themes colour.
        QCOMPARE(child<QPushButton>(&teslim, "ButonTeslimEt")->property("rol").toString(), QStringLiteral("odeme"));
        QCOMPARE(child<QPushButton>(&teslim, "ButonKapat")->property("rol").toString(), QStringLiteral("gezinme"));
        delete split;
    }

    void pressAndHoldOpensMenu()
    {
        AppContext& ctx = open(QStringLiteral("sqlite"));
        addOrder(*m_shop->db, {.no = 7000001});
        TFormUrunHazir hazir(ctx, &m_sms);
        hazir.open();
        // The menu opens once the finger has stayed down for the hold time;
        // it is read and closed as soon as it shows.
        QStringList seen;
        // Every 20 ms the timer looks for an active popup, records its action texts and closes it,
        // so the test never waits on an open menu.
        QTimer watch;
        watch.setInterval(20);
        connect(&watch, &QTimer::timeout, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                for (QAction* a : popup->actions())
                    seen << a->text();
                popup->close();
            }
        });
        auto* grid = child<QTableView>(&hazir, "GridFisler");
        const QPoint p = grid->visualRect(grid->model()->index(0, 1)).center();
        // The press is held, not clicked; the timer starts only after it.
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, p);
        watch.start();
        // Waits up to ten hold times for the menu to show.
        QTRY_VERIFY_WITH_TIMEOUT(!seen.isEmpty(), 10 * PressAndHold::HoldMs);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, p);
        // The menu has four entries, in this order.
        QCOMPARE(seen, (QStringList{QStringLiteral("Fiş'i Tekrar Yazdır"), QStringLiteral("Fişi İptal Et"),
                                    QStringLiteral("Ödeme Al"), QStringLiteral("Tekrar SMS Gönder(Alım)")}));
    }

    // The split dialog: its three messages leave it open, "," never comes
    // first from the keyboard, and a second use without the card hands back
    // an empty card part.
    void splitDialog()
    {
        open(QStringLiteral("sqlite"));
        QWidget caller;
        caller.show();
        QStringList handed;
        QString customer;
        // Each dialog reads the customer through a reference to the local variable, so setting
        // customer later changes what the next dialog sees. handBack turns each optional part into
        // text, and an absent part becomes an empty string.
        auto make = [&] {
            auto* d = new TFormCOKLUODEME(TFormCOKLUODEME::Variant::Intake, Money::fromInt(150),
                                          Money::fromInt(150), [&] { return customer; }, m_shop->messages, &caller);
            connect(d, &TFormCOKLUODEME::handBack, &caller, [&](const SplitResult& parts) {
                auto text = [](const std::optional<Money>& part) { return part ? part->toPlainText() : QString(); };
                handed = {text(parts.nakit), text(parts.kart), text(parts.borc)};
            });
            d->open();
            // A QPointer lets the test see the dialog being deleted after it completes.
            return QPointer<TFormCOKLUODEME>(d);
        };
        auto d = make();
        tap(d, "ButonTamamla");
        // Completing with no part filled is refused.
        QCOMPARE(m_shop->messages.last(), PaymentTexts::SplitEmpty);
        auto* nakit = child<QLineEdit>(d, "EditNakit");
        QTest::mouseClick(nakit, Qt::LeftButton);
        QTest::keyClicks(nakit, QStringLiteral(",1x0.0"));
        // The leading comma, the letter and the dot are all refused, leaving 100.
        QCOMPARE(nakit->text(), QStringLiteral("100"));
        tap(d, "ButonTamamla");
        QCOMPARE(m_shop->messages.last(), PaymentTexts::SplitRemaining);
        // 100 of 150 leaves 50,00, and completing is refused while anything is left.
        QCOMPARE(child<QLineEdit>(d, "EditKalan")->text(), QStringLiteral("50,00"));
        keypad(d, "EditVeresiye", QStringLiteral("50"));
        tap(d, "ButonTamamla");
        QCOMPARE(m_shop->messages.last(), PaymentTexts::SplitNoCustomer);
        // A credit part with no customer is refused, and the dialog stays open.
        QVERIFY(d && d->isVisible());
        keypad(d, "EditVeresiye", QString());
        tap(d, "ButonSil");
        // Picking the credit field and pressing Sil twice erases its "50".
        tap(d, "ButonSil");
        keypad(d, "EditKart", QStringLiteral("50"));
        tap(d, "ButonTamamla");
        // Cash 100 and card 50 come back, and the credit part is absent.
        QCOMPARE(handed, (QStringList{QStringLiteral("100"), QStringLiteral("50"), QString()}));
        // After handing back, the dialog is deleted once events run.
        QTRY_VERIFY(!d);

        customer = QStringLiteral("ALİ VELİ");
        d = make();
        keypad(d, "EditNakit", QStringLiteral("100"));
        keypad(d, "EditVeresiye", QStringLiteral("50"));
        tap(d, "ButonTamamla");
        // With a customer set, the credit part is accepted and the unused card part comes back
        // empty.
        QCOMPARE(handed, (QStringList{QStringLiteral("100"), QString(), QStringLiteral("50")}));
        tap(d, "ButonVazgec"); // already closed: nothing happens
    }

    // Screenshots for looking at (KALVERO_SCREENSHOT_DIR set, run under Xvfb).
    void screenshots()
    {
        const QString dir = qEnvironmentVariable("KALVERO_SCREENSHOT_DIR");
        // Screenshots are taken only when a target directory is given; otherwise the test is
        // skipped.
        if (dir.isEmpty())
            QSKIP("KALVERO_SCREENSHOT_DIR not set");
        AppContext& ctx = open(QStringLiteral("sqlite"));
        m_sms.isActive = true;
        // Fourteen varied orders: the amount grows by 35 each, every third one is paid, odd ones
        // are ready, and two names alternate.
        for (int i = 0; i < 14; ++i)
            addOrder(*m_shop->db, {.no = 7000001 + i, .tutar = m("1.250,00") + Money::fromInt(i * 35), .paraAlindi = i % 3 == 0,
                             .hazir = i % 2, .name = i % 2 ? QStringLiteral("ŞÜKRÜ ÇAĞLAYAN") : QStringLiteral("İSMAİL ÖZTÜRK"),
                             .findik = m("85,5") + Money::fromInt(i), .note = QStringLiteral("kavrulacak, iç çıkacak")});
        // The size text only labels the file names; the default is 1024x768.
        const QString size = qEnvironmentVariable("KALVERO_SCREENSHOT_SIZE", QStringLiteral("1024x768"));
        {
            TFormUrunHazir hazir(ctx, &m_sms);
            hazir.open();
            // The short waits let the window lay out and paint before the grab.
            QTest::qWait(200);
            hazir.grab().save(dir + QStringLiteral("/urunhazir-%1.png").arg(size));
            selectRow(child<QTableView>(&hazir, "GridFisler"), 1);
            hazir.findChild<QAction*>(QStringLiteral("MenuOdemeAl"))->trigger();
            QTest::qWait(100);
            hazir.grab().save(dir + QStringLiteral("/urunhazir-odeme-%1.png").arg(size));
        }
        TFormUrunTeslim teslim(ctx, &m_sms);
        teslim.open();
        selectRow(child<QTableView>(&teslim, "GridFisler"), 1);
        QTest::qWait(200);
        teslim.grab().save(dir + QStringLiteral("/urunteslim-%1.png").arg(size));
        selectRow(child<QTableView>(&teslim, "GridFisler"), 0);
        QTest::qWait(100);
        teslim.grab().save(dir + QStringLiteral("/urunteslim-odeme-%1.png").arg(size));
        tap(&teslim, "ButonCokluOdeme");
        // The split dialog is grabbed only if it actually appeared.
        if (auto* d = openSplitDialog()) {
            QTest::qWait(200);
            d->grab().save(dir + QStringLiteral("/cokluodeme-%1.png").arg(size));
            d->close();
        }
    }
};

QTEST_MAIN(TestOrderWindows)
#include "tst_orderwindows.moc"
