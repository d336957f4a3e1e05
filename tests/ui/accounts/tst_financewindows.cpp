/*
 * Qt Test cases that drive the finance windows as an operator would. The finance list opens the
 * collection and payment windows, and quick-adds, edits, blacklists and deletes customers. The
 * account statement edits and removes movements, filters them by customer number and draws a
 * balance chart. Each case runs on its own UiShop with the clock fixed for the whole program, so
 * shown moments are predictable. Scripted message answers stand in for the operator's replies to
 * questions.
 */
#include "../UiShop.h"
#include "common/DateRange.h"
#include "accounts/AccountPostings.h"
#include "accounts/AccountTexts.h"
#include "accounts/Customers.h"
#include "accounts/CustomerListModel.h"
#include "accounts/MovementListModel.h"
#include "accounts/TFormCariHesapEkstresi3.h"
#include "widgets/ChartView.h"
#include "accounts/TFormOdeme3.h"
#include "accounts/TFormTahsilat3.h"
#include "accounts/TformAylikOdemeler3.h"
#include "common/Clock.h"
#include "intake/IntakeTexts.h"
#include "widgets/ScreenKeyboard.h"

#include <QColor>
#include <QComboBox>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTabWidget>
#include <QTest>

namespace {

qint64 addCustomer(UiShop& shop, const QString& name, const char* balance)
{
    // Inserts a customer straight into the table, with a balance parsed from text such as "500",
    // and returns the new row's number.
    return shop.db->insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), name},
                                                         {QStringLiteral("TelefonNumarasi"), QStringLiteral("05321112233")},
                                                         {QStringLiteral("ToplamBorc"), Money::parse(QString::fromLatin1(balance))->toDb()}});
}

template <class T>
T* shownWindow()
{
    // The first visible top-level widget of type T, or nullptr. Collection, payment and edit
    // windows are separate top-level windows, so they are found this way.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<T*>(w); found && w->isVisible())
            return found;
    return nullptr;
}

// Saves the open collection or payment window without a receipt: the
// window says `text` under `title` and the finance list is usable again.
void saveWithoutReceipt(UiShop& shop, QWidget* window, const QWidget& list, const QString& text, const QString& title)
{
    shop.messages.answer(false); // no receipt
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnKaydet")), Qt::LeftButton);
    // The last message after saving is checked for both its text and its title.
    QCOMPARE(shop.messages.shown().last().text, text);
    QCOMPARE(shop.messages.shown().last().title, title);
    // Polled, because the list is enabled again only once the window has closed.
    QTRY_VERIFY(list.isEnabled());
}

} // namespace

class TestFinanceWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The clock is fixed for every case, so each posting gets the same moment, which the grid
    // check further on reads to the second.
    void initTestCase() { Clock::setFixed(QDateTime(QDate(2026, 12, 12), QTime(10, 0))); }
    // Gives the clock back to the system once all cases have run.
    void cleanupTestCase() { Clock::setFixed(QDateTime()); }

    // "TAHSİLAT" from the finance list: the collection saved shows in the
    // list's balance and movements as soon as its window closes.
    void collectionFromTheFinanceList()
    {
        UiShop shop;
        addCustomer(shop, QStringLiteral("AHMET"), "0");
        const qint64 c = addCustomer(shop, QStringLiteral("ZEKİ"), "500");
        TformAylikOdemeler3 list(shop.ctx);
        list.setAttribute(Qt::WA_DeleteOnClose, false);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.selectCustomer(c);
        QCOMPARE(list.balanceLabel()->text(), QStringLiteral("500,00"));
        QCOMPARE(list.movementModel()->rowCount(), 0);

        QTest::mouseClick(list.findChild<QPushButton*>(QStringLiteral("btnTahsilat")), Qt::LeftButton);
        auto* w = shownWindow<TFormTahsilat3>();
        QVERIFY(w);
        // The list stays disabled while the collection window is open.
        QVERIFY(!list.isEnabled());
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("LabelMusteriAdi"))->text(), QStringLiteral("ZEKİ"));
        // Emptying the amount puts "0" back; saving then is refused.
        w->amountField()->selectAll();
        QTest::keyClick(w->amountField(), Qt::Key_Backspace);
        QCOMPARE(w->amountField()->text(), QStringLiteral("0"));
        // The type is set first, so the refusal that follows comes from the zero amount alone.
        w->typeField()->setCurrentIndex(w->typeField()->findText(QStringLiteral("Kredi Kartı")));
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnKaydet")), Qt::LeftButton);
        QCOMPARE(shop.messages.last(), AccountTexts::CollectionAmountZero);

        // Typed over the "0": the zero goes and all nine digits fit.
        QTest::keyClicks(w->amountField(), QStringLiteral("1234567890"));
        QCOMPARE(w->amountField()->text(), QStringLiteral("123456789"));
        // A discount above the amount is refused; nothing is saved.
        w->amountField()->selectAll();
        // Selecting all first makes the typed 10 replace the nine-digit amount.
        QTest::keyClicks(w->amountField(), QStringLiteral("10"));
        QTest::keyClicks(w->discountField(), QStringLiteral("1000"));
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnKaydet")), Qt::LeftButton);
        QCOMPARE(shop.messages.last(), IntakeTexts::DiscountTooLarge);
        QCOMPARE(shop.db->scalar(QStringLiteral("SELECT COUNT(*) FROM \"Finans\"")).toInt(), 0);
        // Cleared so that the later 20 goes into an empty discount field.
        w->discountField()->clear();

        w->amountField()->selectAll();
        QTest::keyClicks(w->amountField(), QStringLiteral("100"));
        QTest::keyClicks(w->discountField(), QStringLiteral("20"));
        QTest::keyClicks(w->noteField(), QStringLiteral("elden"));
        // Worked example: an amount of 100 plus a discount of 20 takes 120 off the balance, 500 −
        // 120 = 380,00, and the movement's credit (alacak) is 120.
        saveWithoutReceipt(shop, w, list,
                           AccountTexts::newBalance(QStringLiteral("ZEKİ"), QStringLiteral("380,00")) + AccountTexts::CollectionAdded,
                           AccountTexts::CollectionTitle);
        QCOMPARE(list.balanceLabel()->text(), QStringLiteral("380,00"));
        QCOMPARE(list.movementModel()->rowCount(), 1);
        QCOMPARE(list.movementModel()->movement(0).alacak, Money::fromInt(120));
        QCOMPARE(list.movementModel()->movement(0).islemTipi, QStringLiteral("Kredi Kartı"));
        // Its moment as the grid shows it, to the second.
        QCOMPARE(list.movementModel()->index(0, 0).data().toString(), QStringLiteral("12.12.2026 10:00:00"));
        // Answering no to the receipt question leaves the printer without jobs.
        QCOMPARE(shop.printer.jobs().size(), 0);
    }

    // "ÖDEME" from the finance list opens "PARA VERİYORUM": an empty amount
    // is refused, a payment saved raises the balance and lists its movement
    // as soon as the window closes; the statement edits and removes it.
    void paymentFromTheFinanceList()
    {
        UiShop shop;
        const qint64 c = addCustomer(shop, QStringLiteral("ZEKİ"), "500");
        TformAylikOdemeler3 list(shop.ctx);
        list.setAttribute(Qt::WA_DeleteOnClose, false);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.selectCustomer(c);

        QTest::mouseClick(list.findChild<QPushButton*>(QStringLiteral("btnOdeme")), Qt::LeftButton);
        auto* w = shownWindow<TFormOdeme3>();
        QVERIFY(w);
        QVERIFY(!list.isEnabled());
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("LabelMusteriAdi"))->text(), QStringLiteral("ZEKİ"));
        // No payment type, then an empty amount: each refused, nothing saved.
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnKaydet")), Qt::LeftButton);
        // With no type chosen, the first refusal names the missing type.
        QCOMPARE(shop.messages.last(), AccountTexts::PaymentTypeEmpty);
        w->typeField()->setCurrentIndex(w->typeField()->findText(QStringLiteral("Nakit")));
        w->amountField()->selectAll();
        QTest::keyClick(w->amountField(), Qt::Key_Backspace);
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnKaydet")), Qt::LeftButton);
        QCOMPARE(shop.messages.last(), AccountTexts::PaymentAmountZero);
        QVERIFY(w->isVisible());
        // No row reached cariHareketleri after either refusal, and the window is still open.
        QCOMPARE(shop.rows("cariHareketleri"), 0);

        // "KLAVYE" types into the field that has the focus.
        w->amountField()->setFocus();
        w->amountField()->selectAll();
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnKlavye")), Qt::LeftButton);
        QVERIFY(ScreenKeyboard::current());
        // The on-screen keyboard found through ScreenKeyboard::current() types into the focused
        // amount field. Its key tus_1 replaces the selected text with 1.
        QTest::mouseClick(ScreenKeyboard::current()->findChild<QPushButton*>(QStringLiteral("tus_1")), Qt::LeftButton);
        QCOMPARE(w->amountField()->text(), QStringLiteral("1"));
        // Closing the keyboard before typing lets the key clicks go to the amount field, which
        // then reads 150.
        ScreenKeyboard::current()->close();
        QTest::keyClicks(w->amountField(), QStringLiteral("50"));
        QTest::keyClicks(w->noteField(), QStringLiteral("avans"));
        // A payment raises the balance: 500 + 150 = 650,00, booked as a debit (borc) of 150 with
        // no credit.
        saveWithoutReceipt(shop, w, list,
                           AccountTexts::newBalance(QStringLiteral("ZEKİ"), QStringLiteral("650,00")) + AccountTexts::PaymentAdded,
                           AccountTexts::PaymentTitle);
        QCOMPARE(list.balanceLabel()->text(), QStringLiteral("650,00"));
        QCOMPARE(list.movementModel()->rowCount(), 1);
        QCOMPARE(list.movementModel()->movement(0).borc, Money::fromInt(150));
        QCOMPARE(list.movementModel()->movement(0).alacak, Money());
        QCOMPARE(shop.printer.jobs().size(), 0);

        // From the statement: the payment opens in "PARA VERİYORUM" to edit.
        QPointer<TFormCariHesapEkstresi3> st = new TFormCariHesapEkstresi3(shop.ctx, c);
        st->show();
        QVERIFY(QTest::qWaitForWindowExposed(st));
        // A click makes row 0 current; the double click on the same point then opens its movement.
        const QPoint at = st->grid()->visualRect(st->model()->index(0, 0)).center();
        QTest::mouseClick(st->grid()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(st->grid()->viewport(), Qt::LeftButton, {}, at);
        w = shownWindow<TFormOdeme3>();
        QVERIFY(w);
        QVERIFY(w->editMode());
        // The edit window shows the stored amount with no decimals.
        QCOMPARE(w->amountField()->text(), QStringLiteral("150"));
        QCOMPARE(w->noteField()->text(), QStringLiteral("avans"));
        w->amountField()->setText(QStringLiteral("120"));
        shop.messages.answer(false);
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnKaydet")), Qt::LeftButton);
        // Editing 150 down to 120 lowers the balance by 30, so 650 − 30 = 620,00. Only the tail of
        // the message is checked, and QVERIFY2 prints the whole message when the check fails.
        QVERIFY2(shop.messages.last().endsWith(QStringLiteral(" yeni bakiye: 620,00 TL\n") + AccountTexts::PaymentUpdated),
                 qPrintable(shop.messages.last()));
        QTRY_VERIFY(st->isEnabled());
        QCOMPARE(st->model()->movement(0).borc, Money::fromInt(120));
        QCOMPARE(Customers::byNumber(*shop.db, c)->balance, Money::fromInt(620));
        st->close();
    }

    // The quick add, "Cari Düzenle" → "Güncelle", blacklisting (grey at
    // once) and "CARİ SİL" as the finance list runs them.
    void customerActions()
    {
        UiShop shop;
        TformAylikOdemeler3 list(shop.ctx);
        list.setAttribute(Qt::WA_DeleteOnClose, false);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // With no customer yet, starting a collection is refused.
        list.tahsilat();
        QCOMPARE(shop.messages.last(), AccountTexts::NoCustomer);

        auto* name = list.findChild<QLineEdit*>(QStringLiteral("EditYeniCariAdi"));
        auto* phone = list.findChild<QLineEdit*>(QStringLiteral("EditYeniTelefon"));
        auto* save = list.findChild<QPushButton*>(QStringLiteral("btnKaydet"));
        name->setText(QStringLiteral("VELİ"));
        QTest::mouseClick(save, Qt::LeftButton);
        // A name without a phone is refused, and no customer is inserted.
        QCOMPARE(shop.messages.last(), AccountTexts::PhoneEmpty);
        QCOMPARE(shop.rows("Musteriler"), 0);
        phone->setText(QStringLiteral("05321112233"));
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(shop.rows("Musteriler"), 1);
        // The new customer becomes the current one, with a zero balance.
        QCOMPARE(list.current()->name, QStringLiteral("VELİ"));
        QCOMPARE(list.balanceLabel()->text(), QStringLiteral("0,00"));

        // Switches the save button from adding a customer to updating the current one.
        list.cariDuzenle();
        QCOMPARE(save->text(), QStringLiteral("Güncelle"));
        name->setText(QStringLiteral("VELİ CAN"));
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(shop.messages.last(), AccountTexts::Updated);
        QCOMPARE(list.current()->name, QStringLiteral("VELİ CAN"));
        // Still one customer: the update changed the row instead of adding another.
        QCOMPARE(shop.rows("Musteriler"), 1);

        // Each blacklist change asks for confirmation, and a yes lets it go through.
        shop.messages.answer(true);
        list.setBlacklisted(true);
        QCOMPARE(shop.messages.shown().last().title, AccountTexts::BlacklistTitle);
        // The blacklisted customer's row turns grey in the list's model at once, without reopening
        // the list.
        QCOMPARE(list.customerModel()->data(list.customerModel()->index(0, 0), Qt::BackgroundRole).value<QColor>(),
                 QColor(158, 158, 158));
        shop.messages.answer(true);
        list.setBlacklisted(false);
        // With the mark removed, the row has no background at all.
        QVERIFY(!list.customerModel()->data(list.customerModel()->index(0, 0), Qt::BackgroundRole).isValid());

        // A nonzero balance written straight into the table makes the delete refused. Zeroing it
        // again lets the confirmed delete go through.
        shop.db->exec(QStringLiteral("UPDATE \"Musteriler\" SET \"ToplamBorc\"=-50000"));
        list.cariSil();
        QCOMPARE(shop.messages.last(), AccountTexts::DeleteRefused);
        shop.db->exec(QStringLiteral("UPDATE \"Musteriler\" SET \"ToplamBorc\"=0"));
        shop.messages.answer(true);
        list.cariSil();
        QCOMPARE(shop.messages.shown().last().title, AccountTexts::CustomerListTitle);
        QCOMPARE(shop.rows("Musteriler"), 0);
    }

    // The statement's double-click edits a discounted collection (the
    // discount stays), and "Sil" in the edit window removes it and closes
    // the statement: the balance is back where it started.
    void editAndRemoveFromTheStatement()
    {
        UiShop shop;
        const qint64 c = addCustomer(shop, QStringLiteral("ZEKİ"), "500");
        // Posted directly: a collection of 100 with a discount of 20 leaves the balance at 500 −
        // 120 = 380 before the statement opens.
        AccountPostings::postNew(*shop.db, AccountPostings::Kind::Collection, c,
                                 {AmountInput::fromText(QStringLiteral("100")), QStringLiteral("Nakit"),
                                  AmountInput::fromText(QStringLiteral("20")), QStringLiteral("kasa"), {}, {}});
        QPointer<TFormCariHesapEkstresi3> s = new TFormCariHesapEkstresi3(shop.ctx, c);
        s->show();
        QVERIFY(QTest::qWaitForWindowExposed(s));
        // Opens the movement in row 0 and returns the collection window it brings up, or nullptr.
        auto doubleClickRow = [&] {
            const QPoint at = s->grid()->visualRect(s->model()->index(0, 0)).center();
            QTest::mouseClick(s->grid()->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(s->grid()->viewport(), Qt::LeftButton, {}, at);
            return shownWindow<TFormTahsilat3>();
        };
        auto* w = doubleClickRow();
        QVERIFY(w);
        QVERIFY(w->editMode());
        QCOMPARE(w->amountField()->text(), QStringLiteral("100"));
        QCOMPARE(w->discountField()->text(), QStringLiteral("20"));
        // In edit mode the discount is shown but cannot be changed.
        QVERIFY(w->discountField()->isReadOnly());
        QCOMPARE(w->noteField()->text(), QStringLiteral("kasa"));
        QVERIFY(!w->findChild<QPushButton*>(QStringLiteral("btnSil"))->isHidden());
        w->amountField()->setText(QStringLiteral("70"));
        shop.messages.answer(false);
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnKaydet")), Qt::LeftButton);
        // Worked example: the amount goes from 100 to 70 while the discount of 20 stays, so the
        // credit is 90 and the balance is 500 − 90 = 410,00.
        QVERIFY(shop.messages.last().endsWith(QStringLiteral(" yeni bakiye: 410,00 TL\n") + AccountTexts::CollectionUpdated));
        QTRY_VERIFY(s->isEnabled());
        QCOMPARE(s->model()->movement(0).alacak, Money::fromInt(90));
        QCOMPARE(Customers::byNumber(*shop.db, c)->balance, Money::fromInt(410));

        w = doubleClickRow();
        QVERIFY(w);
        // A yes to the removal question. After it, the second-to-last message carries the
        // statement's title and the last one reports the removal.
        shop.messages.answer(true);
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnSil")), Qt::LeftButton);
        QCOMPARE(shop.messages.shown().at(shop.messages.shown().size() - 2).title, AccountTexts::StatementTitle);
        QCOMPARE(shop.messages.last(), AccountTexts::Removed);
        // The statement closes and is deleted after the removal, which the QPointer shows as null.
        // Polling waits for the deferred deletion.
        QTRY_VERIFY(!s);
        QCOMPARE(Customers::byNumber(*shop.db, c)->balance, Money::fromInt(500));
        QCOMPARE(shop.rows("cariHareketleri"), 0);
        // Both the movement and its Finans row are gone, and the balance is back at its starting
        // 500.
        QCOMPARE(shop.rows("Finans"), 0);
    }

    // "Tamam" lists the statement's customer only, not a same-named one.
    void tamamBesideASameNamedCustomer()
    {
        UiShop shop;
        const qint64 c = addCustomer(shop, QStringLiteral("ALİ"), "0");
        const qint64 twin = addCustomer(shop, QStringLiteral("ALİ"), "0");
        // Three movements on one day: one for the statement's customer and two for a same-named
        // customer. Matching by name would list all three.
        for (qint64 who : {c, twin, twin})
            shop.db->insert(QStringLiteral("cariHareketleri"),
                            {{QStringLiteral("MusteriNo"), QString::number(who)},
                             {QStringLiteral("MusteriAdi"), QStringLiteral("ALİ")},
                             {QStringLiteral("HareketTipi"), QStringLiteral("POS Satış")},
                             {QStringLiteral("Borc"), Money::fromInt(25).toDb()},
                             {QStringLiteral("Tarih"), Database::toDb(QDate(2026, 12, 10))},
                             {QStringLiteral("DetayliTarih"), Database::toDb(QDateTime(QDate(2026, 12, 10), QTime(9, 0)))}});
        // Not shown yet; the rows are read at construction.
        TFormCariHesapEkstresi3 s(shop.ctx, c);
        s.setAttribute(Qt::WA_DeleteOnClose, false);
        QCOMPARE(s.model()->rowCount(), 1);
        // Tamam runs the listing again, which must still match by customer number and not by name.
        QTest::mouseClick(s.findChild<QPushButton*>(QStringLiteral("btnTamam")), Qt::LeftButton);
        QCOMPARE(s.model()->rowCount(), 1);
        QCOMPARE(s.model()->movement(0).customerNo, c);
        // The pickers are blank until touched; a start of the day after tomorrow is refused.
        QVERIFY(!s.chosen(s.startPicker()));
        s.choose(s.startPicker(), QDate(2026, 12, 14));
        QTest::mouseClick(s.findChild<QPushButton*>(QStringLiteral("btnTamam")), Qt::LeftButton);
        QCOMPARE(shop.messages.last(), DateRange::StartInFuture);
        // A sale cannot be cancelled or edited here.
        s.cancelRow(0);
        QCOMPARE(shop.messages.last(), AccountTexts::CancelOnlyCollectionPayment);

        // The balance picture over the pickers' month, its sale marked; the
        // same-named customer's movements stay out.
        s.resize(900, 600);
        s.show();
        auto* chart = s.findChild<ChartView*>(QStringLiteral("grafikBakiye"));
        QVERIFY(chart);
        s.findChild<QTabWidget*>(QStringLiteral("tabEkstre"))->setCurrentWidget(chart);
        // One point per day of the pickers' month, polled until the chart has laid itself out.
        QTRY_COMPARE(chart->layout().points.size(), 31);
        QCOMPARE(chart->layout().marks.size(), 2);
        QCOMPARE(chart->layout().marks[1].size(), 1); // the sale of 10.12
        // The sale's mark sits exactly on one of the balance points.
        QCOMPARE(chart->layout().marks[1].first(), chart->layout().points[28]);
    }
};

QTEST_MAIN(TestFinanceWindows)
#include "tst_financewindows.moc"
