/*
 * Window-manager helpers for a full-screen touch program. keepAbove ties a window to its owner as
 * transient, and askingWindow picks the window a message should belong to. keepInsideScreen
 * installs a filter that, after each show, shrinks and moves a window so its frame fits the
 * screen's available area. bringToFront raises a window only where a real window system exists.
 */
#include "WindowStacking.h"

#include <QGuiApplication>

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace WindowStacking {

void keepAbove(QWidget* window, QWidget* owner)
{
    if (!window || !owner)
        return;
    // The owner may be any widget inside a window; only its top-level window can be a transient
    // parent.
    QWidget* top = owner->window();
    if (top == window)
        return;
    // X11 marks only dialog-like windows as transient; a plain window is
    // turned into a dialog with the same hints.
    if (window->windowType() == Qt::Window)
        window->setWindowFlags((window->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    // Creating the native windows makes windowHandle() return a handle for both, which
    // setTransientParent needs.
    top->winId();
    window->winId();
    if (QWindow* w = window->windowHandle())
        w->setTransientParent(top->windowHandle());
}

QWidget* askingWindow(QWidget* fallback)
{
    auto usable = [](QWidget* w) {
        // Hidden windows, popups and tool tips never count as the asking window.
        return w && w->isVisible() && !(w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip);
    };
    if (QWidget* w = QApplication::activeModalWidget(); usable(w))
        return w;
    if (QWidget* w = QApplication::activeWindow(); usable(w))
        return w;
    // Without a usable window or a fallback the result is null.
    return fallback ? fallback->window() : nullptr;
}

namespace {

void fitInside(QWidget* w)
{
    const QScreen* screen = w->screen();
    if (!screen || !w->isVisible())
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = w->frameGeometry();
    const QRect client = w->geometry();
    // The frame's share on each side (zero before the window manager framed it).
    const int extraW = frame.width() - client.width();
    const int extraH = frame.height() - client.height();
    const QSize room(area.width() - extraW, area.height() - extraH);
    if (client.width() > room.width() || client.height() > room.height()) {
        // A fixed size gives way down to what its layout needs.
        const bool fixed = w->minimumSize() == w->maximumSize();
        // A window whose minimum and maximum sizes are equal counts as fixed. It is resized with
        // setFixedSize down to its layout's minimum hint; any other window is resized down to its
        // minimum size.
        const QSize floor = fixed ? w->minimumSizeHint() : w->minimumSize();
        const QSize want(std::max(std::min(client.width(), room.width()), floor.width()),
                         std::max(std::min(client.height(), room.height()), floor.height()));
        if (fixed)
            w->setFixedSize(want);
        else
            w->resize(want);
    }
    const QSize framed(w->width() + extraW, w->height() + extraH);
    QPoint at = frame.topLeft();
    // The upper bound is kept at least as large as the lower one, so a window wider than the area
    // is pinned to the left edge. Example: with an area from 0 to 1023 and a framed width of 400,
    // x at 900 moves to 624.
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - framed.width())));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - framed.height())));
    if (at != frame.topLeft())
        w->move(at);
}

class InsideScreen : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            // Once the window manager has framed it; and once more for a
            // frame that came late.
            QPointer<QWidget> w = static_cast<QWidget*>(watched);
            // The 0 ms pass runs after the show event has been handled; the 150 ms pass catches a
            // frame added later. The QPointer skips a window already destroyed.
            for (int ms : {0, 150})
                QTimer::singleShot(ms, this, [w] {
                    if (w)
                        fitInside(w);
                });
        }
        // Returning false lets the show event continue normally.
        return false;
    }
};

} // namespace

void keepInsideScreen(QWidget* window)
{
    if (!window)
        return;
    // The filter object is a child of the window, so it is deleted with it.
    window->installEventFilter(new InsideScreen(window));
    if (window->isVisible())
        fitInside(window);
}

} // namespace WindowStacking

bool WindowStacking::hasWindowSystem()
{
    // The offscreen and minimal platforms have no windows to raise or activate.
    return QGuiApplication::platformName() != QLatin1String("offscreen")
           && QGuiApplication::platformName() != QLatin1String("minimal");
}

void WindowStacking::bringToFront(QWidget* w)
{
    if (!hasWindowSystem())
        return;
    w->raise();
    w->activateWindow();
}
