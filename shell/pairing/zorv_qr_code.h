#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>

// The companion app's pairing code: the database login of the workstation as a JSON text,
// scrambled with a key stream both sides know, written as hexadecimal digits and shown as a QR
// code.

// {"name":"<user>","password":"<password>","DBname":"<database>"} in UTF-8, each value escaped as
// JSON requires (quotes, backslashes, control characters).
QByteArray AppPairingPayload(const QString& userName, const QString& password, const QString& database);
// The scrambler, on unsigned 64-bit values that wrap: every byte is XORed with bits 8..15 of
// `key1`, which then becomes (scrambled byte + key1) * key2 + key3. `key1` ends advanced.
QByteArray ScrambleAppPairingPayload(const QByteArray& payload, quint64& key1, quint64 key2, quint64 key3);
// Two upper-case hexadecimal digits per byte, high half first.
QString HexText(const QByteArray& bytes);

// The control that builds and shows the pairing code.
class ZorvQRCode : public QWidget {
    Q_OBJECT
public:
    explicit ZorvQRCode(QWidget* parent = nullptr);

    QString UserName;
    QString Pword;
    QString DBName;
    // Scrambler state (advanced by BuildCodeText), multiplier and addend.
    quint64 Key1 = 0;
    quint64 Key2 = 0;
    quint64 Key3 = 0;

    // Payload → scrambled bytes → the hexadecimal code text.
    void BuildCodeText();
    // The code text becomes a line of the code's input (lines end with CR LF) and is encoded;
    // then the control repaints.
    void RenderCode();

    QString CodeText() const { return m_codeText; }
    // What the QR code carries.
    QString CodeInput() const;
    const QImage& Bitmap() const { return m_bitmap; }

private:
    void PaintBoxPaint(QWidget& box);

    QWidget* m_paintBox;
    QStringList m_memoLines;
    QString m_codeText;
    QImage m_bitmap;
};
