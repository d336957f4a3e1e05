#pragma once

#include <QString>
#include <QValidator>

class QPushButton;
class QTableView;
class QWidget;
class QLabel;

// Touch-counter building blocks shared by the order follow-up windows and the
// split payment dialog.
namespace OrderTouch {

enum class Role { Payment, Destructive, Navigation, Neutral };

// Scale of the windows' type: screen width / design width, never so small
// that text on buttons and grids falls under 12 pt.
double scale(const QWidget* w, int designWidth);
int pointSize(double scale, int designPointSize);

// A button of at least ~56 px at 1024×768. "\r\n" in a caption is a line break.
QPushButton* button(const QString& caption, const QString& objectName, Role role, QWidget* parent);
QLabel* caption(const QString& text, QWidget* parent);

// Columns as wide as their content; the one column (-1: none) fills the rest.
void fitColumns(QTableView* grid, int filling);

// Raises and activates a shown window (where the platform has windows to raise).
void bringToFront(QWidget* w);
bool hasWindowSystem();

// Sizes for a window's style sheet (TouchStyle::windowSheet); colours come
// from the theme through the buttons' roles.
QString styleSheet(int pointSize);

// Amount fields: digits, Backspace and one comma that is not first (pasted
// text included), no more digits than the largest amount has.
class AmountValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

// Count fields (receipt numbers, phones): digits only.
class DigitsValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

} // namespace OrderTouch
