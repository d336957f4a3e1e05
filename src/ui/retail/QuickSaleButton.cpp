/*
 * Draws the button's frame without text, then its caption centred and word-wrapped inside a
 * 4-pixel side and 2-pixel top/bottom margin, using the button-text colour.
 */
#include "QuickSaleButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

void QuickSaleButton::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // The text is cleared so the style draws the frame only.
    option.text.clear();
    p.drawControl(QStyle::CE_PushButton, option);
    p.setPen(option.palette.color(QPalette::ButtonText));
    p.drawText(rect().adjusted(4, 2, -4, -2), Qt::AlignCenter | Qt::TextWordWrap, caption);
}
