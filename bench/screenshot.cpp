// Developer tool: opens one window of the program on a data folder and saves
// it as a PNG, so a screen can be looked at without clicking through.
//
//   KALVERO_DATA_DIR=/tmp/ornek xvfb-run -a -s '-screen 0 1024x768x24'
//       build/bench/screenshot ana 1024x768 ana-1024.png   (one command line)
//
// Windows: ana (main window), giris (main window with the login over it),
// sifre (password change), pos and pos12 (the point of sale, empty and with
// twelve lines), stoklistesi (its product list). Under Xvfb the whole screen is saved (windows on
// top included); under the offscreen platform the window itself.
// --tema NAME puts that theme on for the picture ("0": none); the settings
// are not changed. --menu BUTTON opens the drop-down menu of that menu-bar
// button (e.g. btnAyarlar) for the picture (Xvfb only). --yaz NAME=TEXT types
// TEXT into the main window's field NAME first (e.g. Edit6=12500). Windows
// hazir and teslim open "GELEN\r\nFINDIK" / "HAZIR\r\nTESLİM" over the main
// window; kasa, giderler, ayarlar and tasarim the cash summary, the
// expenses, the general settings and the design launcher.
#include "admin/TformSifreDegisimi.h"
#include "common/Tone.h"
#include "retail/TFormURUN_LISTESI2.h"
#include "retail/TFormUrunSatis.h"
#include "main/AppContext.h"
#include "main/Application.h"
#include "report/QtPrintSink.h"
#include "main/TMdiForm.h"
#include "main/Themes.h"
#include "common/ScriptedMessages.h"
#include "data/Database.h"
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
    std::fprintf(stderr, "kullanım: screenshot <ana|giris|sifre|pos|pos12|stoklistesi|kasa|giderler|ayarlar|tasarim> <GENİŞLİKxYÜKSEKLİK> <dosya.png> "
                         "[--tema AD]\n");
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
    QtPrintSink printer(messages);
    AppContext ctx{*db, settings, messages, printer};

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
    } else if (window == QLatin1String("hazir") || window == QLatin1String("teslim")) {
        main.show();
        settle(200);
        main.openWindow(window == QLatin1String("hazir") ? QStringLiteral("GELEN\r\nFINDIK")
                                                         : QStringLiteral("HAZIR\r\nTESLİM"));
    } else if (window == QLatin1String("kasa") || window == QLatin1String("giderler")
               || window == QLatin1String("ayarlar") || window == QLatin1String("tasarim")) {
        // The cash summary, the expenses, the general settings and the
        // design launcher, opened from the main window.
        static const QHash<QString, QString> captions{{QStringLiteral("kasa"), QStringLiteral("Extre\r\nÖzet")},
                                                      {QStringLiteral("giderler"), QStringLiteral("Masraf\r\nGider")},
                                                      {QStringLiteral("ayarlar"), QStringLiteral("Genel Ayarlar")},
                                                      {QStringLiteral("tasarim"), QStringLiteral("Fiş Tasarım Dizayn")}};
        main.show();
        settle(200);
        const QWidgetList before = QApplication::topLevelWidgets();
        main.openWindow(captions.value(window));
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!before.contains(w) && w->isVisible())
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
    // --tikla NAME taps a button of the window first (a dialog it opens is
    // in the picture under a window manager).
    const int tapAt = args.indexOf(QStringLiteral("--tikla"));
    if (tapAt > 0) {
        auto* button = target->findChild<QPushButton*>(args.value(tapAt + 1));
        if (!button)
            return usage();
        QTimer::singleShot(0, button, &QPushButton::click);
        settle(600);
    }
    const int typeAt = args.indexOf(QStringLiteral("--yaz"));
    if (typeAt > 0) {
        const QString typed = args.value(typeAt + 1);
        auto* field = main.findChild<QLineEdit*>(typed.section(QLatin1Char('='), 0, 0));
        if (!field)
            return usage();
        field->setFocus();
        for (QChar c : typed.section(QLatin1Char('='), 1)) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &press);
        }
        settle(300);
    }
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
}
