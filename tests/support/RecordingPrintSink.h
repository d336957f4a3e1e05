/*
 * A print sink for tests that prints nothing: each print call appends the printer name, copy count
 * and plain text as one job, and each preview call appends the document's plain text.
 */
#pragma once

#include "report/PrintSink.h"

#include <QList>
#include <QStringList>
#include <QTextDocument>

// Test double: remembers what was printed (printer, copies, text) and previewed.
struct RecordingPrintSink : PrintSink {
    struct Job {
        QString printer;
        int copies = 0;
        QString text;
    };
    QList<Job> printed;
    QStringList previewed;
    void print(const QTextDocument& doc, const QString& printer, int copies) override
    {
        printed.append({printer, copies, doc.toPlainText()});
    }
    void preview(const QTextDocument& doc, const QString&) override { previewed << doc.toPlainText(); }
};
