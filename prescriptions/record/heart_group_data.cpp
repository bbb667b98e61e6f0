/*
 * Converts the heart group values to and from a text of name="value" lines. toText quotes each
 * value and joins the lines with CR LF; fromText has parse split the text into a map and picks the
 * known names from it. quoted and parse mirror each other, so a change to the escaping has to be
 * made in both.
 */
#include "prescriptions/record/heart_group_data.h"

#include <QHash>
#include <QStringList>

#include "data/core/format_mask.h"

namespace {

const QString kNumberMask = QStringLiteral("0.0#########");

QString quoted(const QString& value)
{
    QString text = value;
    // CR LF goes first, so that a Windows line break becomes one space and not two. Line breaks
    // are not restored on reading.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Backslashes and quotes are doubled, which parse undoes: a"b is written as "a""b" and read
    // back as a"b.
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString number(double value)
{
    return quoted(FormatFloatMask(value, kNumberMask));
}

// name="value" pairs; a value ends at a quote that is not doubled, and whatever follows up to
// the next name (CR LF or ";") is skipped.
QHash<QString, QString> parse(const QString& text)
{
    QHash<QString, QString> values;
    int pos = 0;
    const int size = static_cast<int>(text.size());
    while (pos < size) {
        while (pos < size && (text.at(pos).isSpace() || text.at(pos) == u';'))
            ++pos;
        const int eq = static_cast<int>(text.indexOf(u'=', pos));
        if (eq < 0)
            break;
        // Names are upper-cased, so lookups must use capitals, and "efr=" is found as EFR.
        const QString name = text.mid(pos, eq - pos).trimmed().toUpper();
        pos = eq + 1;
        QString value;
        if (pos < size && text.at(pos) == u'"') {
            ++pos;
            // A doubled quote is content, a single one ends the value. Without a closing quote the
            // value runs to the end of the text; a lone backslash is kept as it is.
            while (pos < size) {
                const QChar c = text.at(pos);
                if (c == u'"') {
                    if (pos + 1 < size && text.at(pos + 1) == u'"') {
                        value += u'"';
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                if (c == u'\\' && pos + 1 < size && text.at(pos + 1) == u'\\') {
                    value += u'\\';
                    pos += 2;
                    continue;
                }
                value += c;
                ++pos;
            }
        } else {
            // An unquoted value runs to the end of its line.
            while (pos < size && text.at(pos) != u'\r' && text.at(pos) != u'\n' && text.at(pos) != u';')
                value += text.at(pos++);
            value = value.trimmed();
        }
        // A name that occurs twice keeps its last value.
        values.insert(name, value);
    }
    return values;
}

double toNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

} // namespace

QString HeartGroupData::toText() const
{
    const QStringList lines{
        QStringLiteral("BFD=") +
            quoted(bfd.isValid() ? bfd.toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("null")),
        QStringLiteral("EFR=") + number(efr),
        QStringLiteral("MBL=") + number(mbl),
        QStringLiteral("MPL=") + number(mpl),
        QStringLiteral("MHG=") + number(mhg),
        QStringLiteral("DB1=") + number(db1),
        QStringLiteral("DB2=") + number(db2),
        QStringLiteral("ABR=") + quoted(abr),
        QStringLiteral("MED=") + quoted(med),
    };
    return lines.join(QStringLiteral("\r\n"));
}

HeartGroupData HeartGroupData::fromText(const QString& text)
{
    const QHash<QString, QString> values = parse(text);
    HeartGroupData data;
    // "null" in any case leaves the date invalid, as toText wrote it. A missing or malformed entry
    // also ends as an invalid date, because fromString cannot read it.
    const QString bfdText = values.value(QStringLiteral("BFD"));
    if (bfdText.compare(QLatin1String("null"), Qt::CaseInsensitive) != 0)
        data.bfd = QDate::fromString(bfdText, QStringLiteral("yyyy-MM-dd"));
    data.efr = toNumber(values.value(QStringLiteral("EFR")));
    data.mbl = toNumber(values.value(QStringLiteral("MBL")));
    data.mpl = toNumber(values.value(QStringLiteral("MPL")));
    data.mhg = toNumber(values.value(QStringLiteral("MHG")));
    data.db1 = toNumber(values.value(QStringLiteral("DB1")));
    data.db2 = toNumber(values.value(QStringLiteral("DB2")));
    data.abr = values.value(QStringLiteral("ABR"));
    data.med = values.value(QStringLiteral("MED"));
    return data;
}
