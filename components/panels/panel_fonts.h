#pragma once

#include <QFont>
#include <QString>

// The forms name Windows fonts; this machine has Liberation and DejaVu instead. Liberation Sans
// keeps the widths of Arial and comes closest to Tahoma, DejaVu Sans to the wide Verdana.
QString MapFontFamily(const QString& windowsFamily);

// A font as the forms give it ("Tahoma", 8 pt), with the family mapped.
QFont WindowsFont(const QString& windowsFamily = QStringLiteral("Tahoma"), int pointSize = 8);
