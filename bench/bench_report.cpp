// Rendering and PDF output of reports: the service receipt and an A4 list
// of many rows (pages with a repeated column header), plus barcodes.
// Prints milliseconds per run; nothing is asserted.

#include "common/Money.h"
#include "report/Barcode.h"
#include "report/ReportData.h"
#include "report/ReportDesign.h"
#include "report/ReportEngine.h"
#include "report/ReportPainter.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QPdfWriter>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Calls f the given number of times under one timer and returns the mean milliseconds per call.
// runs must be positive because the total is divided by it.
template <class F>
double msPerRun(int runs, F f)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < runs; ++i)
        f();
    // nsecsElapsed is in nanoseconds, so dividing by 1e6 gives milliseconds. For example,
    // 100,000,000 ns over 50 runs is 100 ms / 50 = 2 ms per run.
    return double(t.nsecsElapsed()) / 1e6 / runs;
}

} // namespace

int main(int argc, char* argv[])
{
    // Set before QGuiApplication is constructed, because the platform plugin is chosen then. The
    // offscreen platform lets the benchmark run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Every PDF is written here, and the folder is removed when dir goes out of scope at the end
    // of main.
    QTemporaryDir dir;

    const ReportDesign receipt = ReportDesign::builtIn(QStringLiteral("siparis_formu"));
    const ReportData sample = ReportData::sample();
    std::printf("service receipt render:        %8.2f ms\n",
                msPerRun(50, [&] { ReportEngine::render(receipt, sample); }));
    // Rendered once outside the timing, so the PDF figure counts only writing. Each of the 50 runs
    // overwrites the same r.pdf.
    const auto receiptDoc = ReportEngine::render(receipt, sample);
    std::printf("service receipt PDF:           %8.2f ms\n",
                msPerRun(50, [&] { ReportPainter::writePdf(*receiptDoc, dir.filePath(QStringLiteral("r.pdf"))); }));

    // Starts empty and is filled by parse from the inline HTML. The {{#L}}…{{/L}} block repeats
    // its row once per record of the list named L.
    ReportDesign list;
    ReportDesign::parse(QStringLiteral("<html><head><meta name=\"kagit\" content=\"a4\"></head><body><table width=\"100%\">"
                                       "<thead><tr><th>Barkod</th><th>Ad</th><th>Tutar</th></tr></thead>"
                                       "{{#L}}<tr><td>{{kod}}</td><td>{{ad}}</td><td align=\"right\">{{t}}</td></tr>{{/L}}"
                                       "</table><p>{{TOPLAM.L.t}}</p></body></html>"),
                        list, nullptr);
    for (int rows : {1000, 5000}) {
        ReportData data;
        QList<ReportData::Record> records;
        // kod is "869" followed by i zero-padded to nine digits, so i=42 gives 869000000042. t is
        // Money::fromUnits(i*12345), so i=2 gives 24690 units.
        for (int i = 0; i < rows; ++i)
            records.append({{QStringLiteral("kod"), QStringLiteral("869%1").arg(i, 9, 10, QLatin1Char('0'))},
                            {QStringLiteral("ad"), QStringLiteral("ÜRÜN %1").arg(i)},
                            {QStringLiteral("t"), QVariant::fromValue(Money::fromUnits(i * 12345))}});
        data.setList(QStringLiteral("L"), records);
        std::unique_ptr<QTextDocument> doc;
        // Timed once with no averaging. doc is assigned inside the lambda so the document outlives
        // it for the page count and the PDF runs.
        const double render = msPerRun(1, [&] { doc = ReportEngine::render(list, data); });
        const int pages = doc->pageCount();
        const double pdf = msPerRun(1, [&] { ReportPainter::writePdf(*doc, dir.filePath(QStringLiteral("l.pdf"))); });
        std::printf("A4 list %5d rows (%3d pages): render %8.1f ms, PDF %8.1f ms\n", rows, pages, render, pdf);
        // The text and lines are vectors at any resolution: what the
        // writer's resolution costs.
        for (int dpi : {300, 600, 1200}) {
            const QString path = dir.filePath(QStringLiteral("l%1.pdf").arg(dpi));
            const double ms = msPerRun(1, [&] {
                // A new writer for each resolution, living only inside the timed lambda, so its
                // teardown is counted and the file size is read after it.
                QPdfWriter writer(path);
                writer.setResolution(dpi);
                ReportPainter::paint(*doc, writer);
            });
            // The byte count is divided by 1024 as an integer, so the kB figure is rounded down.
            std::printf("    PDF at %4d dpi: %8.1f ms, %6lld kB\n", dpi, ms, QFileInfo(path).size() / 1024);
        }
    }

    std::printf("Code 128 image:                %8.3f ms\n",
                msPerRun(200, [] { Barcode::image(Barcode::Kind::Code128, QStringLiteral("7000123"), false); }));
    std::printf("EAN-13 image:                  %8.3f ms\n",
                msPerRun(200, [] { Barcode::image(Barcode::Kind::Ean13, QStringLiteral("869123456789"), true); }));
    return 0;
}
