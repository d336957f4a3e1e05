#pragma once

#include "LoopbackHttpServer.h"

#include <QByteArray>
#include <QList>
#include <QMap>

// A small HTTP server on loopback standing in for the update server: it
// answers GET requests by path (the query is not part of the route),
// records every request target as it arrived, and can announce more bytes
// than it sends, then close or go silent.
class FakeUpdateServer : public LoopbackHttpServer {
public:
    struct Answer {
        QByteArray status = "200 OK";
        QByteArray body;
        QByteArray extraHeaders;  // e.g. "Location: /x\r\n"
        qint64 announced = -1;    // Content-Length; -1: the body's size
        qint64 sendOnly = -1;     // bytes of the body sent; -1: all
        bool stall = false;       // after sending, keep the connection open
        bool noLength = false;    // no Content-Length: the body ends when the connection closes
    };

    QMap<QByteArray, Answer> answers; // path → answer; others get 404
    QList<QByteArray> targets;        // request targets, query included
    bool answersAtAll = true;

private:
    void answer(QTcpSocket* s, const Request& request) override
    {
        const QByteArray& target = request.path;
        targets.append(target);
        if (!answersAtAll)
            return;
        const QByteArray path = target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
        Answer a;
        if (answers.contains(path))
            a = answers.value(path);
        else
            a = Answer{"404 Not Found", "<html><body>Bulunamadi</body></html>", {}, -1, -1, false};
        const qint64 announced = a.announced < 0 ? a.body.size() : a.announced;
        QByteArray head = "HTTP/1.1 " + a.status + "\r\nContent-Type: application/octet-stream\r\n"
                          + (a.noLength ? QByteArray() : "Content-Length: " + QByteArray::number(announced) + "\r\n")
                          + a.extraHeaders
                          + (a.stall ? QByteArray() : QByteArray("Connection: close\r\n")) + "\r\n";
        s->write(head);
        s->write(a.sendOnly < 0 ? a.body : a.body.left(a.sendOnly));
        if (!a.stall)
            s->disconnectFromHost();
    }
};
