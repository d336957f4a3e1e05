#include "PressAndHold.h"

#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

PressAndHold::PressAndHold(QWidget* target, std::function<void(const QPoint&)> onHold)
    : QObject(target), m_onHold(std::move(onHold)), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(HoldMs);
    connect(m_timer, &QTimer::timeout, this, [this] { m_onHold(m_pos); });
    target->installEventFilter(this);
}

PressAndHold* PressAndHold::install(QWidget* target, std::function<void(const QPoint&)> onHold)
{
    return new PressAndHold(target, std::move(onHold));
}

bool PressAndHold::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() == Qt::LeftButton) {
            m_pos = m->position().toPoint();
            m_timer->start();
        }
        break;
    }
    case QEvent::MouseMove:
        if ((static_cast<QMouseEvent*>(event)->position().toPoint() - m_pos).manhattanLength() > 24)
            m_timer->stop();
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::Hide:
        m_timer->stop();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
