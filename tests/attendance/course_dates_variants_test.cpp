#include <QStringList>

#include <gtest/gtest.h>
#include <set>
#include <tuple>

#include "data/core/db_connection.h"
#include "data/domain/course_date_rule.h"
#include "data/domain/course_dates_sql.h"
#include "support/rows.h"
#include "support/server_clock.h"
#include "support/test_database.h"
#include "support/text.h"

namespace {

// Two locations whose courses share ids; weekly, two-weekly, four-weekly and daily series with
// places and leaders, cancellations, single dates, assignments with ends and starts on date
// days, and visits on a single date.
CourseRuleData Fixture()
{
    CourseRuleData d;
    const QDate open;
    d.courses = {
        {S("KL00000001"), 1, S("Rücken"), D("2025-01-01"), open, 12},
        {S("KL00000002"), 1, S("Wasser"), D("2025-01-01"), D("2025-06-20"), 10}, // ends on a Friday
        {S("KL00000003"), 1, S("Täglich"), D("2025-06-01"), open, 8},
        {S("KL00000001"), 2, S("Nord"), D("2025-01-01"), open, 15},
    };
    d.series = {
        // Weekly from Wednesday 4 June 2025, until Wednesday 25 June (inclusive).
        {S("TM00000001"),
         S("KL00000001"),
         1,
         D("2025-06-04"),
         D("2025-06-25"),
         2,
         17 * 60,
         17 * 60 + 45,
         {},
         1,
         S("MA00000001")},
        // Two-weekly from Sunday 1 June: 15 June position 1, 29 June position 2.
        {S("TM00000002"), S("KL00000001"), 1, D("2025-06-01"), open, 3, 9 * 60, 10 * 60, S("Sonntagsrücken"), 2,
         S("MA00000002")},
        // Weekly on Fridays, the course ends on 20 June.
        {S("TM00000003"), S("KL00000002"), 1, D("2025-05-02"), open, 2, 8 * 60, 9 * 60, {}, 1, S("MA00000002")},
        // Four-weekly on Saturdays.
        {S("TM00000004"), S("KL00000002"), 1, D("2025-05-17"), open, 4, 11 * 60, 12 * 60, {}, 2, S("MA00000001")},
        // Daily.
        {S("TM00000005"), S("KL00000003"), 1, D("2025-06-01"), open, 1, 7 * 60, 7 * 60 + 30, {}, 1, S("MA00000001")},
        // The same series id at location 2.
        {S("TM00000001"), S("KL00000001"), 2, D("2025-06-02"), open, 2, 18 * 60, 19 * 60, {}, 1, S("MA00000003")},
    };
    d.cancellations = {
        {S("TM00000001"), 1, 2},  // 18 June
        {S("TM00000005"), 1, 10}, // 11 June, daily
        {S("TM00000001"), 2, 1},  // 9 June at location 2
    };
    d.singleDates = {
        {S("KT00000001"), 1, S("KL00000001"), D("2025-06-12"), 10 * 60, 11 * 60, S("Sondertermin")},
        {S("KT00000002"), 2, S("KL00000001"), D("2025-06-12"), 10 * 60, 11 * 60, {}},
    };
    d.assignments = {
        {S("RR00000001"), 1, S("TM00000001"), D("2025-06-04"), D("2025-06-11")}, // ends on a date's day
        {S("RR00000002"), 1, S("TM00000001"), D("2025-06-12"), open},            // starts the day after
        {S("VG00000001"), 1, S("TM00000001"), D("2025-01-01"), open},
        {S("RR00000001"), 1, S("TM00000002"), D("2025-06-01"), open},
        {S("RR00000003"), 1, S("TM00000003"), D("2025-05-01"), open},
        {S("RR00000004"), 2, S("TM00000001"), D("2025-06-01"), open},
    };
    d.prescriptions = {{S("RR00000001"), 1}, {S("RR00000002"), 1}, {S("RR00000003"), 1}, {S("RR00000004"), 2}};
    d.visits = {
        {S("RR00000001"), 1, QDateTime(D("2025-06-12"), QTime(10, 2)), 2},
        {S("RR00000003"), 1, QDateTime(D("2025-06-12"), QTime(8, 0)), 2},  // another course
        {S("RR00000002"), 1, QDateTime(D("2025-06-12"), QTime(10, 5)), 1}, // ill, no attendance
        {S("RR00000004"), 2, QDateTime(D("2025-06-12"), QTime(10, 1)), 2},
    };
    return d;
}

// An empty name is no name of its own.
QVariant NameOrNull(const QString& bezeichnung)
{
    return bezeichnung.isEmpty() ? QVariant() : bezeichnung;
}

void Store(DbConnection& db, const CourseRuleData& d)
{
    const Rows rows(db);
    for (const CourseRuleCourse& c : d.courses)
        rows.course(c.kursId, c.bezeichnung, c.gueltigAb)
            .at(c.standort)
            .until(c.gueltigBis)
            .places(c.maxTeilnehmer)
            .insert();
    for (const CourseRuleSeries& s : d.series) {
        rows.series(s.serienId, s.kursId, s.gueltigAb)
            .at(s.standort)
            .until(s.gueltigBis)
            .times(s.zeitStart, s.zeitEnde)
            .interval(s.intervall)
            .set("Bezeichnung", NameOrNull(s.bezeichnung))
            .held(s.kursortId, s.kursleiterId)
            .insert();
    }
    for (const CourseRuleCancellation& c : d.cancellations)
        rows.cancelledDate(c.serienId, c.seriePos).at(c.standort).insert();
    for (const CourseRuleSingleDate& t : d.singleDates) {
        rows.courseDate(t.terminId, t.kursId, t.datum, t.zeitStart, t.zeitEnde)
            .at(t.standort)
            .set("Bezeichnung", NameOrNull(t.bezeichnung))
            .insert();
    }
    for (const CourseRuleAssignment& a : d.assignments)
        rows.assignment(a.rkvId, a.serienId, a.gueltigAb, a.gueltigBis).at(a.standort).insert();
    for (const auto& [id, standort] : d.prescriptions)
        rows.prescription(id, "KN00000001").at(standort).insert();
    int n = 0;
    for (const CourseRuleVisit& v : d.visits)
        rows.visit(RecordId("BV", ++n), v.rkvId, v.datum).at(v.standort).leistung(v.leistung).insert();
}

std::vector<CourseDateRow> DateRows(const SqlRows& rows)
{
    std::vector<CourseDateRow> list;
    for (size_t i = 0; i < rows.rows.size(); ++i) {
        const auto v = [&](const char* column) { return rows.value(i, QLatin1String(column)); };
        list.push_back({v("Standort_ID").toInt(), v("Kurs_ID").toString(), v("Serien_ID").toString(),
                        v("SerieIntervall").toInt(), v("SeriePos").toInt(), v("Beginn").toDateTime(),
                        v("Ende").toDateTime(), v("AnzTN").toInt(), v("Bezeichnung").toString(),
                        v("MaxTeilnehmer").toInt()});
    }
    return list;
}

// "TM00000002@06-15#1" for a quick look at which dates came.
QStringList Keys(const std::vector<CourseDateRow>& rows)
{
    QStringList keys;
    for (const CourseDateRow& r : rows)
        keys << r.serienId + u'@' + r.beginn.toString(S("MM-dd")) + u'#' + QString::number(r.seriePos);
    return keys;
}

class CourseDateVariants : public DbTest {
public:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        db().execute(S("SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci"));
        SetServerClock(db(), QDateTime(D("2025-06-10"), QTime(9, 0)));
        Store(db(), Fixture());
    }
    static void TearDownTestSuite()
    {
        SetServerClock(db(), QDateTime());
        DbTest::TearDownTestSuite();
    }

protected:
    static std::vector<CourseDateRow> Query(int standort, const CourseDatesOptions& options, const QDate& from,
                                            const QDate& to)
    {
        return DateRows(db().select(SqlCourseDates(standort, options, from, to)));
    }
    // The statement's rows in the generator's order (the screens order by Beginn; equal starts
    // by series id here).
    static std::vector<CourseDateRow> Sorted(std::vector<CourseDateRow> rows)
    {
        std::sort(rows.begin(), rows.end(), [](const CourseDateRow& a, const CourseDateRow& b) {
            return std::tie(a.beginn, a.serienId) < std::tie(b.beginn, b.serienId);
        });
        return rows;
    }
};

TEST_F(CourseDateVariants, EveryVariantYieldsWhatTheRuleSays)
{
    const CourseRuleData data = Fixture();
    const struct {
        const char* name;
        int standort;
        CourseDatesOptions options;
    } variants[] = {
        {"plan", 1, CoursePlanDates(0, {})},
        {"plan, place 1", 1, CoursePlanDates(1, {})},
        {"plan, leader MA00000002", 1, CoursePlanDates(0, S("MA00000002"))},
        {"plan, place 2 and leader MA00000001", 1, CoursePlanDates(2, S("MA00000001"))},
        {"plan, location 2", 2, CoursePlanDates(0, {})},
        {"participants, Rücken", 1, ParticipantAssignmentDates(S("KL00000001"))},
        {"participants, Wasser", 1, ParticipantAssignmentDates(S("KL00000002"))},
        {"participants, daily course", 1, ParticipantAssignmentDates(S("KL00000003"))},
        {"service", 1, ServiceAssignmentDates()},
        {"service, location 2", 2, ServiceAssignmentDates()},
        {"attendance", 1, CourseDatesOptions{}},
    };
    const std::pair<QDate, QDate> periods[] = {
        {D("2025-06-02"), D("2025-06-08")}, {D("2025-06-09"), D("2025-06-15")}, {D("2025-06-16"), D("2025-06-22")},
        {D("2025-06-23"), D("2025-06-29")}, {D("2025-06-12"), D("2025-06-12")}, {D("2025-05-26"), D("2025-07-06")},
    };
    for (const auto& v : variants) {
        for (const auto& [from, to] : periods) {
            SCOPED_TRACE(std::string(v.name) + " " + from.toString(Qt::ISODate).toStdString());
            const std::vector<CourseDateRow> rows = Query(v.standort, v.options, from, to);
            EXPECT_EQ(Sorted(rows), GenerateCourseDates(data, v.standort, v.options, from, to));
            // The screens' own order.
            if (!v.options.orderBy.isEmpty()) {
                EXPECT_TRUE(
                    std::is_sorted(rows.begin(), rows.end(),
                                   [](const CourseDateRow& a, const CourseDateRow& b) { return a.beginn < b.beginn; }));
            }
        }
    }
}

TEST_F(CourseDateVariants, TheRuleAtItsEdges)
{
    const QDate june1 = D("2025-06-01"), june30 = D("2025-06-30");
    // Weekly from a Wednesday: only Wednesdays, the first with position 0, none before; the
    // series' end (25 June) is a date; 18 June (position 2) is cancelled where cancellations drop.
    EXPECT_EQ(Keys(Query(1, ParticipantAssignmentDates(S("KL00000001")), june1, june30)).filter(S("TM00000001")),
              QStringList({S("TM00000001@06-04#0"), S("TM00000001@06-11#1"), S("TM00000001@06-18#2"),
                           S("TM00000001@06-25#3")}));
    EXPECT_EQ(Keys(Query(1, CoursePlanDates(0, {}), june1, june30)).filter(S("TM00000001")),
              QStringList({S("TM00000001@06-04#0"), S("TM00000001@06-11#1"), S("TM00000001@06-25#3")}));
    // Two-weekly from 1 June: 15 and 29 June with positions 1 and 2, nothing on 8 or 22 June.
    EXPECT_EQ(Keys(Query(1, ServiceAssignmentDates(), june1, june30)).filter(S("TM00000002")),
              QStringList({S("TM00000002@06-01#0"), S("TM00000002@06-15#1"), S("TM00000002@06-29#2")}));
    // The course ends on Friday 20 June: its Friday series stops there, the four-weekly one too.
    EXPECT_EQ(Keys(Query(1, ParticipantAssignmentDates(S("KL00000002")), june1, june30)),
              QStringList({S("TM00000003@06-06#5"), S("TM00000003@06-13#6"), S("TM00000004@06-14#1"),
                           S("TM00000003@06-20#7")}));

    // Daily series only in the plan, with their cancellation.
    const QDate june11 = D("2025-06-11");
    EXPECT_EQ(Keys(Query(1, CoursePlanDates(0, {}), june11.addDays(-1), june11)).filter(S("TM00000005")),
              QStringList({S("TM00000005@06-10#9")}));
    EXPECT_TRUE(Keys(Query(1, ServiceAssignmentDates(), june1, june30)).filter(S("TM00000005")).isEmpty());
    EXPECT_TRUE(Keys(Query(1, ParticipantAssignmentDates(S("KL00000003")), june1, june30)).isEmpty());

    // Single dates in the plan and the service dialog, never in the participant assignment; at
    // their own location; counting the attendances of the course's prescriptions that day, once
    // per assignment row (RR00000001 sits in two series of the course).
    const QDate june12 = D("2025-06-12");
    const std::vector<CourseDateRow> plan = Query(1, CoursePlanDates(0, {}), june12, june12);
    const auto single =
        std::find_if(plan.begin(), plan.end(), [](const auto& r) { return r.serienId == S("KT00000001"); });
    ASSERT_NE(single, plan.end());
    EXPECT_EQ(std::tie(single->serieIntervall, single->seriePos, single->anzTN, single->bezeichnung),
              std::make_tuple(0, 0, 2, S("Sondertermin")));
    EXPECT_FALSE(Keys(Query(1, ServiceAssignmentDates(), june12, june12)).filter(S("KT00000001")).isEmpty());
    EXPECT_TRUE(Keys(Query(1, ParticipantAssignmentDates(S("KL00000001")), june1, june30)).filter(S("KT")).isEmpty());
    EXPECT_TRUE(Keys(Query(2, CoursePlanDates(0, {}), june12, june12)).filter(S("KT00000001")).isEmpty());
    // A leader filter keeps the single date but counts only the leader's series' participants.
    const std::vector<CourseDateRow> byLeader = Query(1, CoursePlanDates(0, S("MA00000002")), june12, june12);
    const auto filtered =
        std::find_if(byLeader.begin(), byLeader.end(), [](const auto& r) { return r.serienId == S("KT00000001"); });
    ASSERT_NE(filtered, byLeader.end());
    EXPECT_EQ(filtered->anzTN, 1); // only the two-weekly series is MA00000002's

    // An assignment ending on the day of a date still counts it; one starting the day after not.
    const std::vector<CourseDateRow> week = Query(1, ParticipantAssignmentDates(S("KL00000001")), june11, june11);
    ASSERT_EQ(week.size(), 1u);
    EXPECT_EQ(week[0].anzTN, 2); // RR00000001 (ends 11 June) and VG00000001; not RR00000002
}

TEST_F(CourseDateVariants, TheServiceVariantCarriesTheValidity)
{
    const SqlRows rows = db().select(SqlCourseDates(1, ServiceAssignmentDates(), D("2025-06-09"), D("2025-06-15")));
    ASSERT_FALSE(rows.isEmpty());
    for (size_t i = 0; i < rows.rows.size(); ++i) {
        const QString id = rows.value(i, S("Serien_ID")).toString();
        SCOPED_TRACE(id.toStdString());
        if (id == S("TM00000001")) {
            EXPECT_EQ(rows.value(i, S("GueltigAb")).toDate(), D("2025-06-04"));
            EXPECT_EQ(rows.value(i, S("GueltigBis")).toDate(), D("2025-06-25"));
        } else if (id == S("TM00000002")) {
            EXPECT_TRUE(rows.value(i, S("GueltigBis")).isNull());
        } else if (id == S("KT00000001")) {
            // A single date is valid on its own day, whatever today is.
            EXPECT_EQ(rows.value(i, S("GueltigAb")).toDate(), D("2025-06-12"));
            EXPECT_EQ(rows.value(i, S("GueltigBis")).toDate(), D("2025-06-12"));
        }
        // Beginn, then Bezeichnung.
        if (i > 0) {
            const auto prev = std::make_pair(rows.value(i - 1, S("Beginn")).toDateTime(),
                                             rows.value(i - 1, S("Bezeichnung")).toString());
            const auto cur =
                std::make_pair(rows.value(i, S("Beginn")).toDateTime(), rows.value(i, S("Bezeichnung")).toString());
            EXPECT_LE(prev.first, cur.first);
        }
    }
}

} // namespace
