#include "ReportPageView.h"

#include "report/ReportEngine.h"
#include "report/ReportPainter.h"

#include <QLabel>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>

ReportPageView::ReportPageView(QWidget* parent) : QScrollArea(parent), m_canvas(new QWidget), m_column(new QVBoxLayout(m_canvas))
{
    m_column->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_column->setSpacing(12);
    m_column->setContentsMargins(12, 12, 12, 12);
    m_canvas->setStyleSheet(QStringLiteral("background: #808080;"));
    setWidget(m_canvas);
    setWidgetResizable(true);
    setAlignment(Qt::AlignHCenter);
}

ReportPageView::~ReportPageView() = default;

void ReportPageView::show(const QTextDocument& doc)
{
    m_doc.reset(doc.clone());
    m_doc->setProperty(ReportEngine::PageNumbersProperty, doc.property(ReportEngine::PageNumbersProperty));
    m_pageSize = doc.pageSize();
    m_renderedDpi = 0;
    rebuild();
}

void ReportPageView::clear()
{
    m_doc.reset();
    m_pages.clear();
    rebuild();
}

void ReportPageView::setZoom(double zoom)
{
    m_zoom = qBound(0.25, zoom, 6.0);
    rebuild();
}

void ReportPageView::fitWidth()
{
    if (m_pageSize.width() <= 0)
        return;
    const double room = viewport()->width() - 2 * 12 - verticalScrollBar()->sizeHint().width();
    setZoom(room / m_pageSize.width());
}

void ReportPageView::rebuild()
{
    while (QLayoutItem* item = m_column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!m_doc) {
        m_pages.clear();
        return;
    }
    const double ratio = devicePixelRatioF();
    const double dpi = 96.0 * m_zoom * ratio;
    if (dpi > m_renderedDpi + 0.5 || m_pages.size() != m_doc->pageCount()) {
        m_pages.clear();
        for (int i = 0; i < m_doc->pageCount(); ++i)
            m_pages << ReportPainter::pageImage(*m_doc, i, dpi);
        m_renderedDpi = dpi;
    }
    const QSize shown((m_pageSize * m_zoom).toSize());
    for (int i = 0; i < m_pages.size(); ++i) {
        auto* page = new QLabel;
        page->setObjectName(QStringLiteral("sayfa%1").arg(i + 1));
        QPixmap pm = QPixmap::fromImage(m_pages[i].scaled(shown * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        pm.setDevicePixelRatio(ratio);
        page->setPixmap(pm);
        page->setFixedSize(shown);
        page->setStyleSheet(QStringLiteral("background: white;"));
        m_column->addWidget(page, 0, Qt::AlignHCenter);
    }
}
