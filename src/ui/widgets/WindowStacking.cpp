#include "WindowStacking.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace WindowStacking {

void keepAbove(QWidget* window, QWidget* owner)
{
    if (!window || !owner)
        return;
    QWidget* top = owner->window();
    if (top == window)
        return;
    // X11 marks only dialog-like windows as transient; a plain window is
    // turned into a dialog with the same hints.
    if (window->windowType() == Qt::Window)
        window->setWindowFlags((window->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    top->winId();
    window->winId();
    if (QWindow* w = window->windowHandle())
        w->setTransientParent(top->windowHandle());
}

QWidget* askingWindow(QWidget* fallback)
{
    auto usable = [](QWidget* w) {
        return w && w->isVisible() && !(w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip);
    };
    if (QWidget* w = QApplication::activeModalWidget(); usable(w))
        return w;
    if (QWidget* w = QApplication::activeWindow(); usable(w))
        return w;
    return fallback ? fallback->window() : nullptr;
}

} // namespace WindowStacking
