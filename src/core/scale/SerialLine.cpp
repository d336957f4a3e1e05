/*
 * Opens the indicator's serial device with POSIX calls, sets raw mode and the line parameters from
 * ScaleSettings, and reads it without blocking when a QSocketNotifier signals data. open() closes
 * any earlier line and maps open failures to an OpenResult and a Turkish text. It takes an
 * exclusive flock and TIOCEXCL, and only then keeps the descriptor and creates the notifier.
 * readable() drains what is waiting and emits received(). A hang-up or read error closes the line
 * and emits lost(). close() undoes open() and does nothing when no line is open.
 */
#include "SerialLine.h"

#include "ScaleTexts.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Any speed not listed, 9600 included, gives B9600. This matches the list in
// ScaleSettings::speeds().
speed_t baud(int speed)
{
    switch (speed) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B9600;
    }
}

} // namespace

SerialLine::SerialLine(QObject* parent) : QObject(parent) {}

SerialLine::~SerialLine()
{
    close();
}

SerialLine::OpenResult SerialLine::open(const ScaleSettings& s, QString& text)
{
    close();
    const QByteArray path = s.port.toLocal8Bit();
    // O_NOCTTY keeps the device from becoming the process's controlling terminal. O_NONBLOCK keeps
    // open and reads from waiting on the modem lines or on data. O_CLOEXEC keeps the descriptor
    // out of child processes.
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        // These errors mean the device node is absent or its hardware is gone, as with an
        // unplugged adapter.
        if (e == ENOENT || e == ENODEV || e == ENXIO) {
            text = ScaleTexts::portMissing(s.port);
            return OpenResult::Missing;
        }
        // EBUSY is what another holder's TIOCEXCL gives.
        if (e == EBUSY) {
            text = ScaleTexts::portHeld(s.port);
            return OpenResult::Held;
        }
        text = ScaleTexts::portFailed(s.port, QString::fromLocal8Bit(std::strerror(e)));
        return OpenResult::Failed;
    }
    // The lock is tried without waiting. If another process holds it, the descriptor is closed and
    // the port is reported as held.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        text = ScaleTexts::portHeld(s.port);
        return OpenResult::Held;
    }
    termios t{};
    if (::tcgetattr(fd, &t) != 0) {
        const int e = errno;
        ::close(fd);
        text = ScaleTexts::portFailed(s.port, QString::fromLocal8Bit(std::strerror(e)));
        return OpenResult::Failed;
    }
    ::cfmakeraw(&t);
    // cfmakeraw has already turned off echo, line editing and byte translation. CLOCAL ignores the
    // modem control lines, and CREAD enables the receiver.
    t.c_cflag |= CLOCAL | CREAD;
    // The size, parity, stop and hardware flow bits are cleared first, so only the chosen ones end
    // up set.
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    // Example: 7 data bits, Tek parity and 2 stop bits give CS7 | PARENB | PARODD | CSTOPB.
    t.c_cflag |= s.dataBits == 7 ? CS7 : CS8;
    if (s.parity != ScaleParity::Yok)
        t.c_cflag |= PARENB | (s.parity == ScaleParity::Tek ? PARODD : 0);
    if (s.stopBits == 2)
        t.c_cflag |= CSTOPB;
    // Software flow control is off, so XON and XOFF bytes are passed through as data instead of
    // being swallowed.
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    // With O_NONBLOCK an empty line reads EAGAIN; 0 then only means a hang-up.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    ::cfsetispeed(&t, baud(s.speed));
    ::cfsetospeed(&t, baud(s.speed));
    ::tcsetattr(fd, TCSANOW, &t);
    ::tcflush(fd, TCIFLUSH);
    // Other programs that open the device now get EBUSY.
    ::ioctl(fd, TIOCEXCL);
    // The descriptor is stored only after every step has passed, so isOpen() is false after any
    // failed open.
    m_fd = fd;
    // The notifier is parented to this line, and close() removes it.
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SerialLine::readable);
    return OpenResult::Opened;
}

void SerialLine::close()
{
    if (m_notifier) {
        // Disabling the notifier first stops further activations. deleteLater() is used because
        // close() can run inside readable(), the notifier's own slot.
        m_notifier->setEnabled(false);
        m_notifier->deleteLater();
        m_notifier = nullptr;
    }
    // TIOCNXCL drops exclusive mode before the close. The flock goes away with the descriptor.
    if (m_fd >= 0) {
        ::ioctl(m_fd, TIOCNXCL);
        ::close(m_fd);
        m_fd = -1;
    }
}

bool SerialLine::write(const QByteArray& bytes)
{
    // With no line open, nothing is written.
    if (m_fd < 0)
        return false;
    // A single write: a partial write or an error gives false.
    const ssize_t n = ::write(m_fd, bytes.constData(), size_t(bytes.size()));
    return n == bytes.size();
}

void SerialLine::readable()
{
    char buffer[512];
    QByteArray got;
    // A full buffer may mean more is waiting, so it reads again. A short read means the line is
    // drained for now.
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n > 0) {
            got.append(buffer, n);
            if (size_t(n) < sizeof buffer)
                break;
            continue;
        }
        // EAGAIN means nothing more is waiting, and EINTR also ends this round; what was already
        // read is kept.
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            break;
        // 0 (hang-up) or an error (EIO: the adapter or the other end is gone).
        if (!got.isEmpty())
            Q_EMIT received(got);
        // Bytes read before the hang-up were emitted just above, before the line is closed and
        // lost() is sent.
        close();
        Q_EMIT lost();
        return;
    }
    if (!got.isEmpty())
        Q_EMIT received(got);
}
