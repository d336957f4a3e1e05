#pragma once

#include "report/Chart.h"

#include <QWidget>
#include <functional>

// Shows a chart the core painter draws, at the widget's size and in the
// theme's colours, painted again when the size changes. A touch on a
// column says which (columnTouched).
class ChartView : public QWidget {
    Q_OBJECT
public:
    // Paints the chart at a size in a style; fills the layout when given.
    using Painter = std::function<QImage(QSize, const Chart::Style&, Chart::Layout*)>;

    explicit ChartView(QWidget* parent = nullptr);

    void setPainter(Painter paint);
    // The picture as it is shown now, and where its parts are.
    const QImage& image() const { return m_image; }
    const Chart::Layout& layout() const { return m_layout; }
    // Marks one column (a frame around its slot); -1: none.
    void setMarkedColumn(int column);
    int markedColumn() const { return m_marked; }

    QSize sizeHint() const override { return {400, 240}; }
    QSize minimumSizeHint() const override { return {200, 140}; }

Q_SIGNALS:
    void columnTouched(int column);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void paintChart();
    Painter m_paint;
    QImage m_image;
    Chart::Layout m_layout;
    int m_marked = -1;
};
