#pragma once

#include <QString>
#include <QVariant>

// Formats a value for a text ("date:dd.MM.yyyy", "number:2", "currency", "datetime:...", "time:...").
// Dates, times and date-times, and their ISO texts ("2025-03-01", "07:40:00", "2025-03-01T07:40:00"),
// print by what they are: a date has no time to show, a time no date; a value that is none of
// them prints as without a format.
QString FormatReportValue(const QVariant& value, const QString& format);
