#pragma once

#include "cash/CashSummary.h"
#include "report/Chart.h"
#include "report/ReportDesign.h"
#include "report/TimeBuckets.h"

// The cash summary's pictures: the columns come from the same range-bounded
// aggregates as the figures beside them, grouped by day, week or month in
// the database (one statement per chart); the pies are the figures.
struct ColumnChart {
    TimeBuckets buckets;
    QList<Chart::Series> series;

    // Σ of one series over every column.
    Money total(int series) const;
};

// A side's figures with its chart, the period read once: the chart's
// columns are summed into the figures they split.
struct SalesWithChart {
    SalesFigures figures;
    ColumnChart chart;
};
struct ProductionWithChart {
    ProductionFigures figures;
    ColumnChart chart;
};

namespace CashCharts {

// Sales per column, split as the payment breakdown records them: cash,
// card, credit, internet (their totals are the figures SN, SK, SB, SI).
ColumnChart sales(Database& db, const CashPeriod& period);
// Kilograms of the orders per appointment day: waiting, ready, delivered
// (totals F1, F2, F3): the figures' statement, bounded to each column's
// days in turn (each column a stretch of the covering date index, nothing
// sorted or grouped row by row).
ColumnChart production(Database& db, const CashPeriod& period);

// The figures and the chart of a side together, as the window shows them
// when the chart is in sight: the sales' payment split is the chart's
// column totals; the production figures are the sum of the columns'.
SalesWithChart salesWithFigures(Database& db, const CashPeriod& period);
ProductionWithChart productionWithFigures(Database& db, const CashPeriod& period);

// The pies: the sales' payment kinds and the paid orders' payment kinds.
QList<Chart::Item> salesPie(const SalesFigures& f);
QList<Chart::Item> productionPie(const ProductionFigures& f);

// The A4 day summaries: the figures of the roll printout and the two
// pictures (standard colours, drawn at the printout's resolution).
ReportData salesReport(Database& db, const SalesFigures& f, const CashPeriod& period);
ReportData productionReport(Database& db, const ProductionFigures& f, const CashPeriod& period);
// Their design: the roll printout's design (CashSummary::SalesDesign or
// ProductionDesign) on an A4 page, the two pictures under its figures.
ReportDesign a4Design(const QString& rollDesign);

} // namespace CashCharts
