#pragma once

#include <QImage>
#include <QPageLayout>
#include <QString>

class QPagedPaintDevice;
class QTextDocument;
class ReportPages;

// Puts a rendered report (ReportEngine::render) on paper: a PDF file, a
// printer, or page images for the preview and the designer.
namespace ReportPainter {

// The page of the document (size from its pageSize, no device margins).
QPageLayout pageLayout(const QTextDocument& doc);
QPageLayout pageLayout(QSizeF pageSize);
// Sets the device's page layout and paints every page, page numbers
// included when the document asks for them, `copies` times over (for devices
// that cannot make copies themselves). Returns false when the device could
// not be painted on (e.g. a printer that refused the job).
bool paint(const QTextDocument& doc, QPagedPaintDevice& device, int copies = 1);
bool paint(const ReportPages& pages, QPagedPaintDevice& device, int copies = 1);
// Writes a PDF file. Throws ReportError naming the file on failure.
void writePdf(const QTextDocument& doc, const QString& path);
void writePdf(const ReportPages& pages, const QString& path);
// One page at `dpi` dots per inch (0-based index).
QImage pageImage(const QTextDocument& doc, int page, double dpi);
QImage pageImage(const ReportPages& pages, int page, double dpi);

} // namespace ReportPainter
