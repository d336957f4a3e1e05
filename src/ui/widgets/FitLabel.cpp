/*
 * Draws label text at the largest font size that fits the contents area, working it out again on
 * each paint in fittedFont. fittedFont first shrinks the whole text in half-point steps down to
 * MinimumShare of the font. If that leaves it below full size, it tries each line broken at a
 * space and keeps the break only when it fits larger. Whatever is still too wide is cut with "…".
 * shownText and drawnPointSize run the same calculation, so they report exactly what paintEvent
 * draws.
 */
#include "FitLabel.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <cmath>
#include <optional>

FitLabel::FitLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize FitLabel::minimumSizeHint() const
{
    // As tall as the text at full size; as narrow as a few characters.
    const QSize full = QLabel::minimumSizeHint();
    const QMargins m = contentsMargins();
    // The width of "0,0" plus margins lets the column shrink far. The height stays that of the
    // full-size text.
    return QSize(fontMetrics().horizontalAdvance(QStringLiteral("0,0")) + m.left() + m.right(), full.height());
}

namespace {

// Each line broken at its space nearest the middle ("1.070,00 / 3.000,00"
// gives "1.070,00 /" and "3.000,00").
QStringList brokenLines(const QStringList& lines)
{
    QStringList out;
    for (const QString& l : lines) {
        int best = -1;
        // Each space is weighed by its distance from the middle, and ties keep the earlier one.
        // For "ab cd ef" (size 8, middle 4), the spaces at 2 and 5 lie 2 and 1 away, so the break
        // gives "ab cd" and "ef".
        for (int i = l.indexOf(QLatin1Char(' ')); i >= 0; i = l.indexOf(QLatin1Char(' '), i + 1))
            if (best < 0 || std::abs(i - l.size() / 2) < std::abs(best - l.size() / 2))
                best = i;
        // A line with no space stays whole.
        if (best < 0) {
            out << l;
            continue;
        }
        out << l.left(best).trimmed() << l.mid(best + 1).trimmed();
    }
    return out;
}

} // namespace

QFont FitLabel::fittedFont(QString* shown) const
{
    const QStringList lines = text().split(QLatin1Char('\n'));
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    auto fits = [&room, &lines](const QStringList& ls, const QFont& font) {
        const QFontMetricsF m(font);
        // Height is checked only for broken text. The unbroken lines are judged by width alone,
        // with one pixel of slack on the height.
        if (ls.size() > lines.size() && ls.size() * m.height() > room.height() + 1)
            return false;
        for (const QString& l : ls)
            if (m.horizontalAdvance(l) > room.width())
                return false;
        return true;
    };
    // pointSizeF is not positive for a font set in pixels, so 12 points stands in as the base
    // then.
    const qreal base = font().pointSizeF() > 0 ? font().pointSizeF() : 12;
    // The largest size, down to MinimumShare, at which the lines fit.
    auto largest = [&](const QStringList& ls) -> std::optional<QFont> {
        QFont f = font();
        // With a base of 12, the floor is 6.6. The sizes 12, 11.5, … 7 are tried, then 6.6 (6.5 is
        // clamped up), and the loop stops because 6.5 is below the floor.
        for (qreal pt = base;; pt -= 0.5) {
            f.setPointSizeF(std::max(pt, base * MinimumShare));
            if (fits(ls, f))
                return f;
            if (pt <= base * MinimumShare)
                break;
        }
        return std::nullopt;
    };
    // One line as long as it fits; broken at a space when that is the only
    // way to show it whole, or shows it larger.
    std::optional<QFont> whole = largest(lines);
    QStringList chosen = lines;
    // Breaking is tried only when the unbroken text does not fit at full size.
    if (!whole || whole->pointSizeF() < base) {
        const QStringList broken = brokenLines(lines);
        if (broken.size() > lines.size())
            if (std::optional<QFont> two = largest(broken); two && (!whole || two->pointSizeF() > whole->pointSizeF())) {
                whole = two;
                chosen = broken;
            }
    }
    QFont f = font();
    if (whole)
        f = *whole;
    else
        f.setPointSizeF(base * MinimumShare);
    if (shown) {
        QStringList cut;
        for (const QString& l : chosen)
            cut << QFontMetrics(f).elidedText(l, Qt::ElideRight, room.width());
        *shown = cut.join(QLatin1Char('\n'));
    }
    return f;
}

QString FitLabel::shownText() const
{
    QString shown;
    fittedFont(&shown);
    return shown;
}

qreal FitLabel::drawnPointSize() const
{
    return fittedFont(nullptr).pointSizeF();
}

void FitLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QStyleOption opt;
    opt.initFrom(this);
    // paintEvent replaces QLabel's drawing, so the styled background and the frame are drawn here
    // by hand.
    style()->drawPrimitive(QStyle::PE_Widget, &opt, &p, this);
    drawFrame(&p);
    QString shown;
    p.setFont(fittedFont(&shown));
    p.setPen(palette().color(foregroundRole()));
    const QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    // The alignment places the whole block of lines, which uses the same room rectangle as
    // fittedFont.
    p.drawText(r, int(alignment()), shown);
}
