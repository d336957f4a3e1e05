/*
 * Builds the cash summary's column charts and pies and hangs them on the A4 reports as pictures.
 * Sales columns come from TimeBuckets::sumsOfDays over the sale payments' four payment fields.
 * Production columns run CashSummary::production once per bucket, and the same loop sums those
 * bucket figures into the production totals. salesWithFigures reads the sales figures without
 * their payment split and fills the split from the chart's column totals, so the series order in
 * sales() fixes which total lands in which figure. The report functions add two pictures to the
 * roll printout's data, under the names that a4Design writes into the design text.
 */
#include "CashCharts.h"

#include "CashTexts.h"
#include "data/Database.h"
#include "data/TableNames.h"

namespace {

// Quotes a field name for SQL through Database::q.
QString f(const char* field) { return Database::q(QString::fromUtf8(field)); }

// names decides how many series there are: values.value(i) gives an empty value list for any name
// past the end of values.
ColumnChart chartOf(TimeBuckets buckets, QList<QList<Money>> values, const QStringList& names)
{
    ColumnChart c{std::move(buckets), {}};
    for (int i = 0; i < names.size(); ++i)
        c.series.append({names[i], values.value(i)});
    return c;
}

void addPictures(ReportData& d, ColumnChart columns, QList<Chart::Item> pie)
{
    // Both lambdas capture their chart by value, so each picture is drawn later at whatever pixel
    // size the report asks for, after this call's arguments are gone.
    d.setPicture(CashTexts::PictureColumns, [columns](QSize px) {
        return Chart::stackedBars(columns.buckets.labels(), columns.series, px);
    });
    d.setPicture(CashTexts::PicturePie, [pie](QSize px) { return Chart::pie(pie, px, {}, true); });
}

} // namespace

// An out-of-range index reads an empty series through value(n), so the total is a zero Money.
Money ColumnChart::total(int n) const
{
    Money sum;
    for (const Money& v : series.value(n).values)
        sum += v;
    return sum;
}

ColumnChart CashCharts::sales(Database& db, const CashPeriod& period)
{
    TimeBuckets b(period.from, period.to);
    // The breakdown is dated by day: summed per day first.
    auto values = b.sumsOfDays(db, TableNames::SalePayments, f("tarih"),
                         {f("nakit"), f("kart"), f("borc"), f("internet")});
    return chartOf(std::move(b), std::move(values),
                   {CashTexts::SeriesCash, CashTexts::SeriesCard, CashTexts::SeriesCredit, CashTexts::SeriesInternet});
}

ColumnChart CashCharts::production(Database& db, const CashPeriod& period)
{
    return productionWithFigures(db, period).chart;
}

SalesWithChart CashCharts::salesWithFigures(Database& db, const CashPeriod& period)
{
    SalesWithChart out{CashSummary::sales(db, period, CashSummary::SalesParts::WithoutPaymentSplit),
                       sales(db, period)};
    // Indices 0 to 3 follow the name order given in sales(): cash, card, credit, internet.
    out.figures.cashSales = out.chart.total(0);
    out.figures.cardSales = out.chart.total(1);
    out.figures.creditSales = out.chart.total(2);
    out.figures.internetSales = out.chart.total(3);
    return out;
}

ProductionWithChart CashCharts::productionWithFigures(Database& db, const CashPeriod& period)
{
    TimeBuckets b(period.from, period.to);
    // Three series (waiting, ready, delivered), each with one zero Money per bucket, filled in by
    // index below.
    QList<QList<Money>> values(3, QList<Money>(b.count()));
    ProductionFigures total;
    for (int i = 0; i < b.count(); ++i) {
        // One production statement per bucket, bounded to that bucket's first and last day; this
        // local f hides the quoting helper inside the loop.
        const ProductionFigures f = CashSummary::production(db, {b.first(i), b.last(i)});
        values[0][i] = f.waitingKg;
        values[1][i] = f.readyKg;
        values[2][i] = f.deliveredKg;
        // The totals are the sum of the columns, so the figures beside the chart always match it.
        total += f;
    }
    return {total, chartOf(std::move(b), std::move(values),
                           {CashTexts::SeriesWaiting, CashTexts::SeriesReady, CashTexts::SeriesDelivered})};
}

QList<Chart::Item> CashCharts::salesPie(const SalesFigures& s)
{
    return {{CashTexts::SeriesCash, s.cashSales},
            {CashTexts::SeriesCard, s.cardSales},
            {CashTexts::SeriesCredit, s.creditSales},
            {CashTexts::SeriesInternet, s.internetSales}};
}

QList<Chart::Item> CashCharts::productionPie(const ProductionFigures& p)
{
    // Reuses the sales series names for the paid orders' cash, card and credit amounts.
    return {{CashTexts::SeriesCash, p.paidCash}, {CashTexts::SeriesCard, p.paidCard},
            {CashTexts::SeriesCredit, p.paidCredit}};
}

ReportData CashCharts::salesReport(Database& db, const SalesFigures& s, const CashPeriod& period)
{
    ReportData d = CashSummary::salesReport(db, s, period);
    addPictures(d, sales(db, period), salesPie(s));
    return d;
}

ReportData CashCharts::productionReport(Database& db, const ProductionFigures& p, const CashPeriod& period)
{
    ReportData d = CashSummary::productionReport(db, p, period);
    addPictures(d, production(db, period), productionPie(p));
    return d;
}

ReportDesign CashCharts::a4Design(const QString& rollDesign)
{
    ReportDesign d = ReportDesign::builtIn(rollDesign);
    QString text = d.text();
    // Plain text replacement: only the exact spelling "font-size: 8pt" is enlarged.
    text.replace(QStringLiteral("font-size: 8pt"), QStringLiteral("font-size: 10pt"));
    // Puts the column chart and then the pie, each in its own centred paragraph, just before the
    // body closes; a design without "</body>" gets no pictures.
    text.replace(QStringLiteral("</body>"),
                 QStringLiteral("<p align=\"center\">{{#resim}}%1;180x80{{/resim}}</p>\n"
                                "<p align=\"center\">{{#resim}}%2;150x60{{/resim}}</p>\n</body>")
                     .arg(CashTexts::PictureColumns, CashTexts::PicturePie));
    d.setText(text);
    d.setPaper(ReportDesign::Paper::A4Portrait);
    d.setMarginMm(12);
    return d;
}
