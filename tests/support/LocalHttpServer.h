#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

// A small HTTP/1.1 server on 127.0.0.1 for the download tests: each path
// answers as it is told, every request is remembered, and unknown paths get
// a 404 page. It runs on the test's own event loop.
class LocalHttpServer {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        bool cacheable = false; // an hour of freshness, so a second fetch can come from the cache
        bool cut = false;       // announces the whole body, sends half of it and hangs up
        bool silent = false;    // never answers
        bool stall = false;     // announces the whole body, sends half of it and waits

        static Answer file(QByteArray body, bool cacheable = false)
        {
            Answer answer;
            answer.body = std::move(body);
            answer.cacheable = cacheable;
            return answer;
        }
        static Answer cutShort(QByteArray body)
        {
            Answer answer = file(std::move(body));
            answer.cut = true;
            return answer;
        }
        static Answer stalled(QByteArray body)
        {
            Answer answer = file(std::move(body));
            answer.stall = true;
            return answer;
        }
        static Answer none()
        {
            Answer answer;
            answer.silent = true;
            return answer;
        }
        static Answer notFound()
        {
            Answer answer = file(QByteArrayLiteral("<html><body>Introuvable</body></html>"));
            answer.status = 404;
            return answer;
        }
    };

    LocalHttpServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { acceptAll(); });
    }

    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    void serve(const QString &path, Answer answer) { m_answers.insert(path, std::move(answer)); }
    qsizetype requestsFor(const QString &path) const { return requests.count(path); }

    QStringList requests; // paths, in the order asked

private:
    void acceptAll()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            QObject::connect(socket, &QIODevice::readyRead, socket, [this, socket] { read(socket); });
            QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void read(QTcpSocket *socket)
    {
        QByteArray &pending = m_pending[socket];
        pending += socket->readAll();
        const qsizetype headerEnd = pending.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QList<QByteArray> requestLine = pending.left(pending.indexOf("\r\n")).split(' ');
        pending.remove(0, headerEnd + 4);
        const QString path = QString::fromLatin1(requestLine.value(1));
        requests << path;

        const Answer answer = m_answers.value(path, Answer::notFound());
        if (answer.silent)
            return;
        const QByteArray reason = answer.status == 200 ? "OK" : answer.status == 404 ? "Not Found" : "Other";
        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reason + "\r\n";
        head += "Content-Type: text/plain\r\n";
        head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
        head += answer.cacheable ? "Cache-Control: max-age=3600\r\n" : "Cache-Control: no-store\r\n";
        head += "Connection: close\r\n\r\n";
        const bool half = answer.cut || answer.stall;
        socket->write(head + (half ? answer.body.left(answer.body.size() / 2) : answer.body));
        if (!answer.stall)
            socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QString, Answer> m_answers;
    QHash<QTcpSocket *, QByteArray> m_pending;
};
