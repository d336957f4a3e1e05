/*
 * Qt Test cases for the main form TMdiForm covering several areas. They check the theme chosen at
 * start-up and from the selector, Qt's Turkish texts, and each theme's palette and its text
 * contrast. They also cover template button captions, what closing clears, the load panel figures,
 * the customer warning banner and totals, the menu entries and the windows they open, and the
 * business-name click. Each test builds a UiShop and a TMdiForm over its context, and the
 * interactive ones show the form with login turned off. cleanup clears the fixed clock and applies
 * the empty theme name, because a theme sets the application-wide style sheet, which would
 * otherwise carry into the next test.
 */
#include "../UiShop.h"
#include "admin/TFormGUVENLIK.h"
#include "admin/TformSifreDegisimi.h"
#include "common/Clock.h"
#include "common/Money.h"
#include "common/ScriptedMessages.h"
#include "intake/IntakePanel.h"
#include "AppContext.h"
#include "main/Application.h"
#include "report/RecordingPrintSink.h"
#include "main/TMdiForm.h"
#include "main/Themes.h"
#include "settings/SettingsStore.h"

#include "TestKit.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QColor>
#include <QTest>
#include <cmath>
#include <QTimer>

namespace {

using TestKit::child;

// Searches the actions of every QMenu under the form for an exact text match, including the
// doubled "&&" escape. It returns nullptr when no action matches.
QAction* entry(TMdiForm& main, const QString& text)
{
    for (QMenu* m : main.findChildren<QMenu*>())
        for (QAction* a : m->actions())
            if (a->text() == text)
                return a;
    return nullptr;
}

// Returns the first visible top-level widget of type W, or nullptr when there is none.
template <class W>
W* topLevel()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<W*>(w); t && t->isVisible())
            return t;
    return nullptr;
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        Clock::setFixed(QDateTime());
        Themes::apply(QString());
    }

    // Each row gives whether a value is stored, the stored value, the value expected in the store
    // after construction, and the selector text. A never-written or empty value is replaced by
    // DefaultTheme and shows "AÇIKYEŞİLBEYAZ". "0" and an unknown name are kept as stored but
    // select the no-theme entry. A known name shows without its " (internal)" suffix.
    void startupTheme_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("tema");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("selector");
        const QString def = Setting::DefaultTheme;
        const QString shownDef = QStringLiteral("AÇIKYEŞİLBEYAZ");
        QTest::newRow("fresh store") << false << QString() << def << shownDef;
        QTest::newRow("empty value") << true << QString() << def << shownDef;
        QTest::newRow("off") << true << "0" << "0" << Themes::NoThemeEntry;
        QTest::newRow("named") << true << "GECE (internal)" << "GECE (internal)" << "GECE";
        QTest::newRow("unknown name") << true << "Office2013 (internal)" << "Office2013 (internal)"
                                      << Themes::NoThemeEntry;
    }
    void startupTheme()
    {
        QFETCH(bool, stored);
        QFETCH(QString, tema);
        QFETCH(QString, after);
        QFETCH(QString, selector);
        UiShop shop;
        if (stored)
            shop.settings.write(Setting::TEMA, tema);
        TMdiForm main(shop.ctx);
        QCOMPARE(shop.settings.read(Setting::TEMA), after);
        QCOMPARE(child<QComboBox>(&main, "comboTema")->currentText(), selector);
        // The application sheet equals the bare touch sheet exactly when no theme is selected.
        // Otherwise the theme's sheet follows it, which the prefix check confirms in every case.
        QCOMPARE(qApp->styleSheet() == Themes::touchSheet(), selector == Themes::NoThemeEntry);
        QVERIFY(qApp->styleSheet().startsWith(Themes::touchSheet()));
    }

    void themeSelectorTakesEffectNextStart()
    {
        UiShop shop;
        TMdiForm main(shop.ctx);
        auto* combo = child<QComboBox>(&main, "comboTema");
        QCOMPARE(combo->itemText(0), Themes::NoThemeEntry);
        // Item 0 is the no-theme entry, and the theme entries after it hide the " (internal)"
        // suffix.
        QVERIFY(combo->count() >= 5); // no theme and at least four themes
        const QString sheet = qApp->styleSheet();
        for (int i = 1; i < combo->count(); ++i)
            QVERIFY2(!combo->itemText(i).contains(QLatin1String("internal")), qPrintable(combo->itemText(i)));
        // setCurrentIndex does not emit activated, so the signal is emitted by hand. Index 3
        // stores names().at(2) because item 0 shifts the list by one. The style sheet stays as
        // captured before the change, so the choice takes effect only on the next start.
        combo->setCurrentIndex(3);
        emit combo->activated(3);
        QCOMPARE(shop.settings.read(Setting::TEMA), Themes::names().at(2));
        QVERIFY(Themes::names().at(2).endsWith(QLatin1String(" (internal)")));
        QCOMPARE(qApp->styleSheet(), sheet);
        combo->setCurrentIndex(0);
        // Choosing the no-theme entry stores "0", the same value that the "off" start-up row
        // keeps.
        emit combo->activated(0);
        QCOMPARE(shop.settings.read(Setting::TEMA), QStringLiteral("0"));
    }

    // Qt's own texts (file dialogs, standard buttons) come in Turkish.
    void qtTextsInTurkish()
    {
        // The translation lookups only give Turkish after loadQtTranslations reports success.
        QVERIFY(Application::loadQtTranslations());
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("İptal"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Save"), QStringLiteral("Kaydet"));
    }

    void everyThemeFillsItsPalette()
    {
        // Every theme must produce a non-empty sheet with no '@' left in it.
        for (const QString& name : Themes::names()) {
            const QString qss = Themes::styleSheet(name);
            QVERIFY2(!qss.isEmpty(), qPrintable(name));
            QVERIFY2(!qss.contains(QLatin1Char('@')), qPrintable(name));
        }
    }

    // Every text colour of every theme reads at least 4.5:1 on the colour
    // the style sheet draws it on (WCAG contrast of relative luminances).
    void everyThemeReadsAtLeast45To1()
    {
        // Each sRGB channel is linearised (divided by 12.92 up to 0.03928, otherwise raised to the
        // power 2.4) and weighted 0.2126, 0.7152 and 0.0722. For example, black has luminance 0
        // and white has 1, so their contrast is (1+0.05)/(0+0.05) = 21.
        auto luminance = [](const QColor& c) {
            auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
            return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
        };
        auto contrast = [&](const QColor& a, const QColor& b) {
            const double la = luminance(a), lb = luminance(b);
            return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
        };
        // Text on background, as tema.qss pairs them.
        const QList<std::pair<const char*, const char*>> pairs{
            {"yazi", "zemin"},         {"yazi", "panel"},         {"yazi", "vurgu"},     {"yazi", "pasif"},
            {"ustYazi", "ust"},        {"dugmeYazi", "dugme"},    {"dugmeYazi", "vurgu"}, {"secimYazi", "secim"},
            {"odemeYazi", "odeme"},    {"iptalYazi", "iptal"},    {"gezinmeYazi", "gezinme"},
            {"girisYazi", "giris"},    {"girisYazi", "alternatif"}, {"baslik", "zemin"},  {"baslik", "panel"},
            {"uyari", "zemin"},        {"uyari", "panel"}};
        QStringList low;
        for (const QString& name : Themes::names()) {
            const QMap<QString, QString> p = Themes::palette(name);
            for (const auto& [text, back] : pairs) {
                QVERIFY2(p.contains(QLatin1String(text)) && p.contains(QLatin1String(back)), qPrintable(name));
                const double c = contrast(QColor(p.value(QLatin1String(text))), QColor(p.value(QLatin1String(back))));
                // Failures are collected instead of stopping at the first, so one run lists every
                // low pair, formatted like "NAME: yazi on zemin 3.20".
                if (c < 4.5)
                    low << QStringLiteral("%1: %2 on %3 %4").arg(name, QLatin1String(text), QLatin1String(back)).arg(c, 0, 'f', 2);
            }
        }
        QVERIFY2(low.isEmpty(), qPrintable(low.join(QLatin1String("; "))));
    }

    void templateButtonCaptions()
    {
        UiShop shop;
        // A row in islemSablon3 names the third template, so Button34 shows "KAVURMA SETİ". The
        // others keep the default "ŞABLON\nN" caption. The object names run Button35, Button33,
        // Button34 and Button32 for templates 1 to 4.
        shop.db->insert(QStringLiteral("islemSablon3"),
                        {{QStringLiteral("sablon_buton_adi"), QStringLiteral("KAVURMA SETİ")},
                         {QStringLiteral("islem_adi"), QStringLiteral("KAVURMA")}});
        TMdiForm main(shop.ctx);
        const char* names[] = {"Button35", "Button33", "Button34", "Button32"};
        QCOMPARE(child<QAbstractButton>(&main, names[0])->text(), QStringLiteral("ŞABLON\n1"));
        QCOMPARE(child<QAbstractButton>(&main, names[1])->text(), QStringLiteral("ŞABLON\n2"));
        QCOMPARE(child<QAbstractButton>(&main, names[2])->text(), QStringLiteral("KAVURMA SETİ"));
        QCOMPARE(child<QAbstractButton>(&main, names[3])->text(), QStringLiteral("ŞABLON\n4"));
    }

    void closeEmptiesWorkingListOnly()
    {
        UiShop shop;
        // Each call adds a KIRMA line with quantity 10 to the working list, gecici_uretim_hizmet.
        // Together with the one held row, this gives closing two tables to treat differently.
        auto line = [&] {
            shop.db->insert(QStringLiteral("gecici_uretim_hizmet"),
                            {{QStringLiteral("IslemAdi"), QStringLiteral("KIRMA")},
                             {QStringLiteral("miktar"), Money::fromInt(10).toDb()}});
        };
        line();
        line();
        shop.db->insert(QStringLiteral("BeklemeHizmetTablo1"), {{QStringLiteral("Alan1"), QStringLiteral("KIRMA")}});
        {
            TMdiForm main(shop.ctx);
            main.setLoginOnShow(false);
            main.show();
            QSignalSpy ended(&main, &TMdiForm::programEnded);
            // close succeeds and emits programEnded exactly once. It empties the working list but
            // leaves held intakes alone.
            QVERIFY(main.close());
            QCOMPARE(ended.size(), 1);
            QCOMPARE(shop.rows("gecici_uretim_hizmet"), 0);
            QCOMPARE(shop.rows("BeklemeHizmetTablo1"), 1);
        }
        // The next start finds the list empty; held intakes are still there.
        TMdiForm again(shop.ctx);
        QCOMPARE(shop.rows("gecici_uretim_hizmet"), 0);
        QCOMPARE(shop.rows("BeklemeHizmetTablo1"), 1);
    }

    void loadPanelShowsFigures()
    {
        UiShop shop;
        // Fixing the clock makes the day labels come from a known day rather than the machine's
        // date.
        Clock::setFixed(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        // Inserts an order with its number, quantity parsed from text, given and due times, and
        // ready flag. Label14 sums every order, and Label102 shows "all / ready".
        auto order = [&](int no, const char* due, const char* kg, int ready) {
            shop.db->insert(QStringLiteral("uretim_hizmet"),
                            {{QStringLiteral("HizmetNo"), no},
                             {QStringLiteral("FindikMiktari"), Money::parse(QString::fromLatin1(kg))->toDb()},
                             {QStringLiteral("VerilisTarihi"), QStringLiteral("2026-12-12 09:00:00")},
                             {QStringLiteral("TeslimatTarihi"), QString::fromLatin1(due)},
                             {QStringLiteral("Hazir"), ready}});
        };
        order(7000001, "2026-12-14 10:00:00", "1250", 1);
        TMdiForm main(shop.ctx);
        QCOMPARE(child<QLabel>(&main, "Label14")->text(), QStringLiteral("1.250,00"));
        QCOMPARE(child<QLabel>(&main, "Label201")->text(), QStringLiteral("12.12.2026\nBugün"));
        // The new database skips Sundays: "Yarın" is Monday.
        QCOMPARE(child<QLabel>(&main, "Label202")->text(), QStringLiteral("14.12.2026\nYarın"));
        QCOMPARE(child<QLabel>(&main, "Label102")->text(), QStringLiteral("1.250,00 / 1.250,00"));
        QCOMPARE(child<QLabel>(&main, "Label212")->text(), QStringLiteral("25.12.2026\nCuma"));
        // The intake panel asks for a refresh after a save or a reset.
        order(7000002, "2026-12-14 11:00:00", "250", 0);
        // The panel is re-read when the intake panel signals. After the 250 order that is not
        // ready, Label14 goes from 1.250,00 to 1.500,00 while the ready figure stays at 1.250,00.
        emit main.intakePanel()->loadPanelRefreshNeeded();
        QCOMPARE(child<QLabel>(&main, "Label14")->text(), QStringLiteral("1.500,00"));
        QCOMPARE(child<QLabel>(&main, "Label102")->text(), QStringLiteral("1.500,00 / 1.250,00"));
    }

    void customerWarningAndTotals()
    {
        UiShop shop;
        TMdiForm main(shop.ctx);
        main.setLoginOnShow(false);
        main.show();
        auto* banner = child<QLabel>(&main, "cariUyari");
        auto* timer = child<QTimer>(&main, "Timer2");
        auto* totals = child<QWidget>(&main, "panelMusteriDetayToplam");
        QVERIFY(!banner->isVisible());
        QVERIFY(!timer->isActive());
        // Timer2 ticks every 1247 ms while a warning is shown and toggles the banner. Waiting up
        // to 3000 ms leaves room for the first hide.
        QCOMPARE(timer->interval(), 1247);
        QVERIFY(!totals->isVisible());

        emit main.intakePanel()->customerWarning(QStringLiteral("ESKİ BORCU VAR"));
        QVERIFY(banner->isVisible());
        QCOMPARE(banner->text(), QStringLiteral("ESKİ BORCU VAR"));
        QVERIFY(timer->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(!banner->isVisible(), 3000); // it blinks
        // An empty warning hides the banner and stops the timer, so it does not blink again later.
        emit main.intakePanel()->customerWarning(QString());
        QVERIFY(!banner->isVisible());
        QVERIFY(!timer->isActive());

        // customerTotals shows the panel with the receipt count and the amount in Turkish
        // grouping, so 1250 reads "1.250,00". Passing false hides the panel.
        emit main.intakePanel()->customerTotals(true, 3, Money::fromInt(1250));
        QVERIFY(totals->isVisible());
        QCOMPARE(child<QLabel>(&main, "lblMusteriFisSayisi")->text(), QStringLiteral("3"));
        QCOMPARE(child<QLabel>(&main, "lblMusteriFindikMiktari")->text(), QStringLiteral("1.250,00"));
        emit main.intakePanel()->customerTotals(false, 0, Money());
        QVERIFY(!totals->isVisible());
    }

    void menuEntries()
    {
        UiShop shop;
        TMdiForm main(shop.ctx);
        main.setLoginOnShow(false);
        main.show();
        // menuCaptions returns the raw captions with "\r\n" and the doubled "&&", while the
        // matching button shows "\n".
        const QStringList expected{
            "LOGO", "Cari/Müşteri", "Ürün/Stok", "Masraf\r\nGider", "Hızlı Satış\r\nPOS",
            "Extre\r\nÖzet", "Sipariş Hazırlanan Müşteriler", "Siparişi Tamamlanan Müşteriler",
            "İptal Edilen Siparişler/Fişler", "Stok Envanter Raporu", "Müşteriler Raporu",
            "Siparişler Raporu", "Genel Ayarlar", "Fiş Tasarım Dizayn", "SMS Ayarları",
            "Yapılacak İşlem Ekle Sil", "İşlem Şablon Ayarları", "Veritabanı yedekle",
            "Yedekten Geri Yükle", "Güvenlik && Şifre", "Çıkış"};
        QCOMPARE(main.menuCaptions(), expected);
        QCOMPARE(child<QPushButton>(&main, "btnHizliSatis")->text(), QStringLiteral("Hızlı Satış\nPOS"));
        // Every entry and button has its window now.
        for (const char* name : {"btnUrunStok", "btnCariMusteri", "btnSiparisArama", "btnMasrafGider"})
            QVERIFY2(child<QPushButton>(&main, name)->isEnabled(), name);
        for (const QString& caption : {QStringLiteral("Genel Ayarlar"), QStringLiteral("Yapılacak İşlem Ekle Sil"),
                                      QStringLiteral("Veritabanı yedekle")})
            QVERIFY2(entry(main, caption)->isEnabled(), qPrintable(caption));
        // The order windows open from the intake panel and keep the main window disabled.
        QVERIFY(child<QPushButton>(&main, "btnGelenFindik")->isEnabled());
        // The ready-orders window is matched by class name through inherits, since its type is not
        // included here.
        QTest::mouseClick(child<QPushButton>(&main, "btnGelenFindik"), Qt::LeftButton);
        QWidget* ready = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("TFormUrunHazir") && w->isVisible())
                ready = w;
        QVERIFY(ready);
        QVERIFY(!main.isEnabled());
        ready->close();
        QTRY_VERIFY(main.isEnabled());
        int opened = 0;
        // setOpener replaces the action for a caption with a callback. The button click runs it
        // once, and the intake panel's navigate signal routes through the same table, adding 10 to
        // reach 11.
        main.setOpener(QStringLiteral("Cari/Müşteri"), [&] { ++opened; });
        QVERIFY(child<QPushButton>(&main, "btnCariMusteri")->isEnabled());
        QTest::mouseClick(child<QPushButton>(&main, "btnCariMusteri"), Qt::LeftButton);
        QCOMPARE(opened, 1);
        // A navigation button of the intake panel goes the same way.
        main.setOpener(QStringLiteral("MÜŞTERİ LİSTESİ"), [&] { opened += 10; });
        emit main.intakePanel()->navigate(QStringLiteral("MÜŞTERİ LİSTESİ"));
        QCOMPARE(opened, 11);

        // "Güvenlik & Şifre" opens the password change over a disabled main window.
        QAction* security = entry(main, QStringLiteral("Güvenlik && Şifre"));
        QVERIFY(security && security->isEnabled());
        // Triggering the action directly opens the password window modally, and its btnKapat
        // closes it and re-enables the form.
        security->trigger();
        auto* change = topLevel<TformSifreDegisimi>();
        QVERIFY(change);
        QCOMPARE(change->windowTitle(), QStringLiteral("GÜVENLİK - KULLANICI"));
        QVERIFY(!main.isEnabled());
        QTest::mouseClick(child<QPushButton>(change, "btnKapat"), Qt::LeftButton);
        QTRY_VERIFY(main.isEnabled());
        QTRY_VERIFY(!topLevel<TformSifreDegisimi>());

        QSignalSpy ended(&main, &TMdiForm::programEnded);
        // btnCikis ends the program the same way close does: programEnded fires once and the form
        // is hidden.
        QTest::mouseClick(child<QPushButton>(&main, "btnCikis"), Qt::LeftButton);
        QCOMPARE(ended.size(), 1);
        QVERIFY(!main.isVisible());
    }

    void businessNameClick()
    {
        UiShop shop;
        TMdiForm main(shop.ctx);
        main.setLoginOnShow(false);
        main.show();
        auto* name = child<QLabel>(&main, "lblUreticiAdi");
        QCOMPARE(name->text(), QStringLiteral("KALVERO FINDIK İŞLEME"));
        QTest::mouseClick(name, Qt::LeftButton);
        // Clicking the business name reports "EskiVersiyon" through the shop's message recorder.
        QCOMPARE(shop.messages.last(), QStringLiteral("EskiVersiyon"));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
