/*
 * Filters the target's events to turn a held left press into a call of onHold. A press starts a
 * single-shot timer. Moving more than Slack (Manhattan distance), releasing, leaving or hiding
 * stops it, and its timeout runs held. Once the hold has fired on a button, the following release
 * is swallowed. The helper is a child of the target and goes with it.
 */
#include "PressAndHold.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {
// How far the finger may wander while holding, in pixels.
constexpr int Slack = 24;
} // namespace

PressAndHold::PressAndHold(QWidget* target, std::function<void(const QPoint&)> onHold)
    : QObject(target), m_target(target), m_onHold(std::move(onHold)), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(HoldMs);
    connect(m_timer, &QTimer::timeout, this, &PressAndHold::held);
    target->installEventFilter(this);
}

PressAndHold* PressAndHold::install(QWidget* target, std::function<void(const QPoint&)> onHold)
{
    return new PressAndHold(target, std::move(onHold));
}

void PressAndHold::held()
{
    m_fired = true;
    // QPointer becomes null if onHold destroys the button, so setDown is skipped then.
    const QPointer<QAbstractButton> button = qobject_cast<QAbstractButton*>(m_target);
    m_onHold(m_pos);
    // The hold was the action: the button is up again and lifting the
    // finger does not click it.
    if (button)
        button->setDown(false);
}

bool PressAndHold::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() == Qt::LeftButton) {
            m_pos = m->position().toPoint();
            m_fired = false;
            m_timer->start();
        }
        break;
    }
    case QEvent::MouseMove:
        // A move of (15, 10) has length 25, above 24, and cancels the hold.
        if ((static_cast<QMouseEvent*>(event)->position().toPoint() - m_pos).manhattanLength() > Slack)
            m_timer->stop();
        break;
    case QEvent::MouseButtonRelease:
        m_timer->stop();
        // Only a button's release is swallowed. For other targets, such as a grid viewport, the
        // release passes on.
        if (m_fired && qobject_cast<QAbstractButton*>(m_target)) {
            m_fired = false;
            return true;
        }
        break;
    case QEvent::Leave:
    case QEvent::Hide:
        m_timer->stop();
        break;
    default:
        break;
    }
    // The base filter returns false, so these events are not used up.
    return QObject::eventFilter(watched, event);
}
