#pragma once

#include "common/Money.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// Charts for reports and windows, painted into images (the report engine
// renders without widgets, so no chart widget library is involved). A
// window hands in its theme's colours (Style); a printout uses the
// standard ones. Every painter can also hand back where it put things
// (Layout): the windows map a touch to a column with it, the tests check
// the geometry with it.
namespace Chart {

struct Item {
    QString label;
    Money value;
};

// The colours a chart is painted in.
struct Style {
    QColor background = Qt::white;
    QColor text = QColor(0x21, 0x21, 0x21);
    QColor axis = QColor(0x75, 0x75, 0x75);
    QList<QColor> series; // empty: the standard palette (colour(n))

    QColor seriesColour(int n) const;
    // The text colour, or black or white when it reads under 4.5:1 on the
    // background.
    QColor readableText() const;
};

// WCAG contrast ratio of two colours (1 … 21).
double contrast(const QColor& a, const QColor& b);

// One named row of values, one value per column.
struct Series {
    QString name;
    QList<Money> values;
};

struct Text {
    QString text;
    QRectF rect;
};

// Where a painter put things, in the image's pixels.
struct Layout {
    QRectF plot;                    // the area inside the axes
    QList<QRectF> columns;          // per column: its whole slot (what a touch hits)
    QList<QList<QRectF>> segments;  // bars: per column, per series, the stacked part (empty for 0)
    QList<QPointF> points;          // line: per column, the point of its value
    QList<QList<QPointF>> marks;    // line: per marked series, the marked points
    QList<Text> xLabels;            // column labels kept after thinning
    QList<Text> yLabels;            // scale
    QList<Text> valueLabels;        // amounts above the bars (only when every one fits)
    QList<Text> legend;
    QList<QRectF> legendSwatches;
    QString emptyText;              // set when there was nothing to draw
    QRectF emptyRect;

    // The column a point falls in, -1 for none.
    int columnAt(const QPointF& p) const;
    // Every label the chart drew.
    QList<Text> allTexts() const;
};

// The sentence an empty chart shows.
QString emptySentence();

// Slices sorted by value, largest first, each with its label, amount and share
// in the legend. `size` in pixels. The largest slice takes the first colour;
// with colourByPlace each slice keeps the colour of its place in `items`
// (a kind coloured as in the bars beside the pie).
QImage pie(const QList<Item>& items, QSize size, const Style& style = {}, bool colourByPlace = false);
// One bar per item in the given order, each in a colour of its own, the
// amount above the bar and the label below it.
QImage bars(const QList<Item>& items, QSize size);

// One column per label, the series stacked in each (negative values count
// as 0), a legend of the series above, a scale on the left; column labels
// are thinned so that none overlap. Nothing above 0: an empty chart with
// emptySentence().
QImage stackedBars(const QStringList& columns, const QList<Series>& series, QSize size, const Style& style = {},
                   Layout* layout = nullptr);

// The line of `line` through its columns (values may be negative); each
// series of `marks` marks the line's points where its value is not 0, in a
// colour of its own (series 1, 2, … of the style), named in the legend. No
// column: an empty chart with emptySentence().
QImage lineChart(const QStringList& columns, const Series& line, const QList<Series>& marks, QSize size,
                 const Style& style = {}, Layout* layout = nullptr);

// The colour of the n-th slice or bar of the standard palette.
QColor colour(int n);

} // namespace Chart
