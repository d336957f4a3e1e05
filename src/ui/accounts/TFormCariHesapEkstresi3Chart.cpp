// The statement's picture: the customer's balance over the range of the
// last "Tamam" (before it, the pickers' presets), with the days of
// collections and sales marked; read when its tab is shown.
#include "TFormCariHesapEkstresi3.h"

#include "accounts/AccountTexts.h"
#include "accounts/StatementChart.h"
#include "AppContext.h"
#include "widgets/ActionGuard.h"
#include "widgets/ChartView.h"

#include <QTabWidget>
#include <QTableView>

QWidget* TFormCariHesapEkstresi3::buildTabs()
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabEkstre"));
    m_tabs->addTab(m_grid, AccountTexts::StatementListTab);
    m_chart = new ChartView;
    m_chart->setObjectName(QStringLiteral("grafikBakiye"));
    m_tabs->addTab(m_chart, AccountTexts::StatementChartTab);
    m_chartFrom = pickerDate(m_start);
    m_chartTo = pickerDate(m_end);
    // A cancelled or edited movement moves the balance.
    connect(this, &TFormCariHesapEkstresi3::changed, this, [this] { m_chartStale = true; });
    connect(m_tabs, &QTabWidget::currentChanged, this,
            [this] { ActionGuard::run(m_ctx.messages, [this] { showChart(); }); });
    return m_tabs;
}

void TFormCariHesapEkstresi3::chartRangeChanged(const QDate& from, const QDate& to)
{
    m_chartFrom = from;
    m_chartTo = to;
    m_chartStale = true;
    showChart();
}

void TFormCariHesapEkstresi3::showChart()
{
    if (m_tabs->currentWidget() != m_chart || !m_chartStale)
        return;
    m_chartStale = false;
    const StatementChart c = m_session.chart(m_chartFrom, m_chartTo);
    const QStringList labels = c.buckets.labels();
    m_chart->setPainter([labels, c](QSize px, const Chart::Style& style, Chart::Layout* l) {
        return Chart::lineChart(labels, c.balance, {c.collections, c.sales}, px, style, l);
    });
}
