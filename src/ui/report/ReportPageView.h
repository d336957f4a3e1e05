#pragma once

#include <QHash>
#include <QScrollArea>
#include <QTextDocument>
#include <memory>

class ReportPages;

// The pages of a rendered report one under the other, at a zoom factor
// (1.0 = real size on a 96 dpi screen). Only the pages in sight are
// painted (and a few kept), so a report of any length shows at once.
class ReportPageView : public QScrollArea {
    Q_OBJECT
public:
    explicit ReportPageView(QWidget* parent = nullptr);
    ~ReportPageView() override;

    // Shows the document's pages (a copy is kept).
    void show(const QTextDocument& doc);
    // Shows the pages (kept until cleared or replaced); a report still
    // counting its pages grows as they are counted.
    void show(std::shared_ptr<const ReportPages> pages);
    void clear();
    // The pages shown so far.
    int pageCount() const;
    // The size one page is shown at, in screen pixels.
    QSize shownPageSize() const;

    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    void zoomIn() { setZoom(m_zoom * 1.25); }
    void zoomOut() { setZoom(m_zoom / 1.25); }
    // The zoom at which a page's width fills the view; with `keep` the view
    // keeps fitting as it is resized, until the zoom is set by hand.
    void fitWidth(bool keep = false);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Canvas;
    void rebuild();
    // Counts a few more pages of the report, then lets the window breathe.
    void countMore();
    // The page's picture at the shown zoom, painted when first needed.
    const QImage& pageImage(int page);

    Canvas* m_canvas;
    QHash<int, QImage> m_images; // painted at m_renderedDpi
    QList<int> m_painted;        // m_images' pages, the latest last
    double m_zoom = 1.0;
    bool m_keepFitting = false;
    double m_renderedDpi = 0;
    QSizeF m_pageSize; // document units
    std::shared_ptr<const ReportPages> m_pages;
};
