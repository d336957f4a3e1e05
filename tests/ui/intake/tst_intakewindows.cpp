/*
 * Qt Test cases that drive the intake windows from the main form the way an operator would:
 * holding and resuming an intake, editing service templates, editing the operation catalogue, and
 * opening the about window's support links. Each test builds a fresh UiShop, which supplies the
 * context, the database and the captured messages, and a TMdiForm over it. The test clicks widgets
 * found by object name, then checks captions, the shop's recorded messages and table row counts.
 * Modal windows are found among the visible top-level widgets, and the tests check that the main
 * form is disabled while one is open and enabled again after it closes.
 */
#include "../UiShop.h"
#include "common/Clock.h"
#include "data/TableNames.h"
#include "intake/HeldIntakes.h"
#include "intake/IntakePanel.h"
#include "intake/IntakeTexts.h"
#include "intake/OperationCatalogue.h"
#include "intake/TFormBeklemeyeAlma.h"
#include "intake/TFormHizmetSablon.h"
#include "intake/TFormYapilacakIslemler.h"
#include "main/TFormHakkinda.h"
#include "main/TMdiForm.h"
#include "update/SupportLinks.h"
#include "widgets/NumberEdit.h"

#include "TestKit.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

namespace {

using TestKit::child;

// Returns the first visible top-level widget of type T, or nullptr. Hidden instances are skipped,
// so a window that was closed but not yet deleted counts as gone.
template <class T>
T* openWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
            return t;
    return nullptr;
}

// Captions are stored with "\r\n" breaks but buttons are expected to show "\n". For example,
// "MÜŞTERİ\r\nBEKLET" is compared as "MÜŞTERİ\nBEKLET".
QString shown(const QString& caption)
{
    return QString(caption).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

void click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton);
}

// Matches the "islemAdi" property rather than the caption, so the lookup does not depend on how a
// caption is wrapped. It returns nullptr when no button in ButtonGroup1 carries the name, which
// catalogueEditor relies on to see that a new operation has no button yet.
QPushButton* operationButton(TMdiForm& main, const QString& name)
{
    for (QPushButton* b : child<QWidget>(&main, "ButtonGroup1")->findChildren<QPushButton*>())
        if (b->property("islemAdi").toString() == name)
            return b;
    return nullptr;
}

} // namespace

// The windows of held intakes, templates and the catalogue as the operator
// meets them from the main window.
class TestIntakeWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Clearing the fixed clock with a null QDateTime and closing every visible top-level window
    // keeps one test's modal windows and time from carrying into the next.
    void cleanup()
    {
        Clock::setFixed(QDateTime());
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
    }

    // "MÜŞTERİ\r\nBEKLET": nothing to hold says so; a touch on a slot holds,
    // another (on its amount) resumes; the button follows the slots.
    void holdWindow()
    {
        // With an empty working list the hold button only reports NothingToHold and opens no
        // window.
        UiShop shop;
        TMdiForm main(shop.ctx);
        main.setLoginOnShow(false);
        main.show();
        auto* hold = child<QPushButton>(&main, "btnMusteriBeklet");
        QCOMPARE(hold->text(), shown(IntakeTexts::HoldButton));
        click(hold);
        QCOMPARE(shop.messages.last(), IntakeTexts::NothingToHold);
        QVERIFY(!openWindow<TFormBeklemeyeAlma>());

        auto* name = child<QLineEdit>(&main, "comboMusteriAdi");
        name->setText(QStringLiteral("VELİ"));
        // setText does not emit textEdited, so the signal is emitted by hand to run the same
        // handling as typing.
        emit name->textEdited(name->text());
        child<QLineEdit>(&main, "Edit6")->setText(QStringLiteral("10"));
        click(operationButton(main, QStringLiteral("KIRMA")));
        click(operationButton(main, QStringLiteral("ELEME")));
        // Once two lines are in the list, the same button opens the hold window modally. The lines
        // together show 20,00 in the window's total.
        click(hold);
        auto* w = openWindow<TFormBeklemeyeAlma>();
        QVERIFY(w);
        QVERIFY(!main.isEnabled());
        QCOMPARE(w->windowTitle(), IntakeTexts::HoldCaption);
        QCOMPARE(child<QLabel>(w, "labelToplamTutar")->text(), QStringLiteral("20,00"));
        QCOMPARE(w->slotButton(1)->text(), shown(IntakeTexts::SlotFree));
        // Touching the free slot 1 stores the list under that slot and closes the window.
        // Afterwards the two lines sit in BeklemeHizmetTablo1, the customer name is cleared and
        // the main button switches to its held caption.
        click(w->slotButton(1));
        QTRY_VERIFY(!openWindow<TFormBeklemeyeAlma>());
        QTRY_VERIFY(main.isEnabled());
        QCOMPARE(hold->text(), shown(IntakeTexts::HoldButtonHeld));
        QCOMPARE(name->text(), QString());
        QCOMPARE(shop.rows("BeklemeHizmetTablo1"), 2);

        click(hold);
        w = openWindow<TFormBeklemeyeAlma>();
        QVERIFY(w);
        QCOMPARE(w->slotButton(1)->text(), shown(IntakeTexts::SlotHeld));
        QCOMPARE(w->amountLabel(1)->text(), QStringLiteral("Tutar :20,00"));
        // Slot 3 was never used, so its amount label stays empty while slot 1 shows its stored
        // total.
        QCOMPARE(w->amountLabel(3)->text(), QString());
        // Resuming is done by clicking the slot's amount label, not its button. It brings back the
        // name and both grid rows, empties the slot table and restores the plain button caption.
        QTest::mouseClick(w->amountLabel(1), Qt::LeftButton);
        QTRY_VERIFY(!openWindow<TFormBeklemeyeAlma>());
        QCOMPARE(name->text(), QStringLiteral("VELİ"));
        QCOMPARE(child<QTableView>(&main, "DBGrid1")->model()->rowCount(), 2);
        QCOMPARE(hold->text(), shown(IntakeTexts::HoldButton));
        QCOMPARE(shop.rows("BeklemeHizmetTablo1"), 0);
    }

    // A slot held before a restart shows on the button from the start.
    void heldCaptionFromStartUp()
    {
        UiShop shop;
        // Slot 3 is written straight to the database before the form exists, and the form is never
        // shown. The held caption must therefore come from reading the stored slots during
        // construction.
        HeldIntakes::write(*shop.db, 3, {WorkingLine{0, QStringLiteral("ELEME"), Money::fromInt(1), Money::fromInt(1),
                                                     Money::fromInt(1), std::nullopt}},
                           {QStringLiteral("X"), QStringLiteral("05"), QStringLiteral("1"), std::nullopt});
        TMdiForm main(shop.ctx);
        QCOMPARE(child<QPushButton>(&main, "btnMusteriBeklet")->text(), shown(IntakeTexts::HoldButtonHeld));
    }

    // The template editor adds and removes with a double tap and names the
    // template with Enter; the intake's button takes the name once it closes,
    // and applies the template.
    void templateEditor()
    {
        UiShop shop;
        TMdiForm main(shop.ctx);
        main.setLoginOnShow(false);
        main.show();
        // The template editor is reached through the same caption-based opener as the menu entry,
        // and it disables the main form while open.
        QVERIFY(main.openWindow(QStringLiteral("İşlem Şablon Ayarları")));
        auto* w = openWindow<TFormHizmetSablon>();
        QVERIFY(w);
        QVERIFY(!main.isEnabled());
        QCOMPARE(w->tabs()->tabText(0), QStringLiteral("ŞABLON 1"));
        QCOMPARE(w->nameField(1)->text(), QStringLiteral("ŞABLON 1"));
        w->nameField(1)->clear();
        QTableWidget* catalogue = w->catalogueGrid(1);
        QCOMPARE(catalogue->item(0, 0)->text(), QStringLiteral("KIRMA"));
        // Double-clicking catalogue rows 0, 1 and 5 adds three template lines. Double-clicking
        // template row 2 removes the last of them, which leaves two lines.
        emit catalogue->cellDoubleClicked(0, 0);
        emit catalogue->cellDoubleClicked(1, 0);
        emit catalogue->cellDoubleClicked(5, 0);
        QCOMPARE(w->templateGrid(1)->rowCount(), 3);
        emit w->templateGrid(1)->cellDoubleClicked(2, 0);
        QCOMPARE(w->templateGrid(1)->rowCount(), 2);
        w->nameField(1)->setText(QStringLiteral("KIR-KAVUR"));
        // Enter commits the name to the tab text at once. The intake's Button35 keeps its old
        // caption until the editor closes, which is why the later check waits with QTRY_COMPARE.
        QTest::keyClick(w->nameField(1), Qt::Key_Return);
        QCOMPARE(w->tabs()->tabText(0), QStringLiteral("KIR-KAVUR"));
        auto* button = child<QPushButton>(&main, "Button35");
        QCOMPARE(button->text(), QStringLiteral("ŞABLON\n1"));
        w->close();
        QTRY_COMPARE(button->text(), QStringLiteral("KIR-KAVUR"));

        // The quantity of 100 and the multiplier button are set before the template button is
        // pressed. Applying the template then adds its two lines, which total 40,00.
        child<QLineEdit>(&main, "Edit6")->setText(QStringLiteral("100"));
        click(child<QPushButton>(&main, "btnCarpan10"));
        click(button);
        QCOMPARE(child<QTableView>(&main, "DBGrid1")->model()->rowCount(), 2);
        QCOMPARE(child<QLabel>(&main, "labelToplamTutar")->text(), QStringLiteral("40,00"));
        QCOMPARE(child<QLabel>(&main, "kalanMiktar")->text(), QStringLiteral("100,00")); // KAVURMA keeps the lot
    }

    // The catalogue editor saves with "Kalan Miktardan düşme", refuses empty
    // and repeated names, and the intake's buttons follow when it closes.
    void catalogueEditor()
    {
        UiShop shop;
        TMdiForm main(shop.ctx);
        main.setLoginOnShow(false);
        main.show();
        QVERIFY(main.openWindow(QStringLiteral("Yapılacak İşlem Ekle Sil")));
        auto* w = openWindow<TFormYapilacakIslemler>();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Yapilacak İşlem Ekle Sil"));
        QCOMPARE(w->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Yapılacak Işlem Adı"));
        // Saving with no name is refused with NameEmpty, and an existing name such as KIRMA is
        // refused with NameTaken.
        click(child<QPushButton>(w, "btnKaydet"));
        QCOMPARE(shop.messages.last(), OperationCatalogue::NameEmpty);
        w->nameField()->setText(QStringLiteral("KIRMA"));
        w->priceField()->setText(QStringLiteral("2"));
        click(child<QPushButton>(w, "btnKaydet"));
        QCOMPARE(shop.messages.last(), OperationCatalogue::NameTaken);
        w->nameField()->setText(QStringLiteral("YIKAMA"));
        w->orderField()->setText(QStringLiteral("3"));
        w->keepsRemainingBox()->setChecked(true);
        // A successful save resets the form: the name is cleared and the box is unchecked. With
        // "keeps remaining" checked, the stored IslemicinFindikMiktari is expected to equal a
        // default-constructed Money.
        click(child<QPushButton>(w, "btnKaydet"));
        QCOMPARE(w->nameField()->text(), QString());
        QVERIFY(!w->keepsRemainingBox()->isChecked());
        QCOMPARE(Money::fromDb(shop.db->scalar(QStringLiteral("SELECT \"IslemicinFindikMiktari\" FROM \"YapilacakIslemler\" "
                                                               "WHERE \"YapilacakIslemAdi\"='YIKAMA'"))),
                 Money());
        // In place: a price typed over the cell.
        const int row = [&] {
            for (int r = 0; r < w->model()->rowCount(); ++r)
                if (w->model()->operation(r)->name == QStringLiteral("YIKAMA"))
                    return r;
            return -1;
        }();
        // editCell reports whether the edit was accepted. A price with a decimal comma, "3,25", is
        // accepted.
        QVERIFY(w->editCell(w->model()->index(row, OperationCatalogueModel::Price), QStringLiteral("3,25")));
        // Renaming to the lower-case "eleme" is refused as NameTaken, so the existing ELEME
        // operation counts as a match despite the different case.
        QVERIFY(!w->editCell(w->model()->index(row, OperationCatalogueModel::Name), QStringLiteral("eleme")));
        QCOMPARE(shop.messages.last(), OperationCatalogue::NameTaken);
        // The main form's operation buttons are rebuilt only when the editor closes, so YIKAMA has
        // no button until then.
        QVERIFY(!operationButton(main, QStringLiteral("YIKAMA")));
        w->close();
        QTRY_VERIFY(operationButton(main, QStringLiteral("YIKAMA")));
    }

    // The about window opens each link through the launcher; an empty one says so.
    void aboutWindow()
    {
        UiShop shop;
        // Fills the remote-desktop program and chat columns and leaves the review column empty, so
        // each of the three buttons meets a different case.
        shop.db->exec(QStringLiteral("UPDATE \"PLUBASLIKTUSLARI\" SET \"WHATSAPP_ILETISIM\"='https://wa.me/905321112233', "
                                     "\"ANYDESK_KONUM\"='/opt/destek/anydesk', \"GOOGLE_DEGERLENDIR\"=''"));
        QStringList started;
        // The launcher's first callback starts programs and the second opens addresses. Here both
        // only record what they were asked to do and report success, so nothing is actually
        // started.
        TFormHakkinda::Launcher launcher{[&](const QString& p) { started << QStringLiteral("program ") + p; return true; },
                                         [&](const QString& a) { started << QStringLiteral("adres ") + a; return true; }};
        TFormHakkinda w(shop.ctx, launcher);
        QCOMPARE(w.windowTitle(), QStringLiteral("KALVERO OTOMASYON PROGRAMI"));
        click(w.remoteButton());
        click(w.chatButton());
        click(w.reviewButton());
        // Only two launches are recorded, in click order. The empty review link launches nothing
        // and yields ReviewMissing as the only message.
        QCOMPARE(started, (QStringList{QStringLiteral("program /opt/destek/anydesk"),
                                       QStringLiteral("adres https://wa.me/905321112233")}));
        QCOMPARE(shop.messages.texts(), QStringList{SupportLinks::ReviewMissing});
    }
};

QTEST_MAIN(TestIntakeWindows)
#include "tst_intakewindows.moc"
