#include "data/core/windows1252.h"

namespace {
// Code points of the bytes 0x80 to 0x9F; the five unused bytes stand for themselves.
constexpr char16_t HighTable[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The byte of a character, or -1 for one outside the code page. Strict: the five undefined bytes
// are refused as well.
int encodeChar(char16_t c, bool strict)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i) {
        if (HighTable[i] == c)
            return strict && c < 0xA0 ? -1 : 0x80 + i;
    }
    return -1;
}
} // namespace

QByteArray EncodeWindows1252(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A pair of surrogates is one character, and none of the code page.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        const int byte = c.isSurrogate() ? -1 : encodeChar(c.unicode(), false);
        bytes += byte < 0 ? '?' : static_cast<char>(byte);
    }
    return bytes;
}

QString DecodeWindows1252(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        text += u >= 0x80 && u < 0xA0 ? QChar(HighTable[u - 0x80]) : QChar(u);
    }
    return text;
}

QString DecodeWindows1252(const QByteArray& bytes, char16_t undefined)
{
    QString text = DecodeWindows1252(bytes);
    for (QChar& c : text) {
        if (c.unicode() >= 0x80 && c.unicode() < 0xA0)
            c = QChar(undefined);
    }
    return text;
}

std::optional<QByteArray> EncodeWindows1252Strict(const QString& text, qsizetype* badIndex)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const int byte = c.isSurrogate() ? -1 : encodeChar(c.unicode(), true);
        if (byte < 0) {
            if (badIndex)
                *badIndex = i;
            return std::nullopt;
        }
        bytes += static_cast<char>(byte);
    }
    return bytes;
}
