#include "RecordingPrintSink.h"

#include "ReportEngine.h"
#include "ReportPages.h"
#include "ReportTexts.h"

void RecordingPrintSink::print(const QTextDocument& document, const QString& printer, int copies)
{
    record(document, printer, copies, false);
}

void RecordingPrintSink::preview(const QTextDocument& document, const QString& printer, int copies)
{
    record(document, printer, copies, true);
}

void RecordingPrintSink::checkPrinter(const QString& printer) const
{
    if (m_checkPrinters && !printer.isEmpty() && !m_known.contains(printer))
        throw ReportError(ReportTexts::unknownPrinter(printer));
}

void RecordingPrintSink::record(const QTextDocument& document, const QString& printer, int copies, bool preview)
{
    checkPrinter(printer);
    Job job;
    job.preview = preview;
    job.printer = printer;
    job.copies = copies;
    job.text = document.toPlainText();
    job.pages = document.pageCount();
    job.document.reset(document.clone());
    job.document->setProperty(ReportEngine::PageNumbersProperty,
                              document.property(ReportEngine::PageNumbersProperty));
    job.document->setProperty(ReportEngine::FooterTextProperty, document.property(ReportEngine::FooterTextProperty));
    m_jobs.append(job);
}

void RecordingPrintSink::printPages(const ReportPages& pages, const QString& printer, int copies)
{
    record(pages, printer, copies, false);
}

void RecordingPrintSink::previewPages(const ReportPages& pages, const QString& printer, int copies)
{
    record(pages, printer, copies, true);
}

void RecordingPrintSink::record(const ReportPages& pages, const QString& printer, int copies, bool preview)
{
    if (pages.document()) {
        record(*pages.document(), printer, copies, preview);
        return;
    }
    checkPrinter(printer);
    Job job;
    job.preview = preview;
    job.printer = printer;
    job.copies = copies;
    job.pages = pages.pageCount();
    QStringList texts;
    for (int i = 0; i < job.pages; ++i)
        texts << pages.pageText(i);
    job.text = texts.join(QLatin1Char('\n'));
    m_jobs.append(job);
}
