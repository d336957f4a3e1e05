#pragma once

#include <QString>

class QLabel;
class QTableView;
class QWidget;

// The touch vocabulary every window uses, so that a theme change reaches
// all of them. Colours live only in the themes (resources/ui/themes/
// tema.qss, filled by Themes.cpp); a window names what a widget is, never
// its colour:
//  - buttons: ButtonRole ("odeme", "onay", "iptal", "gezinme");
//  - labels: TouchStyle::markLabel ("caption", "hint", "total", "title");
//  - grids: TouchStyle::setupGrid;
//  - sizes: TouchMetrics and TouchStyle::windowSheet (no colours in it).
namespace TouchStyle {

// How much larger than at its design width a window is drawn on this
// screen: screen width / design width, between 1 and 1.8 (the keypad, the
// picker, the login and the split dialog grow with the screen).
double screenScale(const QWidget* w, int designWidth = 1024);

// Sizes for a window whose type scales with the screen: the point size of
// its text, field heights and paddings. No colours.
QString windowSheet(int pointSize);

// One set-up for every list grid: whole rows selected one at a time, no
// editing, alternating rows, no row numbers, finger-high rows, the theme's
// dark header, columns sized to their contents with the last one filling.
void setupGrid(QTableView* grid);

// What a label is, for the theme: "caption" (a field's name), "hint" (a
// note to the operator), "total" (a figure that sums up), "title".
void markLabel(QLabel* label, const char* role);

} // namespace TouchStyle
