#pragma once

#include "TouchStyle.h"

#include <QString>

class QGridLayout;
class QLabel;
class QPushButton;
class QWidget;
class TouchButton;

// What the hold-slot windows (the counter's and the intake's) share.
namespace HoldSlotParts {

// The windows' scale: the primary screen's width over 1024, never below 1
// and without the usual upper bound (the slots fill a wide screen).
inline constexpr TouchStyle::ScaleLimits ScaleLimits{1.0, 4.0};

struct Column {
    QLabel* number;      // labelBolme<slot>
    TouchButton* button; // btnBekleme<slot>
};

// The slot's column in the grid: its number (22 pt bold) over its button
// (the caption, 90 px high at 1024) over amount, which gets its name
// (labelTutar<slot>) and is centred.
Column addColumn(QGridLayout* grid, int slot, const QString& caption, QLabel* amount, double scale, QWidget* parent);

// "KAPAT".
TouchButton* closeButton(QWidget* parent);

} // namespace HoldSlotParts
