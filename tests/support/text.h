#pragma once

#include <QDate>
#include <QString>

// Test texts are written as UTF-8 literals.
inline QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Test dates are written as ISO text ("2024-03-01"); nullptr is no date.
inline QDate D(const char* iso)
{
    return QDate::fromString(S(iso), Qt::ISODate);
}
