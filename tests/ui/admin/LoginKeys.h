#pragma once

// The login window on the screen and its keypad pressed by touch, for the
// login tests.
#include "admin/TFormGUVENLIK.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

inline TFormGUVENLIK* loginWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<TFormGUVENLIK*>(w); t && t->isVisible())
            return t;
    return nullptr;
}

// Taps the keys named "btn" + each character ("btn1", "btn2", …).
inline void press(QWidget* on, const QString& keys)
{
    for (QChar c : keys)
        QTest::mouseClick(on->findChild<QPushButton*>(QStringLiteral("btn") + c), Qt::LeftButton);
}
