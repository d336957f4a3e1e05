#pragma once

#include "common/Messages.h"

class QWidget;

// Messages shown as real message boxes over the window that asks (the
// active window; the parent given here when none is active).
class MessageBoxes : public Messages {
public:
    explicit MessageBoxes(QWidget* parent = nullptr) : m_parent(parent) {}
    void info(const QString& text, const QString& title = QString(),
              Icon icon = Icon::Information) override;
    bool ask(const QString& text, const QString& title) override;

private:
    QWidget* m_parent;
};
