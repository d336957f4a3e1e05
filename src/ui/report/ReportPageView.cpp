/*
 * Shows a report's pages in a scrolling column and paints page pictures only when they come into
 * sight. The inner Canvas takes its size and its pictures from the view through shownPageSize,
 * pageCount and pageImage. The view keeps a cache of pictures made at one resolution, trimmed to
 * the latest ones used. Zoom changes go through rebuild, which drops the cache only when the zoom
 * grows. A report whose page count is still open is counted in steps from the event loop, and the
 * canvas grows after each step.
 */
#include "ReportPageView.h"

#include "report/PrintSink.h"
#include "report/ReportEngine.h"
#include "report/ReportPages.h"
#include "report/ReportPainter.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

namespace {
constexpr int Gap = 12;
// Page pictures kept besides those in sight.
constexpr int KeptImages = 12;
} // namespace

// Paints the pages centred one under the other on a grey desk.
class ReportPageView::Canvas : public QWidget {
public:
    explicit Canvas(ReportPageView* view) : m_view(view) {}

    QSize sizeHint() const override
    {
        const QSize page = m_view->shownPageSize();
        const int n = m_view->pageCount();
        // Pages stack with a gap above, between and below them. For example, 3 pages of 400×600
        // give 424 by 3·600 + 4·12 = 1848.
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
        const int step = page.height() + Gap;
        // This guards the divisions below.
        if (step <= 0)
            return;
        // The loop covers only the page rows that the dirty rect reaches. With a step of 612 and a
        // rect top of 1300, (1300 − 12) / 612 = 2, so painting starts at page 2, whose top is 12 +
        // 2·612 = 1236.
        const int first = qMax(0, (event->rect().top() - Gap) / step);
        const int last = qMin(m_view->pageCount() - 1, event->rect().bottom() / step);
        for (int i = first; i <= last; ++i) {
            const QRect target(x, Gap + i * step, page.width(), page.height());
            // A rect that falls wholly in a gap still reaches one row index, so this check skips
            // that page.
            if (target.intersects(event->rect()))
                p.drawImage(target, m_view->pageImage(i));
        }
    }

private:
    ReportPageView* m_view;
};

ReportPageView::ReportPageView(QWidget* parent) : QScrollArea(parent), m_canvas(new Canvas(this))
{
    setWidget(m_canvas);
    // With a resizable widget the canvas is at least as large as the viewport, so the grey
    // background fills it.
    setWidgetResizable(true);
    setAlignment(Qt::AlignHCenter);
    setBackgroundRole(QPalette::Dark);
}

ReportPageView::~ReportPageView() = default;

QSize ReportPageView::shownPageSize() const
{
    return m_pages ? (m_pageSize * m_zoom).toSize() : QSize();
}

int ReportPageView::pageCount() const
{
    return m_pages ? m_pages->pagesReady() : 0;
}

void ReportPageView::show(const QTextDocument& doc)
{
    show(std::make_shared<DocumentPages>(ReportEngine::copyOf(doc)));
}

void ReportPageView::show(std::shared_ptr<const ReportPages> pages)
{
    m_pages = std::move(pages);
    m_pageSize = m_pages->pageSize();
    // Resetting the resolution to 0 makes rebuild paint the new pages at the current zoom, even
    // when that zoom has not grown.
    m_renderedDpi = 0;
    m_images.clear();
    m_painted.clear();
    if (m_keepFitting)
        fitWidth(true);
    else
        rebuild();
    if (!m_pages->pageCountKnown())
        QTimer::singleShot(0, this, &ReportPageView::countMore);
}

void ReportPageView::countMore()
{
    if (!m_pages || m_pages->pageCountKnown())
        return;
    // This local copy keeps the pages alive while they are counted, even if show or clear replaces
    // m_pages during the call.
    const std::shared_ptr<const ReportPages> counting = m_pages;
    try {
        counting->countMore();
    } catch (const ReportError&) {
        // Once counting fails, no further step is scheduled.
        return; // printing or saving the report tells why
    }
    // If other pages were shown meanwhile, they must not be touched.
    if (counting != m_pages)
        return;
    if (m_pages->pageCountKnown()) {
        // The footers now show the page count.
        m_images.clear();
        m_painted.clear();
    } else {
        QTimer::singleShot(0, this, &ReportPageView::countMore);
    }
    // The canvas size depends on pageCount, which has just grown.
    m_canvas->updateGeometry();
    m_canvas->adjustSize();
    m_canvas->update();
}

void ReportPageView::clear()
{
    m_pages.reset();
    m_images.clear();
    m_painted.clear();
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
        // For example, with a viewport 800 wide and a 16-pixel scroll bar hint, room is 800 − 24 −
        // 16 = 760. A page 380 units wide then gets zoom 2.0, or 1.5 when keeping the fit.
        const double room = viewport()->width() - 2 * Gap - verticalScrollBar()->sizeHint().width();
        // While following the view's size a narrow roll is not blown up.
        setZoom(keep ? qMin(room / m_pageSize.width(), 1.5) : room / m_pageSize.width());
    }
    // setZoom clears the flag, so it is set again after the call.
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
    // At zoom 1.0 on a screen with a pixel ratio of 2, this gives 192 dpi.
    const double dpi = 96.0 * m_zoom * devicePixelRatioF();
    // Pictures are painted again only when the zoom grows past them.
    if (dpi > m_renderedDpi + 0.5) {
        m_images.clear();
        m_painted.clear();
        m_renderedDpi = dpi;
    }
    m_canvas->updateGeometry();
    m_canvas->adjustSize();
    m_canvas->update();
}

const QImage& ReportPageView::pageImage(int page)
{
    auto it = m_images.find(page);
    if (it == m_images.end()) {
        it = m_images.insert(page, ReportPainter::pageImage(*m_pages, page, m_renderedDpi));
        // m_painted holds each cached page once, with the most recently used at the end.
        m_painted.append(page);
        // The oldest pictures go; those in sight were painted last.
        while (m_painted.size() > KeptImages) {
            m_images.remove(m_painted.takeFirst());
        }
        // Removing entries may invalidate the iterator, so the page is looked up again. The page
        // just added is last in the list, so it is never the one removed.
        it = m_images.find(page);
    } else {
        m_painted.removeOne(page);
        m_painted.append(page);
    }
    return it.value();
}
