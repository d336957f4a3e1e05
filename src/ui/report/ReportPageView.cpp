#include "ReportPageView.h"

#include "report/ReportEngine.h"
#include "report/ReportPainter.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace {
constexpr int Gap = 12;
}

// Paints the pages centred one under the other on a grey desk.
class ReportPageView::Canvas : public QWidget {
public:
    explicit Canvas(ReportPageView* view) : m_view(view) {}

    QSize sizeHint() const override
    {
        const QSize page = m_view->shownPageSize();
        const int n = m_view->pageCount();
        return {page.width() + 2 * Gap, n * page.height() + (n + 1) * Gap};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        p.fillRect(event->rect(), QColor(0x80, 0x80, 0x80));
        const QSize page = m_view->shownPageSize();
        const int x = (width() - page.width()) / 2;
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        for (int i = 0; i < m_view->m_pages.size(); ++i) {
            const QRect target(x, Gap + i * (page.height() + Gap), page.width(), page.height());
            if (target.intersects(event->rect()))
                p.drawImage(target, m_view->m_pages[i]);
        }
    }

private:
    ReportPageView* m_view;
};

ReportPageView::ReportPageView(QWidget* parent) : QScrollArea(parent), m_canvas(new Canvas(this))
{
    setWidget(m_canvas);
    setWidgetResizable(true);
    setAlignment(Qt::AlignHCenter);
    setBackgroundRole(QPalette::Dark);
}

ReportPageView::~ReportPageView() = default;

QSize ReportPageView::shownPageSize() const
{
    return m_doc ? (m_pageSize * m_zoom).toSize() : QSize();
}

void ReportPageView::show(const QTextDocument& doc)
{
    m_doc.reset(doc.clone());
    m_doc->setProperty(ReportEngine::PageNumbersProperty, doc.property(ReportEngine::PageNumbersProperty));
    m_doc->setProperty(ReportEngine::FooterTextProperty, doc.property(ReportEngine::FooterTextProperty));
    m_pageSize = doc.pageSize();
    m_renderedDpi = 0;
    if (m_keepFitting)
        fitWidth(true);
    else
        rebuild();
}

void ReportPageView::clear()
{
    m_doc.reset();
    rebuild();
}

void ReportPageView::setZoom(double zoom)
{
    m_keepFitting = false;
    m_zoom = qBound(0.25, zoom, 6.0);
    rebuild();
}

void ReportPageView::fitWidth(bool keep)
{
    if (m_pageSize.width() > 0) {
        const double room = viewport()->width() - 2 * Gap - verticalScrollBar()->sizeHint().width();
        // While following the view's size a narrow roll is not blown up.
        setZoom(keep ? qMin(room / m_pageSize.width(), 1.5) : room / m_pageSize.width());
    }
    m_keepFitting = keep;
}

void ReportPageView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    if (m_keepFitting)
        fitWidth(true);
}

void ReportPageView::rebuild()
{
    if (!m_doc) {
        m_pages.clear();
    } else {
        const double dpi = 96.0 * m_zoom * devicePixelRatioF();
        if (dpi > m_renderedDpi + 0.5 || m_pages.size() != m_doc->pageCount()) {
            m_pages.clear();
            for (int i = 0; i < m_doc->pageCount(); ++i)
                m_pages << ReportPainter::pageImage(*m_doc, i, dpi);
            m_renderedDpi = dpi;
        }
    }
    m_canvas->updateGeometry();
    m_canvas->adjustSize();
    m_canvas->update();
}
