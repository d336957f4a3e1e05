/*
 * Puts report pages on a paged device, a PDF file or an image. The device gets a margin-free page
 * layout in millimetres, and the painter is scaled from 96 dpi document units to device pixels.
 * Each page is then painted in order, once per copy. The QTextDocument overloads wrap the document
 * in a borrowed DocumentPages.
 */
#include "ReportPainter.h"

#include "PrintSink.h"
#include "ReportEngine.h"
#include "ReportPages.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

QPageLayout ReportPainter::pageLayout(const QTextDocument& doc)
{
    return pageLayout(doc.pageSize());
}

QPageLayout ReportPainter::pageLayout(QSizeF pageSize)
{
    // Rounding to 0.1 mm lets A4 in document units (793.7 × 1122.5) come out as exactly 210 × 297
    // and get the named A4 size; any other size, such as a roll, becomes an exact custom size.
    const QSizeF mm = pageSize / ReportEngine::UnitsPerMm;
    const QSizeF rounded(std::round(mm.width() * 10) / 10, std::round(mm.height() * 10) / 10);
    const QMarginsF none(0, 0, 0, 0);
    if (rounded == QSizeF(210, 297))
        return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, none);
    if (rounded == QSizeF(297, 210))
        return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, none);
    return QPageLayout(QPageSize(rounded, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       QPageLayout::Portrait, none);
}

bool ReportPainter::paint(const QTextDocument& doc, QPagedPaintDevice& device, int copies)
{
    return paint(DocumentPages(doc), device, copies);
}

bool ReportPainter::paint(const ReportPages& pages, QPagedPaintDevice& device, int copies)
{
    device.setPageLayout(pageLayout(pages.pageSize()));
    QPainter p;
    if (!p.begin(&device))
        return false;
    // The device width is in device pixels: an A4 PDF at 1200 dpi is about 9921 pixels wide, and
    // 9921 / 793.7 ≈ 12.5, which is 1200 / 96.
    const double scale = device.width() / pages.pageSize().width();
    p.scale(scale, scale);
    const int count = pages.pageCount();
    // A copy count below 1 still prints once, and a new page is started before every page except
    // the very first.
    for (int copy = 0; copy < qMax(1, copies); ++copy)
        for (int i = 0; i < count; ++i) {
            if (copy > 0 || i > 0)
                device.newPage();
            pages.paintPage(p, i);
        }
    return p.end();
}

void ReportPainter::writePdf(const QTextDocument& doc, const QString& path)
{
    writePdf(DocumentPages(doc), path);
}

void ReportPainter::writePdf(const ReportPages& pages, const QString& path)
{
    QPdfWriter pdf(path);
    // 1200 dpi is the resolution the painter scale in paint() is derived from for the PDF.
    pdf.setResolution(1200);
    pdf.setCreator(QStringLiteral("KALVERO OTOMASYON PROGRAMI"));
    pdf.setTitle(pages.title());
    if (!paint(pages, pdf))
        throw ReportError(QStringLiteral("PDF dosyası yazılamadı: %1").arg(QDir::toNativeSeparators(path)));
}

QImage ReportPainter::pageImage(const QTextDocument& doc, int page, double dpi)
{
    return pageImage(DocumentPages(doc), page, dpi);
}

QImage ReportPainter::pageImage(const ReportPages& pages, int page, double dpi)
{
    // Document units are 96 dpi, so dpi 192 doubles the size; each side is kept at least one
    // pixel.
    const double scale = dpi / 96.0;
    const QSizeF size = pages.pageSize() * scale;
    QImage img(qMax(1, qRound(size.width())), qMax(1, qRound(size.height())), QImage::Format_ARGB32_Premultiplied);
    // The image memory starts uninitialised, and the white fill gives the page its paper
    // background.
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(scale, scale);
    pages.paintPage(p, page);
    return img;
}
