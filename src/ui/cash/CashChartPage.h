#pragma once

#include "cash/CashCharts.h"

#include <QWidget>
#include <optional>

class ChartView;
class QCheckBox;
class QLabel;

// The "Grafik" tab of a side of "KASA": the period's columns (stacked by
// kind) beside the pie of the payment kinds, and the check box that puts
// both into the A4 day summary. Touching a column chooses its days for the
// lists; touching it again gives the whole period back.
class CashChartPage : public QWidget {
    Q_OBJECT
public:
    // suffix: "Satis" or "Uretim", appended to the controls' names.
    CashChartPage(const QString& suffix, const QString& columnsTitle, const QString& pieTitle,
                  QWidget* parent = nullptr);

    void setCharts(const ColumnChart& columns, const QList<Chart::Item>& pie);
    const ColumnChart& columns() const { return m_columns; }
    // The days the lists are narrowed to; none: the whole period.
    std::optional<CashPeriod> chosenDays() const;
    void clearChoice();
    // "Raporla" prints the A4 summary with the pictures.
    bool printWithCharts() const;

Q_SIGNALS:
    void daysChosen();

private:
    void touch(int column);

    ChartView* m_bars = nullptr;
    ChartView* m_pie = nullptr;
    QCheckBox* m_print = nullptr;
    ColumnChart m_columns;
};
