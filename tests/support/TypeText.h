#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

// Types text into a widget as a keyboard (or a scanner) would, one key event
// per character: Turkish letters included, which QTest::keyClicks cannot send.
inline void typeText(QWidget* w, const QString& text)
{
    for (QChar c : text) {
        const int key = c.isDigit() ? Qt::Key_0 + c.digitValue() : (c == QLatin1Char(',') ? Qt::Key_Comma : Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}
