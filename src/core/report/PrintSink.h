#pragma once

#include "common/ShopError.h"

#include <QString>

class QTextDocument;
class ReportPages;

// A report could not be printed or its design could not be loaded; text() is
// the Turkish message for the operator (it names the printer or the file).
class ReportError : public ShopError {
public:
    using ShopError::ShopError;
};

// Where rendered reports go: a printer chosen by name, or a preview the
// calling action waits for. The window layer implements it over QPrinter and
// a preview window; tests record what was sent.
class PrintSink {
public:
    virtual ~PrintSink() = default;
    // Prints without a dialog on the named printer (empty: the default
    // printer), `copies` copies; returns when done. Throws ReportError.
    virtual void print(const QTextDocument& document, const QString& printer, int copies) = 0;
    // Throws ReportError when print() would refuse the printer name (empty:
    // the default printer), so a caller can stop before it commits anything.
    virtual void checkPrinter(const QString& printer) const { (void)printer; }
    // Shows the preview (zoom, print, PDF export) with `copies` preset for
    // its print; returns when it is closed.
    virtual void preview(const QTextDocument& document, const QString& printer, int copies = 1) = 0;
    // The same for a report laid out as its pages are asked for (a long
    // list, ReportEngine::renderPages). By default a report laid out whole
    // goes to print()/preview(); any other is refused with a ReportError.
    virtual void printPages(const ReportPages& pages, const QString& printer, int copies);
    virtual void previewPages(const ReportPages& pages, const QString& printer, int copies = 1);
};
