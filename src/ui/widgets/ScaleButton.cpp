/*
 * A button that runs a weighing on the given Scale. Live readings show in its caption; when the
 * weighing finishes, the caption returns and weighed is emitted. It is visible only while the
 * scale is configured, and it re-checks on each reconfigured signal. Its width is fixed to fit the
 * waiting text, so the changing caption does not move the layout.
 */
#include "ScaleButton.h"

#include "ButtonRole.h"
#include "scale/Scale.h"
#include "scale/ScaleTexts.h"
#include "TouchMetrics.h"

ScaleButton::ScaleButton(Scale* scale, QWidget* parent)
    : TouchButton(ScaleTexts::Button, parent, ButtonRole::Confirm), m_scale(scale)
{
    setObjectName(QStringLiteral("btnTarti"));
    // The field keeps the focus: leaving it would ask its own checks.
    setFocusPolicy(Qt::NoFocus);
    // A fixed width keeps the changing caption from resizing the button.
    setSizePolicy(QSizePolicy::Fixed, sizePolicy().verticalPolicy());
    if (m_scale) {
        m_weighing = new ScaleWeighing(*m_scale, this);
        connect(m_weighing, &ScaleWeighing::live, this,
                [this](const ScaleReading& r) { setText(ScaleTexts::waiting(r.kilograms.toText())); });
        connect(m_weighing, &ScaleWeighing::finished, this, [this](const WeighingOutcome& o) {
            setText(ScaleTexts::Button);
            Q_EMIT weighed(o);
        });
        connect(m_scale, &Scale::reconfigured, this, &ScaleButton::followScale);
    }
    // Clicks go to pressed, which decides whether a weighing starts.
    connect(this, &QPushButton::clicked, this, &ScaleButton::pressed);
    followScale();
}

namespace {
int waitingWidth(const QFontMetrics& m)
{
    // The waiting text plus two average characters, but never narrower than TouchField.
    return qMax(m.horizontalAdvance(ScaleTexts::Waiting) + 2 * m.averageCharWidth(), TouchField);
}
} // namespace

// Neither asks the other: QPushButton's minimum size asks the (virtual) size hint.
QSize ScaleButton::sizeHint() const
{
    return {waitingWidth(fontMetrics()), TouchButton::sizeHint().height()};
}

QSize ScaleButton::minimumSizeHint() const
{
    return {waitingWidth(fontMetrics()), TouchMetrics::ButtonHeight};
}

void ScaleButton::followScale()
{
    setVisible(m_scale && m_scale->configured());
}

void ScaleButton::pressed()
{
    // Without a scale, or during a weighing, taps do nothing, so a second weighing never overlaps
    // the first.
    if (!m_weighing || m_weighing->running())
        return;
    // An unset m_allowed lets the weighing start.
    if (m_allowed && !m_allowed())
        return;
    // Shows the waiting caption with no reading until the first live value arrives.
    setText(ScaleTexts::waiting(QString()));
    m_weighing->start();
}
