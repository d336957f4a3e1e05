#pragma once

#include <QApplication>

class Messages;

// The application object with a last safety net: a failure that escapes an
// event handler (every window action already runs under ActionGuard) is
// shown through the general error display instead of ending the process.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    void setMessages(Messages* messages) { m_messages = messages; }
    bool notify(QObject* receiver, QEvent* event) override;

private:
    Messages* m_messages = nullptr;
};
