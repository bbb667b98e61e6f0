#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "data/core/money.h"

// Conversions and texts of the screens of every area. The empty date is an invalid
// QDateTime/QDate; "k.A." is how it is shown.

inline const QString kNoDateText = QStringLiteral("k.A.");

// Hundredths as the amount they count.
Money CentsToValue(qint64 cents);
// "MMYY" of an insurance card -> 23:59:59.999 of the month's last day.
QDateTime MonthYearToEndOfMonth(const QString& monthYear);
// "DDMMYYYY" -> the date; invalid when a part is no number; throws DataError for an impossible date.
QDate TextToDateDDMMYYYY(const QString& text);
QString DateToText(const QDate& date);
QString DateToText(const QDateTime& dateTime);
// shortForm: "hh:mm"; otherwise "hh:mm:ss".
QString TimeToText(bool shortForm, const QDateTime& time);
QString TimeToText(bool shortForm, const QTime& time);
// Bit 1 Sunday ... bit 7 Saturday; bit 0 is not a day.
QString WeekdaysToText(int weekdays);
bool IsValidStatusSupplement(const QString& text);
bool IsBlank(const QString& text);
// Answers whether the text was empty before.
bool AppendCommaList(QString& text, const QString& item, bool withBlank);
bool IsBitSet(qint64 value, int bit);
void RemoveListItem(QStringList& list, const QString& text);

struct DoubleMinMax {
    double min;
    int minIndex = -1;
    double max; // the largest value above 0
    int maxIndex = -1;
};
DoubleMinMax MinMaxOfDoubles(const QList<double>& values);

// "major.minor.release.build" of the running program; empty when no version is set.
QString GetProgramVersion();
qint64 GetTickCountMs();

// ---- colours

QColor MixColors(const QColor& a, const QColor& b);
QColor LightenColor(const QColor& color, int level);
