#pragma once

#include <QString>

#include <functional>

class Messages;
class QAbstractItemModel;
class QBoxLayout;
class QDialog;
class QEvent;
class QLineEdit;
class QObject;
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

// A product picker's frame: its name and caption, deleted on close, modal to
// its window, 13 pt text.
void setupFrame(QDialog* dialog, const QString& objectName, const QString& caption);

// "Ürün Adı" and its search field (EditUrunAdi) added to the row.
QLineEdit* addNameField(QBoxLayout* row, QWidget* parent);

// The list (DBGrid1) under the search row; its columns are resized by hand.
QTableView* addGrid(QBoxLayout* layout, QWidget* parent, QAbstractItemModel* model);

// Typing in the field (while it has the focus, or emptying it) and Enter run
// search with the field's text.
void searchAsTyped(QLineEdit* field, QObject* context, Messages& messages,
                   std::function<void(const QString&)> search);

// "SEÇ" and a double-tap on a row pick that row, "KAPAT" rejects the dialog;
// the field and the list's viewport report their events to the dialog.
void wirePicking(QDialog* dialog, Messages& messages, const Footer& footer, QLineEdit* field, QTableView* grid,
                 std::function<void(int row)> pickRow);

// Empties the field without the search its change would start.
void clearQuietly(QLineEdit* field);

// A product list's events: a resized list fits its columns, Down in the field
// moves into the list, the wheel moves the current row by the system's line
// count per notch. True when the event is used up.
bool productListEvent(QObject* watched, QEvent* event, QLineEdit* field, QTableView* grid);

// Sizes the window to width x height, kept inside the screen's free area.
void fitToScreen(QWidget* window, int width, int height);

} // namespace PickerParts
