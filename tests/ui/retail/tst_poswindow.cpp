/*
 * Drives the retail sales counter window through clicks and keystrokes against a seeded shop, and
 * checks what it shows, stores and prints. Each test builds its own PosShop and hands its context
 * and tone to a new TFormUrunSatis. Scans, quick buttons, multipliers, the keypad and the customer
 * field fill the window's session. The payment buttons then record a sale, ask through a dialog,
 * or print, depending on the NakitSatisFisi or CokluOdemeSatisFisi setting in force at the moment
 * of the click. Receipt numbers in a fresh shop start at 7000001, and one test uses the real print
 * system, which is skipped or failed when no queue is configured.
 */
#include "../UiShop.h"
#include "data/NumberCounters.h"
#include "ExternalTools.h"
#include "report/QtPrintSink.h"
#include "retail/TFormDialog.h"
#include "retail/TFormINDIRIMLER.h"
#include "retail/TFormBeklemeyeAlma2.h"
#include "widgets/TFormCOKLUODEME.h"
#include "accounts/TFormCARI_LISTESI.h"
#include "common/Tone.h"
#include "retail/RetailTexts.h"
#include "retail/TFormFiyatGor.h"
#include "retail/TFormURUN_LISTESI2.h"
#include "retail/TFormUrunSatis.h"
#include "widgets/AmountEdit.h"
#include "widgets/TFormTUTARGIR.h"
#include "widgets/TouchButton.h"

#include "TestKit.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <utility>

namespace {

// Seeds two products that can be scanned by barcode: FINDIK EZMESİ at 12,50 on quick button 12,
// and ÇAY at 1.000,00 with an empty button string.
struct PosShop : UiShop {
    // The recording tone is handed to every window alongside the shop context.
    RecordingTone tone;
    PosShop()
    {
        product(QStringLiteral("FINDIK EZMESİ"), QStringLiteral("8690001"), 1250, QStringLiteral("12"));
        product(QStringLiteral("ÇAY"), QStringLiteral("8690002"), 100000, QString());
    }
    // Stores the price as priceUnits times 100. 1250 becomes 125000 in BirimSatisFiyati and shows
    // as 12,50; 100000 becomes 10000000 and shows as 1.000,00.
    void product(const QString& name, const QString& barcode, qint64 priceUnits, const QString& button)
    {
        db->insert(QStringLiteral("Urunler"), {{QStringLiteral("UrunAdi"), name},
                                               {QStringLiteral("SeriNumarasi"), barcode},
                                               {QStringLiteral("BirimSatisFiyati"), priceUnits * 100},
                                               {QStringLiteral("HIZLIBUTON_NO"), button}});
    }
};

using TestKit::child;

} // namespace

class TestPosWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Return and keypad Enter both finish a scan, typing aimed at the grid or a button still
    // reaches the barcode field, and the total follows each change.
    void scansFromAnywhere()
    {
        PosShop shop;
        TFormUrunSatis w(shop.ctx, shop.tone);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* barcode = child<QLineEdit>(&w, "seriNumarasi");
        auto* total = child<QLabel>(&w, "labelToplamTutar");
        // A fresh window starts with an empty cart, shown with a comma as decimal separator.
        QCOMPARE(total->text(), QStringLiteral("0,00"));

        // Two quick scans give two lines.
        QTest::keyClicks(barcode, QStringLiteral("8690001"));
        QTest::keyClick(barcode, Qt::Key_Return);
        QTest::keyClicks(barcode, QStringLiteral("8690001"));
        // Keypad Enter arrives with KeypadModifier, so this checks that it counts the same as
        // Return.
        QTest::keyClick(barcode, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(w.session().lines().size(), 2);
        // Two lines of 12,50 each give 25,00.
        QCOMPARE(total->text(), QStringLiteral("25,00"));

        // A scan typed while the grid or a button holds the focus still lands.
        auto* grid = child<QTableView>(&w, "DBGrid1");
        QTest::keyClicks(grid, QStringLiteral("8690002"));
        QTest::keyClick(grid, Qt::Key_Return);
        QTest::keyClicks(child<QPushButton>(&w, "btnSatirSil"), QStringLiteral("8690001"));
        QTest::keyClick(child<QPushButton>(&w, "btnSatirSil"), Qt::Key_Return);
        QCOMPARE(w.session().lines().size(), 4);
        // 25,00 plus ÇAY at 1.000,00 plus another 12,50 gives 1.037,50, with a dot as thousands
        // separator.
        QCOMPARE(total->text(), QStringLiteral("1.037,50"));
        // The current grid row follows the newest line, which is the fourth line at index 3.
        QCOMPARE(grid->currentIndex().row(), 3);
        // Quantities, prices and amounts are shown whole.
        QApplication::processEvents();
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            for (int c : {2, 3, 4}) {
                const QString text = grid->model()->index(r, c).data().toString();
                // Each cell's text plus an 8 px margin must fit its column, and a failure names
                // the text and the width.
                QVERIFY2(grid->fontMetrics().horizontalAdvance(text) + 8 <= grid->columnWidth(c),
                         qPrintable(QStringLiteral("%1 in %2 px").arg(text).arg(grid->columnWidth(c))));
            }
        // After every scan the barcode field is left empty for the next one.
        QVERIFY(barcode->text().isEmpty());

        // The last line goes, then "SATIŞ İPTAL" empties the cart.
        QTest::mouseClick(child<QPushButton>(&w, "btnSatirSil"), Qt::LeftButton);
        // Removing the last line, a 12,50 one, takes 1.037,50 down to 1.025,00.
        QCOMPARE(total->text(), QStringLiteral("1.025,00"));
        QTest::mouseClick(child<QPushButton>(&w, "btnSatisIptal"), Qt::LeftButton);
        QCOMPARE(total->text(), QStringLiteral("0,00"));
        // Cancelling also empties the GeciciSatilanUrunler table, not only the screen.
        QCOMPARE(shop.rows("GeciciSatilanUrunler"), 0);
        QTest::mouseClick(child<QPushButton>(&w, "btnSatirMiktari"), Qt::LeftButton);
        // A quantity change on an empty cart only shows the EmptyCart message.
        QCOMPARE(shop.messages.last(), RetailTexts::EmptyCart);
        // Focus is back on the barcode field after all these button clicks.
        QVERIFY(barcode->hasFocus());
    }

    // Covers the quick-button pages, the multiplier cycle, putting a product on an empty button,
    // and the second-price mode.
    void buttonsAndPages()
    {
        PosShop shop;
        TFormUrunSatis w(shop.ctx, shop.tone);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Page 2 in front at opening; button 12 sits on page 1.
        QCOMPARE(w.quickPage(), 2);
        // Only the button for the other page is visible, so page 2 shows btnSayfa1 and hides
        // btnSayfa2.
        QVERIFY(child<QPushButton>(&w, "btnSayfa1")->isVisible());
        QVERIFY(!child<QPushButton>(&w, "btnSayfa2")->isVisible());
        QTest::mouseClick(child<QPushButton>(&w, "btnSayfa1"), Qt::LeftButton);
        QCOMPARE(w.quickPage(), 1);
        // A caption holds the product name and its price on two lines.
        QCOMPARE(w.quickButton(12)->text(), QStringLiteral("FINDIK EZMESİ\n12,50"));
        QCOMPARE(w.quickButton(13)->text(), QString());

        // "»" three times comes back to 2x…9x; "4x" then button 12.
        auto* next = child<QPushButton>(&w, "btnCarpanSayfa");
        // The multiplier buttons come in pages. One press makes 10x the first caption, and the
        // third press wraps back to 2x.
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(w.multiplierButtons().first()->text(), QStringLiteral("10x"));
        QTest::mouseClick(next, Qt::LeftButton);
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(w.multiplierButtons().first()->text(), QStringLiteral("2x"));
        // Index 2 on the 2x page is 4x, so button 12 then adds one line of quantity 4: 4 × 12,50 =
        // 50,00.
        QTest::mouseClick(w.multiplierButtons().at(2), Qt::LeftButton);
        QTest::mouseClick(w.quickButton(12), Qt::LeftButton);
        QCOMPARE(w.session().lines().at(0).quantity, Money::fromInt(4));
        QCOMPARE(child<QLabel>(&w, "labelToplamTutar")->text(), QStringLiteral("50,00"));

        // An empty button offers the picker; the pick goes on the button.
        shop.messages.answer(true);
        // The scripted answer is yes, so the question about the empty button opens the product
        // picker bound to button 13.
        QTest::mouseClick(w.quickButton(13), Qt::LeftButton);
        auto* picker = w.findChild<TFormURUN_LISTESI2*>();
        QVERIFY(picker);
        QCOMPARE(picker->quickButton(), 13);
        // Lower-case "çay" finds the upper-case ÇAY, and Return runs the search.
        picker->nameField()->setText(QStringLiteral("çay"));
        QTest::keyClick(picker->nameField(), Qt::Key_Return);
        QCOMPARE(picker->rowCount(), 1);
        // Picking the row stores ÇAY on button 13, whose caption then shows 1.000,00.
        picker->pickRow(0);
        QCOMPARE(w.quickButton(13)->text(), QStringLiteral("ÇAY\n1.000,00"));

        // "2. FİYAT" rewrites the captions; closing empties the cart.
        QTest::mouseClick(child<QPushButton>(&w, "btnIkinciFiyat"), Qt::LeftButton);
        // PosShop sets no second price, so in this mode button 12 shows 0,00.
        QCOMPARE(w.quickButton(12)->text(), QStringLiteral("FINDIK EZMESİ\n0,00"));
        QCOMPARE(child<QPushButton>(&w, "btnIkinciFiyat")->text(), QStringLiteral("2. FİYAT\nAKTİF"));
        // The cart still holds the 4-quantity line here, and closing the window clears the
        // temporary sale table.
        w.close();
        QCOMPARE(shop.rows("GeciciSatilanUrunler"), 0);
    }

    // A price check shows the product in a TFormFiyatGor window without adding it to the sale.
    void priceCheck()
    {
        PosShop shop;
        shop.settings.write(QStringLiteral("SonSatisNo"), QString());
        TFormUrunSatis w(shop.ctx, shop.tone);
        w.show();
        auto* check = child<QPushButton>(&w, "btnFiyatGor");
        QTest::mouseClick(check, Qt::LeftButton);
        QCOMPARE(check->text(), QStringLiteral("FİYAT GÖR\nAKTİF"));
        auto* barcode = child<QLineEdit>(&w, "seriNumarasi");
        QTest::keyClicks(barcode, QStringLiteral("8690001"));
        QTest::keyClick(barcode, Qt::Key_Return);
        auto* shown = w.findChild<TFormFiyatGor*>();
        QVERIFY(shown);
        QCOMPARE(child<QLabel>(shown, "fiyat")->text(), QStringLiteral("12,50"));
        QCOMPARE(child<QLabel>(shown, "urunAdi")->text(), QStringLiteral("FINDIK EZMESİ"));
        // The scan went to the price window, so the session stays empty.
        QVERIFY(w.session().isEmpty());
        // The caption drops AKTİF, so a single scan ends the mode.
        QCOMPARE(check->text(), QStringLiteral("FİYAT\nGÖR"));
        QTest::mouseClick(child<QPushButton>(shown, "btnKapat"), Qt::LeftButton);
        // btnKapat hides the price window, and the scanned code does not stay in the barcode
        // field.
        QVERIFY(shown->isHidden());
        QVERIFY(barcode->text().isEmpty());
    }

    // The keypad opened from btnBarkodTus enters a barcode, and Tamam scans it.
    void barcodeKeypad()
    {
        PosShop shop;
        TFormUrunSatis w(shop.ctx, shop.tone);
        w.show();
        QTest::mouseClick(child<QPushButton>(&w, "btnBarkodTus"), Qt::LeftButton);
        auto* pad = w.findChild<TFormTUTARGIR*>();
        QVERIFY(pad);
        // Digits only, as many as the barcode has.
        for (const char* k : {"tus_8", "tus_6", "tus_,", "tus_9", "tus_0", "tus_0", "tus_0", "tus_1"})
            QTest::mouseClick(child<QPushButton>(pad, k), Qt::LeftButton);
        // Eight presses give seven digits: the comma press adds nothing, so the entry reads
        // 8690001.
        QCOMPARE(pad->entry()->text(), QStringLiteral("8690001"));
        // Tamam scans the entry as if it had been typed, adding one line of 12,50.
        QTest::mouseClick(child<QPushButton>(pad, "btnTamam"), Qt::LeftButton);
        QCOMPARE(w.session().lines().size(), 1);
        QCOMPARE(child<QLabel>(&w, "labelToplamTutar")->text(), QStringLiteral("12,50"));
    }

    // Two customers share a name, so setting that name must ask which one is meant. The chosen
    // row's number goes into the musterino label.
    void customerPicker()
    {
        PosShop shop;
        const qint64 first = shop.db->insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), QStringLiteral("ALİ VELİ")}});
        const qint64 second = shop.db->insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), QStringLiteral("ALİ VELİ")}});
        TFormUrunSatis w(shop.ctx, shop.tone);
        w.show();
        auto* name = child<QLineEdit>(&w, "comboMusteriAdi");
        auto* no = child<QLabel>(&w, "musterino");
        // A shared name opens the picker with it; the picked one keeps its number.
        name->setText(QStringLiteral("ALİ VELİ"));
        // setText alone, with no typing, has already opened the picker. The number stays empty
        // until a row is picked.
        auto* picker = w.findChild<TFormCARI_LISTESI*>();
        QVERIFY(picker);
        QCOMPARE(picker->rowCount(), 2);
        QVERIFY(no->text().isEmpty());
        // Rows are matched on column 0 against the second customer's id, so the pick does not
        // depend on row order.
        for (int r = 0; r < picker->rowCount(); ++r)
            if (picker->grid()->model()->index(r, 0).data().toLongLong() == second)
                picker->pickRow(r);
        QCOMPARE(name->text(), QStringLiteral("ALİ VELİ"));
        QCOMPARE(no->text(), QString::number(second));
        QVERIFY(first != second);
        // Typed letter by letter, a name nobody has is cleared with its number.
        QTest::keyClicks(name, QStringLiteral("X"));
        // The X typed after ALİ VELİ makes a name no customer has, so both the name and the number
        // are cleared.
        QVERIFY(name->text().isEmpty());
        QVERIFY(no->text().isEmpty());
    }

    // The print modes of a payment: "4" records at once; an empty setting
    // asks, "KAPAT" leaves everything, "HAYIR" records with the note and
    // prints nothing; "1" prints the recorded number.
    void printModes()
    {
        // Numbers rise only when a sale is recorded: the KAPAT step uses none, so the HAYIR sale
        // gets 7000002.
        PosShop shop;
        TFormUrunSatis w(shop.ctx, shop.tone);
        w.show();
        auto* barcode = child<QLineEdit>(&w, "seriNumarasi");
        auto* nakit = child<QPushButton>(&w, "btnNakit");
        // Each call adds one FINDIK EZMESİ line of 12,50.
        auto scan = [&] {
            QTest::keyClicks(barcode, QStringLiteral("8690001"));
            QTest::keyClick(barcode, Qt::Key_Return);
        };

        // NAKİT on an empty cart only shows EmptyCart.
        QTest::mouseClick(nakit, Qt::LeftButton);
        QCOMPARE(shop.messages.texts().last(), RetailTexts::EmptyCart);

        // Mode 4 records with no dialog and reports the receipt number in a transient notice.
        shop.settings.write(QStringLiteral("NakitSatisFisi"), QStringLiteral("4"));
        scan();
        QTest::mouseClick(nakit, Qt::LeftButton);
        QCOMPARE(shop.rows("Satislar"), 1);
        QVERIFY(w.session().isEmpty());
        QVERIFY(w.findChildren<TFormDialog*>().isEmpty());
        auto* notice = w.findChild<QLabel*>(QStringLiteral("transientNotice"));
        QVERIFY(notice);
        QCOMPARE(notice->text(), QStringLiteral("Satış kaydedildi. Fiş No: 7000001"));
        QCOMPARE(child<QLabel>(&w, "labelToplamTutar")->text(), QStringLiteral("0,00"));

        // With the setting empty, NAKİT opens a TFormDialog that shows the payment type, the total
        // and the discount.
        shop.settings.write(QStringLiteral("NakitSatisFisi"), QString());
        scan();
        QTest::mouseClick(nakit, Qt::LeftButton);
        auto* dialog = w.findChild<TFormDialog*>();
        QVERIFY(dialog);
        QCOMPARE(child<QLabel>(dialog, "Label1")->text(), QStringLiteral("Ödeme Türü : NAKİT "));
        QCOMPARE(child<QLabel>(dialog, "Label2")->text(), QStringLiteral("Toplam Tutar : 12,50"));
        QCOMPARE(child<QLabel>(dialog, "Label3")->text(), QStringLiteral("İndirim : 0 TL"));
        // KAPAT records nothing and keeps the line in the cart.
        QTest::mouseClick(child<QPushButton>(dialog, "btnKapat"), Qt::LeftButton);
        QCOMPARE(shop.rows("Satislar"), 1);
        QCOMPARE(w.session().lines().size(), 1);
        // The dialog is deleted so that the next findChild returns the one opened by the next
        // click.
        delete dialog;

        QTest::mouseClick(nakit, Qt::LeftButton);
        dialog = w.findChild<TFormDialog*>();
        QVERIFY(dialog);
        // This note ends up in the sale's MusteriAdi column, as checked below.
        child<QLineEdit>(dialog, "satisNotu")->setText(QStringLiteral("kapıda"));
        // The money handed over: too little keeps the question open and says
        // what is missing; enough shows the change, stored with the sale.
        auto* tendered = child<QLineEdit>(dialog, "alinanPara");
        // 10 against a total of 12,50 leaves 2,50 missing, so HAYIR records nothing.
        QTest::keyClicks(tendered, QStringLiteral("10"));
        QTest::mouseClick(child<QPushButton>(dialog, "btnHayir"), Qt::LeftButton);
        QCOMPARE(shop.rows("Satislar"), 1);
        QCOMPARE(child<QLabel>(dialog, "lblParaUstu")->text(), QStringLiteral("Alınan para tutardan az: 2,50 eksik."));
        // 20 against 12,50 gives 7,50 change, and the label updates from the text alone, without a
        // click.
        tendered->setText(QStringLiteral("20"));
        QCOMPARE(child<QLabel>(dialog, "lblParaUstu")->text(), QStringLiteral("Para üstü: 7,50"));
        QVERIFY(child<QPushButton>(dialog, "btnAlinanPara")->height() >= 48);
        QTest::mouseClick(child<QPushButton>(dialog, "btnHayir"), Qt::LeftButton);
        QCOMPARE(shop.rows("Satislar"), 2);
        // Several notices may exist by now, so the last one is read. It adds the change on a
        // second line.
        QCOMPARE(w.findChildren<QLabel*>(QStringLiteral("transientNotice")).last()->text(),
                 QStringLiteral("Satış kaydedildi. Fiş No: 7000002\nPara üstü: 7,50"));
        // The tendered 20 and the 7,50 change are kept in satisHareketleri under satisNo
        // '7000002'.
        QCOMPARE(Money::fromDb(shop.db->scalar(QStringLiteral("SELECT \"alinanPara\" FROM \"satisHareketleri\" WHERE \"satisNo\"='7000002'"))),
                 Money::fromInt(20));
        QCOMPARE(Money::fromDb(shop.db->scalar(QStringLiteral("SELECT \"paraUstu\" FROM \"satisHareketleri\" WHERE \"satisNo\"='7000002'"))),
                 *Money::parse(QStringLiteral("7,5")));
        QCOMPARE(shop.db->scalar(QStringLiteral("SELECT \"MusteriAdi\" FROM \"Satislar\" WHERE \"SatisNo\"=7000002"))
                     .toString(),
                 QStringLiteral("kapıda"));
        // HAYIR records the sale without printing.
        QVERIFY(shop.printer.jobs().isEmpty());
        delete dialog;

        // Mode 1 records the sale and prints one receipt that carries the recorded number 7000003.
        shop.settings.write(QStringLiteral("NakitSatisFisi"), QStringLiteral("1"));
        scan();
        QTest::mouseClick(nakit, Qt::LeftButton);
        QCOMPARE(shop.printer.jobs().size(), 1);
        QVERIFY(shop.printer.jobs().at(0).text.contains(QStringLiteral("Fiş No : 7000003")));

        // Credit without a customer.
        scan();
        // Credit needs a picked customer. Without one, NoCustomer is shown, nothing is recorded,
        // and the scanned line stays in the cart.
        QTest::mouseClick(child<QPushButton>(&w, "btnVeresiye"), Qt::LeftButton);
        QCOMPARE(shop.messages.texts().last(), RetailTexts::NoCustomer);
        QCOMPARE(shop.rows("Satislar"), 3);

        // "ÇOKLU ÖDEME" opens the retail split dialog.
        QTest::mouseClick(child<QPushButton>(&w, "btnCokluOdeme"), Qt::LeftButton);
        // The split dialog's result is handed back by emitting handBack directly instead of
        // clicking through the dialog.
        auto* split = w.findChild<TFormCOKLUODEME*>();
        QVERIFY(split);
        SplitResult parts;
        // The whole payment goes to the nakit part.
        parts.nakit = Money::fromUnits(125000);
        // The setting is written before handBack fires, so the split sale is recorded at once
        // under mode 4.
        shop.settings.write(QStringLiteral("CokluOdemeSatisFisi"), QStringLiteral("4"));
        Q_EMIT split->handBack(parts);
        QCOMPARE(shop.rows("Satislar"), 4);
        // The fourth sale is stored with SatisTipi COKLUODEME.
        QCOMPARE(shop.db->scalar(QStringLiteral("SELECT \"SatisTipi\" FROM \"Satislar\" WHERE \"SatisNo\"=7000004"))
                     .toString(),
                 QStringLiteral("COKLUODEME"));
    }

    // The connection breaks right after the sale's commit: the counter
    // says the sale is saved, shows an empty sale, and a second NAKİT
    // records nothing.
    void saleSavedWhenTheConnectionBreaksAfterIt()
    {
        PosShop shop;
        // Mode 4 records on the click with no dialog, so the commit happens inside the NAKİT
        // click.
        shop.settings.write(QStringLiteral("NakitSatisFisi"), QStringLiteral("4"));
        TFormUrunSatis w(shop.ctx, shop.tone);
        w.show();
        auto* barcode = child<QLineEdit>(&w, "seriNumarasi");
        QTest::keyClicks(barcode, QStringLiteral("8690001"));
        QTest::keyClick(barcode, Qt::Key_Return);
        ConnectionBreaker breaker(*shop.db);
        bool armed = true;
        // The hook runs after each commit. std::exchange returns true only the first time, so the
        // connection breaks once, right after the sale's commit.
        shop.db->setAfterCommit([&] {
            if (std::exchange(armed, false))
                breaker.breakNow();
        });
        QTest::mouseClick(child<QPushButton>(&w, "btnNakit"), Qt::LeftButton);
        QCOMPARE(breaker.breaks(), 1);
        // No message shown during the click may contain kaydedilmedi, and the last one must start
        // with the saved-but wording.
        for (const QString& said : shop.messages.texts())
            QVERIFY2(!said.contains(QStringLiteral("kaydedilmedi")), qPrintable(said));
        QVERIFY(shop.messages.last().startsWith(QStringLiteral("İşleminiz kaydedildi, ancak")));
        QVERIFY(w.session().isEmpty());
        QCOMPARE(child<QLabel>(&w, "labelToplamTutar")->text(), QStringLiteral("0,00"));
        // Once mended, a second NAKİT finds the cart empty, so Satislar still holds one row.
        breaker.mend();
        QTest::mouseClick(child<QPushButton>(&w, "btnNakit"), Qt::LeftButton);
        QCOMPARE(shop.messages.last(), RetailTexts::EmptyCart);
        QCOMPARE(shop.rows("Satislar"), 1);
    }

    // The keypad's field mode: the typed amount lands in the field, dots removed.
    void keypadFieldMode()
    {
        // No shop is built here: the field mode needs only a message box and a host widget.
        ScriptedMessages messages;
        QWidget host;
        auto* field = new AmountEdit(&host);
        // openForField binds the pad to the AmountEdit, and the label passed shows both in the
        // title and in lblNeGiriliyor.
        auto* pad = TFormTUTARGIR::openForField(field, messages, &host, QStringLiteral("Maliyet"));
        QCOMPARE(pad->mode(), TFormTUTARGIR::Mode::Field);
        QCOMPARE(pad->windowTitle(), QStringLiteral("TUTAR GİR - Maliyet"));
        QCOMPARE(child<QLabel>(pad, "lblNeGiriliyor")->text(), QStringLiteral("Maliyet"));
        QTest::mouseClick(child<QPushButton>(pad, "btnTamam"), Qt::LeftButton);
        // Tamam on an empty entry shows EmptyMessage once and nothing else.
        QCOMPARE(messages.texts(), QStringList{TFormTUTARGIR::EmptyMessage});
        pad->entry()->setText(QStringLiteral("1.500"));
        QTest::mouseClick(child<QPushButton>(pad, "btnTamam"), Qt::LeftButton);
        QCOMPARE(field->text(), QStringLiteral("1500"));
    }

    void discountWindow()
    {
        PosShop shop;
        TFormUrunSatis w(shop.ctx, shop.tone);
        w.show();
        auto* open = child<QPushButton>(&w, "btnIndirim");
        QTest::mouseClick(open, Qt::LeftButton);
        // On an empty cart the discount button only shows EmptyCart.
        QCOMPARE(shop.messages.texts().last(), RetailTexts::EmptyCart);
        auto* barcode = child<QLineEdit>(&w, "seriNumarasi");
        for (int i = 0; i < 2; ++i) {
            QTest::keyClicks(barcode, QStringLiteral("8690001"));
            QTest::keyClick(barcode, Qt::Key_Return);
        }
        QTest::mouseClick(open, Qt::LeftButton);
        auto* d = w.findChild<TFormINDIRIMLER*>();
        QVERIFY(d);
        // The window opens with the cart total, 2 × 12,50 = 25,00.
        QCOMPARE(child<QLineEdit>(d, "editTutar")->text(), QStringLiteral("25,00"));
        QTest::mouseClick(child<QPushButton>(d, "btnGenelIndirim"), Qt::LeftButton);
        // Applying with no amount entered gives EmptyDiscount.
        QCOMPARE(shop.messages.texts().last(), DiscountForm::EmptyDiscount);
        QTest::mouseClick(child<QPushButton>(d, "tus_5"), Qt::LeftButton);
        // Key 5 enters a discount of 5, so the general total becomes 25,00 − 5 = 20,00 before it
        // is applied.
        QCOMPARE(child<QLineEdit>(d, "editGenelToplam")->text(), QStringLiteral("20,00"));
        QTest::mouseClick(child<QPushButton>(d, "btnGenelIndirim"), Qt::LeftButton);
        QCOMPARE(child<QLabel>(&w, "labelToplamTutar")->text(), QStringLiteral("20,00"));
        shop.settings.write(QStringLiteral("NakitSatisFisi"), QStringLiteral("4"));
        QTest::mouseClick(child<QPushButton>(&w, "btnNakit"), Qt::LeftButton);
        // Under mode 4 the discounted sale is recorded on NAKİT, and its Kazanc column holds 5.
        QCOMPARE(Money::fromDb(shop.db->scalar(QStringLiteral("SELECT \"Kazanc\" FROM \"Satislar\""))),
                 Money::fromInt(5));
    }

    void holds()
    {
        PosShop shop;
        // The window is held by unique_ptr so it can be replaced by a fresh one over the same
        // shop, as after a restart.
        auto w = std::make_unique<TFormUrunSatis>(shop.ctx, shop.tone);
        w->show();
        auto* hold = child<QPushButton>(w.get(), "btnMusteriBeklet");
        QTest::mouseClick(hold, Qt::LeftButton);
        // Holding an empty cart only shows NothingToHold and opens no slot dialog.
        QCOMPARE(shop.messages.texts().last(), RetailTexts::NothingToHold);
        QVERIFY(!w->findChild<TFormBeklemeyeAlma2*>());
        auto* barcode = child<QLineEdit>(w.get(), "seriNumarasi");
        for (int i = 0; i < 2; ++i) {
            QTest::keyClicks(barcode, QStringLiteral("8690001"));
            QTest::keyClick(barcode, Qt::Key_Return);
        }
        QTest::mouseClick(hold, Qt::LeftButton);
        auto* holds = w->findChild<TFormBeklemeyeAlma2*>();
        QVERIFY(holds);
        // Slot 2 takes both lines, which empties the session and switches the hold button to the
        // HoldTaken caption.
        QTest::mouseClick(holds->slotButton(2), Qt::LeftButton);
        QVERIFY(w->session().isEmpty());
        QCOMPARE(hold->text(), TouchButton::displayText(RetailTexts::HoldTaken));
        auto* parked = w->findChild<QLabel*>(QStringLiteral("transientNotice"));
        QVERIFY(parked);
        QCOMPARE(parked->text(), QStringLiteral("Müşteri beklemeye alındı: slot 2"));
        // QTRY_VERIFY polls until the slot dialog is gone, since it need not be gone when the
        // click returns.
        QTRY_VERIFY(!w->findChild<TFormBeklemeyeAlma2*>());

        // Restart: a new window shows the taken caption at opening.
        w = std::make_unique<TFormUrunSatis>(shop.ctx, shop.tone);
        w->show();
        hold = child<QPushButton>(w.get(), "btnMusteriBeklet");
        // The new window reads the stored hold when it opens, so its caption already shows
        // HoldTaken.
        QCOMPARE(hold->text(), TouchButton::displayText(RetailTexts::HoldTaken));
        QTest::mouseClick(hold, Qt::LeftButton);
        holds = w->findChild<TFormBeklemeyeAlma2*>();
        QVERIFY(holds);
        // Slot 2 shows the held 25,00, and empty slot 1 shows no amount.
        QCOMPARE(holds->amountLabel(2)->text(), QStringLiteral("Tutar :25,00"));
        QCOMPARE(holds->amountLabel(1)->text(), QString());
        QCOMPARE(holds->slotButton(2)->text(), TouchButton::displayText(RetailTexts::SlotTaken));
        // Taking slot 2 back restores both lines and the 25,00 total, and the caption returns to
        // HoldEmpty.
        QTest::mouseClick(holds->slotButton(2), Qt::LeftButton);
        QCOMPARE(w->session().lines().size(), 2);
        QCOMPARE(child<QLabel>(w.get(), "labelToplamTutar")->text(), QStringLiteral("25,00"));
        QCOMPARE(hold->text(), TouchButton::displayText(RetailTexts::HoldEmpty));
    }

    // "1" on the real print system: the PDF shows the recorded number.
    void printsOnTheReceiptPrinter()
    {
        // Both the queue name and the folder where the PDF is expected come from the environment.
        const QString queue = qEnvironmentVariable("KALVERO_TEST_PRINTER");
        const QString outDir = qEnvironmentVariable("KALVERO_TEST_PRINTER_OUT");
        if (queue.isEmpty()) {
            // With CI set to true, a missing queue is a failure; anywhere else the test is
            // skipped.
            if (qEnvironmentVariable("CI") == QLatin1String("true"))
                QFAIL("no CUPS test queue (KALVERO_TEST_PRINTER) and CI=true");
            QSKIP("no CUPS test queue (KALVERO_TEST_PRINTER)");
        }
        PosShop shop;
        // A real QtPrintSink takes the place of the recording printer, in a context built from the
        // shop's other parts.
        QtPrintSink sink(shop.messages);
        AppContext ctx{*shop.db, shop.settings, shop.messages, sink};
        // Numbers were issued before, and this counter's record is at 7000030.
        shop.db->transaction([&] { NumberCounters::issue(*shop.db, NumberCounters::Kind::Sale, 0); });
        // With 7000030 as the last number, the printed receipt must show 7000031.
        shop.settings.write(QStringLiteral("SonSatisNo"), QStringLiteral("7000030"));
        shop.settings.write(QStringLiteral("NakitSatisFisi"), QStringLiteral("1"));
        shop.settings.write(QStringLiteral("FisYazicisi"), queue);
        QDir out(outDir);
        // Old PDFs are removed so the wait below can expect exactly one file.
        for (const QString& f : out.entryList({QStringLiteral("*.pdf")}, QDir::Files))
            out.remove(f);
        TFormUrunSatis w(ctx, shop.tone);
        w.show();
        auto* barcode = child<QLineEdit>(&w, "seriNumarasi");
        QTest::keyClicks(barcode, QStringLiteral("8690001"));
        QTest::keyClick(barcode, Qt::Key_Return);
        QTest::mouseClick(child<QPushButton>(&w, "btnNakit"), Qt::LeftButton);
        // Printing must not show any message.
        QCOMPARE(shop.messages.texts(), QStringList());
        QString pdf;
        // Waits up to 90 s for a single PDF that has at least one page.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const auto files = out.entryList({QStringLiteral("*.pdf")}, QDir::Files);
                if (files.size() != 1)
                    return false;
                pdf = out.filePath(files.first());
                return ExternalTools::pdfPages(pdf) > 0;
            }(),
            90000);
        // The print system may still be finishing the file on a busy machine.
        QString text;
        // Then waits up to 30 s more for its text to contain No : 7000031.
        QTRY_VERIFY_WITH_TIMEOUT((text = ExternalTools::pdfText(pdf)).contains(QStringLiteral("No : 7000031")), 30000);
    }
};

// QTEST_MAIN supplies main() and runs each private slot in turn.
QTEST_MAIN(TestPosWindow)
#include "tst_poswindow.moc"
