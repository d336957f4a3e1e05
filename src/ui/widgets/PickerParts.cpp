#include "PickerParts.h"

#include "TouchButton.h"

#include <QBoxLayout>
#include <QLabel>
#include <QTableView>

namespace PickerParts {

Footer addFooter(QBoxLayout* layout, QWidget* parent)
{
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Not: Seçmek için çift tıklayın."), parent), 1);
    auto* pick = new TouchButton(QStringLiteral("SEÇ"), parent, QStringLiteral("odeme"));
    pick->setObjectName(QStringLiteral("btnSec"));
    auto* close = new TouchButton(QStringLiteral("KAPAT"), parent, QStringLiteral("iptal"));
    close->setObjectName(QStringLiteral("btnKapat"));
    pick->setMinimumWidth(160);
    close->setMinimumWidth(160);
    bottom->addWidget(pick);
    bottom->addWidget(close);
    layout->addLayout(bottom);
    return {pick, close};
}

void enterGrid(QTableView* grid)
{
    grid->setFocus();
    if (!grid->currentIndex().isValid() && grid->model() && grid->model()->rowCount() > 0)
        grid->selectRow(0);
}

} // namespace PickerParts
