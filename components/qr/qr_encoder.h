#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The program's one QR-code encoder (ISO/IEC 18004, libqrencode): the app-pairing code and the
// prescription codes of the QR sheets and attendance confirmations.

// Error correction levels, from the smallest code to the sturdiest.
enum class QrLevel { L, M, Q, H };

// The QR code of the text as UTF-8 (automatic mode selection) with a quiet zone of 4 modules: one
// pixel per module, a picture of one bit per pixel with dark modules black and light ones white.
// Throws DataError when the text cannot be encoded.
QImage EncodeQRCode(const QString& text, QrLevel level);

// The prescription codes. A code carries the document re-indented (one element per line, its
// declaration kept) as UTF-8 bytes (marked as UTF-8 when beyond ASCII), with error correction M,
// or L when M does not fit.
class QrEncoder {
public:
    // What one symbol holds at most: version 40, level L, bytes (less the UTF-8 mark's).
    static constexpr int kMaxBytes = 2953;

    // The bytes a code of the XML document carries. Throws DataError when the text is no XML.
    static QByteArray CodeBytes(const QString& xml);
    // The code of the document. A text beyond one symbol is refused with DataError
    // "QR-Code zu groß: " and whose code it is.
    QImage Encode(const QString& xml, const QString& owner) const;

    // Whether codes can be made; a caller that finds it off makes none (the failure paths of a
    // missing library). Tests switch it off.
    bool Usable() const { return m_usable; }
    void SetUsable(bool usable) { m_usable = usable; }

private:
    bool m_usable = true;
};

// The one instance of the program.
QrEncoder& QRCodeEncoder();
