#include "Chart.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

// Geometry only: the share of a slice or the height of a bar. Amounts
// themselves are printed from Money.
double magnitude(Money m) { return m.units() > 0 ? double(m.units()) : 0.0; }

QImage blank(QSize size)
{
    QImage img(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    return img;
}

QFont chartFont(int pixelSize)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(qMax(6, pixelSize));
    return f;
}

void drawEmpty(QPainter& p, QSize size)
{
    p.setPen(Qt::darkGray);
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, QStringLiteral("Gösterilecek veri yok"));
}

} // namespace

QColor Chart::colour(int n)
{
    static const QColor palette[] = {
        QColor(0x2e, 0x7d, 0x32), QColor(0x15, 0x65, 0xc0), QColor(0xef, 0x6c, 0x00), QColor(0xc6, 0x28, 0x28),
        QColor(0x6a, 0x1b, 0x9a), QColor(0x00, 0x83, 0x8f), QColor(0x9e, 0x9d, 0x24), QColor(0x5d, 0x40, 0x37),
        QColor(0xad, 0x14, 0x57), QColor(0x45, 0x5a, 0x64),
    };
    const int count = int(std::size(palette));
    QColor c = palette[n % count];
    return n < count ? c : c.lighter(100 + 25 * (n / count));
}

QImage Chart::pie(const QList<Item>& input, QSize size)
{
    QImage img = blank(size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QList<Item> items;
    Money total;
    for (const auto& i : input)
        if (i.value.units() > 0) {
            items << i;
            total += i.value;
        }
    if (items.isEmpty()) {
        drawEmpty(p, size);
        return img;
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.value > b.value; });

    const int h = size.height();
    const int d = qMin(h - 8, size.width() / 2 - 8);
    const QRectF circle(8, (h - d) / 2.0, d, d);
    const double sum = magnitude(total);
    double start = 90 * 16;
    p.setPen(QPen(Qt::white, 2));
    for (int n = 0; n < items.size(); ++n) {
        const double span = -360.0 * 16 * magnitude(items[n].value) / sum;
        p.setBrush(colour(n));
        if (items.size() == 1)
            p.drawEllipse(circle);
        else
            p.drawPie(circle, qRound(start), qRound(span));
        start += span;
    }

    // Legend: colour, label, amount, share; the font shrinks until the widest line fits.
    QStringList texts;
    for (const auto& item : items) {
        const double share = 100.0 * magnitude(item.value) / sum;
        texts << QStringLiteral("%1  %2  (%%3)")
                     .arg(item.label, item.value.toText(),
                          QString::number(share, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')));
    }
    int lineH = qMax(10, qMin(h / (int(items.size()) + 1), h / 14));
    const int x = int(circle.right()) + 16;
    for (;;) {
        p.setFont(chartFont(lineH * 2 / 3));
        int widest = 0;
        for (const QString& t : texts)
            widest = qMax(widest, p.fontMetrics().horizontalAdvance(t));
        if (lineH <= 10 || x + lineH + widest <= size.width() - 4)
            break;
        lineH = lineH * 9 / 10;
    }
    int y = qMax(4, (h - lineH * int(items.size())) / 2);
    for (int n = 0; n < items.size(); ++n, y += lineH) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour(n));
        p.drawRect(x, y + lineH / 6, lineH * 2 / 3, lineH * 2 / 3);
        p.setPen(Qt::black);
        p.drawText(QRect(x + lineH, y, size.width() - x - lineH, lineH), Qt::AlignVCenter | Qt::AlignLeft, texts[n]);
    }
    return img;
}

QImage Chart::bars(const QList<Item>& items, QSize size)
{
    QImage img = blank(size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (items.isEmpty()) {
        drawEmpty(p, size);
        return img;
    }
    Money top;
    for (const auto& i : items)
        top = std::max(top, i.value);
    const int textH = qMax(12, size.height() / 14);
    p.setFont(chartFont(textH * 3 / 4));
    const QRect plot(8, textH + 4, size.width() - 16, size.height() - 2 * textH - 12);
    p.setPen(QPen(Qt::gray, 1));
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    const double slot = double(plot.width()) / items.size();
    const double barW = slot * 0.7;
    for (int n = 0; n < items.size(); ++n) {
        const double share = top.units() > 0 ? magnitude(items[n].value) / magnitude(top) : 0.0;
        const double barH = plot.height() * share;
        const QRectF bar(plot.left() + n * slot + (slot - barW) / 2, plot.bottom() - barH, barW, barH);
        p.setPen(Qt::NoPen);
        p.setBrush(colour(n));
        p.drawRect(bar);
        p.setPen(Qt::black);
        p.drawText(QRectF(plot.left() + n * slot, bar.top() - textH - 2, slot, textH),
                   Qt::AlignHCenter | Qt::AlignBottom, items[n].value.toText());
        p.drawText(QRectF(plot.left() + n * slot, plot.bottom() + 4, slot, textH),
                   Qt::AlignHCenter | Qt::AlignTop, p.fontMetrics().elidedText(items[n].label, Qt::ElideRight, int(slot)));
    }
    return img;
}
