// "TARTI" where the operator meets it: the intake's hazelnut amount, a
// product sold by weight at the point of sale, and the "Terazi" tab of the
// general settings; with no scale configured no button is there.
#include "../UiShop.h"
#include "ScalePty.h"
#include "TypeText.h"
#include "common/Tone.h"
#include "intake/IntakePanel.h"
#include "orders/OrderLifecycle.h"
#include "retail/TFormUrunSatis.h"
#include "scale/Scale.h"
#include "scale/ScaleTexts.h"
#include "settings/TFormIsYeriAyari.h"
#include "stock/ProductRecord.h"
#include "stock/TFormUrunKayit2.h"

#include "TestKit.h"

#include <QCheckBox>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

using TestKit::child;

// Replaces a line edit's text the way an operator would: the field gets focus, its whole text is
// selected and erased with a Backspace key event, and typeText then enters the new text. Because
// the change arrives as key events and not as a setText call, the panel reacts to it as typed
// input, and intakeTakesTheWeight relies on that when typing over a weighed amount clears the
// weighed flag.
void type(QLineEdit* e, const QString& text)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    typeText(e, text);
}

// A shop with a scale on a pseudo-terminal.
struct ScaleShop : UiShop {
    // Declared before scale, so the pseudo-terminal exists when the constructor body reads its
    // path, and it is destroyed only after the Scale that reads from it.
    ScalePty pty;
    Scale scale;
    // Writes the settings and reads them back through ScaleSettings::read, so the scale is
    // configured from stored settings. The 300 capacity is the limit that the refusal test crosses
    // with a 300.010 frame. ctx.scale only points at the Scale; the shop owns it for its whole
    // lifetime.
    explicit ScaleShop(ScaleFormat format = ScaleFormat::Etiketli)
    {
        ScaleSettings s;
        s.port = pty.path();
        s.format = format;
        s.capacity = Money::fromInt(300);
        s.write(settings);
        scale.configure(ScaleSettings::read(settings));
        ctx.scale = &scale;
    }
    // Saves a product through ProductRecord::save with both prices set from the same text and a
    // cost of 1, and returns its product number. A failed save stops the whole run with qFatal
    // rather than letting a test go on without its product. For example, posWeighsSoldByWeight
    // saves a price of 400, so a 2,25 kg weighing comes to 900.
    qint64 product(const QString& name, const QString& barcode, const QString& price, bool byWeight)
    {
        ProductRecord::Form f;
        f.barcode = barcode;
        f.name = name;
        f.cost = AmountInput::fromText(QStringLiteral("1"));
        f.price = AmountInput::fromText(price);
        f.price2 = AmountInput::fromText(price);
        f.soldByWeight = byWeight;
        const ProductRecord::SaveResult r = ProductRecord::save(*db, f);
        if (!r.saved())
            qFatal("product not saved: %s", qPrintable(r.outcome.text));
        return r.product->no;
    }
};

// The caller owns the panel and it is destroyed at the end of the test. The operation buttons and
// delivery pickers are set up before show, which is when later lookups such as operation() search
// the panel's children.
std::unique_ptr<IntakePanel> openIntake(AppContext& ctx)
{
    auto panel = std::make_unique<IntakePanel>(ctx);
    panel->buildOperationButtons();
    panel->resetDeliveryPickers();
    panel->resize(1024, 560);
    panel->show();
    return panel;
}

// Matches buttons under "ButtonGroup1" by their "islemAdi" property, not by their caption, and
// returns the first match. qFatal aborts the run when nothing matches, so callers never get a null
// button.
QPushButton* operation(QWidget* panel, const QString& name)
{
    for (QPushButton* b : child<QWidget>(panel, "ButtonGroup1")->findChildren<QPushButton*>())
        if (b->property("islemAdi").toString() == name)
            return b;
    qFatal("no operation %s", qPrintable(name));
}

} // namespace

// Each slot builds its own shop and windows, so no test depends on what another one left behind.
class TestScaleWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // No scale: no "TARTI" anywhere, and the tab shows an empty port.
    void noScaleNoButton()
    {
        // isVisibleTo is used because the point-of-sale window and the settings window are never
        // shown. It reports whether the button would be visible, not whether it is on screen.
        UiShop shop;
        auto panel = openIntake(shop.ctx);
        QVERIFY(!child<QPushButton>(panel.get(), "btnTarti")->isVisibleTo(panel.get()));
        RecordingTone tone;
        TFormUrunSatis pos(shop.ctx, tone);
        QVERIFY(!child<QPushButton>(&pos, "btnTarti")->isVisibleTo(&pos));
        // An empty printer list is enough here; only the scale controls are checked.
        TFormIsYeriAyari settings(shop.ctx, {});
        QVERIFY(child<QComboBox>(&settings, "cmbTeraziPortu")->currentText().isEmpty());
        QVERIFY(!child<QPushButton>(&settings, "btnTeraziTest")->isEnabled());
        // A scale object without a port is no scale either.
        Scale off;
        // The stored settings hold no port, so ctx.scale is non-null but unconfigured. The button
        // still stays hidden, which shows that its visibility follows the configuration and not
        // just the presence of a Scale.
        off.configure(ScaleSettings::read(shop.settings));
        shop.ctx.scale = &off;
        auto panel2 = openIntake(shop.ctx);
        QVERIFY(!child<QPushButton>(panel2.get(), "btnTarti")->isVisibleTo(panel2.get()));
    }

    // The weight goes into FINDIK MİKTARI as if typed, and the order records it.
    void intakeTakesTheWeight()
    {
        ScaleShop shop;
        auto panel = openIntake(shop.ctx);
        auto* tarti = child<QPushButton>(panel.get(), "btnTarti");
        QVERIFY(tarti->isVisibleTo(panel.get()));
        // 48 px is the minimum the tests require for touch controls, here and in the point-of-sale
        // and product-record checks.
        QVERIFY(tarti->height() >= 48 && tarti->width() >= 48);
        auto* amount = child<QLineEdit>(panel.get(), "Edit6");

        // The first click only starts the wait. The waiting text has no figure until a frame
        // arrives, and the QTRY checks that follow wait for frames read through the event loop.
        QTest::mouseClick(tarti, Qt::LeftButton);
        QCOMPARE(tarti->text(), ScaleTexts::waiting(QString()));
        // A US frame only updates the button's waiting text, shown with a comma decimal and two
        // places as "249,00". The amount field is not touched until the ST frame.
        shop.pty.send("US,GS,+0249.000kg\r\n");
        QTRY_COMPARE(tarti->text(), ScaleTexts::waiting(QStringLiteral("249,00")));
        shop.pty.send("ST,GS,+0250.000kg\r\n");
        // The ST frame fills the amount field as "250", dropping the zero decimals. kalanMiktar
        // and Edit26 follow from it, with kalanMiktar shown with two places as "250,00".
        QTRY_COMPARE(amount->text(), QStringLiteral("250"));
        QCOMPARE(tarti->text(), ScaleTexts::Button);
        QCOMPARE(child<QLabel>(panel.get(), "kalanMiktar")->text(), QStringLiteral("250,00"));
        QCOMPARE(child<QLineEdit>(panel.get(), "Edit26")->text(), QStringLiteral("250"));
        QVERIFY(panel->session().hazelnutWeighed());
        QCOMPARE(shop.messages.texts(), QStringList());

        // Customer name and phone are filled because the receive step needs them. KIRMA picks the
        // operation, and the receive button writes one uretim_hizmet row.
        type(child<QLineEdit>(panel.get(), "comboMusteriAdi"), QStringLiteral("tartı deneme"));
        type(child<QLineEdit>(panel.get(), "Edit5"), QStringLiteral("05321112233"));
        QTest::mouseClick(operation(panel.get(), QStringLiteral("KIRMA")), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(panel.get(), "btnUrunuTeslimAl"), Qt::LeftButton);
        QCOMPARE(shop.rows("uretim_hizmet"), 1);
        QCOMPARE(shop.db->scalar(QStringLiteral("SELECT \"TeraziTartimi\" FROM \"uretim_hizmet\"")).toInt(), 1);
        // Amounts are stored as integers scaled by Money::Scale, so 250 kg is stored as 250 *
        // Money::Scale.
        QCOMPARE(shop.db->scalar(QStringLiteral("SELECT \"FindikMiktari\" FROM \"uretim_hizmet\"")).toLongLong(),
                 250 * Money::Scale);

        // A cancelled order keeps what its amount came from.
        const int receipt = shop.db->scalar(QStringLiteral("SELECT \"HizmetNo\" FROM \"uretim_hizmet\"")).toInt();
        // The second argument to cancel is true. The copied row in uretim_hizmet_iptal still
        // carries TeraziTartimi 1.
        QVERIFY(OrderLifecycle(*shop.db).cancel(receipt, true).wentAhead());
        QCOMPARE(shop.db->scalar(QStringLiteral("SELECT \"TeraziTartimi\" FROM \"uretim_hizmet_iptal\"")).toInt(), 1);

        // Weighed, then typed over: the operator's amount, not the scale's.
        QVERIFY(!panel->session().hazelnutWeighed());
        // The weighed flag is already false after the receipt is taken, so this weighing starts
        // fresh. A 12.500 kg frame shows as "12,5", with the trailing zeros trimmed.
        QTest::mouseClick(tarti, Qt::LeftButton);
        shop.pty.send("ST,GS,+0012.500kg\r\n");
        QTRY_COMPARE(amount->text(), QStringLiteral("12,5"));
        // Typing 13 over the weighed 12,5 clears the flag again, so an order records a weighing
        // only when the amount still comes from the scale.
        type(amount, QStringLiteral("13"));
        QVERIFY(!panel->session().hazelnutWeighed());
    }

    // A refused reading changes nothing: the typed amount stays.
    void intakeRefusalChangesNothing()
    {
        ScaleShop shop;
        auto panel = openIntake(shop.ctx);
        auto* amount = child<QLineEdit>(panel.get(), "Edit6");
        // The amount is typed before remaining is read, so remaining reflects the 50 that each
        // refused frame must leave alone.
        type(amount, QStringLiteral("50"));
        const QString remaining = child<QLabel>(panel.get(), "kalanMiktar")->text();
        // Each frame is paired with the message it must produce. -3 is negative, 0 is zero, and
        // 300.010 goes over the 300 capacity set by ScaleShop, so that message shows both "300,01"
        // and the limit "300,00".
        const struct {
            QByteArray frame;
            QString said;
        } cases[] = {
            {"ST,GS,-0003.000kg\r\n", ScaleTexts::negative(QStringLiteral("-3,00"))},
            {"ST,GS,+0000.000kg\r\n", ScaleTexts::Zero},
            {"ST,GS,+0300.010kg\r\n", ScaleTexts::overCapacity(QStringLiteral("300,01"), QStringLiteral("300,00"))},
        };
        for (const auto& c : cases) {
            // Messages are cleared each round so last() is this frame's message. The button is
            // clicked again so each frame answers its own request.
            shop.messages.clear();
            QTest::mouseClick(child<QPushButton>(panel.get(), "btnTarti"), Qt::LeftButton);
            shop.pty.send(c.frame);
            QTRY_COMPARE(shop.messages.last(), c.said);
            QCOMPARE(amount->text(), QStringLiteral("50"));
            QCOMPARE(child<QLabel>(panel.get(), "kalanMiktar")->text(), remaining);
            QVERIFY(!panel->session().hazelnutWeighed());
        }
        // Silence: the scale does not respond.
        shop.messages.clear();
        QTest::mouseClick(child<QPushButton>(panel.get(), "btnTarti"), Qt::LeftButton);
        // No frame is sent. The test waits up to 10 s, twice QTRY's default 5 s, for the no-answer
        // message, and the typed 50 must still be there afterwards.
        QTRY_COMPARE_WITH_TIMEOUT(shop.messages.last(), ScaleTexts::NotResponding, 10000);
        QCOMPARE(amount->text(), QStringLiteral("50"));
    }

    // At the point of sale a product sold by weight takes its quantity from the scale.
    void posWeighsSoldByWeight()
    {
        ScaleShop shop;
        // One product sold by weight at 400 and one sold by the piece at 12,5. The second is used
        // to check that the scale refuses it.
        shop.product(QStringLiteral("İÇ FINDIK"), QStringLiteral("8690100"), QStringLiteral("400"), true);
        shop.product(QStringLiteral("FINDIK EZMESİ"), QStringLiteral("8690101"), QStringLiteral("12,5"), false);
        RecordingTone tone;
        TFormUrunSatis pos(shop.ctx, tone);
        pos.show();
        // The window must be exposed so that isVisible is true and mouse clicks reach the button.
        QVERIFY(QTest::qWaitForWindowExposed(&pos));
        auto* barcode = child<QLineEdit>(&pos, "seriNumarasi");
        auto* tarti = child<QPushButton>(&pos, "btnTarti");
        QVERIFY(tarti->isVisible());
        QVERIFY(tarti->height() >= 48);

        // The empty cart is refused before the scale is read.
        QTest::mouseClick(tarti, Qt::LeftButton);
        // Checked right after the click with no QTRY, so the empty-cart refusal happens before
        // anything is read from the pseudo-terminal.
        QCOMPARE(shop.messages.last(), QStringLiteral("Satılacak Ürünler Listesi Boş."));

        QTest::keyClicks(barcode, QStringLiteral("8690100"));
        QTest::keyClick(barcode, Qt::Key_Return);
        QTest::mouseClick(tarti, Qt::LeftButton);
        shop.pty.send("ST,GS,+0002.250kg\r\n");
        // Money::parse returns a value that must be dereferenced. 2,25 kg at 400 gives 2.25 × 400
        // = 900, which is both the line amount and the total label.
        QTRY_COMPARE(pos.session().lines().at(0).quantity, *Money::parse(QStringLiteral("2,25")));
        QCOMPARE(pos.session().lines().at(0).amount, Money::fromInt(900));
        QCOMPARE(child<QLabel>(&pos, "labelToplamTutar")->text(), QStringLiteral("900,00"));

        // A product not sold by weight is refused, and the scale is not read.
        QTest::keyClicks(barcode, QStringLiteral("8690101"));
        QTest::keyClick(barcode, Qt::Key_Return);
        shop.messages.clear();
        QTest::mouseClick(tarti, Qt::LeftButton);
        QCOMPARE(shop.messages.last(), ScaleTexts::NotWeighedProduct);
        QCOMPARE(tarti->text(), ScaleTexts::Button);
        QCOMPARE(pos.session().lines().at(1).quantity, Money::fromInt(1));
    }

    // "TARTILI" in the product record is stored and shown again; a new record starts without it.
    void productRecordSoldByWeight()
    {
        // No scale is configured here; the "TARTILI" check box is independent of a scale.
        UiShop shop;
        RecordingTone tone;
        TFormUrunKayit2 w(shop.ctx, tone);
        w.show();
        type(child<QLineEdit>(&w, "EditBarkod"), QStringLiteral("8690200"));
        type(child<QLineEdit>(&w, "EditStokAdi"), QStringLiteral("DÖKME FINDIK"));
        type(child<QLineEdit>(&w, "EditMaliyet"), QStringLiteral("300"));
        type(child<QLineEdit>(&w, "EditSatisFiyati"), QStringLiteral("400"));
        auto* byWeight = child<QCheckBox>(&w, "chkTartili");
        QVERIFY(byWeight->height() >= 48);
        byWeight->setChecked(true);
        // save() and newProduct() are called on the window directly instead of through its
        // buttons.
        w.save();
        QCOMPARE(shop.db->scalar(QStringLiteral("SELECT \"Tartili\" FROM \"Urunler\"")).toInt(), 1);
        // After newProduct the box is clear. Typing the saved barcode and pressing Return loads
        // that record, which brings back the checked state from the Tartili column.
        w.newProduct();
        QVERIFY(!byWeight->isChecked());
        type(child<QLineEdit>(&w, "EditBarkod"), QStringLiteral("8690200"));
        QTest::keyClick(child<QLineEdit>(&w, "EditBarkod"), Qt::Key_Return);
        QVERIFY(byWeight->isChecked());
        // Unchecking and saving the loaded record writes 0, so the flag can be turned off as well
        // as on.
        byWeight->setChecked(false);
        w.save();
        QCOMPARE(shop.db->scalar(QStringLiteral("SELECT \"Tartili\" FROM \"Urunler\"")).toInt(), 0);
    }

    // "Terazi": saved settings reach the scale at once; "TEST" shows the frames.
    void settingsTab()
    {
        UiShop shop;
        ScalePty pty;
        Scale scale;
        // The scale starts from settings with no port, so it is unconfigured until the tab either
        // saves or tests.
        scale.configure(ScaleSettings::read(shop.settings));
        shop.ctx.scale = &scale;
        TFormIsYeriAyari w(shop.ctx, {});
        auto* tabs = child<QTabWidget>(&w, "sayfalar");
        // The scale page is the last tab of the settings window.
        QCOMPARE(tabs->tabText(tabs->count() - 1), ScaleTexts::Tab);
        child<QComboBox>(&w, "cmbTeraziPortu")->setCurrentText(pty.path());
        auto* capacity = child<QLineEdit>(&w, "edtTeraziKapasitesi");

        // A capacity of 0 is refused and nothing is saved.
        type(capacity, QStringLiteral("0"));
        QTest::mouseClick(child<QPushButton>(&w, "btnTeraziKaydet"), Qt::LeftButton);
        QCOMPARE(shop.messages.last(), ScaleTexts::CapacityRefused);
        QVERIFY(shop.settings.read(Setting::TeraziPortu).isEmpty());
        QVERIFY(!scale.configured());

        // "TEST" runs the scale on the values shown, without saving them.
        type(capacity, QStringLiteral("150"));
        // TEST connects the scale with the port and the 150 capacity shown, while the stored port
        // stays empty.
        QTest::mouseClick(child<QPushButton>(&w, "btnTeraziTest"), Qt::LeftButton);
        QVERIFY(scale.connected());
        QVERIFY(shop.settings.read(Setting::TeraziPortu).isEmpty());
        // One readable frame followed by a "noise" line. The weight label shows "3,25 kg" with its
        // status, the raw memo keeps the unreadable line, and the counter reports one read and one
        // not recognised.
        pty.send("US,NT,+0003.250kg\r\nnoise\r\n");
        QTRY_COMPARE(child<QLabel>(&w, "lblTeraziAgirlik")->text(), QStringLiteral("3,25 kg"));
        QCOMPARE(child<QLabel>(&w, "lblTeraziDurum")->text(), QStringLiteral("OYNUYOR   NET"));
        QTRY_VERIFY(child<QPlainTextEdit>(&w, "memoTeraziHam")->toPlainText().contains(QStringLiteral("noise")));
        QCOMPARE(child<QLabel>(&w, "lblTeraziSayac")->text(), QStringLiteral("Okunan: 1   Tanınmayan: 1"));

        // Saving writes the port, the capacity and the "etiketli" format from the tab, and the
        // running Scale then reports the 150 capacity without another configure call.
        QTest::mouseClick(child<QPushButton>(&w, "btnTeraziKaydet"), Qt::LeftButton);
        QCOMPARE(shop.settings.read(Setting::TeraziPortu), pty.path());
        QCOMPARE(shop.settings.read(Setting::TeraziKapasitesi), QStringLiteral("150"));
        QCOMPARE(shop.settings.read(Setting::TeraziBicimi), QStringLiteral("etiketli"));
        QCOMPARE(scale.settings().capacity, Money::fromInt(150));
    }
};

// QTEST_MAIN supplies main() with a QApplication. The .moc include is needed because the Q_OBJECT
// test class is declared in this .cpp file.
QTEST_MAIN(TestScaleWindows)
#include "tst_scalewindows.moc"
