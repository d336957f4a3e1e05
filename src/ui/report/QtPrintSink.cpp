/*
 * Prints report pages through the operating system's print system on a printer chosen by name, and
 * opens modal previews. print() wraps a QTextDocument in DocumentPages and hands it to printPages.
 * printPages finds the printer, sets up a QPrinter, decides whether the driver or ReportPainter
 * makes the copies, and paints. Any missing printer or failed job is raised as a ReportError. The
 * preview windows are given this sink and the Messages object.
 */
#include "QtPrintSink.h"

#include "widgets/WindowStacking.h"

#include "ReportPreview.h"
#include "report/ReportPages.h"
#include "report/ReportPainter.h"
#include "report/ReportTexts.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>

void QtPrintSink::print(const QTextDocument& document, const QString& printer, int copies)
{
    printPages(DocumentPages(document), printer, copies);
}

void QtPrintSink::printPages(const ReportPages& pages, const QString& printer, int copies)
{
    const QString name = printer.trimmed();
    // A blank or all-space name means the default printer; otherwise the installed printer with
    // that exact name is looked up.
    const QPrinterInfo info = name.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(name);
    if (info.isNull())
        throw ReportError(name.isEmpty() ? ReportTexts::noDefaultPrinter() : ReportTexts::unknownPrinter(name));
    QPrinter device(info, QPrinter::HighResolution);
    device.setFullPage(true);
    device.setDocName(pages.title());
    // Zero or negative counts become one copy.
    copies = qMax(1, copies);
    int paintedCopies = 1;
    // When the driver makes copies, the pages are painted once and it prints the collated count;
    // otherwise ReportPainter paints the whole set the given number of times, e.g. three times for
    // copies = 3.
    if (device.supportsMultipleCopies()) {
        device.setCopyCount(copies);
        device.setCollateCopies(true);
    } else {
        paintedCopies = copies;
    }
    // The job fails when painting reports false or when the device is left in its error state
    // afterwards.
    if (!ReportPainter::paint(pages, device, paintedCopies) || device.printerState() == QPrinter::Error)
        throw ReportError(ReportTexts::printFailed(info.printerName()));
}

// Runs the same printer lookup as printPages and throws the same errors, without printing
// anything.
void QtPrintSink::checkPrinter(const QString& printer) const
{
    const QString name = printer.trimmed();
    const QPrinterInfo info = name.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(name);
    if (info.isNull())
        throw ReportError(name.isEmpty() ? ReportTexts::noDefaultPrinter() : ReportTexts::unknownPrinter(name));
}

void QtPrintSink::previewPages(const ReportPages& pages, const QString& printer, int copies)
{
    // The preview is parented to the window WindowStacking returns for m_parent, and exec() blocks
    // until it closes.
    ReportPreview window(pages, printer, *this, m_messages, WindowStacking::askingWindow(m_parent));
    window.setCopies(copies);
    window.exec();
}

void QtPrintSink::preview(const QTextDocument& document, const QString& printer, int copies)
{
    // In front of the window that prints, never behind the main window.
    ReportPreview window(document, printer, *this, m_messages, WindowStacking::askingWindow(m_parent));
    window.setCopies(copies);
    window.exec();
}

QStringList QtPrintSink::printers()
{
    return QPrinterInfo::availablePrinterNames();
}
