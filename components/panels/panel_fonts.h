#pragma once

#include <QFont>
#include <QString>

// The forms name fonts such as Tahoma, Arial and Verdana; the workstations have Liberation and
// DejaVu. Liberation Sans keeps the widths of Arial and comes closest to Tahoma, DejaVu Sans to
// the wide Verdana.
QString MapFontFamily(const QString& family);

// A font as the forms give it ("Tahoma", 8 pt), with the family mapped.
QFont FormFont(const QString& family = QStringLiteral("Tahoma"), int pointSize = 8);
