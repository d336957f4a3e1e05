#pragma once

#include <QString>

class QBoxLayout;
class QPushButton;
class QTableView;
class QWidget;

// What the search-and-pick windows (customers, products) share.
namespace PickerParts {

struct Footer {
    QPushButton* pick;  // "SEÇ"
    QPushButton* close; // "KAPAT"
};

// The bottom row: the note "Not: Seçmek için çift tıklayın.", "SEÇ" and "KAPAT".
Footer addFooter(QBoxLayout* layout, QWidget* parent);

// Down arrow in a search field: the focus moves into the list, onto its
// first row when none is current.
void enterGrid(QTableView* grid);

} // namespace PickerParts
