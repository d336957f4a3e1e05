#pragma once

#include "LoopbackHttpServer.h"

#include <QByteArray>
#include <QList>
#include <functional>

// A small HTTP server on loopback standing in for the SMS provider: it
// records every request it receives (method, path, headers, body) and
// answers with the configured status line, or never answers.
class FakeSmsGateway : public LoopbackHttpServer {
public:
    using Request = LoopbackHttpServer::Request;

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

private:
    void answer(QTcpSocket* s, const Request& r) override
    {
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
};
