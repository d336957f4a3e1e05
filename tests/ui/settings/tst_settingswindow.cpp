/*
 * Drives the general settings window TFormIsYeriAyari through its per-group save buttons and
 * checks what each one writes to the shop's settings and database. It also checks what reaches the
 * main window TMdiForm and the receipt design launcher opened from it. Each slot builds its own
 * UiShop. child() finds controls by object name and aborts on a missing one, tap() clicks a named
 * button, and openWindow() returns the visible top-level window of a type, which is how windows
 * opened by the main window are reached. Effects are checked right after each tap; only window
 * closing is waited for with QTRY.
 */
#include "../UiShop.h"
#include "intake/IntakePanel.h"
#include "main/TMdiForm.h"
#include "report/QtPrintSink.h"
#include "report/ReportDesigner.h"
#include "retail/SaleReceipt.h"
#include "settings/GeneralSettings.h"
#include "settings/TFormIsYeriAyari.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimeEdit>

namespace T = GeneralSettingsTexts;

namespace {

// Searches all descendants by object name. A missing control stops the run with qFatal instead of
// returning null.
template <class W = QWidget>
W* child(QWidget* w, const char* name)
{
    W* c = w->findChild<W*>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

void tap(QWidget* w, const char* button) { QTest::mouseClick(child<QPushButton>(w, button), Qt::LeftButton); }

// Returns the first visible top-level widget of type W, or nullptr. Hidden windows are skipped, so
// a window that was closed but not yet deleted already counts as gone.
template <class W>
W* openWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<W*>(w); t && t->isVisible())
            return t;
    return nullptr;
}

} // namespace

class TestSettingsWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void groupsSaveTheirOwnValues()
    {
        UiShop shop;
        // Stored beforehand: a cash-receipt mode "3" that no radio button stands for, a second
        // printer that is not in the list passed in, and a design file name.
        shop.settings.write(Setting::NakitSatisFisi, QStringLiteral("3"));
        shop.settings.write(Setting::FisYazicisi2, QStringLiteral("ESKİ YAZICI"));
        shop.settings.write(Setting::FisTasarim2, QStringLiteral("silinmis.html"));
        // The printer list is passed in, so the combo boxes offer exactly YAZICI-1 and YAZICI-2.
        TFormIsYeriAyari w(shop.ctx, {QStringLiteral("YAZICI-1"), QStringLiteral("YAZICI-2")});
        QCOMPARE(w.windowTitle(), QStringLiteral("Genel Ayarlar"));

        // Printers: the first one when none is stored; a stored one that is
        // gone is shown and kept.
        QCOMPARE(child<QComboBox>(&w, "cmbFisYazicisi")->currentText(), QStringLiteral("YAZICI-1"));
        QCOMPARE(child<QComboBox>(&w, "cmbFisYazicisi2")->currentText(), QStringLiteral("ESKİ YAZICI"));
        QCOMPARE(child<QComboBox>(&w, "cmbFisTasarim2")->currentText(), QStringLiteral("silinmis.html"));
        QCOMPARE(child<QComboBox>(&w, "cmbFisTasarim")->currentText(), QString());
        // The label printer is "seçilmedi" until one is chosen; saving it then writes nothing.
        auto* label = child<QComboBox>(&w, "cmbBarkodYazicisi");
        // Index -1 with a placeholder means nothing is selected, so saving has no printer name to
        // write.
        QCOMPARE(label->currentIndex(), -1);
        QCOMPARE(label->placeholderText(), QStringLiteral("seçilmedi"));
        tap(&w, "btnBarkodKaydet");
        QVERIFY(!shop.settings.contains(Setting::BarkodYazicisi));

        // A saved printer is the one the next receipt prints on.
        child<QComboBox>(&w, "cmbFisYazicisi")->setCurrentIndex(1);
        // Index 1 is YAZICI-2. SaleReceipt::target reads it back from the settings, showing that
        // the saved value is the one receipts use.
        tap(&w, "btnFisKaydet");
        QCOMPARE(shop.messages.last(), T::Saved);
        QVERIFY(!shop.settings.contains(Setting::FisTasarim)); // no design chosen: not written
        QCOMPARE(SaleReceipt::target(shop.settings, shop.printer, false).printer, QStringLiteral("YAZICI-2"));
        // Saving the second group rewrites the stored "ESKİ YAZICI" even though that printer is
        // not in the list.
        tap(&w, "btnFis2Kaydet");
        QCOMPARE(shop.settings.read(Setting::FisYazicisi2), QStringLiteral("ESKİ YAZICI"));

        // Print modes: "3" selects nothing and saving writes nothing; an
        // absent value shows the preview option.
        for (const char* r : {"rbNakit1", "rbNakit2", "rbNakit4"})
            QVERIFY(!child<QRadioButton>(&w, r)->isChecked());
        // No card mode is stored, so the preview option rbKrediKart2 is the one checked.
        QVERIFY(child<QRadioButton>(&w, "rbKrediKart2")->isChecked());
        // The message count is taken first, so the check after tapping proves that saving with no
        // cash mode chosen shows nothing and leaves "3" in place.
        const int shown = int(shop.messages.shown().size());
        tap(&w, "btnNakitKaydet");
        QCOMPARE(shop.messages.shown().size(), shown);
        QCOMPARE(shop.settings.read(Setting::NakitSatisFisi), QStringLiteral("3"));
        child<QRadioButton>(&w, "rbNakit1")->setChecked(true);
        tap(&w, "btnNakitKaydet");
        QCOMPARE(shop.settings.read(Setting::NakitSatisFisi), QStringLiteral("1"));
        QCOMPARE(shop.messages.last(),
                 QStringLiteral("Nakit Satış Fiş Yazdırma Ayarlarınız Başarılı Bir Şekilde Kaydedilmiştir."));

        // Copies.
        QCOMPARE(child<QLineEdit>(&w, "edtYazdirmaAdedi")->text(), QStringLiteral("1"));
        // Zero copies is refused and no value is written.
        child<QLineEdit>(&w, "edtYazdirmaAdedi")->setText(QStringLiteral("0"));
        tap(&w, "btnAdetKaydet");
        QCOMPARE(shop.messages.last(), T::CopiesRefused);
        QVERIFY(!shop.settings.contains(Setting::YazdirmaAdedi));

        // Appointment range and its texts.
        QCOMPARE(child<QLabel>(&w, "lblRandevuAraligi")->text(),
                 QStringLiteral("Randevu aralığı 9 saat; Kapasite adedince 0,57 dk oluyor."));
        // An opening time of 18:00 after a closing time of 08:30 is refused.
        child<QTimeEdit>(&w, "tmBaslangic")->setTime(QTime(18, 0));
        child<QTimeEdit>(&w, "tmBitis")->setTime(QTime(8, 30));
        tap(&w, "btnRandevuKaydet");
        QCOMPARE(shop.messages.last(), T::OpeningAfterClosing);
        // From 08:00 to 18:00 is 600 minutes, and the capacity shown is 1000, so 600 / 1000 gives
        // 0,6 minutes per unit in the recomputed label.
        child<QTimeEdit>(&w, "tmBaslangic")->setTime(QTime(8, 0));
        child<QTimeEdit>(&w, "tmBitis")->setTime(QTime(18, 0));
        tap(&w, "btnRandevuKaydet");
        QCOMPARE(shop.messages.last(), T::Saved);
        QCOMPARE(child<QLabel>(&w, "lblRandevuAraligi")->text(),
                 QStringLiteral("Randevu aralığı 10 saat; Kapasite adedince 0,6 dk oluyor."));

        // Capacity: 1000 − 1500 is refused with both figures, nothing saved;
        // 1000 − 500 is saved with the minutes.
        QTest::keyClicks(child<QLineEdit>(&w, "edtDusur"), QStringLiteral("1500"));
        // Reducing 1000 by 1500 would go below zero. The refusal message shows both figures in
        // Turkish number format, and both fields keep their values.
        child<QLineEdit>(&w, "edtSure")->setText(QStringLiteral("2"));
        tap(&w, "btnKapasiteKaydet");
        QCOMPARE(shop.messages.last(), T::capacityBelowZero(QStringLiteral("1.000,00"), QStringLiteral("1.500,00")));
        QCOMPARE(child<QLineEdit>(&w, "edtGuncelKapasite")->text(), QStringLiteral("1000"));
        QCOMPARE(child<QLineEdit>(&w, "edtDusur")->text(), QStringLiteral("1500"));
        // 1000 − 500 = 500 is saved. The current-capacity field shows 500, the reduction field is
        // cleared, and the minutes per unit are stored as "2".
        child<QLineEdit>(&w, "edtDusur")->setText(QStringLiteral("500"));
        tap(&w, "btnKapasiteKaydet");
        QCOMPARE(shop.messages.last(), T::Saved);
        QCOMPARE(child<QLineEdit>(&w, "edtGuncelKapasite")->text(), QStringLiteral("500"));
        QCOMPARE(child<QLineEdit>(&w, "edtDusur")->text(), QString());
        QCOMPARE(GeneralSettings(*shop.db, shop.settings).capacity().minutesPerUnit.toPlainText(),
                 QStringLiteral("2"));

        // Business data renames the banner; closing says so.
        QSignalSpy renamed(&w, &TFormIsYeriAyari::businessNameChanged);
        // Both spies are attached before any tap, so the counts cover only this part of the test.
        QSignalSpy closed(&w, &TFormIsYeriAyari::closed);
        child<QLineEdit>(&w, "edtIsYeriAdi")->setText(QStringLiteral("YENİ FINDIK"));
        tap(&w, "btnIsYeriKaydet");
        QCOMPARE(shop.messages.last(), T::BusinessSaved);
        QCOMPARE(renamed.size(), 1);
        QCOMPARE(renamed.first().first().toString(), QStringLiteral("YENİ FINDIK"));
        QCOMPARE(child<QLineEdit>(&w, "edtIsYeriAdi")->maxLength(), 50);
        // The window is shown before close() so the close goes through the normal widget path;
        // closed must fire exactly once.
        w.show();
        w.close();
        QCOMPARE(closed.size(), 1);
    }

    void printerListHoldsTheTestQueue()
    {
        // This test needs a real print queue named by the environment and is skipped when none is
        // set.
        const QString queue = qEnvironmentVariable("KALVERO_TEST_PRINTER");
        if (queue.isEmpty())
            QSKIP("no CUPS test queue (scripts/test sets one up)");
        UiShop shop;
        // QtPrintSink::printers supplies the system's printer list, not a fixed one, so the queue
        // must appear among the label printers.
        TFormIsYeriAyari w(shop.ctx, QtPrintSink::printers());
        QVERIFY(child<QComboBox>(&w, "cmbBarkodYazicisi")->findText(queue) >= 0);
    }

    void openedFromTheMainWindow()
    {
        UiShop shop;
        // Login on show is turned off so the test can drive the main window's menu directly.
        TMdiForm main(shop.ctx);
        main.setLoginOnShow(false);
        main.show();
        QVERIFY(main.openWindow(QStringLiteral("Genel Ayarlar")));
        auto* settings = openWindow<TFormIsYeriAyari>();
        QVERIFY(settings);
        // While the settings window is open the main window is disabled. It is enabled again only
        // after the settings window closes, which QTRY waits for.
        QVERIFY(!main.isEnabled());
        // Order notes switched on: closing shows the main window's note row.
        auto* note = main.findChild<QLineEdit*>(QStringLiteral("SiparisNotu"));
        QVERIFY(!note->isVisibleTo(&main));
        child<QCheckBox>(settings, "chkSiparisNotu")->setChecked(true);
        tap(settings, "btnSecenekKaydet");
        child<QLineEdit>(settings, "edtIsYeriAdi")->setText(QStringLiteral("YENİ FINDIK"));
        tap(settings, "btnIsYeriKaydet");
        QCOMPARE(main.findChild<QLabel*>(QStringLiteral("lblUreticiAdi"))->text(), QStringLiteral("YENİ FINDIK"));
        QVERIFY(!note->isVisibleTo(&main));
        settings->close();
        QTRY_VERIFY(main.isEnabled());
        QVERIFY(note->isVisibleTo(&main));

        QVERIFY(main.openWindow(QStringLiteral("Fiş Tasarım Dizayn")));
        auto* launcher = openWindow<TFormTASARIMDIZAYN>();
        QVERIFY(launcher);
        QCOMPARE(launcher->windowTitle(), QStringLiteral("TASARIM DIZAYN"));
        QCOMPARE(child<QPushButton>(launcher, "btnUretimHizmetFisi")->text(), QStringLiteral("ÜRETİM HİZMET\nFİŞİ"));
        QCOMPARE(child<QPushButton>(launcher, "btnHizliSatisFisi")->text(), QStringLiteral("POS - HIZLI SATIŞ\nFİŞİ"));
        // Rounded corners: the corner pixels are outside the window's shape.
        const QRegion shape = launcher->mask();
        QVERIFY(!shape.isEmpty());
        QVERIFY(!shape.contains(QPoint(7, 7)));
        QVERIFY(shape.contains(QPoint(launcher->width() / 2, 10)));
        QVERIFY(!shape.contains(QPoint(launcher->width() - 1, launcher->height() / 2)));
        // Each button must open a ReportDesigner. It is closed and awaited before the next button,
        // so openWindow finds that button's own designer.
        for (const char* button : {"btnUretimHizmetFisi", "btnHizliSatisFisi", "btnBarkod"}) {
            tap(launcher, button);
            auto* designer = openWindow<ReportDesigner>();
            QVERIFY2(designer, button);
            designer->close();
            QTRY_VERIFY(!openWindow<ReportDesigner>());
        }
        QVERIFY(shop.messages.shown().size() >= 2);
        // KAPAT closes the launcher, and the test waits until no visible launcher remains.
        tap(launcher, "btnKapat");
        QTRY_VERIFY(!openWindow<TFormTASARIMDIZAYN>());
    }
};

// QTEST_MAIN supplies main(), and the .moc include is needed for the Q_OBJECT class in this file.
QTEST_MAIN(TestSettingsWindow)
#include "tst_settingswindow.moc"
