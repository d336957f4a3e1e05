#pragma once

#include <QObject>
#include <QPoint>
#include <functional>

class QTimer;
class QWidget;

// Press and hold opens what a right click opens, for touch screens: a left
// press held still for HoldMs on the target (a grid's viewport, a button)
// calls `onHold` with the press position (in the target's coordinates).
// Moving the finger away, leaving the target or lifting it earlier cancels.
// A button that was held does not click when the finger lifts.
class PressAndHold : public QObject {
    Q_OBJECT
public:
    static constexpr int HoldMs = 700;

    PressAndHold(QWidget* target, std::function<void(const QPoint&)> onHold);
    // Installs a filter on `target`; the helper lives as long as the target.
    static PressAndHold* install(QWidget* target, std::function<void(const QPoint&)> onHold);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void held();

    QWidget* m_target;
    std::function<void(const QPoint&)> m_onHold;
    QTimer* m_timer;
    QPoint m_pos;
    bool m_fired = false;
};
