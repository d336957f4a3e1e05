#pragma once

#include "ScaleSettings.h"

#include <QObject>
#include <QString>

class QSocketNotifier;

// A serial line opened raw (POSIX termios), read through the event loop:
// a QSocketNotifier wakes the loop when bytes are there and a read never
// waits. The line is held exclusively (flock and TIOCEXCL), so a second
// program cannot read the same indicator, and a line another program holds
// is said plainly.
class SerialLine : public QObject {
    Q_OBJECT
public:
    enum class OpenResult { Opened, Missing, Held, Failed };

    explicit SerialLine(QObject* parent = nullptr);
    ~SerialLine() override;

    // Closes a line already open first. text: the Turkish reason when not opened.
    OpenResult open(const ScaleSettings& settings, QString& text);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    // Writes what it can at once (a command character); false when the line is gone.
    bool write(const QByteArray& bytes);

Q_SIGNALS:
    void received(const QByteArray& bytes);
    // The device went away (unplugged, the other end closed); the line is closed.
    void lost();

private:
    void readable();

    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
};
