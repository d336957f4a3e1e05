#pragma once

#include <QPushButton>

// An on/off switch that looks like one: a rounded track with a knob that
// sits right and takes the theme's payment colour when on, with "AÇIK" or
// "KAPALI" written in the track. It stays a checkable push button for the
// code around it.
class SwitchButton : public QPushButton {
    Q_OBJECT
public:
    explicit SwitchButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
