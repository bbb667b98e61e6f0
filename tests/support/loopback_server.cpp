#include "support/loopback_server.h"

#include <QTcpSocket>
#include <QTimer>

LoopbackServer::LoopbackServer()
{
    // No port is given, so the system picks a free one; url() reads it back.
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection())
            serve(socket);
    });
}

QUrl LoopbackServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
}

void LoopbackServer::serve(QTcpSocket* socket)
{
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
        // A request may arrive in several pieces, so they are kept per socket until the blank line
        // that ends the header.
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        // Split before the buffer is removed, because the reference is invalid afterwards. "GET /a
        // HTTP/1.1" gives the method "GET" and the path "/a".
        const QList<QByteArray> line = buffer.left(buffer.indexOf("\r\n")).split(' ');
        m_buffers.remove(socket);
        const QString method = QString::fromLatin1(line.value(0));
        const QString path = QString::fromLatin1(line.value(1));
        requests << method + u' ' + path;
        const Answer answer = m_answers.value(path, Answer{404, "nicht da", -1, "text/plain"});
        const bool head = method == QLatin1String("HEAD");
        // With a headLength of 500 and a body of 10 bytes, HEAD announces 500 and GET announces
        // 10.
        const qint64 length = head && answer.headLength >= 0 ? answer.headLength : answer.body.size();
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(answer.status) +
                           (answer.status == 200 ? " OK" : " Fehler") + "\r\nContent-Type: " + answer.contentType +
                           "\r\nContent-Length: " + QByteArray::number(length) + "\r\nConnection: close\r\n\r\n";
        if (!head && answer.trickleMs > 0) {
            socket->write(reply);
            // As the socket's child the timer ends with it. After the last byte nothing more is
            // sent and the connection stays open until the client closes it.
            auto* trickle = new QTimer(socket);
            connect(trickle, &QTimer::timeout, socket, [socket, body = answer.body, sent = qsizetype(0)]() mutable {
                if (sent < body.size())
                    socket->write(body.mid(sent++, 1));
            });
            trickle->start(answer.trickleMs);
            return;
        }
        if (!head)
            reply += answer.body;
        socket->write(reply);
        socket->disconnectFromHost();
    });
}
