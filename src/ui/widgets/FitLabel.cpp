#include "FitLabel.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

FitLabel::FitLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize FitLabel::minimumSizeHint() const
{
    // As tall as the text at full size; as narrow as a few characters.
    const QSize full = QLabel::minimumSizeHint();
    const QMargins m = contentsMargins();
    return QSize(fontMetrics().horizontalAdvance(QStringLiteral("0,0")) + m.left() + m.right(), full.height());
}

QFont FitLabel::fittedFont(QString* shown) const
{
    QFont f = font();
    const QStringList lines = text().split(QLatin1Char('\n'));
    const int room = contentsRect().width() - 2 * margin();
    auto widest = [&lines](const QFont& font) {
        qreal w = 0;
        for (const QString& l : lines)
            w = std::max(w, QFontMetricsF(font).horizontalAdvance(l));
        return w;
    };
    const qreal base = f.pointSizeF() > 0 ? f.pointSizeF() : 12;
    qreal pt = base;
    while (pt > base * MinimumShare && widest(f) > room) {
        pt -= 0.5;
        f.setPointSizeF(pt);
    }
    if (shown) {
        QStringList cut;
        for (const QString& l : lines)
            cut << QFontMetrics(f).elidedText(l, Qt::ElideRight, room);
        *shown = cut.join(QLatin1Char('\n'));
    }
    return f;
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
    style()->drawPrimitive(QStyle::PE_Widget, &opt, &p, this);
    drawFrame(&p);
    QString shown;
    p.setFont(fittedFont(&shown));
    p.setPen(palette().color(foregroundRole()));
    const QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    p.drawText(r, int(alignment()), shown);
}
