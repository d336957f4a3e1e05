// Developer tool: opens one window of the program on a data folder and saves
// it as a PNG, so a screen can be looked at without clicking through.
//
//   KALVERO_DATA_DIR=/tmp/ornek xvfb-run -a -s '-screen 0 1024x768x24'
//       build/bench/screenshot ana 1024x768 ana-1024.png   (one command line)
//
// Windows: ana (main window), giris (main window with the login over it),
// sifre (password change), pos and pos12 (the point of sale, empty and with
// twelve lines), stoklistesi (its product list), stok (the product record),
// stokhareket (its movement report), urunlistesi (its product list),
// excelsec and exceldenaktar (the customer spreadsheet chooser and import).
// Under Xvfb the whole screen is saved (windows on top included); under the
// offscreen platform the window itself.
// --tema NAME puts that theme on for the picture ("0": none); the settings
// are not changed. --menu BUTTON opens the drop-down menu of that menu-bar
// button (e.g. btnAyarlar) for the picture (Xvfb only). --tikla NAME taps a
// button first, and taps the next in turn when given again (a dialog's
// button included); --evet answers a question it asks "Evet" (the
// messages are listed after the picture). --yaz NAME=TEXT types
// TEXT into the main window's field NAME first (e.g. Edit6=12500). Windows
// hazir and teslim open "GELEN\r\nFINDIK" / "HAZIR\r\nTESLİM" over the main
// window. smsayari and smstoplu open "SMS Ayarları" on its first or second
// tab; smstoplufis the receipt list "SMS TOPLU FİŞ "; hazirlanan,
// tamamlanan, iptal and arama the order lists and the order search; beklet,
// sablon, islemler, hakkinda and guncelle the hold window (slot 1 held), the
// template and catalogue editors, the about window and the update window;
// iade, fislistesi and klavye the returns window, the receipt list and the
// on-screen keyboard over the point of sale; finans the finance list
// "FİNANS"; kasa, giderler, ayarlar, tasarim and geriyukle the cash summary, the
// expenses, the general settings and the design launcher (--sekme N shows
// tab N of a window with tabs, --ic-sekme NAME=N tab N of its tab widget
// NAME). yedek makes a backup of the data folder's
// database and saves the screen while the copy is being checked (the
// database must be large enough for the check to take a second).
#include "accounts/TFormExcelSec.h"
#include "accounts/TFormExceldenAktar.h"
#include "accounts/TformAylikOdemeler3.h"
#include "admin/Operators.h"
#include "admin/TFormIslemGunlugu.h"
#include "admin/TFormKullanicilar.h"
#include "admin/TformSifreDegisimi.h"
#include "sms/TFormSMSAYARI.h"
#include "sms/TFormSMSTOPLUFIS.h"
#include <QComboBox>
#include <QTabWidget>
#include "intake/HeldIntakes.h"
#include "intake/IntakePanel.h"
#include "intake/IntakeTexts.h"
#include "update/TFormUpdate.h"
#include "common/Tone.h"
#include "retail/TFormURUN_LISTESI2.h"
#include "retail/TFormUrunSatis.h"
#include "stock/TFormURUN_LISTESI.h"
#include "stock/TFormUrunKayit2.h"
#include "stock/TformUrunlereGoreS2.h"
#include "retail/TFormFIS_LISTESI.h"
#include "retail/TformUrunSatisIptali.h"
#include "AppContext.h"
#include "backup/BackupAction.h"
#include "main/Application.h"
#include "report/QtPrintSink.h"
#include "main/TMdiForm.h"
#include "main/Themes.h"
#include "common/ScriptedMessages.h"
#include "data/Database.h"
#include "scale/Scale.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QHash>
#include <QTabWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace {

void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

int usage()
{
    std::fprintf(stderr, "kullanım: screenshot <giris|ana|hazir|teslim|sifre|pos|pos12|stoklistesi|stok|stokhareket|urunlistesi|excelsec|exceldenaktar|smsayari|smstoplu|smstoplufis|beklet|sablon|islemler|hakkinda|guncelle|iade|fislistesi|klavye|finans|hazirlanan|tamamlanan|iptal|arama|kasa|giderler|ayarlar|tasarim|geriyukle|yedek|kullanicilar|gunluk>\n"
                         "    <GENİŞLİKxYÜKSEKLİK> <dosya.png> [--tema AD] [--sekme N] [--operatorler N]\n");
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Application::applyLook();
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return usage();
    const QString window = args[1];
    const QStringList wh = args[2].split(QLatin1Char('x'));
    const QString out = args[3];
    const QSize size(wh.value(0).toInt(), wh.value(1).toInt());
    if (size.isEmpty())
        return usage();
    const int temaAt = args.indexOf(QStringLiteral("--tema"));

    SettingsStore settings;
    auto db = Database::openConfigured(settings);
    db->migrate();
    ScriptedMessages messages;
    // --evet answers the next question "Evet" (once per --evet); questions
    // past them are answered "Hayır".
    for (const QString& a : args)
        if (a == QLatin1String("--evet"))
            messages.answer(true);
    QtPrintSink printer(messages);
    AppContext ctx{*db, settings, messages, printer};
    // The "TARTI" buttons show as they do in the program with TeraziPortu set.
    Scale scale;
    scale.configure(ScaleSettings::read(settings));
    ctx.scale = &scale;

    // "--operatorler N": N cashiers besides the manager (the login then
    // shows the names first).
    if (const int at = args.indexOf(QStringLiteral("--operatorler")); at > 0) {
        Operators ops(*db);
        const int n = args.value(at + 1).toInt();
        const QStringList names{QStringLiteral("AYŞE"), QStringLiteral("MEHMET"), QStringLiteral("FATMA"),
                                QStringLiteral("ALİ"), QStringLiteral("ZEYNEP"), QStringLiteral("MUSTAFA"),
                                QStringLiteral("EMİNE"), QStringLiteral("HÜSEYİN")};
        for (int i = ops.list(false).size() - 1; i < n; ++i)
            ops.save({0, i < names.size() ? names[i] : QStringLiteral("KASİYER %1").arg(i + 1), QStringLiteral("1111"),
                      Operator::Role::Cashier, true});
    }

    TMdiForm main(ctx);
    main.setLoginOnShow(window == QLatin1String("giris"));
    if (temaAt > 0) {
        const QString t = args.value(temaAt + 1);
        Themes::apply(t == QLatin1String("0") ? QString() : t);
    }
    main.setGeometry(QRect(QPoint(0, 0), size));
    QWidget* target = &main;
    std::unique_ptr<QWidget> extra;
    if (window == QLatin1String("ana") || window == QLatin1String("giris")) {
        main.show();
    } else if (window == QLatin1String("yedek")) {
        // Taken while the backup's copy is checked: the database must be
        // large enough to keep the notice up for a moment.
        main.show();
        settle(200);
        BackupAction::setNameAsker([](QWidget*, const QString& proposed) { return proposed; });
        bool saved = false;
        int seen = 0;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("yedekBekle") && w->isVisible() && ++seen == 5 && !saved)
                    saved = QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, size.width(), size.height()).save(out);
        });
        poll.start(200);
        main.openWindow(QStringLiteral("Veritabanı yedekle"));
        std::printf("%s\n%s\n", saved ? qPrintable(out) : "bekleme penceresi görülmedi",
                    qPrintable(messages.texts().join(QLatin1Char('\n'))));
        return saved ? 0 : 1;
    } else if (window == QLatin1String("hazir") || window == QLatin1String("teslim")) {
        main.show();
        settle(200);
        main.openWindow(window == QLatin1String("hazir") ? QStringLiteral("GELEN\r\nFINDIK")
                                                         : QStringLiteral("HAZIR\r\nTESLİM"));
    } else if (const std::map<QString, QString> lists{{QStringLiteral("hazirlanan"), QStringLiteral("Sipariş Hazırlanan Müşteriler")},
                                                      {QStringLiteral("tamamlanan"), QStringLiteral("Siparişi Tamamlanan Müşteriler")},
                                                      {QStringLiteral("iptal"), QStringLiteral("İptal Edilen Siparişler/Fişler")},
                                                      {QStringLiteral("arama"), QStringLiteral("SİPARİŞ\r\nARAMA")}};
               lists.count(window)) {
        // The order lists and the order search over the main window.
        main.show();
        settle(200);
        main.openWindow(lists.at(window));
    } else if (window == QLatin1String("kasa") || window == QLatin1String("giderler")
               || window == QLatin1String("ayarlar") || window == QLatin1String("tasarim")
               || window == QLatin1String("geriyukle")) {
        // The cash summary, the expenses, the general settings, the design
        // launcher and the restore window, opened from the main window.
        static const QHash<QString, QString> captions{{QStringLiteral("kasa"), QStringLiteral("Extre\r\nÖzet")},
                                                      {QStringLiteral("giderler"), QStringLiteral("Masraf\r\nGider")},
                                                      {QStringLiteral("ayarlar"), QStringLiteral("Genel Ayarlar")},
                                                      {QStringLiteral("geriyukle"), QStringLiteral("Yedekten Geri Yükle")},
                                                      {QStringLiteral("tasarim"), QStringLiteral("Fiş Tasarım Dizayn")}};
        main.show();
        settle(200);
        const QWidgetList before = QApplication::topLevelWidgets();
        main.openWindow(captions.value(window));
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!before.contains(w) && w->isVisible())
                target = w;
    } else if (window == QLatin1String("kullanicilar") || window == QLatin1String("gunluk")) {
        // The operators window and the record of actions over the main window.
        main.show();
        settle(200);
        QWidget* w = window == QLatin1String("kullanicilar") ? static_cast<QWidget*>(new TFormKullanicilar(ctx))
                                                             : static_cast<QWidget*>(new TFormIslemGunlugu(ctx));
        main.showWindow(w, true);
        target = w;
    } else if (window == QLatin1String("sifre")) {
        main.show();
        extra = std::make_unique<TformSifreDegisimi>(ctx);
        extra->adjustSize();
        extra->move((size.width() - extra->width()) / 2, (size.height() - extra->height()) / 2);
        extra->show();
        target = extra.get();
    } else if (window == QLatin1String("pos") || window == QLatin1String("pos12")
               || window == QLatin1String("stoklistesi")) {
        // The point of sale, empty or with a cart of twelve lines, or its
        // product list searched for "fındık".
        main.show();
        static RecordingTone silent;
        if (window == QLatin1String("pos12")) {
            // Lines already in the cart are shown, with their total, at opening.
            PosSession cart(ctx.db, ctx.settings, silent, ctx.db.workstation());
            cart.emptySale();
            for (int i = 1; i <= 12; ++i) {
                Product p;
                p.no = i;
                p.name = QStringLiteral("ÜRÜN %1 İÇ FINDIK ŞEKERLİ").arg(i);
                p.price = Money::fromInt(i * 125);
                cart.addProduct(p);
            }
            // A line discount, shown under the cart.
            cart.applyLineDiscount(0, Money::fromInt(5));
        }
        auto* pos = new TFormUrunSatis(ctx, silent);
        extra.reset(pos);
        pos->setGeometry(QRect(QPoint(0, 0), size));
        pos->show();
        target = pos;
        if (window == QLatin1String("stoklistesi")) {
            settle(300);
            auto* picker = new TFormURUN_LISTESI2(ctx, 0, pos);
            picker->show();
            picker->nameField()->setText(QStringLiteral("fındık"));
            Q_EMIT picker->nameField()->returnPressed();
            target = picker;
        }
    } else if (window == QLatin1String("stok") || window == QLatin1String("stokhareket")
               || window == QLatin1String("urunlistesi")) {
        // The product record with the first product loaded, its movement
        // report shown for all records, or its list with "SİL".
        main.show();
        static RecordingTone silent;
        auto* record = new TFormUrunKayit2(ctx, silent);
        extra.reset(record);
        record->show();
        target = record;
        settle(300);
        if (const auto first = Products::byNumber(ctx.db, 1)) {
            record->findChild<QLineEdit*>(QStringLiteral("EditBarkod"))->setText(first->barcode);
            record->barcodeEnter();
        }
        if (window == QLatin1String("stokhareket")) {
            auto* report = record->openMovements();
            report->showFigures();
            target = report;
        } else if (window == QLatin1String("urunlistesi")) {
            target = record->openList(true, QStringLiteral("fındık"));
        }
    } else if (window == QLatin1String("excelsec") || window == QLatin1String("exceldenaktar")) {
        // The customer spreadsheet chooser, or its import window.
        main.show();
        auto* chooser = openCustomerSpreadsheets(ctx, &main, [] {});
        target = chooser;
        if (window == QLatin1String("exceldenaktar")) {
            settle(200);
            target = chooser->openImport();
        }
    } else if (window == QLatin1String("smsayari") || window == QLatin1String("smstoplu")) {
        main.show();
        settle(200);
        main.openWindow(QStringLiteral("SMS Ayarları"));
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TFormSMSAYARI*>(w) && w->isVisible())
                target = w;
        if (target == &main)
            return usage();
        target->setGeometry(QRect(QPoint(0, 0), size));
        if (window == QLatin1String("smstoplu"))
            target->findChild<QTabWidget*>()->setCurrentIndex(1);
    } else if (window == QLatin1String("smstoplufis")) {
        main.show();
        settle(200);
        target = TFormSMSTOPLUFIS::openFrom(ctx, &main);
        target->setGeometry(QRect(QPoint(0, 0), size));
    } else if (window == QLatin1String("beklet") || window == QLatin1String("sablon")
               || window == QLatin1String("islemler") || window == QLatin1String("hakkinda")
               || window == QLatin1String("guncelle")) {
        // Held intakes (slot 1 held, three lines on the panel), the template
        // and catalogue editors, the about window and the update window.
        main.show();
        settle(200);
        if (window == QLatin1String("beklet")) {
            HeldIntakes::write(ctx.db, 1,
                               {WorkingLine{0, QStringLiteral("KIRMA"), Money::fromInt(1250), Money::fromInt(2),
                                            Money::fromInt(2500), std::nullopt}},
                               {QStringLiteral("AHMET YILMAZ"), QStringLiteral("05321112233"), QStringLiteral("1250"),
                                std::nullopt});
            main.findChild<QLineEdit*>(QStringLiteral("Edit6"))->setText(QStringLiteral("100"));
            for (QPushButton* b : main.findChild<QWidget*>(QStringLiteral("ButtonGroup1"))->findChildren<QPushButton*>())
                if (b->text() == QLatin1String("KIRMA") || b->text() == QLatin1String("KAVURMA") || b->text() == QLatin1String("ELEME"))
                    b->click();
            main.intakePanel()->refreshHoldButton();
            main.openWindow(IntakeTexts::HoldButton);
        } else if (window == QLatin1String("sablon")) {
            main.openWindow(QStringLiteral("İşlem Şablon Ayarları"));
        } else if (window == QLatin1String("islemler")) {
            main.openWindow(QStringLiteral("Yapılacak İşlem Ekle Sil"));
        } else if (window == QLatin1String("hakkinda")) {
            main.openWindow(QStringLiteral("LOGO"));
        } else {
            auto* update = new TFormUpdate(QUrl(QStringLiteral("http://127.0.0.1:9/indir")), {}, QStringLiteral("/tmp/yok"), {});
            main.showWindow(update, true);
        }
        settle(300);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &main && w->isVisible() && w->isWindow() && !qobject_cast<QMenu*>(w))
                target = w;
    } else if (window == QLatin1String("iade") || window == QLatin1String("fislistesi")
               || window == QLatin1String("klavye")) {
        // Over the point of sale: the returns window, the receipt list, or
        // the on-screen keyboard typing into the product name.
        main.show();
        static RecordingTone quiet;
        auto* pos = new TFormUrunSatis(ctx, quiet);
        extra.reset(pos);
        pos->setGeometry(QRect(QPoint(0, 0), size));
        pos->show();
        settle(300);
        if (window == QLatin1String("iade"))
            target = pos->openReturns();
        else if (window == QLatin1String("fislistesi"))
            target = pos->openReceiptList();
        else {
            pos->openKeyboard(PosField::ProductName);
            target = pos;
        }
    } else if (window == QLatin1String("finans")) {
        // The finance list over the main window (--tikla btnTahsilat,
        // btnOdeme or btnCariEkstre opens the window behind the button).
        main.show();
        settle(200);
        main.openWindow(QStringLiteral("Cari/Müşteri"));
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TformAylikOdemeler3*>(w))
                target = w;
    } else {
        return usage();
    }
    settle(400);
    // --sekme N shows the window's N-th tab (0-based) first.
    if (const int tabAt = args.indexOf(QStringLiteral("--sekme")); tabAt > 0) {
        if (auto* tabs = target->findChild<QTabWidget*>())
            tabs->setCurrentIndex(args.value(tabAt + 1).toInt());
        settle(300);
    }
    // --ic-sekme NAME=N shows tab N of the window's tab widget NAME (an
    // inner one, e.g. satisListeleri=3 for the cash summary's "Grafik").
    if (const int innerAt = args.indexOf(QStringLiteral("--ic-sekme")); innerAt > 0) {
        const QString innerTab = args.value(innerAt + 1);
        auto* tabs = target->findChild<QTabWidget*>(innerTab.section(QLatin1Char('='), 0, 0));
        if (!tabs)
            return usage();
        tabs->setCurrentIndex(innerTab.section(QLatin1Char('='), 1).toInt());
        settle(300);
    }
    // --tikla NAME taps a button, --yaz NAME=TEXT types into a field and
    // --sec NAME=N picks a drop-down list's entry N, in the order given: an action walked to its end. A dialog a tap opens is
    // in the picture under a window manager. A widget is looked for in a
    // dialog the steps before opened, then in the window, then in the main
    // window.
    auto named = [&]<class W>(const QString& name) -> W* {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top != target && top != &main)
                if (auto* w = top->findChild<W*>(name); w && w->isVisible())
                    return w;
        if (auto* w = target->findChild<W*>(name))
            return w;
        return main.findChild<W*>(name);
    };
    // The taps and the typing, in the order given. Each step is set going
    // before the one that comes before it has returned: a tap that opens a
    // modal dialog waits in the dialog's own loop, and the next steps and
    // the picture run inside it.
    std::vector<std::function<bool()>> steps;
    for (int i = 1; i + 1 < args.size(); ++i) {
        const QString value = args[i + 1];
        if (args[i] == QLatin1String("--tikla")) {
            steps.push_back([&named, value] {
                auto* button = named.operator()<QPushButton>(value);
                if (button)
                    button->click();
                return button != nullptr;
            });
        } else if (args[i] == QLatin1String("--sec")) {
            // --sec NAME=N picks entry N of a drop-down list.
            steps.push_back([&named, value] {
                auto* box = named.operator()<QComboBox>(value.section(QLatin1Char('='), 0, 0));
                if (box)
                    box->setCurrentIndex(value.section(QLatin1Char('='), 1).toInt());
                return box != nullptr;
            });
        } else if (args[i] == QLatin1String("--yaz")) {
            steps.push_back([&named, value] {
                auto* field = named.operator()<QLineEdit>(value.section(QLatin1Char('='), 0, 0));
                if (!field)
                    return false;
                field->setFocus();
                for (QChar c : value.section(QLatin1Char('='), 1)) {
                    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                    QApplication::sendEvent(field, &press);
                }
                return true;
            });
        }
    }
    // The picture, after the last step.
    auto picture = [&]() -> int {
        const int menuAt = args.indexOf(QStringLiteral("--menu"));
        if (menuAt > 0) {
            auto* button = main.findChild<QPushButton*>(args.value(menuAt + 1));
            if (!button || !button->menu())
                return usage();
            button->menu()->popup(button->mapToGlobal(QPoint(0, button->height())));
            settle(400);
        }
        QPixmap shot;
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            shot = QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, size.width(), size.height());
        else
            shot = target->grab();
        if (!shot.save(out)) {
            std::fprintf(stderr, "kaydedilemedi: %s\n", qUtf8Printable(out));
            return 1;
        }
        std::printf("%s (%dx%d)\n", qUtf8Printable(out), shot.width(), shot.height());
        for (const QString& m : messages.texts())
            std::printf("ileti: %s\n", qUtf8Printable(m));
        return 0;
    };
    int code = 0;
    bool done = false;
    std::function<void(size_t)> run = [&](size_t k) {
        if (done)
            return;
        if (k == steps.size()) {
            done = true;
            code = picture();
            QCoreApplication::exit(code); // every dialog's loop too
            return;
        }
        QTimer::singleShot(600, [&run, k] { run(k + 1); });
        if (!steps[k]()) {
            done = true;
            code = usage();
            QCoreApplication::exit(code);
        }
    };
    QTimer::singleShot(0, [&run] { run(0); });
    QApplication::exec();
    return code;
}
