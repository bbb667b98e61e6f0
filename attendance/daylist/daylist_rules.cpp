/*
 * Turns the texts and numbers behind the day list into what the screen shows, or into filters,
 * keeping no state between calls. The services text is walked by two functions, one for display
 * and one for the lowest remainder, and both must agree on how many items each kind of entry
 * takes. The provider map parsed here is the input for the course numbers, where an empty map and
 * a provider without courses mean different things.
 */
#include "attendance/daylist/daylist_rules.h"

#include <QTime>

#include "attendance/common/fetch_list.h"
#include "data/core/conversions.h"
#include "data/domain/prescription_kinds.h"

namespace {

constexpr int EntryGuard = 32;

} // namespace

// An entry is a kind followed by its values: one text for a prescription, two for a therapy, and
// for a contract all up to |. A prescription with 6 ends in (6), a therapy with 6 and 3 in (6,3),
// and a contract named Abo with 4, 2 and | becomes Abo(4,2).
QString DayListServicesText(const QString& bereich, const ContractModelName& modelName)
{
    TFetchList list;
    list.SetText(bereich);
    int guard = EntryGuard;
    QStringList entries;
    int kind = 0;
    while (guard > 0 && list.NextInt(kind)) {
        --guard;
        QString entry;
        if (IsPrescriptionKind(kind)) {
            QString units;
            list.NextText(units);
            entry = PrescriptionKindLabel(kind) + QStringLiteral(" (") + units;
            if (IsTherapyKind(kind)) {
                QString second;
                list.NextText(second);
                entry += u',' + second;
            }
            entry += u')';
        } else {
            QString label;
            if (!modelName)
                label = QStringLiteral("??");
            else
                label = modelName(kind).value_or(QStringLiteral("?")).trimmed();
            QStringList values;
            QString text;
            while (guard > 0 && list.NextText(text) && text != QLatin1String("|")) {
                values << text;
                --guard;
            }
            if (!label.isEmpty() && !values.isEmpty())
                label += u'(' + values.join(u',') + u')';
            entry = label;
        }
        if (!entry.isEmpty())
            entries << entry;
    }
    // Entries and contract values share one budget of 32, and using it up discards the whole text.
    if (guard == 0)
        return QStringLiteral("<interner Fehler>");
    return entries.join(QStringLiteral(", "));
}

int DayListLowestRemainder(const QString& bereich)
{
    TFetchList list;
    list.SetText(bereich);
    // 99 is the answer when no lower number is found; texts that are not numbers are passed over,
    // so 5, x and 3 give 3.
    int lowest = 99;
    int guard = EntryGuard;
    int kind = 0;
    const auto take = [&lowest](const QString& text) {
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        if (ok && value < lowest)
            lowest = value;
    };
    while (guard-- > 0 && list.NextInt(kind)) {
        QString text;
        if (IsTherapyKind(kind)) {
            // A therapy's two values do not count, but they must be consumed or the next kind
            // would be read from them.
            list.Skip();
            list.Skip();
        } else if (IsPrescriptionKind(kind)) {
            list.NextText(text);
            take(text);
        } else {
            while (list.NextText(text) && text != QLatin1String("|"))
                take(text);
        }
    }
    return lowest;
}

QVariant DayListSignatureImage(const QString& ds)
{
    if (ds.isEmpty())
        return {};
    return ds == QLatin1String("-1") ? 0 : 1;
}

bool DayListCheckedOut(const QVariant& ende)
{
    if (!ende.isValid() || ende.isNull())
        return false;
    const QTime time = ende.toTime();
    // Midnight means no check-out, just like a null value.
    return time.isValid() && time != QTime(0, 0);
}

QString ChangingRoomFilter(int anredeId)
{
    switch (anredeId) {
    case 1:
        return QStringLiteral("Geschlecht = 1 or Geschlecht = 3");
    case 2:
        return QStringLiteral("Geschlecht = 2 or Geschlecht = 3");
    default:
        return QStringLiteral("Geschlecht = 3");
    }
}

QMap<int, QList<int>> ParseCourseProviderMap(const QString& text)
{
    QMap<int, QList<int>> map;
    for (const QString& entry : text.split(u',', Qt::SkipEmptyParts)) {
        const qsizetype equals = entry.indexOf(u'=');
        if (equals < 0)
            continue;
        bool ok = false;
        const int provider = entry.left(equals).trimmed().toInt(&ok);
        if (!ok)
            continue;
        // Creates the provider even when no course follows: 5=101+102,7= gives 5 two courses and 7
        // an empty list. A repeated provider adds to its list.
        QList<int>& courses = map[provider];
        for (const QString& part : entry.mid(equals + 1).split(u'+', Qt::SkipEmptyParts)) {
            const int course = part.trimmed().toInt(&ok);
            if (ok && course >= 0)
                courses << course;
        }
    }
    return map;
}

QString CourseNumbersOfProvider(const QMap<int, QList<int>>& map, int provider)
{
    if (map.isEmpty())
        return {};
    // With 5=101+102,7= provider 5 yields 101,102, while 7 and an unlisted 9 both yield 0.
    const QList<int> courses = map.value(provider);
    if (courses.isEmpty())
        return QStringLiteral("0");
    QStringList numbers;
    for (int course : courses)
        numbers << QString::number(course);
    return numbers.join(u',');
}

ValidityText VKGueltigShow(int anzRez, const QString& vkGueltig, const QDate& heute)
{
    if (anzRez == 0)
        return {};
    if (vkGueltig.trimmed().isEmpty())
        return {QStringLiteral("keine Versichertendaten vorhanden"), true};
    const QDateTime end = MonthYearToEndOfMonth(vkGueltig.trimmed());
    if (!end.isValid())
        return {QStringLiteral("keine Versichertendaten vorhanden"), true};
    // The last day of the month still counts as valid: for March 2024 the flag is set from 1
    // April.
    return {QStringLiteral("Versichertendaten gültig bis ") + end.date().toString(QStringLiteral("dd.MM.yyyy")),
            heute > end.date()};
}

QString DurchfuehrungText(const QString& dpzArt, int dpz, int zaehler, int restTotal, const QString& uebrig)
{
    if (dpzArt == QLatin1String("Flatrate"))
        return QStringLiteral("Flatrate");
    // With dpz 3, zaehler 1 and units remaining, 2 are left; uebrig is joined on directly and must
    // bring its own leading blank. A restTotal of 0 overrides what the period would leave.
    const int left = dpz - zaehler;
    if (left > 0) {
        if (restTotal == 0)
            return QStringLiteral("alle Einheiten aufgebraucht");
        return QStringLiteral("noch ") + QString::number(left) + uebrig;
    }
    // Nothing is left here: a dpz other than 0 is used up, as with 3 of 3, while 0 means no number
    // was given.
    if (dpz != 0) {
        if (dpzArt == QLatin1String("Einheiten"))
            return QStringLiteral("alle Einheiten aufgebraucht");
        return QStringLiteral("keine weiteren Teilnahmen ") + uebrig.trimmed();
    }
    if (dpzArt == QLatin1String("Woche"))
        return QStringLiteral("keine Durchführung pro Woche angegeben");
    return QStringLiteral("keine Durchführung je Zeitraum angegeben");
}
