/*
 * Builds one chart tab: a stacked bar view and a pie view side by side at 3:2 width, with a print
 * check box below. setCharts stores the column data and gives each view a painter lambda holding
 * its own copy of the data. A touched column is marked or unmarked and daysChosen is emitted;
 * chosenDays then maps the marked column back to its bucket's first and last day.
 */
#include "CashChartPage.h"

#include "cash/CashTexts.h"
#include "widgets/ChartView.h"
#include "widgets/TouchStyle.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

CashChartPage::CashChartPage(const QString& suffix, const QString& columnsTitle, const QString& pieTitle,
                             QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("grafik") + suffix);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    auto* h = new QHBoxLayout;
    auto titled = [](const QString& title, ChartView* view) {
        auto* box = new QVBoxLayout;
        auto* l = new QLabel(title);
        TouchStyle::markLabel(l, "caption");
        box->addWidget(l);
        box->addWidget(view, 1);
        return box;
    };
    m_bars = new ChartView;
    m_bars->setObjectName(QStringLiteral("grafikSutun") + suffix);
    m_pie = new ChartView;
    m_pie->setObjectName(QStringLiteral("grafikPasta") + suffix);
    h->addLayout(titled(columnsTitle, m_bars), 3);
    h->addLayout(titled(pieTitle, m_pie), 2);
    v->addLayout(h, 1);
    m_print = new QCheckBox(CashTexts::ChartPrintBox);
    m_print->setObjectName(QStringLiteral("chkGrafikRapor") + suffix);
    v->addWidget(m_print);
    connect(m_bars, &ChartView::columnTouched, this, &CashChartPage::touch);
}

void CashChartPage::setCharts(const ColumnChart& columns, const QList<Chart::Item>& pie)
{
    m_columns = columns;
    const QStringList labels = columns.buckets.labels();
    const QList<Chart::Series> series = columns.series;
    // Labels and series are captured by value, so the painter keeps drawing these figures whatever
    // later happens to m_columns.
    m_bars->setPainter([labels, series](QSize px, const Chart::Style& style, Chart::Layout* layout) {
        return Chart::stackedBars(labels, series, px, style, layout);
    });
    m_pie->setPainter([pie](QSize px, const Chart::Style& style, Chart::Layout*) {
        return Chart::pie(pie, px, style, true);
    });
}

std::optional<CashPeriod> CashChartPage::chosenDays() const
{
    const int c = m_bars->markedColumn();
    // Rejects -1 (no mark) and a mark left over from an earlier chart that had more buckets.
    if (c < 0 || c >= m_columns.buckets.count())
        return std::nullopt;
    return CashPeriod{m_columns.buckets.first(c), m_columns.buckets.last(c)};
}

void CashChartPage::clearChoice()
{
    m_bars->setMarkedColumn(-1);
}

bool CashChartPage::printWithCharts() const
{
    return m_print->isChecked();
}

void CashChartPage::touch(int column)
{
    // With column 2 marked, touching 2 sets -1 and touching 4 moves the mark to 4. The signal is
    // emitted in both cases.
    m_bars->setMarkedColumn(column == m_bars->markedColumn() ? -1 : column);
    Q_EMIT daysChosen();
}
