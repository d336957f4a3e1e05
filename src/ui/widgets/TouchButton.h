#pragma once

#include <QPushButton>

// A large button for fingers. A caption holding "\r\n" is shown on two lines.
class TouchButton : public QPushButton {
    Q_OBJECT
public:
    // role: "odeme" (payment), "iptal" (destructive), "gezinme" (navigation)
    // or empty; themes colour buttons by it.
    explicit TouchButton(const QString& caption, QWidget* parent = nullptr,
                         const QString& role = QString());
    static QString displayText(const QString& caption);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int MinimumHeight = 56;
    // The smallest caption size, in points, at a 1024-pixel screen.
    static constexpr int MinimumPointSize = 12;
};
