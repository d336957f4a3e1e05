#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>

class QPainter;
class QTextDocument;

// The pages of a rendered report, each painted when it is asked for: the
// printer and the PDF export walk them in order, the preview paints only
// the pages it shows. A short report is one laid-out QTextDocument
// (DocumentPages); a long list is laid out a few hundred rows at a time
// (ReportEngine::renderPages) so its memory does not grow with its length.
class ReportPages {
public:
    virtual ~ReportPages() = default;

    // All pages (a report laid out in chunks counts the rest first).
    virtual int pageCount() const = 0;
    // A report laid out in chunks counts its pages chunk by chunk: the
    // pages counted so far can be shown while countMore() goes on; their
    // footer shows "…" for the page count until it is known.
    virtual bool pageCountKnown() const { return true; }
    virtual int pagesReady() const { return pageCount(); }
    virtual void countMore() const {}
    // The page in document units (1/96 inch).
    virtual QSizeF pageSize() const = 0;
    virtual QString title() const = 0;
    // Paints page `page` (0-based) in document units at the painter's
    // origin, its footer line included.
    virtual void paintPage(QPainter& painter, int page) const = 0;
    // The text shown on the page, a line per paragraph or table cell, the
    // column header a long table repeats at the top of the page included.
    virtual QString pageText(int page) const = 0;
    // The whole document when the report was laid out at once.
    virtual const QTextDocument* document() const { return nullptr; }
};

// The pages of a document laid out whole (ReportEngine::render).
class DocumentPages : public ReportPages {
public:
    // Takes the document over.
    explicit DocumentPages(std::unique_ptr<QTextDocument> document);
    // Shows `document`, which must outlive this object.
    explicit DocumentPages(const QTextDocument& document);
    ~DocumentPages() override;

    int pageCount() const override;
    QSizeF pageSize() const override;
    QString title() const override;
    void paintPage(QPainter& painter, int page) const override;
    QString pageText(int page) const override;
    const QTextDocument* document() const override { return m_doc; }

    // Paints page `page` of a laid-out document with `footer` centred at
    // its bottom (none when empty).
    static void paintDocumentPage(const QTextDocument& doc, QPainter& painter, int page, const QString& footer);
    // The text of page `page` of a laid-out document (see pageText).
    static QString documentPageText(const QTextDocument& doc, int page);
    // The text of every page, walking the document once.
    static QStringList documentPageTexts(const QTextDocument& doc);

private:
    std::unique_ptr<QTextDocument> m_owned;
    const QTextDocument* m_doc;
};
