/*
 * Drives the on-screen keyboard through its keys, each found by the object name tus_ plus the key
 * name on ScreenKeyboard::current(), both in every fixed mode and in the windows that open it. A
 * mode from ScreenKeyboard::mode ties a target field and, if given, a close action. open disables
 * the caller until KAPAT closes the keyboard, while openFree leaves the caller enabled and types
 * into its focused field. After a close the tests call settle, which delivers pending
 * DeferredDelete events, before checking that the keyboard is gone or its close action ran.
 */
#include "../UiShop.h"
#include "accounts/TFormCARI_LISTESI.h"
#include "accounts/Customers.h"
#include "admin/TformSifreDegisimi.h"
#include "common/Tone.h"
#include "intake/IntakePanel.h"
#include "retail/TFormUrunSatis.h"
#include "widgets/ScreenKeyboard.h"

#include "TestKit.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

// Aborts the whole run with qFatal, not a test failure, when no keyboard is open or the key is
// missing; callers use the button unchecked.
QPushButton* key(const char* name)
{
    QWidget* k = ScreenKeyboard::current();
    if (!k)
        qFatal("no keyboard");
    auto* b = k->findChild<QPushButton*>(QStringLiteral("tus_") + QString::fromUtf8(name));
    if (!b)
        qFatal("no key %s", name);
    return b;
}

// Each key is looked up through current(), so every tap needs an open keyboard.
void tap(std::initializer_list<const char*> keys)
{
    for (const char* k : keys)
        QTest::mouseClick(key(k), Qt::LeftButton);
}

// Delivers only the DeferredDelete events already posted, for all objects; other posted events
// stay queued.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

using TestKit::child;

} // namespace

class TestScreenKeyboard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        // A keyboard left open by a failed test would otherwise be the current one in the next
        // test.
        if (QWidget* k = ScreenKeyboard::current())
            k->close();
        settle();
    }

    // Every mode: its target takes the whole buffer, the digit-only ones
    // refuse letters, the caller is disabled while it is open and its close
    // action runs once, with the caller enabled again.
    void modes_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("digitsOnly");
        QTest::addColumn<QString>("typed");
        // Text modes take letters, digits and the space key, so A, 1 and space give A1 followed by
        // a space.
        for (const QString& m : {ScreenKeyboard::DiyalogNot, ScreenKeyboard::UrunListesi, ScreenKeyboard::CariListesi,
                                 ScreenKeyboard::UrunSatisStokAdi, ScreenKeyboard::UrunSatisCariAdi,
                                 ScreenKeyboard::UrunKayit2Ara, ScreenKeyboard::UrunKayit2StokAdi})
            QTest::newRow(qPrintable(m)) << m << false << QStringLiteral("A1 ");
        // Digit-only modes disable A and BOSLUK, so the same three taps give just 1.
        for (const QString& m : {ScreenKeyboard::UrunSatisBarkod, ScreenKeyboard::UrunKayit2Barkod,
                                 ScreenKeyboard::UrunKayit2Miktar, ScreenKeyboard::UrunKayit2AFiyat,
                                 ScreenKeyboard::UrunKayit2SFiyat1, ScreenKeyboard::UrunKayit2SFiyat2})
            QTest::newRow(qPrintable(m)) << m << true << QStringLiteral("1");
    }
    void modes()
    {
        QFETCH(QString, mode);
        QWidget caller;
        auto* target = new QLineEdit(&caller);
        caller.show();
        int closed = 0;
        bool enabledAtClose = false;
        // The close action counts its runs and records whether the caller was already enabled when
        // it ran.
        ScreenKeyboard::open(&caller, ScreenKeyboard::mode(mode, target, [&] {
                                 ++closed;
                                 enabledAtClose = caller.isEnabled();
                             }));
        QWidget* k = ScreenKeyboard::current();
        QVERIFY(k);
        QCOMPARE(k->windowTitle(), QStringLiteral("POS KLAVYE"));
        QVERIFY(k->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(k->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // The keyboard spans the primary screen's width and sits on its bottom edge.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(k->geometry().width(), screen.width());
        QCOMPARE(k->geometry().bottom(), screen.bottom());
        QVERIFY(!caller.isEnabled());
        QVERIFY(k->isEnabled());
        // QTEST checks against the row's digitsOnly column: a disabled A key marks a digit-only
        // mode.
        QTEST(!key("A")->isEnabled(), "digitsOnly");
        QTEST(!key("BOSLUK")->isEnabled(), "digitsOnly");
        tap({"A", "1", "BOSLUK"});
        QTEST(target->text(), "typed");
        // The keyboard's own line, EditKlavye, mirrors the target.
        QCOMPARE(child<QLineEdit>(k, "EditKlavye")->text(), target->text());
        tap({"KAPAT"});
        settle();
        QCOMPARE(closed, 1);
        QVERIFY(enabledAtClose);
        QVERIFY(!ScreenKeyboard::current());
    }

    // "KAL" in the counter's product-name field shows the first product
    // containing it; closing adds it and empties the field.
    void productNameOnTheCounter()
    {
        UiShop shop;
        RecordingTone tone;
        for (const char* name : {"KALEM", "FINDIK KALBURLU", "ÇAY"})
            shop.db->insert(QStringLiteral("Urunler"), {{QStringLiteral("UrunAdi"), QString::fromUtf8(name)},
                                                        {QStringLiteral("BirimSatisFiyati"), Money::fromInt(5).toDb()}});
        TFormUrunSatis pos(shop.ctx, tone);
        pos.show();
        QTest::mouseClick(child<QPushButton>(&pos, "btnKlavyeStok"), Qt::LeftButton);
        auto* name = child<QLineEdit>(&pos, "urunAdi");
        tap({"K", "A", "L"});
        // Typing fills the name field while the keyboard is open, and the counter stays disabled.
        QCOMPARE(name->text(), QStringLiteral("FINDIK KALBURLU"));
        QVERIFY(!pos.isEnabled());
        tap({"KAPAT"});
        settle();
        QVERIFY(pos.isEnabled());
        // Closing adds one sale line for the shown product, and the name field is then empty.
        QCOMPARE(pos.session().lines().size(), 1);
        QCOMPARE(pos.session().lines().first().name, QStringLiteral("FINDIK KALBURLU"));
        QVERIFY(name->text().isEmpty());
    }

    // The customer field fills as typed; the choice and its blacklist
    // refusal come once, at close.
    void customerOnTheCounter()
    {
        UiShop shop;
        RecordingTone tone;
        // The customer row has BabaAdi set to 1; the test expects this customer to be refused at
        // close with BlacklistMessage.
        shop.db->insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), QStringLiteral("ALİ KARA")},
                                                       {QStringLiteral("BabaAdi"), QStringLiteral("1")}});
        TFormUrunSatis pos(shop.ctx, tone);
        pos.show();
        pos.openKeyboard(PosField::Customer);
        auto* customer = child<QLineEdit>(&pos, "comboMusteriAdi");
        tap({"A", "L", "İ"});
        QCOMPARE(customer->text(), QStringLiteral("ALİ KARA"));
        // While typing the field fills to ALİ KARA but nothing is shown; the refusal waits for the
        // close.
        QVERIFY(shop.messages.shown().isEmpty());
        tap({"KAPAT"});
        settle();
        QCOMPARE(shop.messages.texts(), QStringList{Customer::BlacklistMessage});
        // The refused customer is not taken, so the session's customer number stays 0.
        QCOMPARE(pos.session().customerNo(), qint64(0));
    }

    // The barcode mode: digits only, and the counter takes the barcode as if
    // Enter had been pressed.
    void barcodeOnTheCounter()
    {
        UiShop shop;
        RecordingTone tone;
        shop.db->insert(QStringLiteral("Urunler"), {{QStringLiteral("UrunAdi"), QStringLiteral("ÇAY")},
                                                    {QStringLiteral("SeriNumarasi"), QStringLiteral("86")},
                                                    {QStringLiteral("BirimSatisFiyati"), Money::fromInt(5).toDb()}});
        TFormUrunSatis pos(shop.ctx, tone);
        pos.show();
        pos.openKeyboard(PosField::Barcode);
        // The A tap adds nothing in barcode mode, so 8, A, 6 leave 86, the product's SeriNumarasi.
        tap({"8", "A", "6"});
        QCOMPARE(child<QLineEdit>(&pos, "seriNumarasi")->text(), QStringLiteral("86"));
        tap({"KAPAT"});
        settle();
        // Closing enters the barcode as Enter would, adding one line.
        QCOMPARE(pos.session().lines().size(), 1);
    }

    // The customer picker's search goes through its Turkish upper-casing.
    void customerPicker()
    {
        UiShop shop;
        shop.db->insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), QStringLiteral("ALİ VELİ")}});
        shop.db->insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), QStringLiteral("AYŞE")}});
        TFormCARI_LISTESI picker(shop.ctx);
        picker.show();
        QTest::mouseClick(child<QPushButton>(&picker, "btnKlavye"), Qt::LeftButton);
        // HARF is tapped first; the İ key then shows a lowercase i, yet the field receives the
        // capitals ALİ.
        tap({"HARF", "A", "L", "İ"});
        QCOMPARE(key("İ")->text(), QStringLiteral("i"));
        QCOMPARE(child<QLineEdit>(&picker, "EditAdi")->text(), QStringLiteral("ALİ"));
        tap({"KAPAT"});
        settle();
        QVERIFY(picker.isEnabled());
        // Only ALİ VELİ matches ALİ, so one row remains.
        QCOMPARE(picker.rowCount(), 1);
    }

    // Free mode types into the focused field of the intake panel through
    // that field's own rules, and the panel stays enabled.
    void freeModeOnTheIntake()
    {
        UiShop shop;
        IntakePanel panel(shop.ctx);
        panel.show();
        auto* name = child<QLineEdit>(&panel, "comboMusteriAdi");
        name->setFocus();
        // openFree types into the focused field, so focus is set first.
        ScreenKeyboard::openFree(&panel);
        QVERIFY(panel.isEnabled());
        tap({"HARF", "A", "L", "İ"});
        QCOMPARE(name->text(), QStringLiteral("ALİ"));
        auto* amount = child<QLineEdit>(&panel, "Edit6");
        amount->setFocus();
        // Edit6 applies its own rules: after 1,5 the A is refused, SIL removes the 5 and 0 gives
        // 1,0.
        tap({"HARF", "1", ",", "5", "A", "SIL", "0"});
        QCOMPARE(amount->text(), QStringLiteral("1,0"));
        // It closes with its caller.
        panel.close();
        settle();
        QVERIFY(!ScreenKeyboard::current());
    }

    // A masked field shows dots on the keyboard's line; one keyboard at a time.
    void maskedAndOneAtATime()
    {
        UiShop shop;
        TformSifreDegisimi w(shop.ctx);
        w.show();
        child<QLineEdit>(&w, "edtEskiSifre")->setFocus();
        QTest::mouseClick(child<QPushButton>(&w, "btnKlavye"), Qt::LeftButton);
        tap({"1", "2"});
        QCOMPARE(child<QLineEdit>(&w, "edtEskiSifre")->text(), QStringLiteral("12"));
        // The old-password field is masked, so the keyboard's line uses Password echo too.
        QCOMPARE(child<QLineEdit>(ScreenKeyboard::current(), "EditKlavye")->echoMode(), QLineEdit::Password);
        QPointer<QWidget> first = ScreenKeyboard::current();
        QWidget other;
        auto* target = new QLineEdit(&other);
        other.show();
        // A second keyboard for another caller replaces the first; after settle the QPointer to
        // the first is null and only one top-level TFormKlavye remains.
        ScreenKeyboard::open(&other, ScreenKeyboard::mode(ScreenKeyboard::DiyalogNot, target));
        settle();
        QVERIFY(ScreenKeyboard::current() != first);
        QVERIFY(!first);
        const QWidgetList tops = QApplication::topLevelWidgets();
        QCOMPARE(std::count_if(tops.begin(), tops.end(),
                               [](QWidget* t) { return t->objectName() == QLatin1String("TFormKlavye"); }),
                 1);
    }
};

QTEST_MAIN(TestScreenKeyboard)
#include "tst_screenkeyboard.moc"
