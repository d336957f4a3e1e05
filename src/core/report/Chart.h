#pragma once

#include "common/Money.h"

#include <QImage>
#include <QList>
#include <QString>

// Pie and bar charts for reports, painted into images (the report engine
// renders without widgets, so no chart widget library is involved).
namespace Chart {

struct Item {
    QString label;
    Money value;
};

// Slices sorted by value, largest first, each with its label, amount and share
// in the legend. `size` in pixels.
QImage pie(const QList<Item>& items, QSize size);
// One bar per item in the given order, each in a colour of its own, the
// amount above the bar and the label below it.
QImage bars(const QList<Item>& items, QSize size);

// The colour of the n-th slice or bar.
QColor colour(int n);

} // namespace Chart
