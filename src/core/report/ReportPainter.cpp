#include "ReportPainter.h"

#include "PrintSink.h"
#include "ReportEngine.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

namespace {

void paintPage(const QTextDocument& doc, QPainter& p, int page)
{
    const QSizeF size = doc.pageSize();
    p.save();
    p.translate(0, -page * size.height());
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = QRectF(0, page * size.height(), size.width(), size.height());
    ctx.palette.setColor(QPalette::Text, Qt::black);
    doc.documentLayout()->draw(&p, ctx);
    p.restore();
    if (doc.property(ReportEngine::PageNumbersProperty).toBool()) {
        const double u = ReportEngine::UnitsPerMm;
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(11); // 8 pt in document units, whatever the device's resolution
        p.setFont(f);
        p.setPen(Qt::black);
        const QRectF footer(0, size.height() - 12 * u, size.width(), 6 * u);
        p.drawText(footer, Qt::AlignCenter, ReportEngine::footerText(doc, page));
    }
}

} // namespace

QPageLayout ReportPainter::pageLayout(const QTextDocument& doc)
{
    const QSizeF mm = doc.pageSize() / ReportEngine::UnitsPerMm;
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
    device.setPageLayout(pageLayout(doc));
    QPainter p;
    if (!p.begin(&device))
        return false;
    const double scale = device.width() / doc.pageSize().width();
    p.scale(scale, scale);
    const int pages = doc.pageCount();
    for (int copy = 0; copy < qMax(1, copies); ++copy)
        for (int i = 0; i < pages; ++i) {
            if (copy > 0 || i > 0)
                device.newPage();
            paintPage(doc, p, i);
        }
    return p.end();
}

void ReportPainter::writePdf(const QTextDocument& doc, const QString& path)
{
    QPdfWriter pdf(path);
    pdf.setResolution(1200);
    pdf.setCreator(QStringLiteral("KALVERO OTOMASYON PROGRAMI"));
    pdf.setTitle(doc.metaInformation(QTextDocument::DocumentTitle));
    if (!paint(doc, pdf))
        throw ReportError(QStringLiteral("PDF dosyası yazılamadı: %1").arg(QDir::toNativeSeparators(path)));
}

QImage ReportPainter::pageImage(const QTextDocument& doc, int page, double dpi)
{
    const double scale = dpi / 96.0;
    const QSizeF size = doc.pageSize() * scale;
    QImage img(qMax(1, qRound(size.width())), qMax(1, qRound(size.height())), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(scale, scale);
    paintPage(doc, p, page);
    return img;
}
