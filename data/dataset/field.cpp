/*
 * Converts field values between their stored types, typed German text and the text shown on
 * screen. A Field holds no value itself: reads and writes go through its dataset, and the as...
 * methods convert what value() returns. Two paths lead to a stored type: NormalizeFieldValue takes
 * values that already have some type, while Field::convert reads text strictly and throws a
 * DataError naming the field when it cannot be understood. NULL is passed on as an empty QVariant,
 * and the typed getters turn it into zero, false or an invalid date.
 */
#include "data/dataset/field.h"

#include <QLocale>

#include <cmath>
#include <optional>

#include "data/core/db_error.h"
#include "data/core/format_mask.h"
#include "data/dataset/dataset.h"

namespace {
// "kein gültiger Betrag", "kein gültiges Datum": the words agree with the kind of value.
QString invalidValueText(FieldType type)
{
    switch (type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
        return QStringLiteral("kein gültiger Integerwert");
    case FieldType::Float:
        return QStringLiteral("kein gültiger Gleitkommawert");
    case FieldType::Currency:
    case FieldType::Bcd:
        return QStringLiteral("kein gültiger Betrag");
    case FieldType::Date:
        return QStringLiteral("kein gültiges Datum");
    case FieldType::Time:
        return QStringLiteral("kein gültiger Zeitwert");
    case FieldType::DateTime:
        return QStringLiteral("kein gültiger Datums-/Zeitwert");
    case FieldType::Boolean:
        return QStringLiteral("kein gültiger Boolescher Wert");
    default:
        return QStringLiteral("kein gültiger Wert");
    }
}

// Whole euros, rounded as the commercial rule has it (12,50 € is 13).
qint64 wholeEuros(const QVariant& amount)
{
    // Rounding has to come before the division, which cuts off: 1250 cents become 1300 and then
    // 13, whereas 1250 / 100 would be 12.
    return amount.value<Money>().rounded(0, Rounding::HalfUp).cents() / 100;
}

[[noreturn]] void badValue(const Field& field, const QString& text)
{
    // The three texts are filled in by one arg() call, so a "%3" typed by the user is not taken
    // for a placeholder.
    throw DataError(QStringLiteral("'%1' ist %2 für das Feld '%3'.")
                        .arg(text, invalidValueText(field.dataType()), field.displayLabel()));
}

double parseNumber(QString text, bool* ok)
{
    text = text.trimmed();
    // The notation with a decimal point is tried first, so "2.5" gives 2.5. "1.234,5" fails here
    // because of its comma and is then read the German way as 1234.5.
    double v = text.toDouble(ok);
    if (!*ok) {
        // German input: "1.234,5" or "2,5".
        v = QLocale(QLocale::German, QLocale::Germany).toDouble(text, ok);
    }
    return v;
}

// Numbers of DECIMAL and DOUBLE columns arrive as text, so that amounts stay exact; other
// fields take them as the numbers they read as.
QVariant plainNumber(const QVariant& value)
{
    // An amount must not slip into an integer or floating-point field, where its exactness would
    // be lost without notice.
    if (IsMoneyValue(value))
        throw DataError(QStringLiteral("Der Betrag %1 gehört in ein Betragsfeld.").arg(value.toString()));
    if (value.typeId() != QMetaType::QString)
        return value;
    const QString text = value.toString();
    bool ok = false;
    // Whole numbers are tried first because a double holds integers exactly only up to 2^53;
    // "9007199254740993" keeps its last digit this way. "12.00" is no whole number to toLongLong
    // and goes on as the double 12.0.
    const qint64 whole = text.toLongLong(&ok);
    if (ok)
        return whole;
    const double number = text.toDouble(&ok);
    return ok ? QVariant(number) : value;
}

QDate parseDate(const QString& text)
{
    const QString t = text.trimmed();
    // The first format that fits wins. Qt reads a two-digit year as 19yy, which is why those
    // formats are corrected below.
    for (const char* format : {"dd.MM.yyyy", "d.M.yyyy", "yyyy-MM-dd", "dd.MM.yy", "d.M.yy"}) {
        QDate d = QDate::fromString(t, QLatin1String(format));
        if (d.isValid()) {
            // "yyyy" ends in "yy" as well, so it is excluded explicitly; a year written as 1923
            // stays 1923. With two digits, 49 becomes 2049 and 50 stays 1950.
            if (QLatin1String(format).endsWith(QLatin1String("yy")) &&
                !QLatin1String(format).endsWith(QLatin1String("yyyy")))
                d = d.addYears(d.year() < 1950 ? 100 : 0);
            return d;
        }
    }
    return {};
}

QTime parseTime(const QString& text)
{
    const QString t = text.trimmed();
    for (const char* format : {"hh:mm:ss", "h:mm:ss", "hh:mm", "h:mm", "hh:mm:ss.zzz"}) {
        const QTime v = QTime::fromString(t, QLatin1String(format));
        if (v.isValid())
            return v;
    }
    return {};
}

QDateTime parseDateTime(const QString& text)
{
    const QString t = text.trimmed();
    // ISO text is tried before the German formats. If nothing with a time fits, a plain date is
    // accepted and means midnight: "5.3.2024" gives 05.03.2024 00:00.
    const QDateTime iso = QDateTime::fromString(t, Qt::ISODate);
    if (iso.isValid())
        return iso;
    for (const char* format : {"dd.MM.yyyy hh:mm:ss", "dd.MM.yyyy hh:mm", "yyyy-MM-dd hh:mm:ss", "d.M.yyyy h:mm"}) {
        const QDateTime v = QDateTime::fromString(t, QLatin1String(format));
        if (v.isValid())
            return v;
    }
    const QDate d = parseDate(t);
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}
} // namespace

// Brings a value to the one type its field kind is stored in, so that later code can rely on it,
// for instance when it calls value<Money>(). A value that already has the type is returned
// unchanged, and invalid dates and times become NULL.
QVariant NormalizeFieldValue(FieldType type, const QVariant& value)
{
    if (IsNullValue(value))
        return {};
    const int id = value.metaType().id();
    switch (type) {
    case FieldType::Integer:
        return id == QMetaType::Int ? value : QVariant(plainNumber(value).toInt());
    case FieldType::LargeInt:
        return id == QMetaType::LongLong ? value : QVariant(plainNumber(value).toLongLong());
    case FieldType::Float:
        return id == QMetaType::Double ? value : QVariant(plainNumber(value).toDouble());
    case FieldType::Currency:
    case FieldType::Bcd: {
        if (IsMoneyValue(value))
            return value;
        // Blank text means no amount and becomes NULL; without this check it would go on to the
        // conversion below, which throws for what it cannot read.
        if (id == QMetaType::QString && value.toString().trimmed().isEmpty())
            return {};
        const std::optional<Money> amount = MoneyFromVariant(value);
        if (!amount)
            throw DataError(QStringLiteral("'%1' ist kein gültiger Betrag.").arg(value.toString()));
        return MoneyValue(*amount);
    }
    case FieldType::String:
    case FieldType::WideString:
    case FieldType::Memo:
        return id == QMetaType::QString ? value : QVariant(value.toString());
    case FieldType::Date:
        if (id == QMetaType::QDate)
            return value.toDate().isValid() ? value : QVariant();
        if (id == QMetaType::QDateTime)
            return value.toDateTime().isValid() ? QVariant(value.toDateTime().date()) : QVariant();
        break;
    case FieldType::Time:
        if (id == QMetaType::QTime)
            return value.toTime().isValid() ? value : QVariant();
        if (id == QMetaType::QDateTime)
            return value.toDateTime().isValid() ? QVariant(value.toDateTime().time()) : QVariant();
        if (id == QMetaType::QString) {
            // The server hands TIME columns over as text, since they may exceed a day.
            const QTime time = parseTime(value.toString());
            // A duration such as "30:15:00" fits no QTime. It leaves the switch and is returned as
            // the text it came as, so a Time field may hold a string.
            if (time.isValid())
                return time;
        }
        break;
    case FieldType::DateTime:
        if (id == QMetaType::QDateTime)
            return value.toDateTime().isValid() ? value : QVariant();
        if (id == QMetaType::QDate)
            return value.toDate().isValid() ? QVariant(QDateTime(value.toDate(), QTime(0, 0))) : QVariant();
        break;
    case FieldType::Boolean:
        return id == QMetaType::Bool ? value : QVariant(plainNumber(value).toBool());
    case FieldType::Blob:
        return id == QMetaType::QByteArray ? value : QVariant(value.toByteArray());
    }
    // Reached by date and time fields whose value has none of the types handled above; it is
    // passed on unconverted.
    return value;
}

// Two NULLs count as equal here, unlike in SQL, and NULL differs from any value. Only when both
// sides are set does QVariant's own comparison decide.
bool FieldValuesEqual(const QVariant& a, const QVariant& b)
{
    const bool an = IsNullValue(a);
    const bool bn = IsNullValue(b);
    if (an || bn)
        return an == bn;
    return a == b;
}

// The dataset is kept as a plain pointer and used by each read and write, so it must outlive the
// field.
Field::Field(Dataset* dataset, int index, int slot, const FieldDef& def)
    : m_dataset(dataset), m_index(index), m_slot(slot), m_def(def)
{
}

QVariant Field::value() const
{
    return m_dataset->currentValue(*this);
}

// Passes the value on without calling convert(); text typed by a user goes through setAsString
// instead.
void Field::setValue(const QVariant& value)
{
    m_dataset->setCurrentValue(*this, value);
}

bool Field::isNull() const
{
    const QVariant v = value();
    return IsNullValue(v);
}

// Turns input into the field's type. Values other than text are left to NormalizeFieldValue; text
// must be readable as a whole, or badValue throws with the text and the field's label.
QVariant Field::convert(const QVariant& value) const
{
    if (IsNullValue(value))
        return {};
    const int id = value.metaType().id();
    if (id != QMetaType::QString)
        return NormalizeFieldValue(m_def.type, value);

    const QString text = value.toString();
    // Text and blob fields are served before the blank check below, so their text is kept
    // untrimmed. A blob takes it as UTF-8 bytes.
    switch (m_def.type) {
    case FieldType::String:
    case FieldType::WideString:
    case FieldType::Memo:
        return text;
    case FieldType::Blob:
        return text.toUtf8();
    default:
        break;
    }
    // For the remaining types blank input clears the field and is no error.
    if (text.trimmed().isEmpty())
        return {};
    bool ok = false;
    switch (m_def.type) {
    case FieldType::Integer: {
        const int v = text.trimmed().toInt(&ok);
        if (!ok)
            badValue(*this, text);
        return v;
    }
    case FieldType::LargeInt: {
        const qint64 v = text.trimmed().toLongLong(&ok);
        if (!ok)
            badValue(*this, text);
        return v;
    }
    case FieldType::Float: {
        const double v = parseNumber(text, &ok);
        if (!ok)
            badValue(*this, text);
        return v;
    }
    case FieldType::Currency:
    case FieldType::Bcd: {
        const std::optional<Money> amount = Money::fromGermanText(text);
        if (!amount)
            badValue(*this, text);
        return MoneyValue(*amount);
    }
    case FieldType::Date: {
        const QDate d = parseDate(text);
        if (!d.isValid())
            badValue(*this, text);
        return d;
    }
    case FieldType::Time: {
        const QTime t = parseTime(text);
        if (!t.isValid())
            badValue(*this, text);
        return t;
    }
    case FieldType::DateTime: {
        const QDateTime dt = parseDateTime(text);
        if (!dt.isValid())
            badValue(*this, text);
        return dt;
    }
    case FieldType::Boolean: {
        const QString t = text.trimmed().toLower();
        if (t == QLatin1String("true") || t == QLatin1String("ja") || t == QLatin1String("1") ||
            t == QLatin1String("-1"))
            return true;
        if (t == QLatin1String("false") || t == QLatin1String("nein") || t == QLatin1String("0"))
            return false;
        // Needs no return after it, since badValue is declared noreturn and leaves by exception.
        badValue(*this, text);
    }
    default:
        return text;
    }
}

// Gives a fixed form that ignores m_displayFormat, so the result does not change with the screen's
// settings; displayText() is the one that follows the format. NULL gives an empty string.
QString Field::asString() const
{
    const QVariant v = value();
    if (IsNullValue(v))
        return {};
    switch (m_def.type) {
    case FieldType::Date:
        return FormatDateTimeMask(QDateTime(v.toDate(), QTime(0, 0)), QStringLiteral("dd.mm.yyyy"));
    case FieldType::Time:
        // The mask works on a QDateTime, so the time is given a date that the mask does not print.
        // In these masks minutes are "nn" and "mm" is the month, unlike in Qt's own formats.
        return FormatDateTimeMask(QDateTime(QDate(1899, 12, 30), v.toTime()), QStringLiteral("hh:nn:ss"));
    case FieldType::DateTime:
        return FormatDateTimeMask(v.toDateTime(), QStringLiteral("dd.mm.yyyy hh:nn:ss"));
    case FieldType::Float:
        // Fifteen significant digits hide the binary remainder of a double: 0.1 + 0.2 appears as
        // "0,3".
        return QLocale(QLocale::German, QLocale::Germany).toString(v.toDouble(), 'g', 15);
    case FieldType::Currency:
    case FieldType::Bcd:
        return v.value<Money>().format(QStringLiteral("0.00")); // as typed: "1234,50"
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

// NULL reads as 0, so callers that must tell the two apart have to ask isNull() first. The same
// holds for asLargeInt and asFloat.
int Field::asInteger() const
{
    const QVariant v = value();
    if (IsNullValue(v))
        return 0;
    // lround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    if (m_def.type == FieldType::Float)
        return static_cast<int>(std::lround(v.toDouble()));
    if (IsMoneyValue(v))
        return static_cast<int>(wholeEuros(v));
    return v.toInt();
}

qint64 Field::asLargeInt() const
{
    const QVariant v = value();
    if (IsNullValue(v))
        return 0;
    return IsMoneyValue(v) ? wholeEuros(v) : v.toLongLong();
}

double Field::asFloat() const
{
    const QVariant v = value();
    // An amount is refused instead of converted, so that sums of money do not drift into
    // floating-point arithmetic; asMoney is the way to read it.
    if (IsMoneyValue(v))
        throw DataError(QStringLiteral("Feld '%1' enthält einen Betrag, keine Gleitkommazahl.").arg(displayLabel()));
    return (IsNullValue(v)) ? 0.0 : v.toDouble();
}

Money Field::asMoney() const
{
    const QVariant v = value();
    if (IsNullValue(v))
        return {};
    if (IsMoneyValue(v))
        return v.value<Money>();
    // Integer fields count cents or euros depending on the column: CentsFieldToValue says which.
    const bool readable = m_def.type == FieldType::Float || m_def.type == FieldType::String ||
                          m_def.type == FieldType::WideString || m_def.type == FieldType::Memo;
    // Types that are not readable get no amount and end in the exception below. An integer field
    // holding 1250 thus throws, as it could mean 12,50 or 1250 euros.
    const std::optional<Money> amount = readable ? MoneyFromVariant(v) : std::nullopt;
    if (!amount)
        throw DataError(QStringLiteral("Feld '%1' enthält keinen Betrag.").arg(displayLabel()));
    return *amount;
}

bool Field::asBoolean() const
{
    const QVariant v = value();
    if (IsNullValue(v))
        return false;
    // Text columns have no boolean of their own, so only these three spellings count as true and
    // other text is false.
    if (v.metaType().id() == QMetaType::QString) {
        const QString t = v.toString().trimmed().toLower();
        return t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("-1");
    }
    return v.toBool();
}

// The common way for asDate and asTime, which take their part from its result. A pure date gets
// midnight and a pure time the same carrier date as in asString, so asDate on a time field returns
// 30.12.1899. Text that parseDateTime cannot read gives an invalid value, not an exception.
QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    if (IsNullValue(v))
        return {};
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QTime:
        return QDateTime(QDate(1899, 12, 30), v.toTime());
    case QMetaType::QString:
        return parseDateTime(v.toString());
    default:
        return v.toDateTime();
    }
}

QDate Field::asDate() const
{
    return asDateTime().date();
}

QTime Field::asTime() const
{
    const QDateTime dt = asDateTime();
    // NULL must come out as an invalid time, so that it is not mistaken for midnight.
    return dt.isValid() ? dt.time() : QTime();
}

void Field::setAsString(const QString& text)
{
    // The conversion comes first: text that does not fit throws before the dataset is touched, and
    // the old value stays.
    setValue(convert(text));
}

QVariant Field::oldValue() const
{
    return m_dataset->originalValue(*this);
}

// An empty result has two meanings, not assigned or assigned NULL; hasNewValue() tells them apart.
QVariant Field::newValue() const
{
    return hasNewValue() ? value() : QVariant();
}

bool Field::hasNewValue() const
{
    return m_dataset->assigned(*this);
}

QString Field::displayText() const
{
    return displayTextOf(value());
}

// Takes the value as an argument, so it can also format one that is not the current row's. The
// value must already have the field's type: value<Money>() on something that cannot be converted
// yields a default Money, not an error.
QString Field::displayTextOf(const QVariant& v) const
{
    if (IsNullValue(v))
        return {};
    static const QLocale german(QLocale::German, QLocale::Germany);
    switch (m_def.type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
        if (!m_displayFormat.isEmpty())
            return FormatFloatMask(v.toDouble(), m_displayFormat, u',', u'.');
        // Without a mask the number does not pass through a double, so a large 64-bit value shows
        // all its digits.
        return QString::number(v.toLongLong());
    case FieldType::Float:
        if (!m_displayFormat.isEmpty())
            return FormatFloatMask(v.toDouble(), m_displayFormat, u',', u'.');
        return german.toString(v.toDouble(), 'g', 15);
    case FieldType::Currency:
        // Currency and Bcd both hold Money and differ only in the mask used when no display format
        // is set.
        return v.value<Money>().format(m_displayFormat.isEmpty() ? kMoneyMask : m_displayFormat);
    case FieldType::Bcd:
        return v.value<Money>().format(m_displayFormat.isEmpty() ? QStringLiteral("#,##0.00") : m_displayFormat);
    case FieldType::Date:
        return FormatDateTimeMask(QDateTime(v.toDate(), QTime(0, 0)),
                                  m_displayFormat.isEmpty() ? QStringLiteral("dd.mm.yyyy") : m_displayFormat);
    case FieldType::Time:
        return FormatDateTimeMask(QDateTime(QDate(1899, 12, 30), v.toTime()),
                                  m_displayFormat.isEmpty() ? QStringLiteral("hh:nn:ss") : m_displayFormat);
    case FieldType::DateTime:
        return FormatDateTimeMask(v.toDateTime(),
                                  m_displayFormat.isEmpty() ? QStringLiteral("dd.mm.yyyy hh:nn:ss") : m_displayFormat);
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("Ja") : QStringLiteral("Nein");
    case FieldType::Blob:
        return QStringLiteral("(BLOB)");
    case FieldType::Memo:
        return v.toString();
    default:
        return v.toString();
    }
}

// Describes a text field whose value is looked up in another dataset: keyFields belong to the
// dataset that gets the field, lookupKeyFields and resultField to the list. The list is handed
// over as a pointer and must exist as long as the field is read.
FieldDef LookupFieldDef(const QString& name, int size, Dataset* list, const QString& keyFields,
                        const QString& lookupKeyFields, const QString& resultField)
{
    FieldDef def;
    def.name = name;
    def.type = FieldType::String;
    def.size = size;
    // This kind is what makes Dataset::sortView read its sort values on one thread only.
    def.kind = FieldKind::Lookup;
    def.lookupDataset = list;
    def.keyFields = keyFields;
    def.lookupKeyFields = lookupKeyFields;
    def.lookupResultField = resultField;
    return def;
}
