#include "components/qr/qr_encoder.h"

#include <QDomDocument>
#include <qrencode.h>

#include <algorithm>
#include <memory>

#include "data/core/db_error.h"

namespace {
constexpr int kQrQuietZone = 4;
// Indentation of the document a prescription code carries.
constexpr int kQrXmlIndent = 2;

QRecLevel encoderLevel(QrLevel level)
{
    switch (level) {
    case QrLevel::M:
        return QR_ECLEVEL_M;
    case QrLevel::Q:
        return QR_ECLEVEL_Q;
    case QrLevel::H:
        return QR_ECLEVEL_H;
    case QrLevel::L:
        break;
    }
    return QR_ECLEVEL_L;
}

using QrCodePtr = std::unique_ptr<QRcode, decltype(&QRcode_free)>;

QrCodePtr encodeBytes(const QByteArray& input, QrLevel level)
{
    return QrCodePtr(QRcode_encodeString(input.constData(), 0, encoderLevel(level), QR_MODE_8, 1), &QRcode_free);
}

// Readers take 8-bit data without a designator for ISO 8859-1 (or guess); text beyond ASCII
// carries the designator of UTF-8 (ECI 26), so that every reader gets the same characters.
QrCodePtr encodeUtf8(const QByteArray& input, QrLevel level)
{
    const bool ascii = std::all_of(input.begin(), input.end(), [](char c) { return static_cast<uchar>(c) < 0x80; });
    if (ascii)
        return encodeBytes(input, level);
    constexpr unsigned int kEciUtf8 = 26;
    std::unique_ptr<QRinput, decltype(&QRinput_free)> data(QRinput_new2(0, encoderLevel(level)), &QRinput_free);
    if (!data || QRinput_appendECIheader(data.get(), kEciUtf8) != 0 ||
        QRinput_append(data.get(), QR_MODE_8, static_cast<int>(input.size()),
                       reinterpret_cast<const unsigned char*>(input.constData())) != 0)
        return QrCodePtr(nullptr, &QRcode_free);
    return QrCodePtr(QRcode_encodeInput(data.get()), &QRcode_free);
}

// Two colours at one bit a pixel: reports draw such a picture as sharp squares, and PNG keeps it
// as it is.
QImage codeImage(const QRcode& code)
{
    const int size = code.width + 2 * kQrQuietZone;
    QImage bitmap(size, size, QImage::Format_Mono);
    bitmap.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    bitmap.fill(0);
    for (int y = 0; y < code.width; ++y) {
        for (int x = 0; x < code.width; ++x) {
            if (code.data[y * code.width + x] & 1)
                bitmap.setPixel(x + kQrQuietZone, y + kQrQuietZone, 1);
        }
    }
    return bitmap;
}
} // namespace

QImage EncodeQRCode(const QString& text, QrLevel level)
{
    const QrCodePtr code = encodeBytes(text.toUtf8(), level);
    if (!code)
        throw DataError(QStringLiteral("Der QR-Code kann nicht erzeugt werden."));
    return codeImage(*code);
}

QByteArray QrEncoder::CodeBytes(const QString& xml)
{
    QDomDocument document;
    QString error;
    if (!document.setContent(xml, &error))
        throw DataError(QStringLiteral("Der QR-Code kann nicht erzeugt werden: ") + error);
    QByteArray bytes = document.toByteArray(kQrXmlIndent);
    // The DOM writes its declaration in a form of its own; the code keeps the text's.
    const qsizetype declarationEnd = xml.indexOf(QLatin1String("?>"));
    if (xml.startsWith(QLatin1String("<?xml")) && declarationEnd > 0 && bytes.startsWith("<?xml"))
        bytes.replace(0, bytes.indexOf("?>") + 2, xml.left(declarationEnd + 2).toUtf8());
    return bytes;
}

QImage QrEncoder::Encode(const QString& xml, const QString& owner) const
{
    const QByteArray bytes = CodeBytes(xml);
    const QString tooLarge = QStringLiteral("QR-Code zu groß: ") + owner;
    if (bytes.size() > kMaxBytes)
        throw DataError(tooLarge);
    QrCodePtr code = encodeUtf8(bytes, QrLevel::M);
    if (!code)
        code = encodeUtf8(bytes, QrLevel::L);
    if (!code)
        throw DataError(tooLarge);
    return codeImage(*code);
}

QrEncoder& QRCodeEncoder()
{
    static QrEncoder encoder;
    return encoder;
}
