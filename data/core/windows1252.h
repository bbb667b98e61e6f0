#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The single-byte code page Windows-1252 (Latin-1 with typographic marks in 0x80 to 0x9F), which
// the grid's CSV export and the billing files are written in.

// Characters outside the code page become "?"; the five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control characters of the same number.
QByteArray EncodeWindows1252(const QString& text);
// The other way round; the five undefined bytes become those control characters again.
QString DecodeWindows1252(const QByteArray& bytes);
// The same with `undefined` standing for each of the five undefined bytes.
QString DecodeWindows1252(const QByteArray& bytes, char16_t undefined);

// For files an office reads back: a character the code page does not define (also the five
// control characters above) stops the encoding. Empty then, with the character's index in
// `badIndex` when given.
std::optional<QByteArray> EncodeWindows1252Strict(const QString& text, qsizetype* badIndex = nullptr);
