/*
 * Draws report charts as images: a pie with a legend, simple bars, stacked columns, and a line
 * with marked points. The column charts share a Frame (font, line height, padding and a rounded
 * scale) built by frameFor and niceScale. They fill a Chart::Layout with the plot, the column
 * slots, the label texts and the swatches before painting it, and can hand that layout back
 * through layoutOut for columnAt. Printed amounts stay Money; geometry works in doubles. Colours
 * come from a fixed palette or the style's own list, lightened each time the list repeats.
 */
#include "Chart.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Geometry only: the share of a slice or the height of a bar. Amounts
// themselves are printed from Money.
double magnitude(Money m) { return m.units() > 0 ? double(m.units()) : 0.0; }

// A zero or negative size is raised to 1×1 so the image is never null; pie repaints the white with
// its style background.
QImage blank(QSize size)
{
    QImage img(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    return img;
}

// Sizes below 6 pixels are raised to 6.
QFont chartFont(int pixelSize)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(qMax(6, pixelSize));
    return f;
}

void drawEmpty(QPainter& p, QSize size, const QColor& text = Qt::darkGray)
{
    p.setPen(text);
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, Chart::emptySentence());
}

} // namespace

// Colour n cycles through the ten entries; each later round is lightened 25% more. Example: n 23
// is palette[3] at lighter(150).
QColor Chart::colour(int n)
{
    static const QColor palette[] = {
        QColor(0x2e, 0x7d, 0x32), QColor(0x15, 0x65, 0xc0), QColor(0xef, 0x6c, 0x00), QColor(0xc6, 0x28, 0x28),
        QColor(0x6a, 0x1b, 0x9a), QColor(0x00, 0x83, 0x8f), QColor(0x9e, 0x9d, 0x24), QColor(0x5d, 0x40, 0x37),
        QColor(0xad, 0x14, 0x57), QColor(0x45, 0x5a, 0x64),
    };
    const int count = int(std::size(palette));
    QColor c = palette[n % count];
    return n < count ? c : c.lighter(100 + 25 * (n / count));
}

// Only positive values get a slice; place keeps each kept item's index in input, so colours can
// follow the caller's order.
QImage Chart::pie(const QList<Item>& input, QSize size, const Style& style, bool colourByPlace)
{
    QImage img = blank(size);
    img.fill(style.background);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QList<Item> items;
    QList<int> place;
    Money total;
    for (int n = 0; n < input.size(); ++n)
        if (input[n].value.units() > 0) {
            items << input[n];
            place << n;
            total += input[n].value;
        }
    if (items.isEmpty()) {
        p.setFont(chartFont(qMax(11, qMin(size.width(), 2 * size.height()) / 48)));
        drawEmpty(p, size, style.readableText());
        return img;
    }
    QList<int> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    // Slices go largest first; stable_sort keeps equal values in input order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return items[a].value > items[b].value; });
    {
        QList<Item> sorted;
        QList<int> colours;
        for (int k : order) {
            sorted << items[k];
            colours << place[k];
        }
        items = sorted;
        place = colours;
        // Without colourByPlace the colours follow the sorted rank, so the largest slice always
        // takes series colour 0.
        if (!colourByPlace)
            std::iota(place.begin(), place.end(), 0);
    }

    const int h = size.height();
    // A narrow picture (a window's side panel) takes the legend under the
    // pie, at a readable size; a wide one beside it.
    const bool under = size.width() < size.height() * 8 / 5;
    const int legendPx = qMax(11, qMin(size.width(), 2 * h) / 40);
    const int underLineH = legendPx * 3 / 2;
    // Example: 400×300 is under 480 wide, so the legend goes under and the diameter leaves one
    // legend line per item below it (never under 8 pixels); at 600×300 the pie takes at most half
    // the width and the legend the rest.
    const int d = under ? qMax(8, qMin(size.width() - 16, h - 16 - underLineH * int(items.size())))
                        : qMin(h - 8, size.width() / 2 - 8);
    const QRectF circle = under ? QRectF((size.width() - d) / 2.0, 8, d, d) : QRectF(8, (h - d) / 2.0, d, d);
    const double sum = magnitude(total);
    // Qt angles are sixteenths of a degree, counter-clockwise positive: 90·16 starts at twelve
    // o'clock, and the negative spans run clockwise.
    double start = 90 * 16;
    p.setPen(QPen(style.background, 2));
    for (int n = 0; n < items.size(); ++n) {
        const double span = -360.0 * 16 * magnitude(items[n].value) / sum;
        p.setBrush(style.seriesColour(place[n]));
        // One item is drawn as a full ellipse, so the 2-pixel separating pen draws no radius line
        // across it.
        if (items.size() == 1)
            p.drawEllipse(circle);
        else
            p.drawPie(circle, qRound(start), qRound(span));
        start += span;
    }

    // Legend: colour, label, amount, share; the font shrinks until the widest line fits.
    QStringList texts;
    for (const auto& item : items) {
        const double share = 100.0 * magnitude(item.value) / sum;
        // The share uses a decimal comma and a leading percent sign: 12.5 prints as "(%12,5)",
        // since only %3 is replaced.
        texts << QStringLiteral("%1  %2  (%%3)")
                     .arg(item.label, item.value.toText(),
                          QString::number(share, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')));
    }
    // Beside the pie a line starts at one item's share of the height, at most h/14 and at least
    // 10.
    int lineH = under ? underLineH : qMax(10, qMin(h / (int(items.size()) + 1), h / 14));
    const int x = under ? 8 : int(circle.right()) + 16;
    // Under the pie the font stays at legendPx and long lines are elided. Beside it lineH shrinks
    // by a tenth each pass (30, 27, 24, 21…) until the widest line fits or lineH reaches 10.
    for (;;) {
        if (under) {
            p.setFont(chartFont(legendPx));
            break;
        }
        p.setFont(chartFont(lineH * 2 / 3));
        int widest = 0;
        for (const QString& t : texts)
            widest = qMax(widest, p.fontMetrics().horizontalAdvance(t));
        if (lineH <= 10 || x + lineH + widest <= size.width() - 4)
            break;
        lineH = lineH * 9 / 10;
    }
    // Beside the pie the legend block is centred vertically, starting no higher than 4 pixels.
    int y = under ? int(circle.bottom()) + 8 : qMax(4, (h - lineH * int(items.size())) / 2);
    for (int n = 0; n < items.size(); ++n, y += lineH) {
        p.setPen(Qt::NoPen);
        p.setBrush(style.seriesColour(place[n]));
        p.drawRect(x, y + lineH / 6, lineH * 2 / 3, lineH * 2 / 3);
        p.setPen(style.readableText());
        const QRect line(x + lineH, y, size.width() - x - lineH - 2, lineH);
        p.drawText(line, Qt::AlignVCenter | Qt::AlignLeft,
                   p.fontMetrics().elidedText(texts[n], Qt::ElideRight, line.width()));
    }
    return img;
}

// Heights are relative to the largest value; values at or below zero draw as empty bars, and when
// no value is positive every bar has height 0.
QImage Chart::bars(const QList<Item>& items, QSize size)
{
    QImage img = blank(size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (items.isEmpty()) {
        drawEmpty(p, size);
        return img;
    }
    Money top;
    for (const auto& i : items)
        top = std::max(top, i.value);
    const int textH = qMax(12, size.height() / 14);
    p.setFont(chartFont(textH * 3 / 4));
    // Leaves one text line above the plot for value labels and one below for column labels.
    const QRect plot(8, textH + 4, size.width() - 16, size.height() - 2 * textH - 12);
    p.setPen(QPen(Qt::gray, 1));
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    const double slot = double(plot.width()) / items.size();
    const double barW = slot * 0.7;
    for (int n = 0; n < items.size(); ++n) {
        const double share = top.units() > 0 ? magnitude(items[n].value) / magnitude(top) : 0.0;
        const double barH = plot.height() * share;
        const QRectF bar(plot.left() + n * slot + (slot - barW) / 2, plot.bottom() - barH, barW, barH);
        p.setPen(Qt::NoPen);
        p.setBrush(colour(n));
        p.drawRect(bar);
        p.setPen(Qt::black);
        p.drawText(QRectF(plot.left() + n * slot, bar.top() - textH - 2, slot, textH),
                   Qt::AlignHCenter | Qt::AlignBottom, items[n].value.toText());
        p.drawText(QRectF(plot.left() + n * slot, plot.bottom() + 4, slot, textH),
                   Qt::AlignHCenter | Qt::AlignTop, p.fontMetrics().elidedText(items[n].label, Qt::ElideRight, int(slot)));
    }
    return img;
}

QString Chart::emptySentence()
{
    return QStringLiteral("Bu dönemde gösterilecek kayıt yok.");
}

// Same cycling and lightening as colour(), but over the style's own list when it has one.
QColor Chart::Style::seriesColour(int n) const
{
    if (series.isEmpty())
        return colour(n);
    const QColor c = series[n % series.size()];
    return n < series.size() ? c : c.lighter(100 + 25 * (n / int(series.size())));
}

// Contrast ratio of relative luminances: each channel is linearised and weighted, then (lighter +
// 0.05) / (darker + 0.05), from 1 for equal colours up to 21 for black on white.
double Chart::contrast(const QColor& a, const QColor& b)
{
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Chart::Style::readableText() const
{
    // The style's text colour is kept at a ratio of 4.5 or more; otherwise black or white,
    // whichever contrasts more with the background.
    if (contrast(text, background) >= 4.5)
        return text;
    const QColor black(Qt::black), white(Qt::white);
    return contrast(black, background) >= contrast(white, background) ? black : white;
}

// Left edges are inclusive and right edges exclusive, so a point on a shared edge belongs to the
// right-hand column; -1 when no column holds it.
int Chart::Layout::columnAt(const QPointF& p) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (p.x() >= columns[i].left() && p.x() < columns[i].right() && p.y() >= columns[i].top() &&
            p.y() <= columns[i].bottom())
            return i;
    return -1;
}

QList<Chart::Text> Chart::Layout::allTexts() const
{
    // The empty sentence is included only when it was placed, so a chart with data returns just
    // its labels.
    QList<Text> out = xLabels + yLabels + valueLabels + legend;
    if (!emptyText.isEmpty())
        out.append({emptyText, emptyRect});
    return out;
}

namespace {

// The geometry the column charts share: a legend along the top, a scale on
// the left, the column labels under the plot.
struct Frame {
    QFont font;
    double lineH = 0;
    double pad = 0;
    // The scale's bounds and step in whole currency units, set by niceScale; high is always above
    // low.
    double low = 0, high = 1, step = 1; // the scale, in whole units
    QList<double> ticks;
};

// Example: 960×400 gives min(960, 800) / 48 = 16 pixels; small images stay at 11.
int fontPixels(QSize size) { return qMax(11, qMin(size.width(), 2 * size.height()) / 48); }

// A Money unit is a ten-thousandth, so 12 345 000 units is 1234.5.
double whole(Money m) { return double(m.units()) / 10000.0; }

// 1, 2 or 5 times a power of ten: about four steps from low to high.
void niceScale(Frame& f, double low, double high)
{
    // An empty or inverted range becomes one unit wide, so the step and the log below stay
    // positive.
    if (high <= low)
        high = low + 1;
    const double raw = (high - low) / 4.0;
    // Example: 0 to 1234 gives raw 308.5 and p = 100; 2·100 is too small but 5·100 is not, so the
    // step is 500, high rounds to 1500, and the ticks are 0, 500, 1000, 1500.
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    double step = p;
    for (double k : {1.0, 2.0, 5.0, 10.0})
        if (k * p >= raw) {
            step = k * p;
            break;
        }
    f.step = step;
    f.low = std::floor(low / step) * step;
    f.high = std::ceil(high / step) * step;
    f.ticks.clear();
    // The extra half step keeps floating-point drift from losing the top tick; values within a
    // millionth of a step of zero are snapped to 0 so they do not print as -0.
    for (double t = f.low; t <= f.high + step / 2; t += step)
        f.ticks << (std::abs(t) < step / 1e6 ? 0.0 : t);
}

QString scaleText(double v, double step)
{
    // Steps of one or more print as whole numbers in Turkish grouping; smaller steps go through
    // Money so fractions keep the amount format.
    if (step >= 1)
        return QLocale(QLocale::Turkish).toString(qint64(std::llround(v)));
    return Money::fromUnits(std::llround(v * 10000)).toText();
}

// The legend's entries left to right, wrapping; returns its bottom edge.
double placeLegend(const QStringList& names, const Frame& f, double width, Chart::Layout& out)
{
    const QFontMetricsF fm(f.font);
    const double box = f.lineH * 0.7;
    double x = f.pad, y = f.pad;
    for (const QString& name : names) {
        const double w = box + f.pad / 2 + fm.horizontalAdvance(name);
        // An entry wraps to a new row when it would pass the right padding, unless it is the row's
        // first, so an overlong name is still placed.
        if (x > f.pad && x + w > width - f.pad) {
            x = f.pad;
            y += f.lineH;
        }
        out.legendSwatches << QRectF(x, y + (f.lineH - box) / 2, box, box);
        out.legend << Chart::Text{name, QRectF(x + box + f.pad / 2, y, fm.horizontalAdvance(name), f.lineH)};
        x += w + f.pad * 1.5;
    }
    return names.isEmpty() ? f.pad : y + f.lineH;
}

// Slots for the columns, and their labels thinned: a label is kept only
// when it clears the one kept before it.
void placeColumns(const QStringList& labels, const Frame& f, QSizeF size, Chart::Layout& out)
{
    const QFontMetricsF fm(f.font);
    const int n = int(labels.size());
    const double slot = out.plot.width() / qMax(1, n);
    double widest = 0;
    for (const QString& l : labels)
        widest = std::max(widest, fm.horizontalAdvance(l));
    // Only every n-th label is tried, n being the number of slots the widest label plus padding
    // spans. Example: widest 70, pad 8, slot 30 gives ceil(78/30) = 3.
    const int every = qMax(1, int(std::ceil((widest + f.pad) / qMax(1.0, slot))));
    double lastRight = -1e9;
    for (int i = 0; i < n; ++i) {
        const double left = out.plot.left() + i * slot;
        // Each column's hit area runs from one line above the plot to the image bottom, so
        // columnAt also catches its value and column labels.
        out.columns << QRectF(left, out.plot.top() - f.lineH, slot, size.height() - out.plot.top() + f.lineH);
        if (i % every != 0)
            continue;
        const double w = fm.horizontalAdvance(labels[i]);
        double x = left + slot / 2 - w / 2;
        // Edge labels are pushed inward to stay inside the image; a label that then starts within
        // half a padding of the last kept one is dropped.
        x = std::clamp(x, out.plot.left(), std::max(out.plot.left(), size.width() - w));
        if (x < lastRight + f.pad / 2)
            continue;
        out.xLabels << Chart::Text{labels[i], QRectF(x, out.plot.bottom() + f.pad / 3, w, f.lineH)};
        lastRight = x + w;
    }
}

// The scale's labels on the left of the plot, and the plot's left edge.
double scaleWidth(const Frame& f)
{
    const QFontMetricsF fm(f.font);
    double w = 0;
    for (double t : f.ticks)
        w = std::max(w, fm.horizontalAdvance(scaleText(t, f.step)));
    return w;
}

double yOf(const Frame& f, const QRectF& plot, double v)
{
    // Linear from low at the plot bottom to high at its top; niceScale keeps high above low, so
    // the division is never by zero.
    return plot.bottom() - (v - f.low) / (f.high - f.low) * plot.height();
}

void placeScale(const Frame& f, Chart::Layout& out)
{
    const QFontMetricsF fm(f.font);
    // Ticks run bottom up, so each label must end above the top of the last one kept; closer ones
    // are skipped.
    double lastTop = 1e9;
    for (double t : f.ticks) {
        const QString text = scaleText(t, f.step);
        const double w = fm.horizontalAdvance(text);
        const double y = yOf(f, out.plot, t);
        const QRectF r(out.plot.left() - f.pad / 2 - w, y - f.lineH / 2, w, f.lineH);
        if (r.bottom() > lastTop)
            continue; // too close to the one below it
        out.yLabels << Chart::Text{text, r};
        lastTop = r.top();
    }
}

Frame frameFor(QSize size)
{
    Frame f;
    f.font = QFont(QStringLiteral("DejaVu Sans"));
    f.font.setPixelSize(fontPixels(size));
    // Padding everywhere is half a line of this font, so the whole layout scales with fontPixels.
    f.lineH = QFontMetricsF(f.font).height();
    f.pad = f.lineH / 2;
    return f;
}

// Plot area between the legend (top), the scale (left) and the labels (bottom).
QRectF plotArea(const Frame& f, QSize size, double top, double scaleW)
{
    // Left edge is padding, the widest scale label and half a padding; the bottom keeps a line for
    // column labels, with the same pad/3 gap placeColumns uses. Width and height never drop below
    // 1.
    const double left = f.pad + scaleW + f.pad / 2;
    const double bottom = size.height() - f.pad / 2 - f.lineH - f.pad / 3;
    return QRectF(left, top, std::max(1.0, size.width() - f.pad - left), std::max(1.0, bottom - top));
}

void drawTexts(QPainter& p, const QList<Chart::Text>& texts, int align)
{
    for (const auto& t : texts)
        p.drawText(t.rect, align | Qt::AlignVCenter, t.text);
}

void drawFrame(QPainter& p, const Chart::Style& style, const Frame& f, const Chart::Layout& l, bool grid)
{
    const QColor text = style.readableText();
    p.setFont(f.font);
    if (grid) {
        QColor line = style.axis;
        line.setAlpha(90);
        p.setPen(QPen(line, 1, Qt::DotLine));
        // Grid lines follow only the kept scale labels, at each label's centre, which is its
        // tick's y.
        for (const auto& t : l.yLabels) {
            const double y = t.rect.center().y();
            p.drawLine(QPointF(l.plot.left(), y), QPointF(l.plot.right(), y));
        }
    }
    p.setPen(QPen(style.axis, std::max(1.0, f.lineH / 14)));
    p.drawLine(l.plot.bottomLeft(), l.plot.bottomRight());
    p.drawLine(l.plot.bottomLeft(), l.plot.topLeft());
    p.setPen(text);
    drawTexts(p, l.xLabels, Qt::AlignHCenter);
    drawTexts(p, l.yLabels, Qt::AlignRight);
    drawTexts(p, l.valueLabels, Qt::AlignHCenter);
    drawTexts(p, l.legend, Qt::AlignLeft);
    if (!l.emptyText.isEmpty())
        p.drawText(l.emptyRect, Qt::AlignCenter | Qt::TextWordWrap, l.emptyText);
}

void placeEmpty(Chart::Layout& l)
{
    l.emptyText = Chart::emptySentence();
    l.emptyRect = l.plot;
}

} // namespace

QImage Chart::stackedBars(const QStringList& columns, const QList<Series>& series, QSize size, const Style& style,
                          Layout* layoutOut)
{
    // Small sizes are raised to 40×30 so the frame arithmetic keeps positive extents.
    size = size.expandedTo(QSize(40, 30));
    Frame f = frameFor(size);
    Layout l;
    QList<Money> totals(columns.size());
    // Totals count only positive values, and values beyond the column count are ignored.
    for (const Series& s : series)
        for (int i = 0; i < columns.size() && i < s.values.size(); ++i)
            if (s.values[i].units() > 0)
                totals[i] += s.values[i];
    Money top;
    for (const Money& t : totals)
        top = std::max(top, t);
    // Empty when no column has a positive total: the scale runs 0 to 1, no scale labels are shown,
    // and the empty sentence fills the plot.
    const bool empty = top.units() <= 0;
    QStringList names;
    for (const Series& s : series)
        names << s.name;
    const double legendBottom = placeLegend(names, f, size.width(), l);
    niceScale(f, 0, empty ? 1 : whole(top));
    // The plot starts a line and half a padding below the legend, leaving room for the value label
    // over the tallest stack.
    l.plot = plotArea(f, size, legendBottom + f.lineH + f.pad / 2, empty ? 0 : scaleWidth(f));
    placeColumns(columns, f, size, l);
    if (empty) {
        placeEmpty(l);
    } else {
        placeScale(f, l);
        const QFontMetricsF fm(f.font);
        const double slot = l.plot.width() / columns.size();
        // Bars take 70% of a slot, but stay between 1 pixel and five lines wide.
        const double barW = std::clamp(slot * 0.7, 1.0, std::max(1.0, f.lineH * 5));
        bool valuesFit = true;
        for (int i = 0; i < columns.size(); ++i) {
            QList<QRectF> parts;
            double base = l.plot.bottom();
            const double x = l.plot.left() + i * slot + (slot - barW) / 2;
            for (const Series& s : series) {
                const Money v = i < s.values.size() ? s.values[i] : Money();
                // A non-positive value still adds an empty rect, so segments[i][n] stays aligned
                // with series n and its colour.
                if (v.units() <= 0) {
                    parts << QRectF();
                    continue;
                }
                // Heights share the scale: with high 1500 and a 300-pixel plot, a value of 500
                // stands 100 pixels tall on the segments below it.
                const double h = whole(v) / (f.high - f.low) * l.plot.height();
                parts << QRectF(x, base - h, barW, h);
                base -= h;
            }
            l.segments << parts;
            if (totals[i].units() > 0) {
                const QString text = totals[i].toText();
                const double w = fm.horizontalAdvance(text);
                valuesFit = valuesFit && w <= slot - f.pad / 2;
                l.valueLabels << Text{text, QRectF(l.plot.left() + i * slot + slot / 2 - w / 2, base - f.lineH, w, f.lineH)};
            }
        }
        // If any total's label is wider than its slot minus half a padding, every value label is
        // dropped, not only the wide ones.
        if (!valuesFit)
            l.valueLabels.clear();
    }

    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(style.background);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The dotted grid is drawn only when there is data; the axes and labels always are.
    drawFrame(p, style, f, l, !empty);
    p.setPen(Qt::NoPen);
    for (int n = 0; n < l.legendSwatches.size(); ++n) {
        p.setBrush(style.seriesColour(n));
        p.drawRect(l.legendSwatches[n]);
    }
    for (const auto& parts : l.segments)
        for (int n = 0; n < parts.size(); ++n)
            if (!parts[n].isEmpty()) {
                p.setBrush(style.seriesColour(n));
                p.drawRect(parts[n]);
            }
    // The layout is copied out only when asked for and matches what was just painted.
    if (layoutOut)
        *layoutOut = l;
    return img;
}

QImage Chart::lineChart(const QStringList& columns, const Series& line, const QList<Series>& marks, QSize size,
                        const Style& style, Layout* layoutOut)
{
    size = size.expandedTo(QSize(40, 30));
    Frame f = frameFor(size);
    Layout l;
    // Empty means no columns; with columns, missing values still plot at 0.
    const bool empty = columns.isEmpty();
    QStringList names{line.name};
    for (const Series& s : marks)
        names << s.name;
    const double legendBottom = placeLegend(names, f, size.width(), l);
    double low = 0, high = 0;
    // Low and high start at 0, so the scale always includes zero even when all values are positive
    // or all negative.
    for (int i = 0; i < columns.size() && i < line.values.size(); ++i) {
        low = std::min(low, whole(line.values[i]));
        high = std::max(high, whole(line.values[i]));
    }
    niceScale(f, low, high);
    // Only a padding below the legend, since the line chart places no value labels above the plot.
    l.plot = plotArea(f, size, legendBottom + f.pad, empty ? 0 : scaleWidth(f));
    placeColumns(columns, f, size, l);
    if (empty) {
        placeEmpty(l);
    } else {
        placeScale(f, l);
        for (int i = 0; i < columns.size(); ++i) {
            // A column without a value is plotted at 0, so the line spans every column.
            const double v = i < line.values.size() ? whole(line.values[i]) : 0.0;
            l.points << QPointF(l.columns[i].center().x(), yOf(f, l.plot, v));
        }
        // A mark puts a dot on the line's own point in each column where its series is non-zero;
        // the mark's values never set a height.
        for (const Series& s : marks) {
            QList<QPointF> at;
            for (int i = 0; i < columns.size() && i < s.values.size(); ++i)
                if (s.values[i].units() != 0)
                    at << l.points[i];
            l.marks << at;
        }
    }

    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(style.background);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    drawFrame(p, style, f, l, !empty);
    p.setPen(Qt::NoPen);
    for (int n = 0; n < l.legendSwatches.size(); ++n) {
        p.setBrush(style.seriesColour(n));
        // The first swatch is a flat bar standing for the line, the others circles like the marks.
        if (n == 0)
            p.drawRect(l.legendSwatches[n].adjusted(0, l.legendSwatches[n].height() * 0.35, 0,
                                                    -l.legendSwatches[n].height() * 0.35));
        else
            p.drawEllipse(l.legendSwatches[n]);
    }
    // A zero line is drawn only when the scale goes below zero; otherwise the bottom axis already
    // sits at 0.
    if (!empty && f.low < 0) {
        p.setPen(QPen(style.axis, 1));
        const double y0 = yOf(f, l.plot, 0);
        p.drawLine(QPointF(l.plot.left(), y0), QPointF(l.plot.right(), y0));
    }
    p.setPen(QPen(style.seriesColour(0), std::max(2.0, f.lineH / 7), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // A single column has no segment to draw, so it is shown as one point with the line's pen.
    if (l.points.size() == 1)
        p.drawPoint(l.points.first());
    else
        p.drawPolyline(l.points.constData(), int(l.points.size()));
    const double r = f.lineH / 4;
    for (int n = 0; n < l.marks.size(); ++n) {
        // Dots are outlined in the background colour so overlapping marks stay apart; mark series
        // n uses colour n + 1 because colour 0 belongs to the line.
        p.setPen(QPen(style.background, 1));
        p.setBrush(style.seriesColour(n + 1));
        for (const QPointF& at : l.marks[n])
            p.drawEllipse(at, r, r);
    }
    if (layoutOut)
        *layoutOut = l;
    return img;
}
