#pragma once

#include "ButtonRole.h"
#include "TouchMetrics.h"

#include <QPushButton>

// A large button for fingers. A caption holding "\r\n" is shown on two lines.
class TouchButton : public QPushButton {
    Q_OBJECT
public:
    // Themes colour buttons by their role.
    explicit TouchButton(const QString& caption, QWidget* parent = nullptr,
                         ButtonRole::Role role = ButtonRole::None);
    static QString displayText(const QString& caption);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};
