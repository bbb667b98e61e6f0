/*
 * Turns a value into the text a report shows. FormatReportValue splits the format at its first
 * colon into a kind and a pattern. The date and time kinds go through a Moment, which keeps the
 * two halves apart so that a missing one is left out instead of printed as midnight; numbers and
 * amounts go through the German locale. A value the kind cannot read, or a kind not known here,
 * falls back to plainValue, so the value still prints.
 */
#include "reports/engine/report_value_format.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <cmath>
#include <optional>

namespace {

QString plainNumber(double d)
{
    // The bound has to be tested before the cast: a double outside the range of qint64 has no
    // defined result there.
    if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 1e15)
        return QString::number(static_cast<qint64>(d));
    QString s = QString::number(d, 'f', 6);
    // The dot stops the stripping, so zeros of the whole part stay: 2.5 goes "2.500000", "2.5",
    // "2,5", and 0.0000001 goes "0.000000", "0.", "0".
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    s.replace(u'.', u',');
    return s;
}

QString plainValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime t = value.toDateTime();
        // Midnight counts as "no time given", so a date-time of exactly 00:00 prints as a date
        // alone.
        return t.time() == QTime(0, 0) ? t.toString(QStringLiteral("dd.MM.yyyy"))
                                       : t.toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    }
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("hh:mm"));
    case QMetaType::Double:
    case QMetaType::Float:
        return plainNumber(value.toDouble());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("Ja") : QStringLiteral("Nein");
    case QMetaType::QByteArray:
        return {};
    default:
        return value.toString();
    }
}

// A date, a time of day or both; the part a value does not have stays invalid.
struct Moment {
    QDate date;
    QTime time;
};

std::optional<Moment> momentOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return Moment{value.toDate(), {}};
    case QMetaType::QTime:
        return Moment{{}, value.toTime()};
    case QMetaType::QDateTime:
        return Moment{value.toDateTime().date(), value.toDateTime().time()};
    case QMetaType::QString: {
        QString text = value.toString().trimmed();
        // The date parser also takes the front of a date-time: only a text of ten characters is a date.
        if (text.size() > 10 && text[10] == u' ')
            text[10] = u'T';
        if (const QDateTime t = QDateTime::fromString(text, Qt::ISODate); text.size() > 10 && t.isValid())
            return Moment{t.date(), t.time()};
        if (const QDate d = QDate::fromString(text, Qt::ISODate); text.size() == 10 && d.isValid())
            return Moment{d, {}};
        if (const QTime t = QTime::fromString(text, Qt::ISODate); t.isValid())
            return Moment{{}, t};
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// The stretch of a date-time pattern from its first to its last field of the given letters, with a
// closing dot: "dd.MM. hh:mm 'Uhr'" has the date part "dd.MM." and the time part "hh:mm".
QString patternPart(const QString& pattern, QStringView letters)
{
    // In "dd.MM. hh:mm 'Uhr'" the date letters give first 0 and end 5, and the dot at 5 moves end
    // to 6; the time letters give 7 and 12. Separators between the first and last field stay in.
    qsizetype first = -1;
    qsizetype end = -1;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == u'\'') {
            const qsizetype close = pattern.indexOf(u'\'', i + 1);
            // Quoted text is skipped, as its letters are no fields; a quote that is not closed
            // ends the scan.
            i = close < 0 ? pattern.size() : close;
        } else if (letters.contains(pattern[i])) {
            if (first < 0)
                first = i;
            end = i + 1;
        }
    }
    if (first < 0)
        return {};
    if (end < pattern.size() && pattern[end] == u'.')
        ++end;
    return pattern.mid(first, end - first);
}

QString formatMoment(const Moment& m, QStringView kind, const QString& pattern)
{
    static const QString dateFields = QStringLiteral("dMy");
    static const QString timeFields = QStringLiteral("hHmszaApPt");
    // A value without the half asked for gives an empty text here, since an invalid date or time
    // formats to nothing.
    if (kind == u"date")
        return m.date.toString(pattern.isEmpty() ? QStringLiteral("dd.MM.yyyy") : pattern);
    if (kind == u"time")
        return m.time.toString(pattern.isEmpty() ? QStringLiteral("hh:mm") : pattern);
    const QString full = pattern.isEmpty() ? QStringLiteral("dd.MM.yyyy hh:mm") : pattern;
    if (m.date.isValid() && m.time.isValid())
        return QDateTime(m.date, m.time).toString(full);
    if (m.date.isValid())
        return m.date.toString(patternPart(full, dateFields));
    return m.time.toString(patternPart(full, timeFields));
}

} // namespace

QString FormatReportValue(const QVariant& value, const QString& format)
{
    if (!value.isValid() || value.isNull())
        return {};
    static const QLocale german(QLocale::German, QLocale::Germany);
    // Only the first colon separates, so "datetime:dd.MM. hh:mm" keeps the colon of its time in
    // the pattern.
    const qsizetype colon = format.indexOf(u':');
    const QString kind = colon < 0 ? format : format.left(colon);
    const QString pattern = colon < 0 ? QString() : format.mid(colon + 1);
    if (kind == QLatin1String("date") || kind == QLatin1String("datetime") || kind == QLatin1String("time")) {
        const std::optional<Moment> moment = momentOf(value);
        return moment ? formatMoment(*moment, kind, pattern) : plainValue(value);
    }
    if (kind == QLatin1String("number") || kind == QLatin1String("currency")) {
        bool ok = false;
        // A text counts as a number only in C notation: "12.5" is formatted, "12,5" prints
        // unchanged.
        const double d = value.toDouble(&ok);
        if (!ok)
            return plainValue(value);
        // Currency ignores a pattern, and a pattern that is no number gives 0 decimals. 1234.5
        // prints as "1.234,50" with "number:2" and as "1.234,50 €" with "currency".
        const int decimals = kind == QLatin1String("currency") ? 2 : (pattern.isEmpty() ? 0 : pattern.toInt());
        const QString text = german.toString(d, 'f', decimals);
        return kind == QLatin1String("currency") ? text + QStringLiteral(" €") : text;
    }
    return plainValue(value);
}
