#pragma once

#include <QChar>
#include <QDateTime>
#include <QString>

// Number and date formatting by the masks the screens and SQL text use
// ("0.0#########", "#,##0.00", "dd.mm.yyyy hh:nn"), independent of the process locale.

// Float mask: '0' a digit always shown, '#' a digit shown when needed, ',' before the
// point turns on grouping, '.' the decimal point; text after the digits (e.g. " €") is kept, quoted
// text ('.' or ".") literally. Up to three sections "positive;negative;zero" as the class library
// has them: the negative one shows the value without its sign, an empty one falls back to the first.
QString FormatFloatMask(double value, const QString& mask, QChar decimalSeparator = u'.',
                        QChar thousandSeparator = u'.');
// The same mask over an exact decimal text ("-1234.5"); places beyond the mask's are cut, so
// callers round first (see FloatMaskDecimals).
QString FormatDecimalMask(const QString& decimalText, const QString& mask, QChar decimalSeparator = u'.',
                          QChar thousandSeparator = u'.');
// The most decimal places a float mask shows.
int FloatMaskDecimals(const QString& mask);

// Date mask with the tokens yyyy, yy, mm, m, dd, d, hh, h, nn, ss, zzz; any other text is copied.
QString FormatDateTimeMask(const QDateTime& value, const QString& mask);
