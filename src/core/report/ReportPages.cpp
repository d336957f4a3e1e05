/*
 * Wraps a laid-out QTextDocument as report pages, either owning it or borrowing one the caller
 * keeps alive. Each page is painted by shifting and clipping the document's single tall layout to
 * that page's slice, with an optional footer drawn underneath. Page text comes from one walk over
 * all blocks: each block goes to the page its top falls on, and a table continued from an earlier
 * page gets its header lines again. The PrintSink page entry points accept only reports that
 * expose a whole document.
 */
#include "ReportPages.h"

#include "PrintSink.h"
#include "ReportEngine.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <cmath>

// m_owned is declared before m_doc, so it is initialised first and m_doc can point at the document
// it now holds.
DocumentPages::DocumentPages(std::unique_ptr<QTextDocument> document)
    : m_owned(std::move(document)), m_doc(m_owned.get())
{
}

// m_owned stays empty here, so the caller keeps ownership and the destructor frees nothing.
DocumentPages::DocumentPages(const QTextDocument& document) : m_doc(&document) {}

DocumentPages::~DocumentPages() = default;

int DocumentPages::pageCount() const { return m_doc->pageCount(); }

QSizeF DocumentPages::pageSize() const { return m_doc->pageSize(); }

QString DocumentPages::title() const { return m_doc->metaInformation(QTextDocument::DocumentTitle); }

void DocumentPages::paintPage(QPainter& painter, int page) const
{
    // The footer is drawn only when the document carries the page-number property; otherwise an
    // empty string makes paintDocumentPage skip it.
    paintDocumentPage(*m_doc, painter, page,
                      m_doc->property(ReportEngine::PageNumbersProperty).toBool()
                          ? ReportEngine::footerText(*m_doc, page)
                          : QString());
}

QString DocumentPages::pageText(int page) const { return documentPageText(*m_doc, page); }

void DocumentPages::paintDocumentPage(const QTextDocument& doc, QPainter& p, int page, const QString& footer)
{
    const QSizeF size = doc.pageSize();
    p.save();
    // The layout stacks pages in one strip, so for a page 1123 units high page 2 starts at y =
    // 2246. Moving up by that amount puts its top at the origin, and the clip, in document
    // coordinates, keeps drawing to that slice.
    p.translate(0, -page * size.height());
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = QRectF(0, page * size.height(), size.width(), size.height());
    ctx.palette.setColor(QPalette::Text, Qt::black);
    doc.documentLayout()->draw(&p, ctx);
    p.restore();
    if (!footer.isEmpty()) {
        const double u = ReportEngine::UnitsPerMm;
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(11); // 8 pt in document units, whatever the device's resolution
        p.save();
        p.setFont(f);
        p.setPen(Qt::black);
        // The box is 6 mm high and its top sits 12 mm above the page bottom, so the line is
        // centred between 12 mm and 6 mm from the edge.
        const QRectF box(0, size.height() - 12 * u, size.width(), 6 * u);
        p.drawText(box, Qt::AlignCenter, footer);
        p.restore();
    }
}

namespace {

// The 1e-6 absorbs rounding, so a block whose top lands a hair below a page boundary is counted on
// the next page rather than the last.
int pageOf(const QTextDocument& doc, const QTextBlock& block)
{
    const double top = doc.documentLayout()->blockBoundingRect(block).top();
    return int(std::floor(top / doc.pageSize().height() + 1e-6));
}

// The text of the header rows of a table, a line per cell.
QStringList headerLines(const QTextTable& table)
{
    QStringList lines;
    const int header = table.format().headerRowCount();
    for (int r = 0; r < header && r < table.rows(); ++r)
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            // A merged cell is returned at every position it spans, with its own top-left row and
            // column; skipping the other positions lists each cell once.
            if (cell.row() != r || cell.column() != c)
                continue;
            for (auto it = cell.begin(); !it.atEnd(); ++it)
                if (it.currentBlock().isValid())
                    lines << it.currentBlock().text();
        }
    return lines;
}

} // namespace

// Builds the texts of every page to return one, so each call costs a walk over the whole document;
// an index out of range gives an empty string.
QString DocumentPages::documentPageText(const QTextDocument& doc, int page)
{
    return documentPageTexts(doc).value(page);
}

QStringList DocumentPages::documentPageTexts(const QTextDocument& doc)
{
    QList<QStringList> pages(doc.pageCount());
    // The tables that showed their header rows on a page, by page.
    QList<QSet<const QTextTable*>> repeated(pages.size());
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const int page = pageOf(doc, b);
        if (page < 0 || page >= pages.size())
            continue;
        // A table begun on an earlier page shows its header rows again.
        bool inTable = false;
        // Frames are walked from the innermost outward, so a block in a nested table marks itself
        // in a table and lets each enclosing table repeat its header too.
        for (auto* frame = doc.frameAt(b.position()); frame; frame = frame->parentFrame()) {
            inTable = inTable || qobject_cast<const QTextTable*>(frame);
            const auto* table = qobject_cast<const QTextTable*>(frame);
            // The per-page set adds a table's header at most once per page, at the first of its
            // blocks found there.
            if (!table || repeated[page].contains(table) || table->format().headerRowCount() <= 0)
                continue;
            repeated[page].insert(table);
            const QTextTableCell first = table->cellAt(0, 0);
            // On the table's first page the header rows already appear as ordinary blocks, so they
            // are repeated only when cell (0,0) lies on an earlier page.
            if (first.isValid() && pageOf(doc, first.firstCursorPosition().block()) < page)
                pages[page] << headerLines(*table);
        }
        // An empty cell is a line; an empty paragraph (the one a page
        // begins with before a table) is none.
        if (inTable || !b.text().isEmpty())
            pages[page] << b.text();
    }
    QStringList texts;
    for (const QStringList& lines : std::as_const(pages))
        texts << lines.join(QLatin1Char('\n'));
    return texts;
}

namespace {
QString notWhole() { return QStringLiteral("Bu rapor bu yazdırma yoluyla gönderilemiyor."); }
} // namespace

// A report laid out in chunks has no whole document, so printing it this way throws instead of
// sending it.
void PrintSink::printPages(const ReportPages& pages, const QString& printer, int copies)
{
    if (!pages.document())
        throw ReportError(notWhole());
    print(*pages.document(), printer, copies);
}

void PrintSink::previewPages(const ReportPages& pages, const QString& printer, int copies)
{
    if (!pages.document())
        throw ReportError(notWhole());
    preview(*pages.document(), printer, copies);
}
