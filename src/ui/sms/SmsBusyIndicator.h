#pragma once

#include "sms/SmsBusy.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class SmsWaitWindow;

// What the operator sees while an SMS request runs: the busy cursor, and
// for the one-to-many send the wait window, with the owning window disabled
// until it closes. The windows stay painted meanwhile.
class SmsBusyIndicator : public SmsBusy {
public:
    // owner: the window that sends (disabled during a one-to-many send).
    explicit SmsBusyIndicator(QWidget* owner = nullptr);
    ~SmsBusyIndicator() override;

    void begin(Kind kind) override;
    void end() override;

    SmsWaitWindow* waitWindow() const { return m_wait.get(); }

private:
    QPointer<QWidget> m_owner;
    std::unique_ptr<SmsWaitWindow> m_wait;
    bool m_ownerDisabled = false;
    int m_depth = 0;
};
