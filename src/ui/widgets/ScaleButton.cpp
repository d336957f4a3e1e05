#include "ScaleButton.h"

#include "ButtonRole.h"
#include "scale/Scale.h"
#include "scale/ScaleTexts.h"

ScaleButton::ScaleButton(Scale* scale, QWidget* parent)
    : TouchButton(ScaleTexts::Button, parent, QString::fromLatin1(ButtonRole::Confirm)), m_scale(scale)
{
    setObjectName(QStringLiteral("btnTarti"));
    // The field keeps the focus: leaving it would ask its own checks.
    setFocusPolicy(Qt::NoFocus);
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
    connect(this, &QPushButton::clicked, this, &ScaleButton::pressed);
    followScale();
}

void ScaleButton::followScale()
{
    setVisible(m_scale && m_scale->configured());
}

void ScaleButton::pressed()
{
    if (!m_weighing || m_weighing->running())
        return;
    if (m_allowed && !m_allowed())
        return;
    setText(ScaleTexts::waiting(QString()));
    m_weighing->start();
}
