#pragma once

#include <QDialog>
#include <memory>

class QTextDocument;
class QSpinBox;
class ReportPages;
class PrintSink;
class Messages;
class ReportPageView;

// The preview of a report: zoom, print on the report's printer, save as
// PDF. Shown modally: the action that asked for it waits until it closes.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    // printTo prints the document when the operator taps "YAZDIR".
    ReportPreview(const QTextDocument& doc, const QString& printer, PrintSink& printTo, Messages& messages,
                  QWidget* parent = nullptr);
    // The pages must outlive the window.
    ReportPreview(const ReportPages& pages, const QString& printer, PrintSink& printTo, Messages& messages,
                  QWidget* parent = nullptr);
    ~ReportPreview() override;

    ReportPageView* pages() const { return m_view; }
    // Writes the PDF; false (after telling the operator) on failure.
    bool exportPdf(const QString& path);
    QString suggestedPdfPath() const;
    // The copy count its print starts with.
    void setCopies(int copies);

private:
    ReportPreview(std::shared_ptr<const ReportPages> pages, const QString& printer, PrintSink& printTo,
                  Messages& messages, QWidget* parent);
    void print();
    void askAndExportPdf();

    std::shared_ptr<const ReportPages> m_pages;
    QString m_printer;
    PrintSink& m_printTo;
    Messages& m_messages;
    ReportPageView* m_view;
    QSpinBox* m_copies;
};
