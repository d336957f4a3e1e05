#include "OrderTouch.h"

#include "common/AmountLimits.h"
#include "common/NumberEntry.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <algorithm>

double OrderTouch::scale(const QWidget* w, int designWidth)
{
    const QScreen* s = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    const int width = s ? s->geometry().width() : designWidth;
    return std::clamp(double(width) / designWidth, 0.75, 1.6);
}

int OrderTouch::pointSize(double scale, int designPointSize)
{
    return std::max(12, int(designPointSize * scale + 0.5));
}

QPushButton* OrderTouch::button(const QString& caption, const QString& objectName, Role role, QWidget* parent)
{
    QString text = caption;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    auto* b = new QPushButton(text, parent);
    b->setObjectName(objectName);
    b->setMinimumHeight(60);
    b->setFocusPolicy(Qt::NoFocus); // a tap never takes the focus from the receipt-number field
    const char* r = role == Role::Payment       ? "payment"
                    : role == Role::Destructive ? "destructive"
                    : role == Role::Navigation  ? "navigation"
                                                : "neutral";
    b->setProperty("role", QString::fromLatin1(r));
    b->setMinimumWidth(b->sizeHint().width());
    return b;
}

QLabel* OrderTouch::caption(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setProperty("role", QStringLiteral("caption"));
    return l;
}

bool OrderTouch::hasWindowSystem()
{
    return QGuiApplication::platformName() != QLatin1String("offscreen")
           && QGuiApplication::platformName() != QLatin1String("minimal");
}

void OrderTouch::bringToFront(QWidget* w)
{
    if (!hasWindowSystem())
        return;
    w->raise();
    w->activateWindow();
}

QString OrderTouch::styleSheet(int pt)
{
    return QStringLiteral(
               "QWidget { font-size: %1pt; }"
               "QPushButton { border-radius: 8px; padding: 4px 10px; border: 1px solid #5f6b73; "
               "  background: #eef1f3; color: #1d2429; font-weight: bold; }"
               "QPushButton:pressed { background: #c9d2d8; }"
               "QPushButton:disabled { color: #9aa3a9; }"
               "QPushButton[role=\"payment\"] { background: #2e7d32; color: white; border-color: #1b5e20; }"
               "QPushButton[role=\"payment\"]:pressed { background: #1b5e20; }"
               "QPushButton[role=\"destructive\"] { background: #c62828; color: white; border-color: #8e0000; }"
               "QPushButton[role=\"destructive\"]:pressed { background: #8e0000; }"
               "QPushButton[role=\"navigation\"] { background: #1565c0; color: white; border-color: #0d47a1; }"
               "QPushButton[role=\"navigation\"]:pressed { background: #0d47a1; }"
               "QLineEdit, QDateEdit, QDoubleSpinBox { min-height: 40px; padding: 2px 6px; }"
               "QLineEdit[readOnly=\"true\"] { background: #f4f6f7; }"
               "QTableView { alternate-background-color: #eef4fa; selection-background-color: #1565c0; "
               "  selection-color: white; gridline-color: #c5ccd1; }"
               "QHeaderView::section { padding: 4px; font-weight: bold; background: #dfe5e9; border: 0; "
               "  border-right: 1px solid #c5ccd1; }"
               "QGroupBox { font-weight: bold; margin-top: 1.3em; }"
               "QCheckBox::indicator, QRadioButton::indicator { width: 24px; height: 24px; }"
               "QCheckBox, QRadioButton { min-height: 28px; }"
               "QGroupBox::title { subcontrol-origin: margin; left: 8px; }"
               "QLabel[role=\"hint\"] { color: #8e0000; font-size: %2pt; }"
               "QLabel[role=\"caption\"] { font-size: %2pt; }"
               "QScrollBar:horizontal { height: 24px; } QScrollBar:vertical { width: 24px; }"
               "QLabel[role=\"total\"] { font-weight: bold; color: #0d47a1; }")
        .arg(pt)
        .arg(std::max(10, pt - 2));
}

QValidator::State OrderTouch::AmountValidator::validate(QString& input, int&) const
{
    return NumberEntry::isValidText(NumberEntry::Kind::Amount, input)
                   && NumberEntry::fitsDigits(input, AmountLimits::AmountDigits)
               ? Acceptable
               : Invalid;
}

QValidator::State OrderTouch::DigitsValidator::validate(QString& input, int&) const
{
    return NumberEntry::isValidText(NumberEntry::Kind::Count, input) ? Acceptable : Invalid;
}
