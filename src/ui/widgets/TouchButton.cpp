#include "TouchButton.h"

TouchButton::TouchButton(const QString& caption, QWidget* parent, const QString& role)
    : QPushButton(displayText(caption), parent)
{
    setMinimumHeight(MinimumHeight);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setStyleSheet(QStringLiteral("padding: 2px 4px;"));
    if (!role.isEmpty())
        setProperty("rol", role);
    QFont f = font();
    if (f.pointSizeF() < MinimumPointSize)
        f.setPointSizeF(MinimumPointSize);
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
    s.setHeight(std::max(s.height() + 8, MinimumHeight));
    return s;
}

QSize TouchButton::minimumSizeHint() const
{
    QSize s = QPushButton::minimumSizeHint();
    s.setHeight(std::max(s.height(), MinimumHeight));
    return s;
}
