#pragma once

#include <QObject>
#include <QPoint>
#include <functional>

class QTimer;
class QWidget;

// Press and hold on a widget (a grid's viewport) opens what a right click
// opens, for touch screens: a left press held still for a moment calls
// `onHold` with the press position (in the widget's coordinates). Moving
// the finger away or lifting it earlier cancels.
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
    std::function<void(const QPoint&)> m_onHold;
    QTimer* m_timer;
    QPoint m_pos;
};
