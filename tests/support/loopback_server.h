#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

// A web server on the loopback interface that answers from a table of paths (404 for the
// rest) and notes every request as "<method> <path>". It serves on the thread that made it.
class LoopbackServer : public QObject {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        // The length a HEAD request announces; -1: the body's.
        qint64 headLength = -1;
        QByteArray contentType = "application/octet-stream";
        // Above 0: the body goes one byte every so many milliseconds, as from a server that
        // holds a transfer open.
        int trickleMs = 0;
    };

    LoopbackServer();
    QUrl url() const;
    void set(const QString& path, Answer answer) { m_answers.insert(path, std::move(answer)); }

    QStringList requests;

private:
    void serve(QTcpSocket* socket);

    QTcpServer m_server;
    QHash<QString, Answer> m_answers;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};
