// The program on a real X display with a window manager (openbox), as the
// shop runs it: no window may end up behind the full-screen main window, and
// the main window stays within a 1024x768 screen. The test starts its own
// virtual screen and window manager, so it runs the same with or without a
// display at hand.

#include "OrderTestSupport.h"
#include "TestShop.h"
#include "TypeText.h"
#include "admin/TFormGUVENLIK.h"
#include "admin/TformSifreDegisimi.h"
#include "common/Clock.h"
#include "intake/IntakePanel.h"
#include "AppContext.h"
#include "main/Application.h"
#include "main/TMdiForm.h"
#include "orders/TFormUrunHazir.h"
#include "orders/TFormUrunTeslim.h"
#include "report/RecordingPrintSink.h"
#include "settings/SettingsStore.h"
#include "sms/SmsBusyIndicator.h"
#include "sms/SmsWaitWindow.h"
#include "widgets/FitLabel.h"
#include "widgets/MessageBoxes.h"
#include "widgets/ScreenKeyboard.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QTabBar>
#include <cmath>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

namespace {

// Xvfb and openbox for the length of the test program.
class VirtualScreen {
public:
    // Stops both processes when the object goes out of scope, so a run that returns early from
    // main does not leave Xvfb or openbox running.
    ~VirtualScreen() { stop(); }

    // Starts Xvfb with one screen of the given size, with 24-bit depth appended (for example
    // "1024x768x24"). It reads the display number Xvfb picked, starts openbox on that display and
    // waits until openbox manages windows. Returns false if any step fails or times out; processes
    // already started are left for stop().
    bool start(const QString& size)
    {
        m_xvfb.setProcessChannelMode(QProcess::SeparateChannels);
        // -displayfd 1 makes Xvfb choose a free display number itself and write it to descriptor
        // 1, its standard output, so no fixed number can clash with another server; -nolisten tcp
        // keeps the server local.
        m_xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                             QStringLiteral("-screen"), QStringLiteral("0"), size + QStringLiteral("x24"),
                                             QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!m_xvfb.waitForStarted(10000))
            return false;
        QByteArray out;
        // Reads until a whole line has arrived or 20 s pass with no output, since the number may
        // come in pieces. Example: output "99\n" is trimmed to "99", giving 99 and the display
        // name ":99".
        while (!out.contains('\n') && m_xvfb.waitForReadyRead(20000))
            out += m_xvfb.readAllStandardOutput();
        bool ok = false;
        const int number = out.trimmed().toInt(&ok);
        // If Xvfb wrote nothing, or something that is not a number, there is no display to use.
        if (!ok)
            return false;
        m_display = QStringLiteral(":%1").arg(number);
        // openbox gets the caller's whole environment with only DISPLAY replaced, so it connects
        // to the new server and not to any display the caller had.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        m_openbox.setProcessEnvironment(env);
        // --sm-disable keeps openbox from trying to reach a session manager.
        m_openbox.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!m_openbox.waitForStarted(10000))
            return false;
        // The window manager is up when it has announced itself on the root window.
        for (int i = 0; i < 200; ++i) {
            // Up to 200 tries 50 ms apart, about 10 s in all; xprop prints "window id" only once
            // the property exists on the root window.
            if (xprop({QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                    .contains(QLatin1String("window id")))
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    // Ends openbox before Xvfb, so the window manager does not outlive its server. Each process
    // gets 5 s to end after terminate() before it is killed. Processes that are not running are
    // skipped, so a second call does nothing.
    void stop()
    {
        for (QProcess* p : {&m_openbox, &m_xvfb})
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(5000))
                    p->kill();
                // Waits again after kill() so the process has ended before the QProcess object is
                // destroyed.
                p->waitForFinished(5000);
            }
    }

    // The X display name such as ":99"; empty until start() has read the number.
    QString display() const { return m_display; }

    // Runs xprop against this screen whatever DISPLAY the test program has, and returns its
    // standard output. On a timeout or failure the text may be empty or partial, which callers
    // read as "not found".
    QString xprop(const QStringList& args) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("xprop"), args);
        p.waitForFinished(10000);
        return QString::fromLatin1(p.readAllStandardOutput());
    }

    // Client windows bottom to top, as the window manager stacks them.
    QList<quint64> stacking() const
    {
        // xprop prints the window list as "0x..." hex ids. Each match is parsed without its "0x"
        // prefix; for example "0x400007, 0x600003" gives 0x400007 then 0x600003.
        QList<quint64> ids;
        const QString out = xprop({QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
        const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
        for (auto it = hex.globalMatch(out); it.hasNext();)
            ids << it.next().captured(0).mid(2).toULongLong(nullptr, 16);
        return ids;
    }

private:
    // The X server; its standard output carries the display number.
    QProcess m_xvfb;
    // The window manager, running on m_display.
    QProcess m_openbox;
    // Set by start(); used for every xprop call.
    QString m_display;
};

// Set in main before the tests run; the stacking helpers read the window order through it.
VirtualScreen* g_screen = nullptr;

// Uses the native id of the widget's top-level window, so any child stands for the window that
// holds it; winId() creates a native window if there is none yet.
quint64 xid(const QWidget* w)
{
    return quint64(w->window()->winId());
}

// Whether every window is stacked above the one before it.
bool stackedInOrder(const QList<const QWidget*>& bottomToTop, QString* seen = nullptr)
{
    // Each widget must have a strictly higher position in the stacking list than the one before
    // it. A window missing from the list (index -1) or two widgets of the same window fail.
    // Example: positions 2, 5, 4 fail at the third. Other windows may lie between the listed ones.
    const QList<quint64> order = g_screen->stacking();
    int last = -1;
    QStringList names;
    bool ok = true;
    for (const QWidget* w : bottomToTop) {
        const int at = int(order.indexOf(xid(w)));
        names << QStringLiteral("%1@%2").arg(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                                         : w->objectName())
                     .arg(at);
        if (at < 0 || at <= last)
            ok = false;
        last = at;
    }
    // On request, seen gets a trace such as "name@2 < name@5", followed by each window's hex id
    // and its transient-for owner and state as xprop reports them, for the failure message.
    if (seen) {
        *seen = names.join(QLatin1String(" < "));
        for (const QWidget* w : bottomToTop)
            *seen += QStringLiteral(" | %1 %2").arg(xid(w), 0, 16).arg(g_screen->xprop({QStringLiteral("-id"), QString::number(xid(w)), QStringLiteral("WM_TRANSIENT_FOR"), QStringLiteral("_NET_WM_STATE")}).simplified());
    }
    return ok;
}

// Waits (for the window manager) until the windows are stacked in order.
bool waitStacked(const QList<const QWidget*>& bottomToTop, QString* seen)
{
    // Up to 100 rounds of 50 ms, about 5 s. Events are processed first, so pending maps and raises
    // reach the X server before the order is read.
    for (int i = 0; i < 100; ++i) {
        QApplication::processEvents();
        if (stackedInOrder(bottomToTop, seen))
            return true;
        QTest::qWait(50);
    }
    return false;
}

// Returns the first visible top-level QMessageBox in topLevelWidgets() order, or nullptr if none
// is open.
QMessageBox* openMessageBox()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            return box;
    return nullptr;
}

// When the next message box is on the screen: checks that it and the given
// windows are stacked in order (box on top), then presses its button.
struct BoxWatch {
    // The box's text, copied when the box was handled.
    QString text;
    // The stacking trace recorded while the box was open, for the failure message.
    QString stackWhileOpen;
    // Whether the box and the windows under it reached the wanted order within the wait.
    bool stackedWhileOpen = false;
    // Set once a box was handled; tests poll it with QTRY_VERIFY.
    bool seen = false;
};

// Polls every 50 ms from the event loop, so it keeps running while the code under test sits in the
// box's modal loop. The first visible box stops the timer and is checked to be stacked above
// under. It is then answered with the first button whose role is press, or else with its first
// button. The lambda holds a reference to watch, so watch must live until a box has been handled.
void whenBoxOpens(BoxWatch& watch, QList<const QWidget*> under, QMessageBox::ButtonRole press)
{
    auto* timer = new QTimer;
    timer->setInterval(50);
    QObject::connect(timer, &QTimer::timeout, timer, [&watch, under, press, timer] {
        QMessageBox* box = openMessageBox();
        if (!box)
            return;
        // The timer is stopped before the long stacking wait, because waitStacked processes
        // events; a running timer would fire again inside it and handle the same box twice.
        timer->stop();
        timer->deleteLater();
        watch.seen = true;
        watch.text = box->text();
        QList<const QWidget*> order = under;
        order << box;
        // Blocks up to about 5 s inside the timer slot while the box stays open, until the window
        // manager has put the box last in the list.
        watch.stackedWhileOpen = waitStacked(order, &watch.stackWhileOpen);
        // KALVERO_SCREENSHOT_DIR: the screen with the box, for a look.
        if (const QString dir = qEnvironmentVariable("KALVERO_SCREENSHOT_DIR"); !dir.isEmpty()) {
            // The count is shared by all boxes of the run, so the files are numbered ileti-1.png,
            // ileti-2.png and so on.
            static int n = 0;
            // grabWindow(0) grabs the root window, so the shot shows the whole screen as stacked,
            // not just the box.
            QGuiApplication::primaryScreen()->grabWindow(0).save(
                QStringLiteral("%1/ileti-%2.png").arg(dir).arg(++n));
        }
        for (QAbstractButton* b : box->buttons())
            if (box->buttonRole(b) == press) {
                b->click();
                return;
            }
        // Fallback: a box with only an Ok button, asked for NoRole, gets that Ok button pressed.
        box->buttons().value(0)->click();
    });
    timer->start();
}

// Waits up to 100 × 20 ms, about 2 s, for a visible top-level window of type W; returns the first
// found, or nullptr.
template <class W>
W* openTopLevel()
{
    for (int i = 0; i < 100; ++i) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<W*>(w); t && t->isVisible())
                return t;
        QTest::qWait(20);
    }
    return nullptr;
}

// Prints the visible widget tree to stderr, indented two spaces per level, down to depth 7. Each
// line shows the widget's minimum (the larger of its hint and its set minimum) beside its actual
// size, so a child whose minimum exceeds its room stands out. Child windows are skipped because
// they have their own geometry.
void dumpSizes(const QWidget* w, int depth)
{
    if (depth > 7 || !w->isVisible())
        return;
    const QSize m = w->minimumSizeHint().expandedTo(w->minimumSize());
    std::fprintf(stderr, "%*s%s %s min %dx%d geo %dx%d\n", depth * 2, "", w->metaObject()->className(),
                 qPrintable(w->objectName()), m.width(), m.height(), w->width(), w->height());
    for (const QObject* c : w->children())
        if (auto* cw = qobject_cast<const QWidget*>(c); cw && !cw->isWindow())
            dumpSizes(cw, depth + 1);
}

// The WCAG contrast of two colours.
double luminance(QRgb c)
{
    // Each 0–255 channel is linearised the sRGB way. Example: 153 is 0.6, giving
    // ((0.6+0.055)/1.055)^2.4 ≈ 0.319.
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    // The weights sum to 1, so white gives 1.0, black 0.0, and #999999 about 0.319.
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

// The lighter colour is put on top, so the ratio is at least 1. Example: white on black is
// (1+0.05)/(0+0.05) = 21, and a colour against itself gives 1.
double contrast(QRgb a, QRgb b)
{
    double la = luminance(a), lb = luminance(b);
    if (la < lb)
        std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

// A text's contrast as the screen shows it: in the widget's part of the
// window's picture the most frequent colour is the background, and the text
// is the colour (seen in at least three pixels) that stands out most from it.
double renderedContrast(const QImage& window, const QRect& area)
{
    // Every pixel's colour is counted with the alpha byte masked off, so pixels that differ only
    // in alpha count as one colour.
    const QImage part = window.copy(area).convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> seen;
    for (int y = 0; y < part.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(part.constScanLine(y));
        for (int x = 0; x < part.width(); ++x)
            ++seen[line[x] & 0xFFFFFF];
    }
    // The most frequent colour is taken as the background; on a tie, whichever the hash yields
    // first wins.
    QRgb background = 0;
    int most = 0;
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    // Starts at 1, the contrast of a colour with itself, so an area of a single colour reports 1.
    // Colours in fewer than three pixels are ignored. Example: #999999 text on white gives
    // 1.05/0.369 ≈ 2.85.
    double best = 1;
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        if (it.value() >= 3)
            best = std::max(best, contrast(it.key(), background));
    return best;
}

// Uses the font as actually resolved, in pixels, so sizes set in points or style sheets count as
// drawn. Large text, 24 px or more or bold from 19 px, needs only 3:1.
bool largeText(const QFont& font)
{
    const int px = QFontInfo(font).pixelSize();
    return px >= 24 || (font.bold() && px >= 19);
}

// Matches amounts written with dot thousands separators and exactly two decimals after a comma,
// with an optional minus and " TL". "12.500,00" and "-1.070,00 TL" match; "12500,00" and
// "12.500,0" do not. The static instance is compiled once.
const QRegularExpression& amountPattern()
{
    static const QRegularExpression amount(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*,\\d{2}( TL)?$"));
    return amount;
}

// Whether a finger has to hit the widget: enabled buttons and fields of the
// window's own (the parts of scroll bars, calendars and tab bars are the
// toolkit's).
bool touchTarget(const QWidget* w)
{
    // A widget inside a calendar, scroll area (which includes table views), tab bar, line edit,
    // spin box or combo box is an inner part of it. Only the outer widget is judged.
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QCalendarWidget*>(p) || qobject_cast<const QAbstractScrollArea*>(p)
            || qobject_cast<const QTabBar*>(p) || qobject_cast<const QLineEdit*>(p)
            || qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p))
            return false;
    // Only buttons, line edits, combo boxes and spin boxes count as targets; labels never do.
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w)
           || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

// What a user sees wrong in a window: targets under 48 px, amounts that do
// not fit, text under 4.5:1 (large text 3:1) on the rendered pixels.
QStringList lookFaults(QWidget* window)
{
    QStringList faults;
    // One grab of the whole window serves every widget's contrast check, so text is judged against
    // what is actually painted behind it, parent backgrounds and style sheets included.
    const QImage picture = window->grab().toImage();
    auto name = [](const QWidget* w) {
        return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Hidden and disabled widgets are skipped, and so are those belonging to another top-level
        // window, so each window is judged on its own.
        if (!w->isVisibleTo(window) || !w->isEnabled() || w->window() != window)
            continue;
        // area is in window coordinates; widgets lying wholly outside the window's rectangle are
        // skipped.
        const QRect area(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!window->rect().intersects(area))
            continue;
        // Scrolled out of sight, wholly or in part: judged when scrolled to.
        const bool wholeInSight = w->visibleRegion().boundingRect() == w->rect();
        if (touchTarget(w)) {
            // Buttons need 48 px in both directions; fields only in height.
            const bool needsWidth = qobject_cast<const QAbstractButton*>(w) != nullptr;
            if (w->height() < 48 || (needsWidth && w->width() < 48))
                faults << QStringLiteral("%1 target %2x%3").arg(name(w)).arg(w->width()).arg(w->height());
        }
        QString text;
        int room = 0;
        // An ellipsis (U+2026) in the shown text means the label shortened its text, which is a
        // fault by itself. room is set to the int maximum so the amount-width test below never
        // fires for a FitLabel.
        if (auto* fit = qobject_cast<FitLabel*>(w)) {
            if (fit->shownText().contains(QChar(0x2026)))
                faults << QStringLiteral("%1 cuts \"%2\" to \"%3\"").arg(name(w), fit->text(), fit->shownText());
            text = fit->text();
            room = std::numeric_limits<int>::max();
        } else if (auto* l = qobject_cast<QLabel*>(w); l && l->pixmap().isNull()) {
            text = l->text();
            room = l->contentsRect().width() - 2 * l->margin() - l->indent();
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            text = b->text();
            room = b->width();
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            text = e->text();
            // Allows 8 px for the edit's frame and inner padding; a 100 px edit leaves 92 px for
            // the text.
            room = e->width() - 8;
        }
        // Mnemonic ampersands are not drawn, so they are kept out of the width and the emptiness
        // test.
        text.remove(QLatin1Char('&'));
        // Blank text has nothing to judge. Text containing '<' may be rich text, whose drawn width
        // and colours these plain checks cannot tell.
        if (text.trimmed().isEmpty() || text.contains(QLatin1Char('<')))
            continue;
        // Only text shaped like an amount is width-checked. Example: "12.500,00" in the 30 px
        // label of lookCheckSeesFaults is wider than its room and is reported.
        if (amountPattern().match(text.trimmed()).hasMatch()
            && w->fontMetrics().horizontalAdvance(text.trimmed()) > room)
            faults << QStringLiteral("%1 cuts the amount %2 (%3 px)").arg(name(w), text.trimmed()).arg(room);
        // A 3 px inset keeps borders and focus frames out of the colour count. What remains must
        // be at least 4×4 px and wholly in sight, since partly scrolled widgets show only part of
        // their pixels.
        const QRect inside = area.adjusted(3, 3, -3, -3).intersected(picture.rect());
        if (!wholeInSight || inside.width() < 4 || inside.height() < 4)
            continue;
        // The WCAG minimum: 4.5:1 for normal text, 3:1 for large text.
        const double need = largeText(w->font()) ? 3.0 : 4.5;
        const double got = renderedContrast(picture, inside);
        // The 0.005 tolerance stops rounding from failing a borderline value: 4.497 passes against
        // 4.5, while 4.494 fails and prints as 4.49.
        if (got + 0.005 < need)
            faults << QStringLiteral("%1 \"%2\" contrast %3:1").arg(name(w), text.simplified().left(20)).arg(got, 0, 'f', 2);
    }
    // Table cells are checked separately. Only the first 30 rows and the visible columns are
    // looked at. An amount fails when its width plus 6 px is more than the column; for example, a
    // 66 px amount fails in a 70 px column (72 > 70).
    for (QTableView* v : window->findChildren<QTableView*>()) {
        if (!v->isVisibleTo(window) || !v->model())
            continue;
        for (int r = 0; r < std::min(v->model()->rowCount(), 30); ++r)
            for (int c = 0; c < v->model()->columnCount(); ++c) {
                if (v->isColumnHidden(c))
                    continue;
                const QString text = v->model()->index(r, c).data().toString().trimmed();
                if (amountPattern().match(text).hasMatch()
                    && v->fontMetrics().horizontalAdvance(text) + 6 > v->columnWidth(c))
                    faults << QStringLiteral("%1 column %2 cuts %3 (%4 px)").arg(name(v)).arg(c).arg(text).arg(v->columnWidth(c));
            }
    }
    // The same message can arise more than once, for example one amount in several rows of one
    // column; each is kept once.
    faults.removeDuplicates();
    return faults;
}

} // namespace

// The slots run in order against one full-screen main window that all of them share, on the
// virtual screen set up in main. Message boxes are the real ones, so openbox's stacking of them is
// what gets observed.
class TestWindowManager : public QObject {
    Q_OBJECT

    // The real message boxes: their stacking is what is under test.
    TestShop m_shop;
    MessageBoxes m_boxes;
    RecordingPrintSink m_printer;
    // Declared after m_shop, m_boxes and m_printer, because it is built from them and members are
    // initialised in declaration order.
    AppContext m_ctx{*m_shop.db, m_shop.settings, m_boxes, m_printer};
    // Created in initTestCase and destroyed in cleanupTestCase, while the QApplication still
    // exists.
    std::unique_ptr<TMdiForm> m_main;

    // Passes when window is stacked above the main window within about 5 s; on failure the message
    // gives what and the order seen.
    void checkInFront(const QWidget* window, const char* what)
    {
        QString seen;
        QVERIFY2(waitStacked({m_main.get(), window}, &seen), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(what), seen)));
    }

private Q_SLOTS:
    // Fixes the clock so every run shows the same dates. The message boxes are rebuilt with the
    // main window passed in, the login is not opened on show (loginAfterWrongPassword opens it
    // itself), and the window is sized to the whole screen before going full screen.
    void initTestCase()
    {
        Clock::setFixed(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        m_main = std::make_unique<TMdiForm>(m_ctx);
        m_boxes = MessageBoxes(m_main.get());
        m_main->setLoginOnShow(false);
        m_main->setGeometry(QGuiApplication::primaryScreen()->geometry());
        m_main->showFullScreen();
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    }

    void cleanupTestCase()
    {
        // The main window is destroyed before the test object and the QApplication that hold it.
        m_main.reset();
        Clock::setFixed(QDateTime());
    }

    // A wrong password: the login window is in front of the disabled main
    // window while the message is open and after it closes.
    void loginAfterWrongPassword()
    {
        m_main->openLogin();
        auto* login = openTopLevel<TFormGUVENLIK>();
        QVERIFY(login);
        checkInFront(login, "login");
        BoxWatch watch;
        // Armed before Return is pressed: the box runs its own modal loop inside the key click,
        // and only a timer already running can see and answer it.
        whenBoxOpens(watch, {m_main.get(), login}, QMessageBox::AcceptRole);
        auto* password = login->findChild<QLineEdit*>(QStringLiteral("edtSifre"));
        // A wrong password, which is meant to bring up the message box.
        typeText(password, QStringLiteral("999"));
        QTest::keyClick(password, Qt::Key_Return);
        QTRY_VERIFY(watch.seen);
        // The text confirms that the handled box was the wrong-password message and not some other
        // box.
        QCOMPARE(watch.text, QStringLiteral("Şifreniz doğru değildir."));
        QVERIFY2(watch.stackedWhileOpen, qPrintable(watch.stackWhileOpen));
        checkInFront(login, "login after the message");
        // While the login window is open the main window stays disabled.
        QVERIFY(!m_main->isEnabled());
        // A password the fixture accepts; success shows as the main window becoming enabled again.
        typeText(password, QStringLiteral("1234"));
        QTest::keyClick(password, Qt::Key_Return);
        QTRY_VERIFY(m_main->isEnabled());
    }

    void passwordChangeAfterError()
    {
        QVERIFY(m_main->openWindow(QStringLiteral("Güvenlik && Şifre")));
        auto* window = openTopLevel<TformSifreDegisimi>();
        QVERIFY(window);
        checkInFront(window, "password change");
        BoxWatch watch;
        whenBoxOpens(watch, {m_main.get(), window}, QMessageBox::AcceptRole);
        typeText(window->findChild<QLineEdit*>(QStringLiteral("edtEskiSifre")), QStringLiteral("555"));
        // The new password and its confirmation differ ("1" and "2"), which is meant to bring up
        // the error box.
        typeText(window->findChild<QLineEdit*>(QStringLiteral("edtYeniSifre")), QStringLiteral("1"));
        auto* confirm = window->findChild<QLineEdit*>(QStringLiteral("edtSifreDogrula"));
        typeText(confirm, QStringLiteral("2"));
        QTest::keyClick(confirm, Qt::Key_Return);
        QTRY_VERIFY(watch.seen);
        QVERIFY2(watch.stackedWhileOpen, qPrintable(watch.stackWhileOpen));
        checkInFront(window, "password change after its error");
        // Closing the window must end its hold on the main window, which shows as the main window
        // being enabled again.
        window->close();
        QTRY_VERIFY(m_main->isEnabled());
    }

    // The order windows stay in front while their confirmation question is
    // open, and after it.
    void orderWindowsDuringTheirQuestion_data()
    {
        // caption picks the menu entry, hazir is stored with the order, and button is the one that
        // brings up the question.
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("hazir");
        QTest::addColumn<QString>("button");
        QTest::newRow("ÜRÜN HAZIR") << QStringLiteral("GELEN\r\nFINDIK") << 0 << QStringLiteral("ButonHazirSMSGonderme");
        QTest::newRow("ÜRÜN TESLİM") << QStringLiteral("HAZIR\r\nTESLİM") << 1 << QStringLiteral("ButonTeslimEt");
    }
    void orderWindowsDuringTheirQuestion()
    {
        QFETCH(QString, caption);
        QFETCH(int, hazir);
        QFETCH(QString, button);
        // The table is emptied so the grid's first row is the one order added here.
        m_shop.db->exec(QStringLiteral("DELETE FROM uretim_hizmet"));
        OrderTest::addOrder(*m_shop.db, {.no = 7000001, .paraAlindi = 1, .hazir = hazir});
        QVERIFY(m_main->openWindow(caption));
        auto* window = openTopLevel<OrderFollowUpWindow>();
        QVERIFY(window);
        checkInFront(window, "order window");
        auto* grid = window->findChild<QTableView*>(QStringLiteral("GridFisler"));
        grid->setFocus();
        // Clicking row 0, column 1 selects that order before the button is pressed.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 1)).center());
        BoxWatch watch;
        // The question is answered with its NoRole button, or with its first button if it has
        // none.
        whenBoxOpens(watch, {m_main.get(), window}, QMessageBox::NoRole);
        window->findChild<QPushButton*>(button)->click();
        QTRY_VERIFY(watch.seen);
        QVERIFY2(watch.stackedWhileOpen, qPrintable(watch.stackWhileOpen));
        checkInFront(window, "order window after its question");
        window->close();
        QTRY_VERIFY(m_main->isEnabled());
    }

    void smsWaitWindowInFront()
    {
        // begin opens the wait window over the main window and end closes it; both calls stay
        // within this slot.
        SmsBusyIndicator busy(m_main.get());
        busy.begin(SmsBusy::Kind::OneToMany);
        QVERIFY(busy.waitWindow());
        QVERIFY(QTest::qWaitForWindowExposed(busy.waitWindow()));
        checkInFront(busy.waitWindow(), "SMS wait window");
        busy.end();
    }

    // Everything a finger taps on the home screen, in a message box and in
    // the date picker is at least 48 pixels at 1024x768.
    void touchTargetsAtLeast48()
    {
        QStringList small;
        // Collects every widget under 48 px; width is checked only where width is true, that is
        // for buttons.
        auto check = [&small](const QWidget* w, bool width) {
            if (w->height() < 48 || (width && w->width() < 48))
                small << QStringLiteral("%1 %2x%3").arg(w->objectName()).arg(w->width()).arg(w->height());
        };
        // Home-screen widgets by object name; a missing one fails with that name.
        for (const char* name : {"comboMusteriAdi", "Edit5", "Edit6", "Edit1", "Edit26", "SiparisNotu",
                                 "DateTimePicker1", "sTimePicker1", "Edit2", "torpilli", "sSlider1", "sSlider2",
                                 "Button25", "btnNakit", "comboTema"}) {
            auto* w = m_main->findChild<QWidget*>(QString::fromLatin1(name));
            QVERIFY2(w, name);
            check(w, false);
        }
        for (QPushButton* b : m_main->findChildren<QPushButton*>())
            if (b->objectName().startsWith(QLatin1String("btnCarpan")))
                check(b, true);

        // A throwaway box with the same kind of buttons, built only to measure its buttons as the
        // style lays them out.
        QMessageBox box(QMessageBox::Question, QStringLiteral("POS"), QStringLiteral("?"), QMessageBox::NoButton,
                        m_main.get());
        box.addButton(QStringLiteral("Evet"), QMessageBox::YesRole);
        box.addButton(QStringLiteral("Hayır"), QMessageBox::NoRole);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        for (QAbstractButton* b : box.buttons())
            check(b, true);
        box.close();

        auto* date = m_main->findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"));
        QCalendarWidget* calendar = date->calendarWidget();
        // The calendar's own top-level popup is shown directly, without opening the date edit. Row
        // 1 and column 1 are measured rather than 0, which may hold headers.
        QWidget* popup = calendar->window();
        popup->adjustSize();
        popup->show();
        QVERIFY(QTest::qWaitForWindowExposed(popup));
        auto* days = calendar->findChild<QTableView*>();
        QVERIFY(days);
        if (days->rowHeight(1) < 48 || days->columnWidth(1) < 48)
            small << QStringLiteral("calendar day %1x%2").arg(days->columnWidth(1)).arg(days->rowHeight(1));
        popup->hide();
        QVERIFY2(small.isEmpty(), qPrintable(small.join(QLatin1String(", "))));
    }

    // Typing a large hazelnut amount at 1024x768 leaves the main window
    // within the screen.
    void mainWindowFitsTheScreen()
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        auto* amount = m_main->findChild<QLineEdit*>(QStringLiteral("Edit6"));
        amount->setFocus();
        typeText(amount, QStringLiteral("12500"));
        QApplication::processEvents();
        // The 200 ms wait gives the layouts and the window manager time to apply any size change
        // before the frame is read.
        QTest::qWait(200);
        if (qEnvironmentVariableIsSet("DUMP"))
            dumpSizes(m_main.get(), 0);
        // frameGeometry includes the title bar and borders, so decorations must fit on the screen
        // too.
        QVERIFY2(screen.contains(m_main->frameGeometry()),
                 qPrintable(QStringLiteral("frame %1x%2+%3+%4, minimum %5x%6")
                                .arg(m_main->frameGeometry().width())
                                .arg(m_main->frameGeometry().height())
                                .arg(m_main->frameGeometry().x())
                                .arg(m_main->frameGeometry().y())
                                .arg(m_main->minimumSizeHint().width())
                                .arg(m_main->minimumSizeHint().height())));
        // The minimum size hint must fit as well, so the layout cannot demand more than the screen
        // even when the window is not at that size.
        QVERIFY(m_main->minimumSizeHint().width() <= screen.width());
        QVERIFY(m_main->minimumSizeHint().height() <= screen.height());
    }

    // Each window of the menus opens with its frame (title bar and borders)
    // inside the screen, every target a finger taps at least 48 px, every
    // amount whole and every text readable on its rendered pixels.
    void menuWindowsInsideTheScreen_data()
    {
        QTest::addColumn<QString>("caption");
        // Each caption becomes one data row and is passed to openWindow as written, line breaks
        // included.
        for (const char* c : {"Sipariş Hazırlanan Müşteriler", "Siparişi Tamamlanan Müşteriler",
                              "İptal Edilen Siparişler/Fişler", "SİPARİŞ\r\nARAMA", "GELEN\r\nFINDIK",
                              "HAZIR\r\nTESLİM", "Hızlı Satış\r\nPOS", "Ürün/Stok", "Yapılacak İşlem Ekle Sil",
                              "İşlem Şablon Ayarları", "Cari/Müşteri", "Extre\r\nÖzet", "Masraf\r\nGider",
                              "Genel Ayarlar", "SMS Ayarları"})
            QTest::newRow(c) << QString::fromUtf8(c);
    }
    void menuWindowsInsideTheScreen()
    {
        QFETCH(QString, caption);
        // availableGeometry leaves out any screen area the window manager reserves.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // A message a window may open on its way is answered.
        QTimer boxes;
        // Every 50 ms any open box is answered with its first button, so a window that asks
        // something while opening does not hold up the row.
        connect(&boxes, &QTimer::timeout, this, [] {
            if (QMessageBox* box = openMessageBox())
                box->buttons().value(0)->click();
        });
        boxes.start(50);
        // Snapshot of the visible windows before opening. The new window is then any visible
        // top-level not in this list and not a message box; if several qualify in one pass, the
        // last one wins.
        QList<QWidget*> before;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                before << w;
        QVERIFY(m_main->openWindow(caption));
        QWidget* window = nullptr;
        for (int i = 0; i < 100 && !window; ++i) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && !before.contains(w) && !qobject_cast<QMessageBox*>(w))
                    window = w;
            if (!window)
                QTest::qWait(20);
        }
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // frame differing from geometry means openbox has put decorations on the window. So a
        // window does not pass just by lying inside the screen before it is framed. Up to 50 × 20
        // ms.
        auto inside = [&] { return window->frameGeometry() != window->geometry() && screen.contains(window->frameGeometry()); };
        for (int i = 0; i < 50 && !inside(); ++i)
            QTest::qWait(20);
        const QRect f = window->frameGeometry();
        QVERIFY2(inside(), qPrintable(QStringLiteral("%1: frame %2x%3+%4+%5").arg(window->objectName())
                                          .arg(f.width()).arg(f.height()).arg(f.x()).arg(f.y())));
        // Gives painting 100 ms to settle before the window is grabbed.
        QTest::qWait(100);
        // Faults and the name are taken while the window is open. The assertion comes after
        // close() so that a failure does not leave the window open for the next row.
        const QStringList faults = lookFaults(window);
        const QString name = window->objectName();
        if (const QString dir = qEnvironmentVariable("KALVERO_SCREENSHOT_DIR"); !dir.isEmpty())
            window->grab().save(QStringLiteral("%1/%2.png").arg(dir, window->objectName()));
        window->close();
        QTRY_VERIFY(m_main->isEnabled());
        QVERIFY2(faults.isEmpty(), qPrintable(name + QStringLiteral(": ") + faults.join(QStringLiteral("; "))));
    }

    // A file dialog (a backup's name) has the KLAVYE the other windows have.
    void fileDialogKeyboard()
    {
        QFileDialog dialog(m_main.get(), QStringLiteral("Veritabanı yedekle"));
        // Qt's own dialog instead of the platform's, so the program's widgets inside it can be
        // found.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* keyboard = dialog.findChild<QPushButton*>(QStringLiteral("btnKlavye"));
        QVERIFY(keyboard);
        QVERIFY(keyboard->isVisible() && keyboard->height() >= 48);
        keyboard->click();
        // Waits until the keyboard is open, then closes it so it does not stay over the windows of
        // later slots.
        QTRY_VERIFY(ScreenKeyboard::current());
        ScreenKeyboard::current()->close();
        dialog.close();
    }

    // The look check itself sees pale text, a small target and a cut amount.
    void lookCheckSeesFaults()
    {
        // A window with known faults: #999999 on white is about 2.85:1, below 4.5. #595959 on
        // white is about 7:1, above it. There is also a 30×30 button and a 30 px label holding an
        // amount. The check must report the pale label, the button and the amount, and not the
        // dark label.
        QWidget window;
        window.setObjectName(QStringLiteral("ornek"));
        window.setStyleSheet(QStringLiteral("QWidget#ornek { background: white; }"));
        auto* layout = new QVBoxLayout(&window);
        auto* pale = new QLabel(QStringLiteral("Soluk yazı"), &window);
        pale->setObjectName(QStringLiteral("soluk"));
        pale->setStyleSheet(QStringLiteral("color: #999999; background: white;"));
        auto* dark = new QLabel(QStringLiteral("Koyu yazı"), &window);
        dark->setObjectName(QStringLiteral("koyu"));
        dark->setStyleSheet(QStringLiteral("color: #595959; background: white;"));
        auto* small = new QPushButton(QStringLiteral("X"), &window);
        small->setObjectName(QStringLiteral("kucuk"));
        small->setFixedSize(30, 30);
        auto* amount = new QLabel(QStringLiteral("12.500,00"), &window);
        amount->setObjectName(QStringLiteral("tutar"));
        amount->setFixedWidth(30);
        for (QWidget* w : {static_cast<QWidget*>(pale), static_cast<QWidget*>(dark), static_cast<QWidget*>(small),
                           static_cast<QWidget*>(amount)})
            layout->addWidget(w);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString faults = lookFaults(&window).join(QStringLiteral("; "));
        QVERIFY2(faults.contains(QLatin1String("soluk")), qPrintable(faults));
        QVERIFY2(!faults.contains(QLatin1String("koyu")), qPrintable(faults));
        QVERIFY2(faults.contains(QLatin1String("kucuk target 30x30")), qPrintable(faults));
        QVERIFY2(faults.contains(QLatin1String("tutar cuts the amount 12.500,00")), qPrintable(faults));
    }

    // The main window itself, as the day starts.
    void mainWindowLook()
    {
        // A busy day ahead: the load panel's figures run to thousands.
        m_shop.db->exec(QStringLiteral("DELETE FROM uretim_hizmet"));
        // Both orders are due the same day, after the fixed clock time set in initTestCase.
        const QDateTime due(QDate(2026, 12, 12), QTime(16, 0));
        // 1070 and 1930 add up to 3000, so the load label must read "3.000,00 / 1.070,00". The
        // second figure equals the one order stored with hazir 1.
        OrderTest::addOrder(*m_shop.db, {.no = 7000001, .hazir = 1, .findik = OrderTest::m("1070"), .teslimatTarihi = due});
        OrderTest::addOrder(*m_shop.db, {.no = 7000002, .findik = OrderTest::m("1930"), .teslimatTarihi = due});
        // Refreshed explicitly, and events processed, so the labels hold the new figures before
        // they are compared and looked at.
        m_main->LoadPanelRefresh();
        QApplication::processEvents();
        QCOMPARE(m_main->findChild<FitLabel*>(QStringLiteral("Label101"))->text(), QStringLiteral("3.000,00 / 1.070,00"));
        if (qEnvironmentVariableIsSet("DUMP"))
            dumpSizes(m_main.get(), 0);
        const QStringList faults = lookFaults(m_main.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    // A paid intake saved with cash at 1024x768: the amount received shows
    // whole, and neither emptying that field nor the save and the reset
    // after it (the payment buttons swap) moves the main window out of the
    // screen or out of full screen.
    void mainWindowFitsAfterAPaidIntake()
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        auto field = [this](const char* name) { return m_main->findChild<QLineEdit*>(QString::fromLatin1(name)); };
        // Selects all and deletes before typing, so text left by earlier slots is replaced, not
        // appended to.
        auto type = [](QLineEdit* e, const QString& text) {
            e->setFocus();
            e->selectAll();
            QTest::keyClick(e, Qt::Key_Backspace);
            typeText(e, text);
        };
        auto checkFrame = [this, &screen](const char* when) {
            QApplication::processEvents();
            QTest::qWait(200);
            if (qEnvironmentVariableIsSet("DUMP"))
                dumpSizes(m_main.get(), 0);
            const QRect f = m_main->frameGeometry();
            // The frame must lie inside the screen and the window must still be full screen;
            // either change fails.
            QVERIFY2(screen.contains(f) && m_main->isFullScreen(),
                     qPrintable(QStringLiteral("%1: frame %2x%3+%4+%5, minimum %6x%7, full screen %8")
                                    .arg(QLatin1String(when))
                                    .arg(f.width()).arg(f.height()).arg(f.x()).arg(f.y())
                                    .arg(m_main->minimumSizeHint().width())
                                    .arg(m_main->minimumSizeHint().height())
                                    .arg(m_main->isFullScreen())));
        };
        m_shop.db->exec(QStringLiteral("DELETE FROM uretim_hizmet")); // the order windows' fixture
        type(field("comboMusteriAdi"), QStringLiteral("ALİ VELİ"));
        type(field("Edit5"), QStringLiteral("05321112233"));
        type(field("Edit6"), QStringLiteral("12500"));
        QPushButton* kirma = nullptr;
        // The KIRMA operation is found by its islemAdi property among ButtonGroup1's buttons; if
        // several match, the last one wins.
        for (QPushButton* b : m_main->findChild<QWidget*>(QStringLiteral("ButtonGroup1"))->findChildren<QPushButton*>())
            if (b->property("islemAdi").toString() == QLatin1String("KIRMA"))
                kirma = b;
        QVERIFY(kirma);
        kirma->click();
        m_main->findChild<QPushButton*>(QStringLiteral("sSlider1"))->click();
        QLineEdit* received = field("Edit2");
        type(received, QStringLiteral("1400000"));
        checkFrame("after typing the amount received");
        // The received amount must show whole: its drawn width plus the same 8 px allowance as
        // lookFaults must fit the field.
        QVERIFY2(received->fontMetrics().horizontalAdvance(received->text()) + 8 <= received->width(),
                 qPrintable(QStringLiteral("%1 in %2 px").arg(received->text()).arg(received->width())));
        m_main->findChild<QPushButton*>(QStringLiteral("btnNakit"))->click();
        // The save shows as exactly one row in the table emptied above.
        QTRY_COMPARE(m_shop.db->scalar(QStringLiteral("SELECT count(*) FROM \"uretim_hizmet\"")).toInt(), 1);
        checkFrame("after the save");
    }
};

// The virtual screen is started before QApplication, because the xcb platform connects to DISPLAY
// when the application is created. Exit code 1 means Xvfb or openbox could not be started.
int main(int argc, char** argv)
{
    // Our own screen and window manager, whatever the environment says.
    VirtualScreen screen;
    // KALVERO_TEST_SCREEN: another screen size (the large counter screen).
    const QString size = qEnvironmentVariableIsSet("KALVERO_TEST_SCREEN") ? qEnvironmentVariable("KALVERO_TEST_SCREEN")
                                                                          : QStringLiteral("1024x768");
    if (!screen.start(size)) {
        std::fprintf(stderr, "Xvfb or openbox could not be started\n");
        return 1;
    }
    g_screen = &screen;
    // Set after the screen is up and before the QApplication exists, so Qt uses xcb on the new
    // server even if the caller set another platform or display.
    qputenv("DISPLAY", screen.display().toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
    int code = 0;
    {
        QApplication app(argc, argv);
        // Applied before the test object exists, so every widget the tests create gets the
        // program's look.
        Application::applyLook();
        TestWindowManager test;
        // The QApplication sits in its own scope, so it and the test object are destroyed before
        // the X server stops.
        code = QTest::qExec(&test, argc, argv);
    }
    // Stops openbox and Xvfb explicitly once the application is gone; the destructor would find
    // them already ended.
    screen.stop();
    return code;
}

#include "tst_windowmanager.moc"
