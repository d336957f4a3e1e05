/*
 * Draws the chart into an off-screen image through the painter callback and copies it to the
 * widget on each paint. The callback also fills a layout with the plot and column rectangles in
 * image pixels. paintEvent divides those by the image's pixel ratio to place the mark frame, and
 * mouseReleaseEvent multiplies the click position by it to find a column. The image is redrawn on
 * a new painter and on every resize; changing the marked column only repaints.
 */
#include "ChartView.h"

#include "main/Themes.h"

#include <QMouseEvent>
#include <QPainter>

ChartView::ChartView(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ChartView::setPainter(Painter paint)
{
    m_paint = std::move(paint);
    // A new painter may draw a different set of columns, so an old mark is dropped.
    m_marked = -1;
    paintChart();
}

void ChartView::setMarkedColumn(int column)
{
    m_marked = column;
    update();
}

void ChartView::paintChart()
{
    // Cleared first so that a skipped paint leaves no stale columns for clicks or the mark.
    m_layout = {};
    if (m_paint && width() > 0 && height() > 0) {
        const qreal dpr = devicePixelRatioF();
        // Image pixels, not widget units: a 400x240 widget at ratio 1.5 gives a 600x360 image.
        const QSize px = (QSizeF(size()) * dpr).toSize();
        m_image = m_paint(px, Themes::chartStyle(), &m_layout);
        m_image.setDevicePixelRatio(dpr);
    } else {
        m_image = QImage();
    }
    update();
}

void ChartView::resizeEvent(QResizeEvent*)
{
    paintChart();
}

void ChartView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_image.isNull())
        return;
    p.drawImage(0, 0, m_image);
    // A mark beyond the current layout's columns draws nothing.
    if (m_marked >= 0 && m_marked < m_layout.columns.size()) {
        const qreal dpr = m_image.devicePixelRatio();
        const QRectF slot = m_layout.columns[m_marked];
        const QRectF r(slot.left() / dpr, m_layout.plot.top() / dpr, slot.width() / dpr,
                       (m_layout.plot.bottom() - m_layout.plot.top()) / dpr);
        p.setPen(QPen(Themes::chartStyle().readableText(), 2, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
    }
}

void ChartView::mouseReleaseEvent(QMouseEvent* e)
{
    // columnAt works in image pixels; a negative result means the release hit no column.
    const int column = m_layout.columnAt(e->position() * m_image.devicePixelRatio());
    if (column >= 0)
        Q_EMIT columnTouched(column);
    QWidget::mouseReleaseEvent(e);
}
