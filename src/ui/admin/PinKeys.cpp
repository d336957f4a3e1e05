/*
 * Builds bold touch keys scaled by the screen factor and puts the ten digits on a grid, each
 * inserting its digit into the entry; keys take no focus, so the entry keeps it while they are
 * pressed.
 */
#include "PinKeys.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

QPushButton* PinKeys::key(const QString& text, const QString& name, int pt, double scale)
{
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setMinimumSize(int(96 * scale), int(72 * scale));
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    b->setFocusPolicy(Qt::NoFocus);
    QFont f = b->font();
    f.setPointSizeF(pt * scale);
    f.setBold(true);
    b->setFont(f);
    return b;
}

void PinKeys::addDigits(QGridLayout* grid, QLineEdit* entry, double scale)
{
    for (int d = 0; d <= 9; ++d) {
        QPushButton* b = key(QString::number(d), QStringLiteral("btn%1").arg(d), 20, scale);
        QObject::connect(b, &QPushButton::clicked, entry, [entry, d] { entry->insert(QString::number(d)); });
        // Digit 5 goes to row (5-1)/3 = 1, column (5-1)%3 = 1; 0 goes to row 3, column 1.
        if (d == 0)
            grid->addWidget(b, 3, 1);
        else
            grid->addWidget(b, (d - 1) / 3, (d - 1) % 3);
    }
}
