/*
 * Draws a checkable push button as a sliding switch. The caption follows the checked state through
 * the toggled signal, sizeHint reserves room for the wider caption plus a round knob, and
 * paintEvent replaces the normal button look with a track, a knob and the caption.
 */
#include "SwitchButton.h"

#include "TouchMetrics.h"

#include <QPainter>
#include <QPainterPath>

SwitchButton::SwitchButton(QWidget* parent) : QPushButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The caption is set once here and then on every toggle; setChecked called from code also
    // emits toggled on a change, so the caption keeps up.
    auto caption = [this](bool on) { setText(on ? QStringLiteral("AÇIK") : QStringLiteral("KAPALI")); };
    caption(false);
    connect(this, &QPushButton::toggled, this, caption);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    setProperty("tabanPt", f.pointSize());
}

QSize SwitchButton::sizeHint() const
{
    const QFontMetrics fm(font());
    // The width fits the wider caption, plus a square as large as the height for the knob, plus 16
    // px; for example, 60-px captions with a 48-px target give 124x48.
    const int text = std::max(fm.horizontalAdvance(QStringLiteral("KAPALI")), fm.horizontalAdvance(QStringLiteral("AÇIK")));
    const int h = TouchMetrics::MinimumTarget;
    return QSize(text + h + 16, h);
}

QSize SwitchButton::minimumSizeHint() const
{
    // Returning the same size as sizeHint, together with the Fixed size policy, keeps the switch
    // from ever being squeezed.
    return sizeHint();
}

void SwitchButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The track is inset 1.5 px sideways and 4.5 px vertically; a radius of half its height makes
    // both ends fully round.
    const QRectF track = QRectF(rect()).adjusted(1.5, 4.5, -1.5, -4.5);
    const qreal radius = track.height() / 2;
    const QPalette pal = palette();
    // On: the theme's payment colour (the style sheet's accent for switches);
    // off: the theme's quiet button colour.
    const QColor onColour = property("acikRenk").isValid() ? property("acikRenk").value<QColor>()
                                                          : pal.color(QPalette::Highlight);
    const QColor trackColour = isChecked() ? onColour : pal.color(QPalette::Mid);
    p.setPen(QPen(pal.color(QPalette::Dark), 1));
    p.setBrush(isEnabled() ? trackColour : pal.color(QPalette::Disabled, QPalette::Button));
    p.drawRoundedRect(track, radius, radius);

    // The knob's diameter is the track height minus 6, leaving 3 px on every side; it sits at the
    // right end when checked and at the left when not.
    const qreal knob = track.height() - 6;
    const qreal x = isChecked() ? track.right() - 3 - knob : track.left() + 3;
    p.setBrush(pal.color(QPalette::Base));
    p.setPen(QPen(pal.color(QPalette::Dark), 1));
    p.drawEllipse(QRectF(x, track.top() + 3, knob, knob));

    // The caption is centred in the part of the track the knob leaves free, kept 4 px away from
    // the knob.
    QRectF textArea = track.adjusted(radius / 2, 0, -radius / 2, 0);
    if (isChecked())
        textArea.setRight(x - 4);
    else
        textArea.setLeft(x + knob + 4);
    p.setPen(isChecked() ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::ButtonText));
    p.setFont(font());
    p.drawText(textArea, Qt::AlignCenter, text());
}
