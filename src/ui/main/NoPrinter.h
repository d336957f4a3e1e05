#pragma once

#include "report/PrintSink.h"

// Stand-in until the real printer (QPrinter and the preview window) is
// wired in: every print or preview reports that no printer is ready.
class NoPrinter : public PrintSink {
public:
    void print(const QTextDocument&, const QString&, int) override { fail(); }
    void preview(const QTextDocument&, const QString&) override { fail(); }

private:
    [[noreturn]] static void fail() { throw ReportError(QStringLiteral("Yazıcı hazır değil")); }
};
