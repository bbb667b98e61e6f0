#pragma once

#include <QString>

// The record number of an index column by its format ("%2.2d" gives 01, 02, ...): literal
// text with one integer conversion %[-][width][.precision]d (or u, x, X) and "%%". An empty
// format, or one with another conversion, gives the plain decimal number; the format never
// reaches printf.
QString FormatRecordNumber(const QString& format, qint64 number);
