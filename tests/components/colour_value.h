#pragma once

#include <QColor>
#include <QString>

#include <ostream>

// A colour value 0x00BBGGRR, blue in the highest byte, as the calendars' colours are given;
// decoded here on its own so that tests do not lean on the code under test.
inline QColor ColourValue(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// Colours in failure messages as "#rrggbb".
inline void PrintTo(const QColor& colour, std::ostream* os)
{
    *os << colour.name().toStdString();
}
