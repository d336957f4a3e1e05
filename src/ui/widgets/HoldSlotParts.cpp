/*
 * Builds one column of a hold-slot grid: the slot's number in row 0, its button in row 1 and the
 * given amount label in row 2. Sizes are multiplied by the window's scale.
 */
#include "HoldSlotParts.h"

#include "ButtonRole.h"
#include "TouchButton.h"

#include <QGridLayout>
#include <QLabel>

HoldSlotParts::Column HoldSlotParts::addColumn(QGridLayout* grid, int slot, const QString& caption, QLabel* amount,
                                               double scale, QWidget* parent)
{
    auto* number = new QLabel(QString::number(slot), parent);
    number->setObjectName(QStringLiteral("labelBolme%1").arg(slot));
    number->setAlignment(Qt::AlignCenter);
    QFont nf = number->font();
    nf.setPointSizeF(22 * scale);
    nf.setBold(true);
    number->setFont(nf);
    auto* button = new TouchButton(caption, parent);
    button->setObjectName(QStringLiteral("btnBekleme%1").arg(slot));
    // At scale 1.5, the button is at least 135 px high.
    button->setMinimumHeight(int(90 * scale));
    amount->setObjectName(QStringLiteral("labelTutar%1").arg(slot));
    amount->setAlignment(Qt::AlignCenter);
    // Slots count from 1, so slot 1 takes grid column 0.
    grid->addWidget(number, 0, slot - 1);
    grid->addWidget(button, 1, slot - 1);
    grid->addWidget(amount, 2, slot - 1);
    return {number, button};
}

TouchButton* HoldSlotParts::closeButton(QWidget* parent)
{
    auto* close = new TouchButton(QStringLiteral("KAPAT"), parent, ButtonRole::Destructive);
    close->setObjectName(QStringLiteral("btnKapat"));
    return close;
}
