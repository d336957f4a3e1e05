#pragma once

// Independent readers the tests check our output with: pdftotext/pdfinfo/
// pdftoppm (poppler-utils), zbarimg (zbar-tools), xlsx2csv.

#include <QProcess>
#include <QRegularExpression>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace ExternalTools {

// Runs a program and returns its standard output ("" and *ok=false on failure).
inline QString run(const QString& program, const QStringList& args, bool* ok = nullptr)
{
    QProcess p;
    p.start(program, args);
    const bool done = p.waitForFinished(120000);
    if (ok)
        *ok = done && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of a PDF (pages first..last, 1-based; 0 = all) as pdftotext reads it.
inline QString pdfText(const QString& pdf, int first = 0, int last = 0)
{
    QStringList args{QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (first > 0)
        args << QStringLiteral("-f") << QString::number(first) << QStringLiteral("-l") << QString::number(last);
    args << pdf << QStringLiteral("-");
    return run(QStringLiteral("pdftotext"), args);
}

inline QString pdfInfo(const QString& pdf, const QString& key)
{
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    const auto m = QRegularExpression(QStringLiteral("^%1:\\s*(.*)$").arg(key), QRegularExpression::MultilineOption)
                       .match(info);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

inline int pdfPages(const QString& pdf) { return pdfInfo(pdf, QStringLiteral("Pages")).toInt(); }

// Page size in points ("226.77 x 412.5 pts").
inline QSizeF pdfPageSize(const QString& pdf)
{
    const auto m = QRegularExpression(QStringLiteral("([\\d.]+) x ([\\d.]+) pts"))
                       .match(pdfInfo(pdf, QStringLiteral("Page size")));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// Every symbol zbarimg finds in an image, as "TYPE:data" lines.
inline QStringList barcodesIn(const QString& image)
{
    const QString out = run(QStringLiteral("zbarimg"), {QStringLiteral("-q"), image});
    return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Renders one page (1-based) of a PDF to PNG at `dpi` and returns the PNG path.
inline QString pdfPageImage(const QString& pdf, const QString& outBase, int page = 1, int dpi = 300)
{
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                     QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                     QString::number(page), QStringLiteral("-singlefile"), pdf, outBase});
    return outBase + QStringLiteral(".png");
}

// The pixel sizes of the images a PDF holds, as pdfimages lists them.
inline QList<QSize> pdfImageSizes(const QString& pdf)
{
    QList<QSize> out;
    const QStringList lines = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n'));
    for (const QString& line : lines.mid(2)) {
        const QStringList f = line.simplified().split(QLatin1Char(' '));
        if (f.size() > 4 && f[2] == QLatin1String("image"))
            out << QSize(f[3].toInt(), f[4].toInt());
    }
    return out;
}

// Whitespace runs collapsed to one blank: pdftotext spacing varies.
inline QString squeezed(const QString& text) { return text.simplified(); }

// Index of each expected text in order, or the first one missing.
inline QString firstMissingInOrder(const QString& haystack, const QStringList& expected)
{
    int from = 0;
    for (const QString& e : expected) {
        const int at = haystack.indexOf(e, from);
        if (at < 0)
            return e;
        from = at + int(e.size());
    }
    return {};
}

} // namespace ExternalTools
