#pragma once

#include <QByteArray>
#include <QString>

// The single-byte code page Windows-1252 (Latin-1 with typographic marks in 0x80 to 0x9F),
// which the grid's CSV export is written in. Characters outside it become "?".
QByteArray EncodeWindows1252(const QString& text);
QString DecodeWindows1252(const QByteArray& bytes);
