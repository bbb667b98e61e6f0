#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <initializer_list>

// One command to the terminal or the card and its answer. rc is the driver's error number
// (0 OK); with rc 0 the reply had at least its status word and no more than the buffer held.
struct CardReply {
    int rc = 0;
    quint16 sw = 0;
    QByteArray data; // the reply without its status word

    bool ok() const { return rc == 0 && sw == 0x9000; }
};

// A command from its bytes.
inline QByteArray Apdu(std::initializer_list<int> bytes)
{
    QByteArray a;
    for (int b : bytes)
        a.append(static_cast<char>(b));
    return a;
}

// Where card commands go: the reader's terminal, or an in-memory card for the parser tests.
class CardChannel {
public:
    virtual ~CardChannel() = default;
    // dad: 0 the card in slot 1, 1 the terminal; responseSize: the reply buffer offered.
    virtual CardReply transmit(quint8 dad, const QByteArray& command, int responseSize) = 0;
};
