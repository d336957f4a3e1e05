#include "OrderTouch.h"

#include "common/AmountLimits.h"
#include "common/NumberEntry.h"
#include "widgets/ButtonRole.h"
#include "widgets/TouchStyle.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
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
    if (role != Role::Neutral)
        ButtonRole::set(b, role == Role::Payment       ? ButtonRole::Payment
                           : role == Role::Destructive ? ButtonRole::Destructive
                                                       : ButtonRole::Navigation);
    b->setMinimumWidth(b->sizeHint().width());
    return b;
}

QLabel* OrderTouch::caption(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    TouchStyle::markLabel(l, "caption");
    return l;
}

void OrderTouch::fitColumns(QTableView* grid, int filling)
{
    QHeaderView* h = grid->horizontalHeader();
    h->setStretchLastSection(false);
    h->setSectionResizeMode(QHeaderView::ResizeToContents);
    if (filling >= 0)
        h->setSectionResizeMode(filling, QHeaderView::Stretch);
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
    // Sizes only: the colours come from the theme.
    return TouchStyle::windowSheet(pt);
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
