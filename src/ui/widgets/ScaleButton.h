#pragma once

#include "TouchButton.h"
#include "scale/ScaleWeighing.h"

#include <functional>

class Scale;

// "TARTI": one press waits for the scale's stable weight, showing the live
// weight on the button meanwhile, and hands the outcome to the window. The
// button is there only while a scale is configured; without one (or with
// no scale at all) it stays hidden and nothing changes.
class ScaleButton : public TouchButton {
    Q_OBJECT
public:
    ScaleButton(Scale* scale, QWidget* parent = nullptr);

    // Asked before the scale is read; false: the press is refused (the
    // window has said why) and the scale is not asked.
    void setBeforeWeighing(std::function<bool()> allowed) { m_allowed = std::move(allowed); }
    bool weighing() const { return m_weighing && m_weighing->running(); }

    // As wide as "TARTILIYOR" whatever it shows: the live weight never moves the fields beside it.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void weighed(const WeighingOutcome& outcome);

private:
    void pressed();
    void followScale();

    Scale* m_scale;
    ScaleWeighing* m_weighing = nullptr;
    std::function<bool()> m_allowed;
};
