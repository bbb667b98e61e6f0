// Who sees and may change which appointments, and the writes of the calendar settings.
#include <gtest/gtest.h>

#include "calendar_test_support.h"
#include "data/core/db_connection.h"
#include "shell/session/session_context.h"
#include "staff/calendar/calendar_rights.h"
#include "staff/record/calendar_record.h"
#include "support/qstring_print.h"
#include "support/text.h"

namespace {

// Anna, the user of the base fixture, meets a different case in each calendar: she owns the first,
// may read the second, has no grant on the third, and the fourth has no owner. The first three
// hold one appointment each, so rights can be asked by Termin_ID.
class CalendarRightsTest : public CalendarDbTest {
protected:
    void SetUp() override
    {
        CalendarDbTest::SetUp();
        rows.calendar(S("KA00000001"), S("MA00000001"), S("Anna privat"));
        rows.calendar(S("KA00000002"), S("MA00000003"), S("Carl lesbar"));
        rows.calendar(S("KA00000003"), S("MA00000003"), S("Carl geheim"));
        // Stays out of both expected lists below, as even an administrator is shown only calendars
        // with an owner.
        rows.calendar(S("KA00000004"), S(""), S("Ohne Besitzer"));
        rows.grant(S("KA00000002"), S("MA00000001"), 1);
        // All four bits are set, but for Bert. Anna must gain nothing from a grant made to someone
        // else.
        rows.grant(S("KA00000003"), S("MA00000002"), 15);
        rows.termin(S("TM00000001"), S("KA00000001"), D("2024-06-17"), 600, 660, S("Eigen"));
        rows.termin(S("TM00000002"), S("KA00000002"), D("2024-06-17"), 600, 660, S("Gelesen"));
        rows.termin(S("TM00000003"), S("KA00000003"), D("2024-06-17"), 600, 660, S("Fremd"));
    }
    // Keeps the order of the query, so the comparisons check the sorting too. It reads the
    // fixture's user at the time of the call and therefore follows asAdministrator().
    QStringList visible() const
    {
        QStringList ids;
        const SqlRows result = db().select(SqlCalendarsVisible(user.IstAdmin, user.Mitarbeiter_ID));
        for (size_t i = 0; i < result.rows.size(); ++i)
            ids << result.value(i, S("Kalender_ID")).toString();
        return ids;
    }
};

// A right is asked for an appointment, and the answer depends on the calendar it lies in.
// Ownership needs no grant row, and an empty id has no rights.
TEST_F(CalendarRightsTest, RightsFollowOwnerGrantAndAdministrator)
{
    struct Case {
        const char* name;
        bool admin;
        const char* terminId;
        bool lesen, bearbeiten, erstellen, loeschen;
    };
    const Case cases[] = {
        {"owner without a grant row", false, "TM00000001", true, true, true, true},
        {"grant Lesen only", false, "TM00000002", true, false, false, false},
        {"no grant", false, "TM00000003", false, false, false, false},
        {"empty id", false, "", false, false, false, false},
        {"administrator on a foreign calendar", true, "TM00000003", true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // There is no way back to Anna within a test, so the administrator case has to remain the
        // last in the table.
        c.admin ? asAdministrator() : void();
        const QString id = S(c.terminId);
        EXPECT_EQ(HasTerminRight(context, TerminRight::Lesen, id), c.lesen);
        EXPECT_EQ(HasTerminRight(context, TerminRight::Bearbeiten, id), c.bearbeiten);
        EXPECT_EQ(HasTerminRight(context, TerminRight::Erstellen, id), c.erstellen);
        EXPECT_EQ(HasTerminRight(context, TerminRight::Loeschen, id), c.loeschen);
    }
}

TEST_F(CalendarRightsTest, UsersSeeOwnAndReadableCalendarsAdministratorsEveryOwnedOne)
{
    EXPECT_EQ(visible(), (QStringList{S("KA00000001"), S("KA00000002")}));
    // Bert's full grant on "Carl geheim" is no reason for the administrator to see less.
    asAdministrator();
    // The third calendar now comes before the second: "Carl geheim" sorts ahead of "Carl lesbar".
    EXPECT_EQ(visible(), (QStringList{S("KA00000001"), S("KA00000003"), S("KA00000002")}));
    // An administrator's list does not depend on the employee id, so an empty one still returns
    // rows, with the owner's name as surname, first name.
    const SqlRows named = db().select(SqlCalendarsVisible(true, {}));
    EXPECT_EQ(named.value(0, S("Mitarbeiter")).toString(), S("Arbeit, Anna"));
}

// Walks one calendar through creation, a failing creation and a change. The reservation table must
// be empty after success and after failure, or the id would stay blocked.
TEST_F(CalendarRightsTest, ANewCalendarKeepsItsIdReservedUntilSavedAndLeavesNoneBehind)
{
    // The four parts are the calendar as shown, the calendar wanted, the grants as shown and the
    // grants wanted. For a new calendar the shown parts and the id are empty, and the id is
    // returned.
    const QString id = SaveCalendar(
        context, {{}, {{}, S("MA00000001"), S("Team"), 0x0000A967, S("Besprechungen")}, {}, {{S("MA00000003"), 3}}});
    // The next number after the four calendars from SetUp.
    EXPECT_EQ(id, S("KA00000005"));
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM systab_sperrtabelle")), 0);
    EXPECT_EQ(db().scalar(S("SELECT Berechtigungen FROM tab_mitarbeiter_kalender_berechtigungen WHERE "
                            "Kalender_ID='KA00000005' AND Berechtigter_Mitarbeiter='MA00000003'"))
                  .toInt(),
              3);
    // A failed post (title too long for the column) releases the reservation as well.
    EXPECT_THROW((void)SaveCalendar(context, {{}, {{}, S("MA00000001"), QString(60, u'x'), 0, {}}, {}, {}}), DataError);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM systab_sperrtabelle")), 0);
    // Four from SetUp and the one saved above; the failed one left no row.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_mitarbeiter_kalender")), 5);
    // A grantee replaced by another one.
    const CalendarRecord saved{id, S("MA00000001"), S("Team"), 0x0000A967, S("Besprechungen")};
    // The shown parts repeat what was stored before, the others hold the new state. The returned
    // id is unchanged.
    EXPECT_EQ(SaveCalendar(context, {saved,
                                     {id, S("MA00000001"), S("Team 2"), 0x0000A967, {}},
                                     {{S("MA00000003"), 3}},
                                     {{S("MA00000002"), 1}}}),
              id);
    // One row means that the grant of MA00000003 was removed and not merely joined by the new one.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_mitarbeiter_kalender_berechtigungen WHERE Kalender_ID='KA00000005'")),
              1);
    EXPECT_EQ(db().scalar(S("SELECT Titel FROM tab_mitarbeiter_kalender WHERE Kalender_ID='KA00000005'")).toString(),
              S("Team 2"));
}

// The first calendar holds each form an appointment can take here: a single one, a weekly series,
// a moved occurrence and a removed one. The second has one appointment that every test must leave
// in place.
class CalendarDeleteTest : public CalendarDbTest {
protected:
    void SetUp() override
    {
        CalendarDbTest::SetUp();
        rows.calendar(S("KA00000001"), S("MA00000001"), S("Alt"));
        rows.calendar(S("KA00000002"), S("MA00000001"), S("Neu"));
        rows.grant(S("KA00000001"), S("MA00000003"), 1);
        rows.termin(S("TM00000001"), S("KA00000001"), D("2025-03-06"), 600, 660, S("Einzeln"));
        rows.series(S("TM00000002"), S("ST00000001"), S("KA00000001"), 2, D("2025-03-05"), 600, 660);
        rows.termin(S("TM00000003"), S("KA00000001"), D("2025-03-13"), 840, 900, S("Verschoben"), S("ST"));
        rows.exception(S("TM00000003"), S("ST00000001"), 1, S("TM00000002"));
        // No appointment carries this id, so the row exists only as an exception. A deletion that
        // went by appointment ids alone would miss it.
        rows.exception(S("XX00000002"), S("ST00000001"), 2, S("TM00000002"));
        rows.termin(S("TM00000009"), S("KA00000002"), D("2025-03-06"), 600, 660, S("Bleibt"));
    }
    QStringList inNewCalendar() const { return listed({S("KA00000002")}, D("2025-03-03"), D("2025-03-30")); }
};

// The listing taken before the move serves as the expectation, so dates, positions and ids all
// have to survive the change of calendar.
TEST_F(CalendarDeleteTest, MovingKeepsSeriesAndExceptionsUnderTheNewCalendar)
{
    const QStringList before = listed({S("KA00000001")}, D("2025-03-03"), D("2025-03-30"));
    ASSERT_TRUE(DeleteCalendar(db(), S("KA00000001"), CalendarDeleteMode::MoveTermine, S("KA00000002")));
    QStringList expected = before;
    // The old list starts with 05.03. and 06.03. TM00000001. TM00000009 has the same day and time
    // as the latter and follows it by id, which gives index 2.
    expected.insert(2, S("06.03. 10:00 TM00000009"));
    EXPECT_EQ(inNewCalendar(), expected);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_termine_serienex")), 2);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_mitarbeiter_kalender WHERE Kalender_ID='KA00000001'")), 0);
    // The only grant belonged to the deleted calendar; it is dropped and not carried over to the
    // target.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_mitarbeiter_kalender_berechtigungen")), 0);
}

TEST_F(CalendarDeleteTest, RefusedMovesChangeNothing)
{
    // A calendar cannot be moved into itself, and a move needs a target. Both are refused before
    // anything is written, so every count stays as SetUp left it.
    for (const QString& target : {S("KA00000001"), QString()}) {
        EXPECT_FALSE(DeleteCalendar(db(), S("KA00000001"), CalendarDeleteMode::MoveTermine, target));
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_mitarbeiter_kalender")), 2);
        // The single appointment, the master of the series and the moved occurrence.
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_kalender_termine WHERE Kalender_ID='KA00000001'")), 3);
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_mitarbeiter_kalender_berechtigungen")), 1);
    }
}

// The remaining single rows all belong to TM00000009 and its calendar. Both exceptions must be
// gone, including the one that has no appointment.
TEST_F(CalendarDeleteTest, DeletingTheAppointmentsTakesSeriesAndExceptionsAlong)
{
    ASSERT_TRUE(DeleteCalendar(db(), S("KA00000001"), CalendarDeleteMode::DeleteTermine));
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_termine")), 1);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_kalender_termine")), 1);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_termine_serien")), 0);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_termine_serienex")), 0);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_mitarbeiter_kalender")), 1);
    EXPECT_EQ(inNewCalendar(), QStringList{S("06.03. 10:00 TM00000009")});
}

} // namespace
