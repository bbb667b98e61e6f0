/*
 * Turns a database login into a QR picture. The login becomes JSON text, is scrambled with a
 * running key, written as hexadecimal digits and encoded into a bitmap. BuildCodeText covers the
 * way up to the digits and must run before RenderCode, which encodes them. Painting only scales
 * the finished bitmap into the child paint box.
 */
#include "shell/pairing/zorv_qr_code.h"

#include <QEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

#include "components/qr/qr_encoder.h"

namespace {
// Escapes the inside of a JSON string; the caller writes the surrounding quotes. It works on UTF-8
// bytes: those of multi-byte characters are 0x80 or higher and pass through unchanged.
QByteArray jsonString(const QString& value)
{
    QByteArray out;
    for (const char c : value.toUtf8()) {
        // Plain char may be signed. Without the cast, bytes from 0x80 up could compare as negative
        // and be escaped as control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += "\\u00" + QByteArray::number(byte, 16).rightJustified(2, '0');
            }
        } else {
            out += c;
        }
    }
    return out;
}

// Paints the code into the paint box, the child that fills the control.
class PaintBox : public QWidget {
public:
    PaintBox(QWidget* parent, std::function<void(QWidget&)> paint) : QWidget(parent), m_paint(std::move(paint)) {}

protected:
    void paintEvent(QPaintEvent*) override { m_paint(*this); }

private:
    std::function<void(QWidget&)> m_paint;
};
} // namespace

QByteArray AppPairingPayload(const QString& userName, const QString& password, const QString& database)
{
    return QByteArrayLiteral("{\"name\":\"") + jsonString(userName) + QByteArrayLiteral("\",\"password\":\"") +
           jsonString(password) + QByteArrayLiteral("\",\"DBname\":\"") + jsonString(database) +
           QByteArrayLiteral("\"}");
}

QByteArray ScrambleAppPairingPayload(const QByteArray& payload, quint64& key1, quint64 key2, quint64 key3)
{
    QByteArray out(payload.size(), '\0');
    for (qsizetype i = 0; i < payload.size(); ++i) {
        const auto scrambled =
            static_cast<quint8>(static_cast<quint8>(payload.at(i)) ^ static_cast<quint8>((key1 >> 8) & 0xFF));
        out[i] = static_cast<char>(scrambled);
        // The scrambled byte feeds the next key, so a reader holding the same keys can follow the
        // stream from the received bytes. Example with key1 = 256, key2 = 3, key3 = 5: 'A' (0x41)
        // XOR 1 gives 0x40, key1 becomes (64 + 256) * 3 + 5 = 965, and the next byte is XORed with
        // 965 >> 8 = 3.
        key1 = (scrambled + key1) * key2 + key3;
    }
    return out;
}

QString HexText(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex().toUpper());
}

ZorvQRCode::ZorvQRCode(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZorvQRCode"));
    m_paintBox = new PaintBox(this, [this](QWidget& box) { PaintBoxPaint(box); });
    m_paintBox->setObjectName(QStringLiteral("PaintBox"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_paintBox);
    show();
}

void ZorvQRCode::BuildCodeText()
{
    // Key1 is passed by reference and ends advanced, so a second call with the same login starts
    // from another key unless Key1 is set again.
    m_codeText = HexText(ScrambleAppPairingPayload(AppPairingPayload(UserName, Pword, DBName), Key1, Key2, Key3));
}

QString ZorvQRCode::CodeInput() const
{
    QString input;
    for (const QString& line : m_memoLines)
        input += line + QStringLiteral("\r\n");
    return input;
}

void ZorvQRCode::RenderCode()
{
    // Lines add up: a second call encodes the earlier code text along with the new one.
    m_memoLines << m_codeText;
    m_bitmap = EncodeQRCode(CodeInput(), QrLevel::L);
    m_paintBox->update();
}

void ZorvQRCode::PaintBoxPaint(QWidget& box)
{
    QPainter painter(&box);
    painter.fillRect(box.rect(), Qt::white);
    // Before the first RenderCode there is no bitmap; the box stays white and the divisions below
    // never see a width or height of zero.
    if (m_bitmap.isNull())
        return;
    // The shorter side of the box sets the scale. A bitmap 57 pixels wide in a box of 125 by 125
    // gives 2.19, rounded down to 2: it is drawn 114 pixels wide from the top left corner. A scale
    // below 1 keeps its fraction, as rounding down would leave nothing to draw.
    double scale = box.width() < box.height() ? static_cast<double>(box.width()) / m_bitmap.width()
                                              : static_cast<double>(box.height()) / m_bitmap.height();
    // Whole pixels per module keep every module an equal square.
    if (scale >= 1.0)
        scale = std::floor(scale);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(
        QRect(0, 0, static_cast<int>(m_bitmap.width() * scale), static_cast<int>(m_bitmap.height() * scale)), m_bitmap);
}
