#pragma once

#include "report/PrintSink.h"

#include <QStringList>

class QWidget;
class Messages;

// Printing through the OS print system: the printer is chosen by name (empty:
// the default printer), no dialog is shown, the copy count is passed on.
// The preview is a modal ReportPreview window.
class QtPrintSink : public PrintSink {
public:
    QtPrintSink(Messages& messages, QWidget* parent = nullptr) : m_messages(messages), m_parent(parent) {}

    void print(const QTextDocument& document, const QString& printer, int copies) override;
    void preview(const QTextDocument& document, const QString& printer, int copies = 1) override;
    void checkPrinter(const QString& printer) const override;
    void printPages(const ReportPages& pages, const QString& printer, int copies) override;
    void previewPages(const ReportPages& pages, const QString& printer, int copies = 1) override;

    // The installed printers' names, for the settings lists.
    static QStringList printers();

private:
    Messages& m_messages;
    QWidget* m_parent;
};
