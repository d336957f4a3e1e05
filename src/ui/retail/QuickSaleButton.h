#pragma once

#include <QPushButton>

// A quick-sale button: its caption (name, line break, price) wraps onto as
// many lines as the button's width needs instead of being cut at both ends.
class QuickSaleButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};
