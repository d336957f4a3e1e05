/*
 * Records each print or preview request as a Job, so tests can inspect what a report action
 * produced. Every entry point ends in one of the record() overloads, which call newJob and through
 * it checkPrinter, so a refused printer name throws before anything is stored or onOutput runs. A
 * paged report that was laid out whole is recorded through its document; any other has only its
 * pages' text gathered and keeps no document copy.
 */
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
    // Names are checked only after setKnownPrinters; an empty name stands for the default printer
    // and always passes.
    if (m_checkPrinters && !printer.isEmpty() && !m_known.contains(printer))
        throw ReportError(ReportTexts::unknownPrinter(printer));
}

RecordingPrintSink::Job RecordingPrintSink::newJob(const QString& printer, int copies, bool preview) const
{
    checkPrinter(printer);
    Job job;
    job.preview = preview;
    job.printer = printer;
    job.copies = copies;
    return job;
}

void RecordingPrintSink::record(const QTextDocument& document, const QString& printer, int copies, bool preview)
{
    Job job = newJob(printer, copies, preview);
    job.text = document.toPlainText();
    job.pages = document.pageCount();
    job.document = ReportEngine::copyOf(document);
    // The job is appended before onOutput runs, so the callback already finds it in jobs().
    m_jobs.append(job);
    if (onOutput)
        onOutput();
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
    // A report laid out whole is recorded exactly as print()/preview() would record its document.
    if (pages.document()) {
        record(*pages.document(), printer, copies, preview);
        return;
    }
    Job job = newJob(printer, copies, preview);
    job.pages = pages.pageCount();
    QStringList texts;
    // Pages are asked for one by one; three pages join into one text with two newlines between
    // them.
    for (int i = 0; i < job.pages; ++i)
        texts << pages.pageText(i);
    job.text = texts.join(QLatin1Char('\n'));
    m_jobs.append(job);
    if (onOutput)
        onOutput();
}
