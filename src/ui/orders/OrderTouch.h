#pragma once

#include "widgets/ButtonRole.h"
#include "widgets/TouchStyle.h"

#include <QString>
#include <QValidator>

class QAbstractItemModel;
class QBoxLayout;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSize;
class QSplitter;
class QTableView;
class QWidget;
struct OrderTotals;

// Building blocks of the order follow-up windows.
namespace OrderTouch {

// The order windows' scale: TouchStyle::CounterScale; their text never
// falls under 12 pt (TouchStyle::pointSize).
inline constexpr TouchStyle::ScaleLimits ScaleLimits = TouchStyle::CounterScale;

QLabel* caption(const QString& text, QWidget* parent);

// A field under its caption, added to the row with the stretch; field: the
// one to place (a plain line edit when none).
QLineEdit* labelledField(QBoxLayout* row, const QString& label, const QString& name, int stretch, int minHeight,
                         QWidget* parent, QLineEdit* field = nullptr);
// A date field (today, with a calendar) under its caption, added to the row.
QDateEdit* labelledDate(QBoxLayout* row, const QString& label, const QString& name, double scale, QWidget* parent);

// The name field shows what is typed in Turkish capitals.
void keepUpperCase(QLineEdit* field);

// A grid in a group box titled title on the splitter.
QTableView* addGroupedGrid(QSplitter* split, const QString& title, const QString& gridName);
// "Fiş İçeriği": the lines grid on the splitter, its first column filling.
QTableView* addLinesGrid(QSplitter* split, QAbstractItemModel* lines);

// The four totals under an order list, and their texts.
struct TotalLabels {
    QLabel* count;
    QLabel* findik;
    QLabel* unpaid;
    QLabel* paid;
};
TotalLabels makeTotalLabels(QWidget* parent);
void showTotals(const TotalLabels& labels, const OrderTotals& totals);

// The window at the size (no larger than the screen's free area), centred;
// fixed: the size cannot be changed by hand.
void placeCentred(QWidget* w, const QSize& size, bool fixed);

// Columns as wide as their content; the one column (-1: none) fills the
// rest. A note column (-1: none) is the one that gives way: it fills the
// rest instead, so a long note never squeezes a name or a figure. The
// widths are taken from the first rows only (FittedRows), so opening a list
// or reading its next page costs the same whatever the page's length.
inline constexpr int FittedRows = 50;
void fitColumns(QTableView* grid, int filling, int note = -1);

// Count fields (receipt numbers, phones): digits only.
class DigitsValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

} // namespace OrderTouch
