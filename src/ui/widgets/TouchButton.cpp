/*
 * A QPushButton sized for fingers. The constructor turns a "\r\n" caption into a line break,
 * enforces the touch height and a minimum bold font, and assigns the theme role. The two size
 * hints keep layouts from shrinking it under ButtonHeight.
 */
#include "TouchButton.h"

TouchButton::TouchButton(const QString& caption, QWidget* parent, ButtonRole::Role role)
    : QPushButton(displayText(caption), parent)
{
    setMinimumHeight(TouchMetrics::ButtonHeight);
    // A tap never moves the focus away from the field being typed into.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setStyleSheet(QStringLiteral("padding: 2px 4px;"));
    ButtonRole::set(this, role);
    QFont f = font();
    if (f.pointSizeF() < TouchMetrics::MinimumPointSize)
        f.setPointSizeF(TouchMetrics::MinimumPointSize);
    f.setBold(true);
    setFont(f);
    // The main window scales fonts marked with their base size on large screens.
    setProperty("tabanPt", f.pointSize());
}

QString TouchButton::displayText(const QString& caption)
{
    QString t = caption;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

QSize TouchButton::sizeHint() const
{
    QSize s = QPushButton::sizeHint();
    // Adds 8 pixels of room to Qt's hint but never goes below ButtonHeight: a hint of 30 gives 56,
    // one of 50 gives 58.
    s.setHeight(std::max(s.height() + 8, TouchMetrics::ButtonHeight));
    return s;
}

QSize TouchButton::minimumSizeHint() const
{
    QSize s = QPushButton::minimumSizeHint();
    s.setHeight(std::max(s.height(), TouchMetrics::ButtonHeight));
    return s;
}
