/*
 * Tests Chart's stacked bars, line and pie images together with the Chart::Layout each call fills
 * alongside the picture. The layout holds the rectangles and points of columns, segments, labels,
 * legend and marks. The tests check these geometrically against each other and against the
 * requested size. They also sample image pixels at layout positions, so the drawn colours are held
 * to the layout as well. Helpers build money series, day labels from TimeBuckets, a dark theme,
 * and an overlap check over every text the layout reports. The last tests cover the contrast ratio
 * and readableText's fallback for unreadable theme colours.
 */
#include "report/Chart.h"
#include "report/TimeBuckets.h"

#include <QGuiApplication>
#include <QTest>

namespace {

// An amount in whole units.
Money m(int whole) { return Money::fromInt(whole); }

QList<Money> values(std::initializer_list<int> v)
{
    QList<Money> out;
    for (int x : v)
        out << m(x);
    return out;
}

// One "dd.MM" label a day, from 01.01.
QStringList dayLabels(int n)
{
    // The end day is start + n − 1, so the buckets cover n days inclusive: n = 7 gives seven
    // labels from 01.01 to 07.01.
    return TimeBuckets(QDate(2026, 1, 1), QDate(2026, 1, 1).addDays(n - 1), TimeBuckets::Size::Day).labels();
}

// A theme of its own: a dark panel with light text, and series colours no
// standard palette has.
Chart::Style darkStyle()
{
    Chart::Style s;
    s.background = QColor(0x2a, 0x2f, 0x35);
    s.text = QColor(0xe8, 0xea, 0xed);
    s.axis = s.text;
    s.series = {QColor(0x66, 0xbb, 0x6a), QColor(0x64, 0xb5, 0xf6), QColor(0xef, 0x9a, 0x9a)};
    return s;
}

// Every pair of texts the chart drew lies apart, and inside the picture.
QString overlapping(const Chart::Layout& l, QSize size)
{
    // Returns a description of the first failure: a text whose rectangle leaves the picture, or
    // the first pair whose rectangles intersect. An empty string means every text passes. The loop
    // checks each pair of texts once.
    const QList<Chart::Text> texts = l.allTexts();
    const QRectF picture(QPointF(0, 0), QSizeF(size));
    for (int i = 0; i < texts.size(); ++i) {
        if (!picture.contains(texts[i].rect))
            return texts[i].text + QStringLiteral(" outside");
        for (int j = i + 1; j < texts.size(); ++j)
            if (texts[i].rect.intersects(texts[j].rect))
                return texts[i].text + QStringLiteral(" / ") + texts[j].text;
    }
    return {};
}

QColor at(const QImage& img, QPointF p) { return QColor(img.pixel(p.toPoint())); }

} // namespace

class TestCharts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Stacked parts sit on each other in series order, each in the
    // theme's colour of its series, heights in proportion to the amounts.
    void stackedBarsStackInTheThemesColours()
    {
        const QSize size(600, 300);
        Chart::Layout l;
        const QImage img = Chart::stackedBars(
            {QStringLiteral("01.06"), QStringLiteral("02.06"), QStringLiteral("03.06")},
            {{QStringLiteral("Nakit"), values({100, 0, 50})}, {QStringLiteral("Kart"), values({50, 0, 50})},
             {QStringLiteral("Veresiye"), values({50, 0, 0})}},
            size, darkStyle(), &l);
        QCOMPARE(img.size(), size);
        QCOMPARE(l.columns.size(), 3);
        QCOMPARE(l.segments.size(), 3);
        const auto& first = l.segments[0];
        QCOMPARE(first.size(), 3);
        // The stack starts on the plot's baseline.
        QCOMPARE(first[0].bottom(), l.plot.bottom());
        QVERIFY(qAbs(first[1].bottom() - first[0].top()) < 0.01);
        QVERIFY(qAbs(first[2].bottom() - first[1].top()) < 0.01);
        // Column 01.06 holds 100 + 50 + 50: the cash segment is twice the card one, and the credit
        // segment sits on top of both.
        QVERIFY(qAbs(first[0].height() - 2 * first[1].height()) < 0.01);
        // The all-zero column 02.06 gets empty segments rather than none, so segment lists stay
        // indexed by column.
        QVERIFY(l.segments[1][0].isEmpty() && l.segments[1][1].isEmpty());
        // Column 03.06 holds 50 cash, the same amount as column 01.06's card part, so both
        // segments have equal height.
        QVERIFY(qAbs(l.segments[2][0].height() - first[1].height()) < 0.01);
        for (int n = 0; n < 3; ++n)
            QCOMPARE(at(img, first[n].center()), darkStyle().series[n]);
        // The corner pixel lies outside the plot and shows the theme's background.
        QCOMPARE(at(img, QPointF(1, 1)), darkStyle().background);
        for (int i = 0; i < 3; ++i)
            QVERIFY(l.columns[i].contains(l.segments[0][0].center()) == (i == 0));
        QCOMPARE(l.columnAt(first[2].center()), 0);
        // columnAt hits a column anywhere in its strip, even just above the baseline where column
        // 2's segments start.
        QCOMPARE(l.columnAt(QPointF(l.columns[2].center().x(), l.plot.bottom() - 1)), 2);
        // Totals above the bars, the legend in series order, nothing overlapping.
        QCOMPARE(l.valueLabels.size(), 2);
        QCOMPARE(l.valueLabels[0].text, QStringLiteral("200,00"));
        QVERIFY(l.valueLabels[0].rect.bottom() <= first[2].top() + 0.01);
        QCOMPARE(l.legend.size(), 3);
        QCOMPARE(l.legend[1].text, QStringLiteral("Kart"));
        QCOMPARE(at(img, l.legendSwatches[1].center()), darkStyle().series[1]);
        QCOMPARE(overlapping(l, size), QString());
        QVERIFY(l.emptyText.isEmpty());
    }

    // Labels are thinned until none overlaps, on a small and a large picture.
    void labelsNeverOverlap_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<QSize>("size");
        // Up to 366 columns on a 320-pixel-wide picture forces label thinning; the large size
        // checks that thinning does not clip.
        for (int n : {1, 7, 31, 62, 366})
            for (QSize s : {QSize(320, 180), QSize(900, 320), QSize(2126, 945)})
                QTest::newRow(qPrintable(QStringLiteral("%1 columns %2x%3").arg(n).arg(s.width()).arg(s.height())))
                    << n << s;
    }
    void labelsNeverOverlap()
    {
        QFETCH(int, columns);
        QFETCH(QSize, size);
        QList<Money> v;
        for (int i = 0; i < columns; ++i)
            v << m(1000 + 37 * i);
        Chart::Layout bars;
        Chart::stackedBars(dayLabels(columns), {{QStringLiteral("Nakit"), v}, {QStringLiteral("Kart"), v}}, size, {},
                           &bars);
        QCOMPARE(overlapping(bars, size), QString());
        QVERIFY(!bars.xLabels.isEmpty());
        // Thinning always keeps the first column's label.
        QCOMPARE(bars.xLabels.first().text, dayLabels(columns).first());
        QVERIFY(bars.yLabels.size() >= 2);
        Chart::Layout line;
        Chart::lineChart(dayLabels(columns), {QStringLiteral("Bakiye"), v}, {{QStringLiteral("Tahsilat"), v}}, size,
                         {}, &line);
        QCOMPARE(overlapping(line, size), QString());
        // The line has one point per column, whatever the labels keep.
        QCOMPARE(line.points.size(), columns);
    }

    // An empty period: the frame and one sentence, never a broken picture.
    void emptyPeriodSaysSo()
    {
        const QSize size(500, 250);
        Chart::Layout l;
        // A series of all zeros counts as an empty period: the sentence is shown and no segments
        // or y labels are drawn.
        const QImage img = Chart::stackedBars(dayLabels(7), {{QStringLiteral("Nakit"), values({0, 0, 0, 0, 0, 0, 0})}},
                                              size, darkStyle(), &l);
        QCOMPARE(img.size(), size);
        QCOMPARE(l.emptyText, Chart::emptySentence());
        QVERIFY(l.segments.isEmpty());
        QVERIFY(l.yLabels.isEmpty());
        QCOMPARE(overlapping(l, size), QString());
        Chart::Layout none;
        // Even with no labels and no series, the image still has the requested size.
        QCOMPARE(Chart::stackedBars({}, {}, size, {}, &none).size(), size);
        QCOMPARE(none.emptyText, Chart::emptySentence());
        Chart::Layout line;
        QCOMPARE(Chart::lineChart({}, {QStringLiteral("Bakiye"), {}}, {}, size, {}, &line).size(), size);
        QCOMPARE(line.emptyText, Chart::emptySentence());
        QVERIFY(!Chart::pie({}, size, darkStyle()).isNull());
    }

    // A line through negative and positive values, marked where a series is
    // not zero.
    void lineFollowsItsValues()
    {
        Chart::Layout l;
        const QImage img = Chart::lineChart(
            {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")},
            {QStringLiteral("Bakiye"), values({-50, 0, 120, 120})},
            {{QStringLiteral("Tahsilat"), values({0, 30, 0, 0})}, {QStringLiteral("Satış"), values({10, 0, 0, 5})}},
            QSize(500, 260), darkStyle(), &l);
        QCOMPARE(l.points.size(), 4);
        // Image y grows downward, so −50 sits below 0 and 0 sits below 120.
        QVERIFY(l.points[0].y() > l.points[1].y());
        QVERIFY(l.points[1].y() > l.points[2].y());
        QCOMPARE(l.points[2].y(), l.points[3].y());
        for (const QPointF& p : l.points)
            QVERIFY(l.plot.adjusted(-1, -1, 1, 1).contains(p));
        // There is one mark list for each extra series and none for the balance. Tahsilat is
        // non-zero only at b, giving points[1]. Satış is non-zero at a (10) and d (5), giving
        // points[0] and points[3].
        QCOMPARE(l.marks.size(), 2);
        QCOMPARE(l.marks[0], QList<QPointF>{l.points[1]});
        QCOMPARE(l.marks[1], (QList<QPointF>{l.points[0], l.points[3]}));
        // Series colour 0 goes to the balance line, so the extra series' marks take colours 1 and
        // 2.
        QCOMPARE(at(img, l.marks[0][0]), darkStyle().series[1]);
        QCOMPARE(at(img, l.marks[1][0]), darkStyle().series[2]);
        // The legend lists the balance line and both extra series.
        QCOMPARE(l.legend.size(), 3);
        QVERIFY(l.yLabels.size() >= 3);
    }

    // Label text reads at least 4.5:1 on the background, whatever the theme
    // hands in.
    void textStaysReadable_data()
    {
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("text");
        QTest::newRow("dark on light") << QColor(Qt::white) << QColor(0x1b, 0x2e, 0x1c);
        QTest::newRow("light on dark") << QColor(0x2a, 0x2f, 0x35) << QColor(0xe8, 0xea, 0xed);
        // The last two pairs sit close in lightness and fall below 4.5:1, so readableText must
        // choose another colour.
        QTest::newRow("grey on grey") << QColor(0x80, 0x80, 0x80) << QColor(0x90, 0x90, 0x90);
        QTest::newRow("light on light") << QColor(0xff, 0xfa, 0xf0) << QColor(0xff, 0xff, 0xcc);
    }
    void textStaysReadable()
    {
        QFETCH(QColor, background);
        QFETCH(QColor, text);
        Chart::Style s;
        s.background = background;
        s.text = text;
        QVERIFY(Chart::contrast(s.readableText(), background) >= 4.5);
        // A theme text colour that is already readable is kept unchanged.
        if (Chart::contrast(text, background) >= 4.5)
            QCOMPARE(s.readableText(), text);
    }

    void contrastOfKnownPairs()
    {
        // Black on white gives the ratio's maximum of 21:1, and a colour on itself gives the
        // minimum of 1:1.
        QVERIFY(qAbs(Chart::contrast(Qt::black, Qt::white) - 21.0) < 0.01);
        QVERIFY(qAbs(Chart::contrast(Qt::white, Qt::white) - 1.0) < 0.01);
    }
};

QTEST_MAIN(TestCharts)
#include "tst_charts.moc"
