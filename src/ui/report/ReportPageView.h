#pragma once

#include <QScrollArea>
#include <QTextDocument>
#include <memory>

class QTextDocument;
class QVBoxLayout;

// The pages of a rendered report one under the other, at a zoom factor
// (1.0 = real size on a 96 dpi screen).
class ReportPageView : public QScrollArea {
    Q_OBJECT
public:
    explicit ReportPageView(QWidget* parent = nullptr);
    ~ReportPageView() override;

    // Shows the document's pages; the document is only read during the call.
    void show(const QTextDocument& doc);
    void clear();
    int pageCount() const { return m_pages.size(); }

    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    void zoomIn() { setZoom(m_zoom * 1.25); }
    void zoomOut() { setZoom(m_zoom / 1.25); }
    // The zoom at which a page's width fills the view.
    void fitWidth();

private:
    void rebuild();

    QList<QImage> m_pages; // rendered at the highest zoom used so far
    QWidget* m_canvas;
    QVBoxLayout* m_column;
    double m_zoom = 1.0;
    double m_renderedDpi = 0;
    QSizeF m_pageSize; // document units
    std::unique_ptr<QTextDocument> m_doc;
};
