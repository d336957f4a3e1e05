#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>

// A small HTTP server on loopback standing in for the SMS provider: it
// records every request it receives (method, path, headers, body) and
// answers with the configured status line, or never answers.
class FakeSmsGateway : public QObject {
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QMap<QByteArray, QByteArray> headers; // names lower-cased
        QByteArray body;
    };

    QByteArray statusLine = "HTTP/1.1 200 OK";
    bool answers = true;
    // A misbehaving provider: closes the connection without a word, or
    // answers bytes that are no HTTP.
    bool closesWithoutAnswer = false;
    QByteArray garbage;
    QList<Request> requests;
    // Runs when a request has arrived, before the answer goes out (while
    // the client is still waiting for it).
    std::function<void(const Request&)> onRequest;

    FakeSmsGateway()
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, this, [this, s] { read(s); });
        });
    }

    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    quint16 port() const { return m_server.serverPort(); }
    void close() { m_server.close(); }

private:
    void read(QTcpSocket* s)
    {
        QByteArray& buf = m_buffers[s];
        buf += s->readAll();
        const qsizetype headEnd = buf.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        Request r;
        const QList<QByteArray> lines = buf.left(headEnd).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        r.method = first.value(0);
        r.path = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                r.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        const qsizetype length = r.headers.value("content-length").toLongLong();
        if (buf.size() < headEnd + 4 + length)
            return;
        r.body = buf.mid(headEnd + 4, length);
        m_buffers.remove(s);
        requests.append(r);
        if (onRequest)
            onRequest(r);
        if (!answers)
            return;
        if (closesWithoutAnswer || !garbage.isEmpty()) {
            s->write(garbage);
            s->disconnectFromHost();
            return;
        }
        s->write(statusLine + "\r\nContent-Type: text/plain\r\nContent-Length: 2\r\nConnection: close\r\n\r\nOK");
        s->disconnectFromHost();
    }

    QTcpServer m_server;
    QMap<QTcpSocket*, QByteArray> m_buffers;
};
