/*
 * Expands course series and single dates into dated rows for a period, working on data the caller
 * has already loaded. GenerateCourseDates walks the days in order, keeps the series whose rhythm
 * and validity hit the day, and adds single dates on request. The position of a date within its
 * series is computed from the series' start, and cancellations are matched by that position. The
 * rows are sorted once all days are done.
 */
#include "data/domain/course_date_rule.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "data/domain/visit_records.h"

namespace {

// Days between two dates of a series; 0 means the series yields no dates, so callers must test for
// it before dividing.
int stepDays(int intervall, bool includeDaily)
{
    switch (intervall) {
    case 1:
        return includeDaily ? 1 : 0;
    case 2:
        return 7;
    case 3:
        return 14;
    case 4:
        return 28;
    default:
        return 0;
    }
}

// Both bounds are included, and an invalid `to` means an open end.
bool within(const QDate& day, const QDate& from, const QDate& to)
{
    return day >= from && (!to.isValid() || day <= to);
}

// The pointer leads into data.courses and is null for an unknown course, whose dates the generator
// then leaves out.
const CourseRuleCourse* findCourse(const CourseRuleData& data, const QString& kursId, int standort)
{
    for (const CourseRuleCourse& c : data.courses) {
        if (c.kursId == kursId && c.standort == standort)
            return &c;
    }
    return nullptr;
}

bool cancelled(const CourseRuleData& data, const CourseRuleSeries& s, int pos)
{
    return std::any_of(data.cancellations.begin(), data.cancellations.end(), [&](const CourseRuleCancellation& c) {
        return c.serienId == s.serienId && c.standort == s.standort && c.seriePos == pos;
    });
}

// A kursortId of 0 or a blank kursleiterId sets no restriction.
bool seriesMatchesFilters(const CourseRuleSeries& s, const CourseDatesOptions& options)
{
    if (options.kursortId != 0 && s.kursortId != options.kursortId)
        return false;
    return options.kursleiterId.trimmed().isEmpty() || s.kursleiterId == options.kursleiterId;
}

// Counts assignment rows valid on the day, so two overlapping rows of one id count as 2.
int seriesParticipants(const CourseRuleData& data, const CourseRuleSeries& s, const QDate& day)
{
    return static_cast<int>(
        std::count_if(data.assignments.begin(), data.assignments.end(), [&](const CourseRuleAssignment& a) {
            return a.serienId == s.serienId && a.standort == s.standort && within(day, a.gueltigAb, a.gueltigBis);
        }));
}

// Attendances on the day of prescriptions assigned to a series of the course; every pair of
// assignment row and visit counts once.
int singleDateParticipants(const CourseRuleData& data, const CourseRuleCourse& course, const QDate& day,
                           const CourseDatesOptions& options)
{
    int count = 0;
    for (const CourseRuleAssignment& a : data.assignments) {
        if (std::find(data.prescriptions.begin(), data.prescriptions.end(), std::make_pair(a.rkvId, a.standort)) ==
            data.prescriptions.end())
            continue;
        const auto s = std::find_if(data.series.begin(), data.series.end(), [&](const CourseRuleSeries& x) {
            return x.serienId == a.serienId && x.standort == a.standort;
        });
        if (s == data.series.end() || s->kursId != course.kursId || s->standort != course.standort ||
            !seriesMatchesFilters(*s, options))
            continue;
        // The visit's own date decides here; an id with two assignments to series of this course
        // and one used visit that day adds 2.
        for (const CourseRuleVisit& v : data.visits) {
            if (v.rkvId == a.rkvId && v.standort == a.standort && v.datum.date() == day && IsUsedUnit(v.leistung))
                ++count;
        }
    }
    return count;
}

// The minutes count on from midnight; widening to qint64 first keeps the multiplication from
// overflowing int.
QDateTime at(const QDate& day, int minutes)
{
    return QDateTime(day, QTime(0, 0)).addSecs(qint64(minutes) * 60);
}

} // namespace

std::vector<CourseDateRow> GenerateCourseDates(const CourseRuleData& data, int standort,
                                               const CourseDatesOptions& options, const QDate& from, const QDate& to)
{
    std::vector<CourseDateRow> rows;
    if (options.noRows)
        return rows;
    // kursId narrows the result only while allCourses is off.
    const bool oneCourse = !options.kursId.isEmpty() && !options.allCourses;
    // Both end days are included; an invalid bound or a `from` after `to` gives no rows.
    for (QDate day = from; from.isValid() && to.isValid() && day <= to; day = day.addDays(1)) {
        for (const CourseRuleSeries& s : data.series) {
            const CourseRuleCourse* course = findCourse(data, s.kursId, s.standort);
            if (!course || course->standort != standort || (oneCourse && course->kursId != options.kursId))
                continue;
            if ((options.seriesAboveDaily && s.intervall <= 1) || !seriesMatchesFilters(s, options))
                continue;
            const int step = stepDays(s.intervall, options.includeDaily);
            const qint64 diff = s.gueltigAb.daysTo(day);
            // The order matters: step 0 must be caught before the modulo, and a day 14 days before
            // the start would otherwise pass, as -14 % 14 is 0.
            if (step == 0 || diff < 0 || diff % step != 0)
                continue;
            if (!within(day, s.gueltigAb, s.gueltigBis) || !within(day, course->gueltigAb, course->gueltigBis))
                continue;
            // Counts from 0 at gueltigAb: with a step of 14, a day 28 days after the start is
            // position 2. Cancelled dates keep their position, so the later ones do not move up.
            const int pos = static_cast<int>(diff / step);
            if (options.dropCancelled && cancelled(data, s, pos))
                continue;
            rows.push_back({course->standort, course->kursId, s.serienId, s.intervall, pos, at(day, s.zeitStart),
                            at(day, s.zeitEnde), seriesParticipants(data, s, day),
                            s.bezeichnung.isEmpty() ? course->bezeichnung : s.bezeichnung, course->maxTeilnehmer});
        }
        // Continues with the next day, as the series loop has already ended.
        if (!options.singleDates)
            continue;
        for (const CourseRuleSingleDate& t : data.singleDates) {
            const CourseRuleCourse* course = findCourse(data, t.kursId, t.standort);
            if (t.datum != day || !course || course->standort != standort ||
                (oneCourse && course->kursId != options.kursId))
                continue;
            // A single date carries its terminId in the place of the series id, with interval and
            // position 0.
            rows.push_back({course->standort, course->kursId, t.terminId, 0, 0, at(day, t.zeitStart),
                            at(day, t.zeitEnde), singleDateParticipants(data, *course, day, options),
                            t.bezeichnung.isEmpty() ? course->bezeichnung : t.bezeichnung, course->maxTeilnehmer});
        }
    }
    // Within a day the series come before the single dates, so a single date at 08:00 would
    // otherwise follow a series at 18:00. The id settles equal starts.
    std::sort(rows.begin(), rows.end(), [](const CourseDateRow& a, const CourseDateRow& b) {
        return std::tie(a.beginn, a.serienId) < std::tie(b.beginn, b.serienId);
    });
    return rows;
}
