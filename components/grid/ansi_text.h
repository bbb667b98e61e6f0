#pragma once

#include <QByteArray>
#include <QString>

// The single-byte code page of German Windows desks (Windows-1252), which the grid's CSV
// export is written in. Characters outside it become "?".
QByteArray EncodeWindows1252(const QString& text);
QString DecodeWindows1252(const QByteArray& bytes);
