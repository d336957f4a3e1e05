#pragma once

// A pseudo-terminal standing in for a scale's serial line: the test writes
// what the indicator sends on the master side and reads what the program
// sends. The program opens the line through a link (like the links under
// /dev/serial/by-id), so unplugging and plugging back (a new terminal
// behind the same link) looks as it does with a USB adapter.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

class ScalePty {
public:
    ScalePty() { plug(); }
    ~ScalePty() { unplug(); }

    // The path the program opens.
    QString path() const { return m_dir.filePath(QStringLiteral("terazi")); }
    // The terminal behind the link (/dev/pts/N).
    const QString& device() const { return m_device; }

    void plug()
    {
        int slave = -1;
        char name[256] = {};
        QVERIFY(::openpty(&m_master, &slave, name, nullptr, nullptr) == 0);
        ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
        // The program opens the terminal on its own; this end only keeps the name.
        ::close(slave);
        m_device = QString::fromLocal8Bit(name);
        QFile::remove(path());
        QVERIFY(QFile::link(m_device, path()));
    }

    // The adapter pulled out: the terminal goes away.
    void unplug()
    {
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }

    void send(const QByteArray& bytes)
    {
        QCOMPARE(::write(m_master, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    }

    // What the program sent since forget() (nothing waits).
    QByteArray received()
    {
        char buffer[256];
        ssize_t n;
        while ((n = ::read(m_master, buffer, sizeof buffer)) > 0)
            m_received.append(buffer, n);
        return m_received;
    }
    void forget()
    {
        received();
        m_received.clear();
    }

private:
    QTemporaryDir m_dir;
    int m_master = -1;
    QString m_device;
    QByteArray m_received;
};
