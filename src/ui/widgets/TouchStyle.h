#pragma once

#include "ButtonRole.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

// The touch vocabulary every window uses, so that a theme change reaches
// all of them. Colours live only in the themes (resources/ui/themes/
// tema.qss, filled by Themes.cpp); a window names what a widget is, never
// its colour:
//  - buttons: ButtonRole (payment, confirm, destructive, navigation);
//  - labels: TouchStyle::markLabel ("caption", "hint", "total", "title");
//  - grids: TouchStyle::setupGrid;
//  - sizes: TouchMetrics and TouchStyle::windowSheet (no colours in it).
namespace TouchStyle {

// The bounds of a window's scale: most windows never shrink below their
// design and grow to 1.8 times it.
struct ScaleLimits {
    double least = 1.0;
    double most = 1.8;
};

// The counter windows' scale (the order follow-up windows and the split
// payment dialog): a little smaller on a screen narrower than their design,
// up to 1.6 times on a wide one.
inline constexpr ScaleLimits CounterScale{0.75, 1.6};

// A key a finger hits all day (TouchMetrics::ButtonHeight) that never takes
// the focus from the field being typed into. "\r\n" in a caption is a line
// break.
QPushButton* keyButton(const QString& caption, const QString& objectName, ButtonRole::Role role, QWidget* parent);

// How much larger than at its design width a window is drawn on this
// screen: the width of w's screen (the primary screen without w) over the
// design width, within the limits. The one rule every window scales by.
double screenScale(const QWidget* w, int designWidth = 1024, ScaleLimits limits = {});

// A design point size at a scale, never under TouchMetrics::MinimumPointSize.
int pointSize(double scale, int designPointSize);

// Sizes for a window whose type scales with the screen: the point size of
// its text, field heights and paddings. No colours.
QString windowSheet(int pointSize);

// One set-up for every list grid: whole rows selected one at a time, no
// editing, alternating rows, no row numbers, finger-high rows, the theme's
// dark header, columns sized to their contents with the last one filling.
void setupGrid(QTableView* grid);

// What a label is, for the theme: "caption" (a field's name), "hint" (a
// note to the operator), "total" (a figure that sums up), "title", "error"
// (a problem shown beside its cause), "wait" (the caption of a window that
// asks the operator to wait).
void markLabel(QLabel* label, const char* role);

// A field a scanner types into: the theme shows whether it has the focus
// (green) or not (red), so the operator sees where a scan will land.
void markScanField(QLineEdit* field);

} // namespace TouchStyle
