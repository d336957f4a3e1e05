// The pictures of "ÜRÜN/STOK HAREKET": the quantity sold per month as bars
// and the stock at each month's end as a line, read for the last "GÖSTER"
// when their tab is shown.
#include "TformUrunlereGoreS2.h"

#include "common/Clock.h"
#include "AppContext.h"
#include "stock/StockTexts.h"
#include "widgets/ActionGuard.h"
#include "widgets/ChartView.h"

#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

// Tab 0 holds the grid and tab 1 the charts; showCharts depends on that index.
QWidget* TformUrunlereGoreS2::buildTabs()
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabHareketGrafik"));
    m_tabs->addTab(m_grid, StockTexts::MovementsTab);
    // Left without a parent until addTab takes it into the tab widget.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("grafikStok"));
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(2, 2, 2, 2);
    m_soldChart = new ChartView;
    m_soldChart->setObjectName(QStringLiteral("grafikSatisAdedi"));
    m_stockChart = new ChartView;
    m_stockChart->setObjectName(QStringLiteral("grafikStokSeyri"));
    v->addWidget(m_soldChart, 1);
    v->addWidget(m_stockChart, 1);
    m_tabs->addTab(page, StockTexts::ChartTab);
    // Each tab switch asks for the charts, guarded; showCharts returns at once unless the chart
    // tab is current and stale.
    connect(m_tabs, &QTabWidget::currentChanged, this,
            [this] { ActionGuard::run(m_ctx.messages, [this] { showCharts(); }); });
    return m_tabs;
}

void TformUrunlereGoreS2::showCharts()
{
    // Nothing to draw before the first "GÖSTER" or before a product is loaded, and nothing to
    // reread while the last read is current.
    if (m_tabs->currentIndex() != 1 || !m_chartsStale || m_productNo == 0)
        return;
    // Cleared before the read, so switching tabs back and forth reads the database once per
    // "GÖSTER".
    m_chartsStale = false;
    const MovementReport::Charts c = MovementReport::charts(m_ctx.db, m_productNo, m_chartRange, Clock::today());
    const QStringList labels = c.months.labels();
    // The labels and series are copied into the painters, which the views call with the pixel
    // size, style and layout for each draw after c is gone.
    const Chart::Series sold = c.sold, stock = c.stock;
    m_soldChart->setPainter([labels, sold](QSize px, const Chart::Style& style, Chart::Layout* l) {
        return Chart::stackedBars(labels, {sold}, px, style, l);
    });
    m_stockChart->setPainter([labels, stock](QSize px, const Chart::Style& style, Chart::Layout* l) {
        return Chart::lineChart(labels, stock, {}, px, style, l);
    });
}
