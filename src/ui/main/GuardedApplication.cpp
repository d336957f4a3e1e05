/*
 * Wraps each event delivery so that an exception escaping a handler is reported through the
 * message display, or written to the error log when none is set, instead of ending the process.
 */
#include "GuardedApplication.h"

#include "common/ErrorLog.h"
#include "widgets/ActionGuard.h"

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    // A failure after a posting committed in this event is said as saved.
    const quint64 before = ActionGuard::postingsSoFar();
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        if (m_messages)
            ActionGuard::report(*m_messages, e, ActionGuard::postingsSoFar() != before);
        else
            ErrorLog::write(QStringLiteral("Beklenmeyen hata"), QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ErrorLog::write(QStringLiteral("Beklenmeyen hata"), QStringLiteral("bilinmeyen"));
    }
    // Reached only after a caught exception, so the event counts as not handled.
    return false;
}
