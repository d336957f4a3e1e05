// The "Grafik" tabs of "KASA": the pictures of each side's period, read when
// their tab is shown; a touched column narrows that side's lists to its days.
#include "TformKASAOZET2.h"

#include "CashChartPage.h"
#include "cash/CashTexts.h"
#include "AppContext.h"
#include "widgets/ActionGuard.h"

#include <QTabWidget>

namespace {

// Gives the period as tab text in dd.MM.yyyy form: a single date when the period starts and ends
// on the same day, otherwise both dates joined by " - ".
QString daysText(const CashPeriod& p)
{
    const QString f = QStringLiteral("dd.MM.yyyy");
    return p.from == p.to ? p.from.toString(f) : p.from.toString(f) + QStringLiteral(" - ") + p.to.toString(f);
}

} // namespace

// Builds one side's chart page and stores it in that side's member; the other methods in this file
// recognise the tab by comparing against that pointer. A touched column's daysChosen signal runs
// chooseDays inside ActionGuard, so a failure there is reported through the messages.
void TformKASAOZET2::addChartTab(QTabWidget* lists, bool sales)
{
    auto* page = sales ? new CashChartPage(QStringLiteral("Satis"), CashTexts::SalesChartTitle, CashTexts::SalesPieTitle)
                       : new CashChartPage(QStringLiteral("Uretim"), CashTexts::ProductionChartTitle,
                                           CashTexts::ProductionPieTitle);
    (sales ? m_salesChart : m_productionChart) = page;
    lists->addTab(page, CashTexts::ChartTab);
    connect(page, &CashChartPage::daysChosen, this,
            [this, sales] { ActionGuard::run(m_ctx.messages, [this, sales] { chooseDays(sales); }); });
}

bool TformKASAOZET2::showChartTab(int tab, bool sales)
{
    // The chart tab is found by its page, whatever tabs stand before it.
    QTabWidget* lists = sales ? m_salesLists : m_orderLists;
    // A tab that is not this side's chart page returns false so the caller can deal with it.
    if (lists->widget(tab) != (sales ? m_salesChart : m_productionChart))
        return false;
    // The chart is read from the database only when the side's period has changed since the last
    // draw, so switching tabs back and forth costs no query.
    if (sales ? m_salesChartStale : m_productionChartStale)
        setChart(sales, sales ? CashCharts::sales(m_ctx.db, m_salesShown)
                              : CashCharts::production(m_ctx.db, m_productionShown));
    return true;
}

bool TformKASAOZET2::chartInSight(bool sales) const
{
    const QTabWidget* lists = sales ? m_salesLists : m_orderLists;
    return lists->currentWidget() == (sales ? m_salesChart : m_productionChart);
}

// The columns come from the caller, while the pie is built here from the side's current m_sales or
// m_production data. The stale flag is cleared only after both are set.
void TformKASAOZET2::setChart(bool sales, const ColumnChart& columns)
{
    if (sales)
        m_salesChart->setCharts(columns, CashCharts::salesPie(m_sales));
    else
        m_productionChart->setCharts(columns, CashCharts::productionPie(m_production));
    (sales ? m_salesChartStale : m_productionChartStale) = false;
}

// A new period marks the chart for rereading and drops any chosen column. It also cuts the " –
// days" suffix that chooseDays put on the first tab, because those days may lie outside the new
// period.
void TformKASAOZET2::periodChanged(bool sales)
{
    (sales ? m_salesChartStale : m_productionChartStale) = true;
    (sales ? m_salesChart : m_productionChart)->clearChoice();
    QTabWidget* lists = sales ? m_salesLists : m_orderLists;
    lists->setTabText(0, lists->tabText(0).section(QStringLiteral(" – "), 0, 0));
}

// The chosen column's days take precedence; with no choice the side's whole shown period is used.
CashPeriod TformKASAOZET2::listPeriod(bool sales) const
{
    const CashChartPage* page = sales ? m_salesChart : m_productionChart;
    return page->chosenDays().value_or(sales ? m_salesShown : m_productionShown);
}

void TformKASAOZET2::chooseDays(bool sales)
{
    // Every list of the side is marked stale so that each one reads the new days when it is next
    // shown.
    for (bool& stale : sales ? m_salesListStale : m_orderListStale)
        stale = true;
    QTabWidget* lists = sales ? m_salesLists : m_orderLists;
    // The title is cut at the first " – " before the new days are appended, so repeated choices
    // replace the suffix instead of stacking it.
    const QString title = lists->tabText(0).section(QStringLiteral(" – "), 0, 0);
    const auto days = (sales ? m_salesChart : m_productionChart)->chosenDays();
    lists->setTabText(0, days ? title + QStringLiteral(" – ") + daysText(*days) : title);
    // The view moves to the first tab only when days are chosen; clearing the choice leaves the
    // chart in view.
    if (days)
        lists->setCurrentIndex(0);
}
