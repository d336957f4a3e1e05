#pragma once

#include "PrintSink.h"

#include <QList>
#include <QStringList>
#include <QTextDocument>
#include <functional>
#include <memory>

// Test double: keeps a copy of every document sent, with its printer and
// copy count. With a list of known printers set, any other name fails the
// way the real sink does. onOutput runs while a document is "on the
// printer" (a test looks at the scratch rows the report reads).
class RecordingPrintSink : public PrintSink {
public:
    struct Job {
        bool preview = false;
        QString printer;
        int copies = 0;
        QString text;  // the document's plain text (a paged report's pages' text)
        int pages = 0;
        std::shared_ptr<QTextDocument> document; // none for a paged report
    };

    void print(const QTextDocument& document, const QString& printer, int copies) override;
    void preview(const QTextDocument& document, const QString& printer, int copies = 1) override;
    void checkPrinter(const QString& printer) const override;
    void printPages(const ReportPages& pages, const QString& printer, int copies) override;
    void previewPages(const ReportPages& pages, const QString& printer, int copies = 1) override;

    std::function<void()> onOutput;

    void setKnownPrinters(const QStringList& names) { m_known = names; m_checkPrinters = true; }
    const QList<Job>& jobs() const { return m_jobs; }
    void clear() { m_jobs.clear(); }

private:
    Job newJob(const QString& printer, int copies, bool preview) const;
    void record(const QTextDocument& document, const QString& printer, int copies, bool preview);
    void record(const ReportPages& pages, const QString& printer, int copies, bool preview);

    QList<Job> m_jobs;
    QStringList m_known;
    bool m_checkPrinters = false;
};
