/*
 * Checks report printing from start to finish against a CUPS queue that turns each job into a PDF
 * file, and also checks the modal preview and its print path. initTestCase fixes the clock and
 * then finds or sets up the queue; if that fails, m_noCups holds the reason and the three
 * real-print tests skip, except on CI, where the run fails. Each real-print test empties the
 * queue's output folder and sends a job through QtPrintSink. It then polls for up to 90 seconds
 * for a finished PDF and reads back its pages, text, size, images and barcodes with the
 * ExternalTools helpers. Preview tests drive the modal window from a zero-delay timer, and that
 * timer must close the window so the blocking preview call returns.
 */
#include "ExternalTools.h"
#include "TestDatabase.h"
#include "cash/CashCharts.h"
#include "cash/CashTexts.h"
#include "cash/DayClose.h"
#include "cash/TFormGunSonu.h"
#include "common/Clock.h"
#include "common/ScriptedMessages.h"
#include "report/QtPrintSink.h"
#include "report/RecordingPrintSink.h"
#include "report/ReportEngine.h"
#include "report/ReportPageView.h"
#include "report/ReportPages.h"
#include "report/ReportPreview.h"
#include "report/ReportTexts.h"
#include "AppContext.h"
#include "retail/SaleCompletion.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <functional>
#include <QTimer>
#include <cstdio>

using namespace ExternalTools;

namespace {

// Renders the built-in siparis_formu design on the sample data; each call returns a new document
// held by the caller's unique_ptr.
std::unique_ptr<QTextDocument> receipt()
{
    return ReportEngine::render(ReportDesign::builtIn(QStringLiteral("siparis_formu")), ReportData::sample());
}

// Runs `check` on the modal window once the calling code has opened it.
template <class F>
void whenModalShows(F check)
{
    // A zero-delay timer fires only when the event loop turns, which first happens inside the
    // modal window's own loop once the caller has made its blocking call; QTRY_VERIFY keeps
    // processing events until that window is active. The check must close the window, or the
    // caller never returns.
    QTimer::singleShot(0, qApp, [check] {
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        check(QApplication::activeModalWidget());
    });
}

} // namespace

// m_folder holds written PDFs and page images for the run; m_queue, m_out and m_noCups are filled
// once by initTestCase and read by the real-print tests.
class TestPrinting : public QObject {
    Q_OBJECT
private:
    TempDataFolder m_folder;
    // CUPS queue name, empty until it comes from the environment or from the setup script's
    // output.
    QString m_queue;
    // Folder where the queue writes each finished job as a PDF.
    QString m_out;
    // Reason the real queue cannot be used; while empty, the real-print tests run.
    QString m_noCups;

    // The queue's output folder, emptied of earlier files.
    QDir emptiedOutput() const
    {
        QDir out(m_out);
        // Only *.pdf files are removed, so the waits below see only files written after this
        // point.
        for (const QString& f : out.entryList({QStringLiteral("*.pdf")}, QDir::Files))
            out.remove(f);
        return out;
    }

    // The first finished PDF in the folder that is ours (the queue's folder
    // may hold another program's job too); empty while there is none.
    static QString finishedPdf(const QDir& out, const std::function<bool(const QString&)>& ours)
    {
        for (const QString& f : out.entryList({QStringLiteral("*.pdf")}, QDir::Files)) {
            const QString path = out.filePath(f);
            // A page count above zero means the PDF is complete enough to read; a file still being
            // written gives none and is passed over until a later poll.
            if (pdfPages(path) > 0 && ours(path))
                return path;
        }
        return QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A fixed clock makes the printed time stamps predictable, such as 09:15 on the receipt
        // checked below.
        Clock::setFixed(QDateTime(QDate(2026, 3, 12), QTime(9, 15, 30)));
        m_queue = qEnvironmentVariable("KALVERO_TEST_PRINTER");
        m_out = qEnvironmentVariable("KALVERO_TEST_PRINTER_OUT");
        // The two environment variables take precedence; the setup script runs only when no queue
        // name was given.
        if (m_queue.isEmpty()) {
            // Not started by scripts/test: set the queue up ourselves (needs root).
            bool ok = false;
            const QString out = run(qEnvironmentVariable("KALVERO_SOURCE_DIR") + QStringLiteral("/scripts/cups-test-queue"),
                                    {}, &ok);
            // The script prints KEY=VALUE lines; section takes the field after the first '=' as
            // the value.
            for (const QString& line : out.split(QLatin1Char('\n'))) {
                if (line.startsWith(QLatin1String("KALVERO_TEST_PRINTER=")))
                    m_queue = line.section(QLatin1Char('='), 1);
                if (line.startsWith(QLatin1String("KALVERO_TEST_PRINTER_OUT=")))
                    m_out = line.section(QLatin1Char('='), 1);
            }
            // A failed script or a missing queue line only records the reason here, so local runs
            // without root still run the tests that print nothing real.
            if (!ok || m_queue.isEmpty())
                m_noCups = QStringLiteral("CUPS test queue could not be set up (scripts/cups-test-queue needs root)");
        }
        // On CI a missing queue fails the run instead of skipping, so the real-print tests cannot
        // quietly pass there.
        if (!m_noCups.isEmpty() && qEnvironmentVariable("CI") == QLatin1String("true"))
            QFAIL(qPrintable(m_noCups + QStringLiteral(" and CI=true")));
    }

    void printsCopiesOnANamedPrinterWithoutADialog()
    {
        // The reason goes to stderr as well as to QSKIP, so each skipped real print leaves a plain
        // line in the output.
        if (!m_noCups.isEmpty()) {
            std::fprintf(stderr, "SKIP real print: %s\n", qPrintable(m_noCups));
            QSKIP(qPrintable(m_noCups));
        }
        // The queue must be listed by the print system before a job is sent to it.
        QVERIFY(QtPrintSink::printers().contains(m_queue));
        const QDir out = emptiedOutput();

        ScriptedMessages messages;
        QtPrintSink sink(messages);
        sink.print(*receipt(), m_queue, 2); // no dialog: a dialog would block here
        // No message shown means the sink found the printer and raised no error.
        QVERIFY(messages.shown().isEmpty());

        // cups-pdf writes the file when the job has gone through the filters.
        QString pdf;
        // Polls for up to 90000 ms; pdf is assigned inside the lambda, so the checks below read
        // the file that passed.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const auto files = out.entryList({QStringLiteral("*.pdf")}, QDir::Files);
                // Since the folder was emptied, exactly one PDF is expected; any other count keeps
                // the wait going.
                if (files.size() != 1)
                    return false;
                pdf = out.filePath(files.first());
                return pdfPages(pdf) > 0;
            }(),
            90000);
        // Both copies: two 80 mm pages, each with the receipt's barcode and
        // amounts. (The queue's PostScript path keeps only the Latin-1 part
        // of the text readable, so the checks use ASCII texts.)
        QCOMPARE(pdfPages(pdf), 2);
        // The page width, rounded to whole points, must be 226 for the roll paper.
        QCOMPARE(qRound(pdfPageSize(pdf).width()), 226);
        // PDF pages count from 1, and each copy is checked on its own page.
        for (int page = 1; page <= 2; ++page) {
            const QString text = squeezed(pdfText(pdf, page, page));
            QVERIFY2(text.contains(QStringLiteral("12.03.2026 09:15")), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("1.490,00")), qPrintable(text));
            // Each page is rendered to its own image in the temporary folder, so the barcode
            // reader sees one copy at a time.
            const QString png = pdfPageImage(pdf, m_folder.path() + QStringLiteral("/kopya%1").arg(page), page);
            // Each page must hold exactly one CODE-128 barcode carrying the receipt's code.
            QCOMPARE(barcodesIn(png), QStringList{QStringLiteral("CODE-128:7000123")});
        }
    }

    // The day report goes to the receipt printer at the close: read back
    // from the queue's PDF, it names its number, its span and its figures.
    void printsTheDayReport()
    {
        if (!m_noCups.isEmpty()) {
            std::fprintf(stderr, "SKIP real print: %s\n", qPrintable(m_noCups));
            QSKIP(qPrintable(m_noCups));
        }
        const QDir out = emptiedOutput();
        // A new database in a temporary directory keeps the day's figures limited to what this
        // test records.
        QTemporaryDir dir;
        auto db = TestDatabase::open(QStringLiteral("sqlite"), dir.path());
        db->setWorkstation(QStringLiteral("kasa-1"));
        SettingsStore settings(dir.filePath(QStringLiteral("ayarlar")));
        // The receipt printer setting is pointed at the test queue.
        settings.write(Setting::FisYazicisi, m_queue);
        ScriptedMessages messages;
        QtPrintSink sink(messages);
        // AppContext bundles the database, settings, messages and print sink that printReport
        // receives.
        AppContext ctx{*db, settings, messages, sink};

        // The clock is moved between steps so the float, the sale and the close each get their own
        // time on the report.
        Clock::setFixed(QDateTime(QDate(2026, 3, 12), QTime(8, 30)));
        DayClose day(*db);
        // Opening float of 250 recorded by the operator AHMET.
        QCOMPARE(day.recordFloat(Money::fromInt(250), QStringLiteral("AHMET")), DayClose::FloatSaved::Saved);
        Clock::setFixed(QDateTime(QDate(2026, 3, 12), QTime(11, 0)));
        SaleRequest sale;
        CartLine goods;
        goods.name = QStringLiteral("IC FINDIK");
        goods.quantity = Money::fromInt(1);
        // Money::parse reads the comma as the decimal separator, so the amount is 1234.50; the
        // dereference assumes parsing succeeds.
        goods.amount = *Money::parse(QStringLiteral("1.234,5"));
        sale.lines = {goods};
        sale.total = goods.amount;
        SaleCompletion::post(*db, settings, sale);
        Clock::setFixed(QDateTime(QDate(2026, 3, 12), QTime(19, 45)));
        DrawerCount count;
        // The counted drawer holds 1480, against an expected 250 + 1234.50 = 1484.50, a difference
        // of 4.50.
        count.total = *Money::parse(QStringLiteral("1480"));
        // Closes the currently open span with the count, an empty note and the same operator.
        const auto closed = day.close(day.open().span, count, QString(), QStringLiteral("AHMET"));
        QCOMPARE(closed.kind, DayClose::Closed::Kind::Closed);

        TFormGunSonu::printReport(ctx, closed.no);
        // The report's own file: the queue may hold another program's too.
        const QString number = QStringLiteral("Rapor No : %1").arg(closed.no);
        QString pdf;
        QTRY_VERIFY_WITH_TIMEOUT(
            !(pdf = finishedPdf(out, [&](const QString& path) { return squeezed(pdfText(path)).contains(number); }))
                 .isEmpty(),
            90000);
        QCOMPARE(qRound(pdfPageSize(pdf).width()), 226); // 80 mm
        const QString text = squeezed(pdfText(pdf));
        // Expected texts: the report number, the span's start and end times, the operator, the
        // 250,00 float, the 1.234,50 sale, the 1.484,50 expected total, the 1.480,00 count and the
        // 4,50 difference.
        for (const QString& expected :
             {QStringLiteral("Rapor No : %1").arg(closed.no), QStringLiteral("12.03.2026 08:29"),
              QStringLiteral("12.03.2026 19:45"), QStringLiteral("AHMET"), QStringLiteral("250,00"),
              QStringLiteral("1.234,50"), QStringLiteral("1.484,50"), QStringLiteral("1.480,00"), QStringLiteral("4,50")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in: ") + text));
    }

    // The A4 day summary with its pictures through the print system: the
    // PDF the queue writes holds the figures and both pictures.
    void printsTheDaySummaryWithItsPictures()
    {
        if (!m_noCups.isEmpty()) {
            std::fprintf(stderr, "SKIP real print: %s\n", qPrintable(m_noCups));
            QSKIP(qPrintable(m_noCups));
        }
        const QDir out = emptiedOutput();
        QTemporaryDir dir;
        auto db = TestDatabase::open(QStringLiteral("sqlite"), dir.path());
        const QDate today = Clock::today();
        // Five days of sales ending today, with cash of 100, 110, 120, 130 and 140 (600 in all)
        // and 40 by card each day.
        for (int d = 0; d < 5; ++d)
            db->insert(QStringLiteral("satisHareketleri"),
                       {{QStringLiteral("tarih"), Database::toDb(QDateTime(today.addDays(-d), QTime(10, 0)))},
                        {QStringLiteral("nakit"), Money::fromInt(100 + 10 * d).toDb()},
                        {QStringLiteral("kart"), Money::fromInt(40).toDb()}});
        // The seven-day period from six days back through today covers all five inserted days.
        const CashPeriod period{today.addDays(-6), today};
        const auto doc = ReportEngine::render(CashCharts::a4Design(CashSummary::SalesDesign),
                                              CashCharts::salesReport(*db, CashSummary::sales(*db, period), period));
        ScriptedMessages messages;
        // A temporary sink prints one copy and lives only for this statement.
        QtPrintSink(messages).print(*doc, m_queue, 1);
        QVERIFY(messages.shown().isEmpty());
        // Ours is the A4 file with the period's cash sales (another
        // program's job may share the queue's folder).
        QString pdf;
        QTRY_VERIFY_WITH_TIMEOUT(!(pdf = finishedPdf(out, [](const QString& path) {
                                       // 595 points is the A4 width, and 600,00 is the summed cash
                                       // from the rows above; together they pick out this job.
                                       return qRound(pdfPageSize(path).width()) == 595
                                              && squeezed(pdfText(path)).contains(QStringLiteral("600,00"));
                                   })).isEmpty(),
                                 90000);
        // Both pictures, each kept as an image a few hundred pixels wide at least.
        int large = 0;
        // Only images at least 500 by 200 pixels count, so small images do not count toward the
        // two pictures.
        for (const QSize& s : pdfImageSizes(pdf))
            large += s.width() >= 500 && s.height() >= 200;
        QCOMPARE(large, 2);
    }

    void unknownPrinterStopsWithItsName()
    {
        ScriptedMessages messages;
        QtPrintSink sink(messages);
        try {
            // A queue that does not exist must make print throw ReportError; reaching QFAIL means
            // nothing was thrown.
            sink.print(*receipt(), QStringLiteral("YOK_BOYLE_YAZICI"), 1);
            QFAIL("printed on a printer that does not exist");
        } catch (const ReportError& e) {
            QCOMPARE(e.text(), ReportTexts::unknownPrinter(QStringLiteral("YOK_BOYLE_YAZICI")));
            // The message starts with the fixed Turkish text followed by the printer name in
            // quotes.
            QVERIFY(e.text().startsWith(QStringLiteral("Yazıcı bulunamadı: \"YOK_BOYLE_YAZICI\"")));
        }
    }

    void previewWaitsUntilClosed()
    {
        ScriptedMessages messages;
        QtPrintSink sink(messages);
        bool seen = false;
        const QString pdf = m_folder.path() + QStringLiteral("/onizleme.pdf");
        // Scheduled before the blocking preview call, so it runs inside the preview's event loop.
        whenModalShows([&](QWidget* w) {
            auto* preview = qobject_cast<ReportPreview*>(w);
            QVERIFY(preview);
            QCOMPARE(preview->pages()->pageCount(), 1);
            // Zooming in and then out must return exactly to the starting zoom.
            const double before = preview->pages()->zoom();
            QTest::mouseClick(preview->findChild<QPushButton*>(QStringLiteral("btnYakinlas")), Qt::LeftButton);
            QVERIFY(preview->pages()->zoom() > before);
            QTest::mouseClick(preview->findChild<QPushButton*>(QStringLiteral("btnUzaklas")), Qt::LeftButton);
            QCOMPARE(preview->pages()->zoom(), before);
            // Exports the shown pages to a PDF that is read after the preview closes.
            QVERIFY(preview->exportPdf(pdf));
            // Screenshots are taken only when KALVERO_SCREENSHOTS names a folder; otherwise the
            // loop ends on its first pass.
            for (QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
                const QString shots = qEnvironmentVariable("KALVERO_SCREENSHOTS");
                if (shots.isEmpty())
                    break;
                preview->resize(size);
                // A short wait lets the resized layout settle before the grab.
                QTest::qWait(50);
                preview->grab().save(shots + QStringLiteral("/onizleme-%1.png").arg(size.width()));
            }
            for (auto* b : preview->findChildren<QPushButton*>())
                QVERIFY2(b->height() >= 56 && b->font().pointSize() >= 12, qPrintable(b->objectName()));
            // Set before the click, since closing ends the modal loop and sink.preview returns.
            seen = true;
            QTest::mouseClick(preview->findChild<QPushButton*>(QStringLiteral("btnKapat")), Qt::LeftButton);
        });
        // Blocks until the check above closes the window.
        sink.preview(*receipt(), QString());
        QVERIFY(seen);
        // The exported PDF must carry the receipt's grand total line.
        QVERIFY(squeezed(pdfText(pdf)).contains(QStringLiteral("GENEL TOPLAM : 1.490,00")));
    }

    // A long list laid out page by page: the preview shows every page,
    // scrolls to the last, and its PDF has them all.
    void longReportPreviewAndPdfHaveEveryPage()
    {
        ReportData data;
        QList<ReportData::Record> rows;
        // 2000 one-field rows; the design also prints SIRA, which the last-page check expects to
        // be 2000 beside KOD2000.
        for (int i = 1; i <= 2000; ++i)
            rows.append({{QStringLiteral("kod"), QStringLiteral("KOD%1").arg(i)}});
        data.setList(QStringLiteral("URUNLER"), rows);
        ReportDesign design;
        // The meta tag selects A4 paper, and the part between the URUNLER tags repeats one table
        // row per record.
        QVERIFY(ReportDesign::parse(
            QStringLiteral("<html><head><meta name=\"kagit\" content=\"a4\"></head><body><h3>LİSTE</h3>"
                           "<table width=\"100%\"><thead><tr><th>Kod</th><th>Sıra</th></tr></thead>{{#URUNLER}}"
                           "<tr><td>{{kod}}</td><td>{{SIRA}}</td></tr>{{/URUNLER}}</table></body></html>"),
            design, nullptr));
        // Renders straight to pages; the check below asserts there is no single document, and 2000
        // rows must take more than 20 pages.
        const auto pages = ReportEngine::renderPages(design, data, 200);
        QVERIFY(!pages->document());
        const int count = pages->pageCount();
        QVERIFY(count > 20);
        ScriptedMessages messages;
        QtPrintSink sink(messages);
        const QString pdf = m_folder.path() + QStringLiteral("/uzun-onizleme.pdf");
        bool seen = false;
        whenModalShows([&](QWidget* w) {
            auto* preview = qobject_cast<ReportPreview*>(w);
            QVERIFY(preview);
            QCOMPARE(preview->pages()->pageCount(), count);
            auto* bar = preview->pages()->verticalScrollBar();
            // The scroll bar has a range only after layout, so the check retries until then.
            QTRY_VERIFY(bar->maximum() > 0);
            // Scrolls to the last page, as an operator would, before exporting.
            bar->setValue(bar->maximum());
            QTest::qWait(20);
            QVERIFY(preview->exportPdf(pdf));
            seen = true;
            QTest::mouseClick(preview->findChild<QPushButton*>(QStringLiteral("btnKapat")), Qt::LeftButton);
        });
        sink.previewPages(*pages, QString());
        QVERIFY(seen);
        // The PDF must have exactly as many pages as the paged render.
        QCOMPARE(pdfPages(pdf), count);
        const QString last = squeezed(pdfText(pdf, count, count));
        QVERIFY2(last.contains(QStringLiteral("KOD2000 2000")), qPrintable(last.right(80)));
        // The last page ends with the footer counting itself out of the total, e.g. Sayfa 25 / 25
        // for 25 pages.
        QVERIFY2(last.endsWith(QStringLiteral("Sayfa %1 / %1").arg(count)), qPrintable(last.right(40)));
    }

    void previewPrintsOnTheReportsPrinter()
    {
        ScriptedMessages messages;
        // RecordingPrintSink stores jobs instead of printing, and only TERMAL is set as a known
        // printer.
        RecordingPrintSink sink;
        sink.setKnownPrinters({QStringLiteral("TERMAL")});
        const auto doc = receipt();
        ReportPreview ok(*doc, QStringLiteral("TERMAL"), sink, messages);
        // The copies with the finger-sized steppers: 2 up, 1 down from 1 is 2; then typed 3.
        auto* copies = ok.findChild<QSpinBox*>(QStringLiteral("spinKopya"));
        // The spin box's own arrows are hidden, so the separate buttons are the only steppers.
        QCOMPARE(copies->buttonSymbols(), QAbstractSpinBox::NoButtons);
        for (const char* b : {"btnKopyaArttir", "btnKopyaArttir", "btnKopyaAzalt"})
            QTest::mouseClick(ok.findChild<QPushButton*>(QString::fromLatin1(b)), Qt::LeftButton);
        QCOMPARE(copies->value(), 2);
        QVERIFY(ok.findChild<QPushButton*>(QStringLiteral("btnKopyaArttir"))->minimumHeight() >= 48);
        copies->setValue(3);
        // Printing from the preview goes straight to the report's printer and records one job with
        // the typed 3 copies.
        QTest::mouseClick(ok.findChild<QPushButton*>(QStringLiteral("btnYazdir")), Qt::LeftButton);
        QCOMPARE(sink.jobs().size(), 1);
        QCOMPARE(sink.jobs().first().printer, QStringLiteral("TERMAL"));
        QCOMPARE(sink.jobs().first().copies, 3);
        QVERIFY(sink.jobs().first().text.contains(QStringLiteral("SİPARİŞ FORMU")));

        // A preview for a printer the sink does not know adds no job and shows only the
        // unknown-printer message.
        ReportPreview missing(*doc, QStringLiteral("ESKI"), sink, messages);
        QTest::mouseClick(missing.findChild<QPushButton*>(QStringLiteral("btnYazdir")), Qt::LeftButton);
        QCOMPARE(sink.jobs().size(), 1);
        QCOMPARE(messages.texts(), QStringList{ReportTexts::unknownPrinter(QStringLiteral("ESKI"))});
    }
};

// QTEST_MAIN creates the QApplication that the widgets and modal windows need.
QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
