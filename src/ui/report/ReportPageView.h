#pragma once

#include <QScrollArea>
#include <QTextDocument>
#include <memory>

// The pages of a rendered report one under the other, at a zoom factor
// (1.0 = real size on a 96 dpi screen).
class ReportPageView : public QScrollArea {
    Q_OBJECT
public:
    explicit ReportPageView(QWidget* parent = nullptr);
    ~ReportPageView() override;

    // Shows the document's pages (a copy is kept).
    void show(const QTextDocument& doc);
    void clear();
    int pageCount() const { return m_pages.size(); }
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

    Canvas* m_canvas;
    QList<QImage> m_pages; // rendered at the highest zoom used so far
    double m_zoom = 1.0;
    bool m_keepFitting = false;
    double m_renderedDpi = 0;
    QSizeF m_pageSize; // document units
    std::unique_ptr<QTextDocument> m_doc;
};
