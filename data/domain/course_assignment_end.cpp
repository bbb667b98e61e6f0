/*
 * Works out which of four dates ends a course assignment first and writes the outcome into the
 * calculated fields of a dataset row. CalcKurszuweisungFields reads the ends from the row, hands
 * them to KurszuweisungEnd and stores the date and its code, then derives time and weekday from
 * the series' start. No state is kept between calls.
 */
#include "data/domain/course_assignment_end.h"

#include <QDateTime>

#include <array>

#include "data/dataset/dataset.h"

CourseAssignmentEnd KurszuweisungEnd(const QString& rkvId, const QDate& voEnde, const QDate& ksEnde,
                                     const QDate& kuzuEnde, const QDate& kursende)
{
    // "VG" counts anywhere in the id and in either letter case; it changes the code, not the date.
    const bool contract = rkvId.contains(QLatin1String("VG"), Qt::CaseInsensitive);
    const std::array<std::pair<QDate, QString>, 4> ends{{
        {voEnde, contract ? QStringLiteral("VT") : QStringLiteral("VO")},
        {ksEnde, QStringLiteral("KI")},
        {kuzuEnde, QStringLiteral("TN")},
        {kursende, QStringLiteral("KU")},
    }};
    CourseAssignmentEnd end{QDate(), QStringLiteral("--")};
    // Ends of 30 June, none, 15 May and 15 May give 15 May with "TN", since the later equal date
    // does not replace it.
    for (const auto& [date, code] : ends) {
        // Strictly earlier only: on equal dates the end named first stays.
        if (date.isValid() && (!end.gueltigBis.isValid() || date < end.gueltigBis))
            end = {date, code};
    }
    return end;
}

namespace {

// A missing field gives an invalid date, which KurszuweisungEnd passes over like an open end.
QDate dateOf(const Dataset& dataset, const char* name)
{
    const Field* field = dataset.findField(QLatin1String(name));
    return field ? field->asDate() : QDate();
}

void setIfPresent(Dataset& dataset, const char* name, const QVariant& value)
{
    if (Field* field = dataset.findField(QLatin1String(name)))
        field->setValue(value);
}

} // namespace

void CalcKurszuweisungFields(Dataset& dataset)
{
    static const std::array<const char*, 7> dayNames{"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    const Field* rkv = dataset.findField(QStringLiteral("RKV_ID"));
    const CourseAssignmentEnd end =
        KurszuweisungEnd(rkv ? rkv->asString() : QString(), dateOf(dataset, "VOEnde"), dateOf(dataset, "KSEnde"),
                         dateOf(dataset, "KuzuEnde"), dateOf(dataset, "Kursende"));
    setIfPresent(dataset, "GueltigBis", end.gueltigBis.isValid() ? QVariant(end.gueltigBis) : QVariant());
    setIfPresent(dataset, "TED", end.ted);
    const Field* kurstag = dataset.findField(QStringLiteral("Kurstag"));
    const QDateTime start = kurstag ? kurstag->asDateTime() : QDateTime();
    setIfPresent(dataset, "Uhrzeit", start.isValid() ? QVariant(start) : QVariant());
    // dayOfWeek() runs from 1 (Monday) to 7 (Sunday) but is 0 for an invalid date, so the validity
    // test must guard the index.
    setIfPresent(dataset, "Tag",
                 start.isValid() ? QVariant(QLatin1String(dayNames[static_cast<size_t>(start.date().dayOfWeek() - 1)]))
                                 : QVariant());
}
