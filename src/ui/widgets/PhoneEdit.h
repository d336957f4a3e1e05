#pragma once

#include "common/PhoneEntry.h"

#include <QLineEdit>

class QTimer;

// The phone field: holds "05" while empty and takes keys by PhoneEntry's
// rule. A refused twelfth digit is shown (a red frame for a moment, a beep
// and a tool tip), never dropped silently.
class PhoneEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit PhoneEdit(QWidget* parent = nullptr);

    // Whether the last key was refused as a twelfth digit (until the next key).
    bool refusedTooLong() const { return m_refused; }

Q_SIGNALS:
    // A twelfth digit was typed and refused.
    void tooLong();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showRefusal(bool on);

    PhoneEntry::Prefix m_prefix = PhoneEntry::Prefix::Placeholder;
    bool m_applying = false;
    bool m_refused = false;
    QTimer* m_refusalTimer = nullptr;
};
