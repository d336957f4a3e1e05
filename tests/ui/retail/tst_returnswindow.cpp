/*
 * Tests the returns window and the receipt list, both opened from the sales counter, against a
 * shop seeded with three products, each with 10 in stock. Sales are made through the counter's
 * session by sell(), so only the return and list steps are driven through the windows. The returns
 * window lists sales and the lines of the selected sale while the counter is disabled. Returning a
 * line puts stock back and shrinks the sale, while an exchange leaves a negative credit on the
 * counter. Answers to the window's questions come from the scripted message box, set before each
 * click.
 */
#include "../UiShop.h"
#include "TypeText.h"
#include "accounts/Customers.h"
#include "common/Tone.h"
#include "retail/RecordedSales.h"
#include "retail/ReturnTexts.h"
#include "retail/TFormFIS_LISTESI.h"
#include "retail/TFormUrunSatis.h"
#include "retail/TformUrunSatisIptali.h"

#include "TestKit.h"

#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Prices are given as text and stored through Money::parse, so "12,50" becomes the stored value of
// 12,50.
struct ReturnsShop : UiShop {
    RecordingTone tone;
    ReturnsShop()
    {
        product(QStringLiteral("FINDIK EZMESİ"), QStringLiteral("8690001"), QStringLiteral("12,50"));
        product(QStringLiteral("ÇAY"), QStringLiteral("8690002"), QStringLiteral("45"));
        product(QStringLiteral("KAHVE"), QStringLiteral("8690003"), QStringLiteral("60"));
    }
    void product(const QString& name, const QString& barcode, const QString& price)
    {
        db->insert(QStringLiteral("Urunler"), {{QStringLiteral("UrunAdi"), name},
                                               {QStringLiteral("SeriNumarasi"), barcode},
                                               {QStringLiteral("BirimSatisFiyati"), Money::parse(price)->toDb()},
                                               {QStringLiteral("StoktakiBirimMiktari"), Money::fromInt(10).toDb()}});
    }
    // Reads the current stock of one product by its barcode, as Money.
    Money stock(const char* barcode)
    {
        return Money::fromDb(db->scalar(QStringLiteral("SELECT \"StoktakiBirimMiktari\" FROM \"Urunler\" WHERE \"SeriNumarasi\"=?"),
                                        {QString::fromLatin1(barcode)}));
    }
};

using TestKit::child;

// Scans each barcode into the session, where each scan must add a line, then completes a cash sale
// without touching the window.
void sell(TFormUrunSatis& pos, const QStringList& barcodes)
{
    for (const QString& b : barcodes)
        QCOMPARE(pos.session().scanBarcode(b).kind, PosOutcome::Kind::LineAdded);
    QCOMPARE(pos.session().complete(SaleMode::Nakit).kind, PosOutcome::Kind::Completed);
}

} // namespace

class TestReturnsWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // "İADE" opens the window over the disabled counter; a line is returned
    // on the real window.
    void returnLine()
    {
        ReturnsShop shop;
        TFormUrunSatis pos(shop.ctx, shop.tone);
        pos.show();
        sell(pos, {QStringLiteral("8690001"), QStringLiteral("8690002")});
        // The sale took one of the 10 FINDIK EZMESİ, leaving 9.
        QCOMPARE(shop.stock("8690001"), Money::fromInt(9));

        QTest::mouseClick(child<QPushButton>(&pos, "btnIade"), Qt::LeftButton);
        TformUrunSatisIptali* w = nullptr;
        // The returns window is searched for among the top-level widgets instead of among the
        // counter's children.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* r = qobject_cast<TformUrunSatisIptali*>(top))
                w = r;
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Stok İade Satış İptali"));
        // The counter stays disabled while the returns window is open.
        QVERIFY(!pos.isEnabled());
        // One sale is listed, with its two lines.
        QCOMPARE(w->salesModel().rowCount(), 1);
        QCOMPARE(w->linesModel().rowCount(), 2);
        QCOMPARE(w->linesGrid()->model()->index(0, 1).data().toString(), QStringLiteral("FINDIK EZMESİ"));

        // "No" leaves everything.
        shop.messages.answer(false);
        // With the answer set to no, LineQuestion is asked and both lines stay.
        QTest::mouseClick(child<QPushButton>(w, "btnSeciliStokIade"), Qt::LeftButton);
        QCOMPARE(shop.messages.shown().last().text, ReturnTexts::LineQuestion);
        QCOMPARE(w->linesModel().rowCount(), 2);

        w->linesGrid()->selectRow(0);
        shop.messages.answer(true);
        // Yes returns the FINDIK EZMESİ line: stock goes back to 10, the sale's column 4 drops
        // from 57,50 to 45,00, and one Uruniade row is written.
        QTest::mouseClick(child<QPushButton>(w, "btnSeciliStokIade"), Qt::LeftButton);
        QCOMPARE(w->linesModel().rowCount(), 1);
        QCOMPARE(shop.stock("8690001"), Money::fromInt(10));
        QCOMPARE(w->salesGrid()->model()->index(0, 4).data().toString(), QStringLiteral("45,00"));
        QCOMPARE(shop.rows("Uruniade"), 1);
        // The notice says what to hand back.
        auto* notice = w->findChild<QLabel*>(QStringLiteral("transientNotice"));
        QVERIFY(notice);
        QVERIFY2(notice->text().endsWith(QStringLiteral("satırı iade alındı. Müşteriye ödenecek: 12,50 TL")),
                 qPrintable(notice->text()));

        // "Fiş No" narrows; an unknown customer name clears the field.
        QTest::keyClicks(child<QLineEdit>(w, "EditFisNo"), QStringLiteral("99"));
        // Fiş No 99 matches no sale, so both lists go empty; btnTemizle brings the sale back.
        QCOMPARE(w->salesModel().rowCount(), 0);
        QCOMPARE(w->linesModel().rowCount(), 0);
        QTest::mouseClick(child<QPushButton>(w, "btnTemizle"), Qt::LeftButton);
        QCOMPARE(w->salesModel().rowCount(), 1);
        w->chooseCustomer(QStringLiteral("YOK BÖYLE BİRİ"));
        // An unknown customer name leaves the field empty.
        QVERIFY(child<QLineEdit>(w, "comboCariAdi")->text().isEmpty());

        w->close();
        // Posted deletions run before the check that the counter is enabled again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(pos.isEnabled());
    }

    // "İADE AL" / "DEĞİŞİM YAP" on a cash sale of 45,00: the counter starts
    // from −45,00 and a product of 60,00 brings it to 15,00.
    void exchange()
    {
        ReturnsShop shop;
        TFormUrunSatis pos(shop.ctx, shop.tone);
        pos.show();
        // One cash sale of ÇAY at 45,00.
        sell(pos, {QStringLiteral("8690002")});
        TformUrunSatisIptali* w = pos.openReturns();
        shop.messages.answer(true);
        // Yes turns the sale into an exchange, and the message shown is titled Satış İptali.
        QTest::mouseClick(child<QPushButton>(w, "btnIadeDegisim"), Qt::LeftButton);
        QCOMPARE(shop.messages.shown().last().title, QStringLiteral("Satış İptali"));
        // Pending deletions run so the returns window is gone before the counter is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(pos.isEnabled());
        QVERIFY(pos.session().isEmpty());
        auto* total = child<QLabel>(&pos, "labelToplamTutar");
        // The cart is empty, yet the total shows the 45,00 credit as a negative amount.
        QCOMPARE(total->text(), QStringLiteral("-45,00"));
        // The counter says what the negative amount is.
        auto* caption = child<QLabel>(&pos, "labelIndirim");
        QVERIFY(caption->isVisible());
        QCOMPARE(caption->text(), QStringLiteral("Değişim alacağı: 45,00"));
        auto* barcode = child<QLineEdit>(&pos, "seriNumarasi");
        QTest::keyClicks(barcode, QStringLiteral("8690003"));
        QTest::keyClick(barcode, Qt::Key_Return);
        // KAHVE at 60,00 minus the 45,00 credit gives 15,00.
        QCOMPARE(total->text(), QStringLiteral("15,00"));
        // Satislar has no rows: the original sale is gone, and the new one is not recorded yet.
        QCOMPARE(shop.rows("Satislar"), 0);
    }

    // With one line of several selected, the exchange's question says it
    // takes back the whole sale.
    void exchangeOfASaleOfSeveralLines()
    {
        ReturnsShop shop;
        TFormUrunSatis pos(shop.ctx, shop.tone);
        pos.show();
        sell(pos, {QStringLiteral("8690001"), QStringLiteral("8690002")});
        TformUrunSatisIptali* w = pos.openReturns();
        // With only row 1 selected, the question still starts with ExchangeTakesWholeSale.
        // Answering no keeps the one sale.
        w->linesGrid()->selectRow(1);
        shop.messages.answer(false);
        QTest::mouseClick(child<QPushButton>(w, "btnIadeDegisim"), Qt::LeftButton);
        QVERIFY(shop.messages.shown().last().text.startsWith(ReturnTexts::ExchangeTakesWholeSale));
        QCOMPARE(shop.rows("Satislar"), 1);
        w->close();
    }

    // "Cari Adı" narrows as typed and chooses on Enter; emptied, it shows
    // the sales without a customer. A whole return prints its slip after it
    // is saved; a sale another counter took back is refused.
    void customerSlipAndStale()
    {
        ReturnsShop shop;
        const qint64 customer = shop.db->insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), QStringLiteral("AYŞE KAYA")}});
        TFormUrunSatis pos(shop.ctx, shop.tone);
        pos.show();
        // A cash sale of FINDIK EZMESİ and then a credit sale of ÇAY to AYŞE KAYA give two listed
        // sales.
        sell(pos, {QStringLiteral("8690001")});
        QVERIFY(pos.session().scanBarcode(QStringLiteral("8690002")).kind == PosOutcome::Kind::LineAdded);
        pos.session().pickCustomer(*Customers::byNumber(*shop.db, customer));
        QCOMPARE(pos.session().complete(SaleMode::Veresiye).kind, PosOutcome::Kind::Completed);
        TformUrunSatisIptali* w = pos.openReturns();
        QCOMPARE(w->salesModel().rowCount(), 2);

        auto* name = child<QLineEdit>(w, "comboCariAdi");
        // typeText enters one character at a time. After AYŞE the completer offers the single
        // matching name.
        typeText(name, QStringLiteral("AYŞE"));
        QCOMPARE(name->completer()->model()->rowCount(), 1);
        typeText(name, QStringLiteral(" KAYA"));
        // Enter chooses the customer, leaving only the credit sale in the list.
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(w->salesModel().rowCount(), 1);
        QCOMPARE(w->salesModel().sale(0).customerNo, customer);
        name->selectAll();
        // Clearing the field lists only the sale with no customer, whose customerNo is 0.
        QTest::keyClick(name, Qt::Key_Backspace);
        QCOMPARE(w->salesModel().rowCount(), 1);
        QCOMPARE(w->salesModel().sale(0).customerNo, qint64(0));

        // Another counter returns the cash sale while this list shows it.
        SaleReturn other(*shop.db);
        // A separate SaleReturn on the same database takes back the cash sale while the window
        // still lists it.
        QVERIFY(other.returnSale(w->salesModel().sale(0).key, w->salesModel().sale(0).total).returned);
        shop.messages.answer(true);
        QTest::mouseClick(child<QPushButton>(w, "btnFisiIadeYazdir"), Qt::LeftButton);
        // The window refuses with Stale, reloads to an empty list and prints nothing.
        QCOMPARE(shop.messages.last(), ReturnTexts::Stale);
        QCOMPARE(w->salesModel().rowCount(), 0);
        QVERIFY(shop.printer.jobs().isEmpty());

        QTest::mouseClick(child<QPushButton>(w, "btnTemizle"), Qt::LeftButton);
        QCOMPARE(w->salesModel().rowCount(), 1);
        shop.messages.answer(true);
        // After clearing, only the credit sale is left. Returning it prints an İADE FİŞİ naming
        // ÇAY and brings the customer's ToplamBorc back to zero.
        QTest::mouseClick(child<QPushButton>(w, "btnFisiIadeYazdir"), Qt::LeftButton);
        QCOMPARE(shop.messages.shown().last().title, ReturnTexts::ReturnTitle);
        QCOMPARE(w->salesModel().rowCount(), 0);
        QCOMPARE(shop.printer.jobs().size(), 1);
        QVERIFY(shop.printer.jobs().first().text.contains(QStringLiteral("İADE FİŞİ")));
        QVERIFY(shop.printer.jobs().first().text.contains(QStringLiteral("ÇAY")));
        QCOMPARE(Money::fromDb(shop.db->scalar(QStringLiteral("SELECT \"ToplamBorc\" FROM \"Musteriler\""))), Money());
    }

    // The receipt list prints the newest sale on the receipt printer.
    void receiptList()
    {
        ReturnsShop shop;
        TFormUrunSatis pos(shop.ctx, shop.tone);
        pos.show();
        sell(pos, {QStringLiteral("8690001")});
        sell(pos, {QStringLiteral("8690003")});
        // The last-receipt print goes to the queue named in FisYazicisi.
        shop.settings.write(Setting::FisYazicisi, QStringLiteral("TERMAL"));
        QTest::mouseClick(child<QPushButton>(&pos, "btnFisListesi"), Qt::LeftButton);
        TFormFIS_LISTESI* w = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* r = qobject_cast<TFormFIS_LISTESI*>(top))
                w = r;
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("FİŞ LISTESİ"));
        // Newest first: the second sale, 7000002, is in row 0.
        QCOMPARE(w->grid()->model()->index(0, 0).data().toString(), QStringLiteral("7000002"));
        w->grid()->selectRow(1);
        // Showing the selected older receipt makes a preview job with FINDIK EZMESİ. The
        // last-receipt button prints 7000002 on TERMAL without a preview.
        QTest::mouseClick(child<QPushButton>(w, "btnSeciliFisGoster"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(w, "btnSonFisYazdir"), Qt::LeftButton);
        QCOMPARE(shop.printer.jobs().size(), 2);
        QVERIFY(shop.printer.jobs().at(0).preview);
        QVERIFY(shop.printer.jobs().at(0).text.contains(QStringLiteral("FINDIK EZMESİ")));
        QVERIFY(!shop.printer.jobs().at(1).preview);
        QCOMPARE(shop.printer.jobs().at(1).printer, QStringLiteral("TERMAL"));
        QVERIFY(shop.printer.jobs().at(1).text.contains(QStringLiteral("Fiş No : 7000002")));
        QVERIFY(shop.printer.jobs().at(1).text.contains(QStringLiteral("BİZİ TERCİH ETTİĞİNZ İÇİN TEŞEKKÜRLER")));
        // The window closes with the counter.
        pos.close();
        // Posted deletions run so that a list window closed along with the counter is really gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        bool open = false;
        for (QWidget* top : QApplication::topLevelWidgets())
            open |= qobject_cast<TFormFIS_LISTESI*>(top) != nullptr;
        QVERIFY(!open);
    }
};

// QTEST_MAIN supplies main() and runs each private slot in turn.
QTEST_MAIN(TestReturnsWindow)
#include "tst_returnswindow.moc"
