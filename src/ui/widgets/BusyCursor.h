#pragma once

#include <QWidget>

// Shows the busy cursor over a window while a long read runs; the window's
// own cursor comes back however the read ends.
class BusyCursor {
public:
    explicit BusyCursor(QWidget* window) : m_window(window) { m_window->setCursor(Qt::BusyCursor); }
    ~BusyCursor() { m_window->unsetCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    QWidget* m_window;
};
