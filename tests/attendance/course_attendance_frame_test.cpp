// The course attendance on the server: the course list and dates of a week, who is offered, the
// states and what saving writes, the locks of billed periods and the right to reset a recorded
// visit, and the attendance list as PDF.
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "components/grid/db_grid.h"
#include "course_attendance_test_support.h"
#include "data/dataset/dataset.h"
#include "support/rows.h"
#include "support/text.h"

namespace {

using CourseAttendance = CourseAttendanceTest;

// Gives the whole list as text, one entry per participant in list order, so that a single
// comparison covers who is offered, in which order and with which letter.
QStringList participants(const TFRAME_Kursanwesenheit& frame)
{
    return DatasetTexts(frame.ClientDataSet_Kursanwesenheit(), S("Kunde|RKV_ID|AW"));
}

// ToggleMark acts on the current row, so the participant is located first. Calling this twice for
// one name removes the mark again. A failed ASSERT leaves just this helper and not the test that
// called it.
void mark(TFRAME_Kursanwesenheit& frame, const QString& kunde)
{
    ASSERT_TRUE(frame.ClientDataSet_Kursanwesenheit().locate(S("Kunde"), kunde)) << kunde.toStdString();
    frame.ToggleMark();
}

// Starts from the Thursday 12 March 2026 with the 09:00 series current, then changes the data
// underneath, the filter, the course and the week one after another.
TEST_F(CourseAttendance, CoursesDatesAndWhoIsOffered)
{
    auto frame = openAttendance();
    // The course list: the two choices first, no course that runs daily only.
    EXPECT_EQ(DatasetTexts(frame->ADOQuery_Kurse_KW(), S("Kurs_ID")),
              (QStringList{S("0000000000"), S("##########"), S("KL00000002"), S("KL00000001")}));
    EXPECT_TRUE(frame->DBLookupComboBox_Kurs()->isEnabled());
    // The title joins the course name with its dates of the week, here two on the same Thursday.
    EXPECT_EQ(frame->Title(), S("Kursanwesenheit - Rückenfit Do 09:00 Do 10:30"));
    EXPECT_EQ(DatasetTexts(frame->ADOQuery_Kurstermine_KW(), S("Tag|Datum|Uhrzeit|Serien_ID")),
              (QStringList{S("Do|12.03.26|09:00|TM00000001"), S("Do|12.03.26|10:30|TM00000002")}));

    // Assigned without a visit in the series: "?" with a loose visit of the day, never physiotherapy.
    EXPECT_EQ(participants(*frame), (QStringList{S("Müller Anna|RR00000001|?"), S("Schmidt Peter|FR00000002|?")}));
    // Field values are read from the current row, so the participant is located before each group
    // of checks.
    ASSERT_TRUE(participant(*frame, S("Schmidt Peter")));
    Dataset& rows = frame->ClientDataSet_Kursanwesenheit();
    // Both loose visits of the day are kept in one field, separated by a comma; the saving test
    // shows that the first of them is the one used.
    EXPECT_EQ(rows.fieldByName(S("VIDs")).asString(), S("BV00000014,BV00000015"));
    EXPECT_EQ(rows.fieldByName(S("VRE")).asInteger(), -1) << "three visits this week reach twice a week";
    ASSERT_TRUE(participant(*frame, S("Müller Anna")));
    EXPECT_EQ(rows.fieldByName(S("VRE")).asInteger(), 48) << "50 units, two used";
    EXPECT_FALSE(frame->Locked());

    // Contracts are always offered; expired functional training and used-up rehabilitation sport not.
    Rows(db()).assignment("VG00000004", "TM00000001", "2026-01-08").insert();
    // The prescription now ends on 11 March, one day before the course date, which is enough to
    // drop Schmidt Peter.
    exec(S("UPDATE tab_rezepte SET GueltigBis='2026-03-11' WHERE Rezept_ID='FR00000002'"));
    // Two units prescribed and two used leave 2 - 2 = 0, so this prescription is no longer offered
    // either.
    exec(S("UPDATE tab_rezepte SET Anzahl=2 WHERE Rezept_ID='RR00000001'"));
    // The rows were changed directly in the database, so the frame has to read its list again.
    frame->LoadParticipants();
    EXPECT_EQ(participants(*frame), (QStringList{S("Müller Anna|VG00000004|?")}));

    // The filter keeps the last matching course; "--- Alle Kurse ---" shows every course's dates.
    frame->Edit_Kursfilter()->setText(S("aqu"));
    frame->ApplyCourseFilter();
    EXPECT_EQ(frame->KursId(), S("KL00000002"));
    // This course has a single date in the week, the Monday series TM00000003 listed below.
    EXPECT_EQ(frame->ADOQuery_Kurstermine_KW().recordCount(), 1);
    frame->ChooseCourse(S("0000000000"));
    // Choosing a course directly empties the filter, so the text does not go on naming a course
    // that is no longer chosen.
    EXPECT_TRUE(frame->Edit_Kursfilter()->text().isEmpty());
    EXPECT_EQ(DatasetTexts(frame->ADOQuery_Kurstermine_KW(), S("Tag|Serien_ID")),
              (QStringList{S("Mo|TM00000003"), S("Do|TM00000001"), S("Do|TM00000002")}));
    frame->SetWeek(Today().addDays(7));
    EXPECT_EQ(frame->KursId(), S("0000000000")) << "the choice stays when the week changes";
}

// Covers the ways a state reaches the database: linking a loose visit, writing a new one, updating
// a recorded one, and an update that finds no row.
TEST_F(CourseAttendance, SavingLinksInsertsUpdatesAndReportsWhatFailed)
{
    auto frame = openAttendance();
    Dataset& rows = frame->ClientDataSet_Kursanwesenheit();

    // "?" saved as A: the loose visit becomes the attendance at the course's start.
    mark(*frame, S("Schmidt Peter"));
    // The mark alone locks the frame, before a state is set.
    EXPECT_TRUE(frame->Locked());
    // Setting a state also takes the mark away. That is why Müller Anna is the one marked row when
    // E is set next.
    frame->SetAttendance(2);
    // E needs exactly one marked row; cancelling its reason stops the action.
    mark(*frame, S("Müller Anna"));
    // Answers are laid down before the action, because the input dialog opens inside
    // SetAttendance. An empty optional stands for cancelling it.
    dialogs->answerInput(std::nullopt);
    frame->SetAttendance(128);
    ASSERT_TRUE(participant(*frame, S("Müller Anna")));
    // After the cancel the row is still marked and has kept 256, the value of an assigned row
    // without a state, so the second attempt needs no new mark.
    EXPECT_EQ(rows.fieldByName(S("SEL")).asInteger(), 1);
    EXPECT_EQ(rows.fieldByName(S("Leistung")).asInteger(), 256);
    dialogs->answerInput(S("Arzttermin"));
    frame->SetAttendance(128);
    EXPECT_EQ(rows.fieldByName(S("AW")).asString(), S("E"));
    frame->Save();
    EXPECT_FALSE(frame->Locked());
    // BV00000014 is the first of the two loose visits. It has moved to the start of the course at
    // 09:00, carries state 2 and now has a detail row naming the series.
    EXPECT_EQ(text(S("SELECT CONCAT(Datum,'|',Leistung,'|',d.Serien_ID) FROM tab_besuchsverlauf v INNER JOIN "
                     "tab_besuchsverlauf_details d ON d.Verlauf_ID=v.Verlauf_ID AND d.Standort_ID=v.StandortID "
                     "WHERE v.Verlauf_ID='BV00000014'")),
              S("2026-03-12 09:00:00|2|TM00000001"));
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_besuchsverlauf WHERE RKV_ID='FR00000002'")), 3) << "no second visit";
    // For Müller Anna too the loose visit was used, and the reason typed in became its remark.
    EXPECT_EQ(text(S("SELECT CONCAT(Leistung,'|',Bemerkung) FROM tab_besuchsverlauf WHERE Verlauf_ID='BV00000011'")),
              S("128|Arzttermin"));
    EXPECT_EQ(participants(*frame), (QStringList{S("Müller Anna|RR00000001|E"), S("Schmidt Peter|FR00000002|A")}));
    EXPECT_EQ(dialogs->texts(), (std::vector<QString>{S("Entschuldigt weil..."), S("Entschuldigt weil...")}))
        << "the reason twice, nothing else";

    // Without a loose visit a new one is written in the series; a recorded visit is updated.
    exec(S("DELETE FROM tab_kurse_zuordnungen WHERE RKV_ID='RR00000001'"));
    // Both participants move to the 10:30 series, so the next part works on a date for which
    // nothing is recorded yet.
    Rows(db()).assignment("RR00000001", "TM00000002", "2026-01-08").insert();
    Rows(db()).assignment("FR00000002", "TM00000002", "2026-01-08").insert();
    // Taken out of its series and set to state 1, BV00000011 is not picked up as a loose visit.
    // Müller Anna therefore shows "--", and saving has to insert.
    exec(S("DELETE FROM tab_besuchsverlauf_details WHERE Verlauf_ID='BV00000011'"));
    exec(S("UPDATE tab_besuchsverlauf SET Leistung=1 WHERE Verlauf_ID='BV00000011'"));
    // Moving to another date reads its participants again, so the changes made above show without
    // a call of LoadParticipants.
    ASSERT_TRUE(frame->ADOQuery_Kurstermine_KW().locate(S("Serien_ID"), S("TM00000002")));
    EXPECT_EQ(participants(*frame), (QStringList{S("Müller Anna|RR00000001|--"), S("Schmidt Peter|FR00000002|?")}))
        << "Peter's other loose visit";
    mark(*frame, S("Müller Anna"));
    frame->SetAttendance(129);
    frame->Save();
    // The number of the new visit is not known beforehand, so it is found by prescription and
    // series. Its time is the start of this series, 10:30.
    EXPECT_EQ(text(S("SELECT CONCAT(Datum,'|',Leistung,'|',d.Serien_ID) FROM tab_besuchsverlauf v INNER JOIN "
                     "tab_besuchsverlauf_details d ON d.Verlauf_ID=v.Verlauf_ID AND d.Standort_ID=v.StandortID "
                     "WHERE v.RKV_ID='RR00000001' AND d.Serien_ID='TM00000002'")),
              S("2026-03-12 10:30:00|129|TM00000002"));

    // A write that finds nothing is named after the list was read again.
    mark(*frame, S("Müller Anna"));
    frame->SetAttendance(1);
    // Deleted after the frame has read the visit and taken the new state. Saving thus decides on
    // an update, and that update meets no row.
    exec(S("DELETE FROM tab_besuchsverlauf WHERE RKV_ID='RR00000001' AND Leistung=129"));
    frame->Save();
    EXPECT_TRUE(dialogs->wasShown(S("Die Anwesenheit folgender Teilnehmer wurde nicht gespeichert:\nMüller Anna")));
    // The list was read again after the failure: the deleted visit is gone, and the row is back at
    // "--" instead of showing the state that was not saved.
    EXPECT_EQ(participants(*frame), (QStringList{S("Müller Anna|RR00000001|--"), S("Schmidt Peter|FR00000002|?")}));
}

// Two locks are compared: Müller Anna's period is billed to the end of March, Schmidt Peter's
// prescription is corrected and provided. All of it is written before the frame opens and reads
// the rows.
TEST_F(CourseAttendance, BilledAndProvidedRowsStayAsTheyAre)
{
    courseVisit(S("BV00000021"), S("RR00000001"), S("09:00:00"), 2, S("TM00000001"));
    Rows(db()).billingStage("RR00000001", "TA", "2026-03-31").on("2026-04-02 09:00:00").insert();
    Rows(db()).billingStage("FR00000002", "bereitTA", "2999-12-31").on("2026-03-20 12:00:00").insert();
    exec(S("UPDATE tab_rezepte SET korrigiert=1 WHERE Rezept_ID='FR00000002'"));
    auto frame = openAttendance();
    mark(*frame, S("Müller Anna"));
    EXPECT_TRUE(
        dialogs->wasShown(S("Müller Anna: Zeitraum ist bereits abgerechnet und darf nicht mehr verändert werden!")));
    mark(*frame, S("Schmidt Peter"));
    EXPECT_TRUE(dialogs->wasShown(
        S("Schmidt Peter: Zeitraum ist korrigiert und zur Abrechnung bereitgestellt, Änderung nicht mehr erlaubt!")));
    // A refused mark leaves nothing behind, so the navigation stays free.
    EXPECT_EQ(frame->MarkedCount(), 0);
    EXPECT_FALSE(frame->Locked());

    // Marked all at once, the state leaves them alone and says why.
    dialogs->clear();
    // Selecting all marks locked rows as well, without the check made for a single mark.
    // SetAttendance must therefore check each row again.
    frame->ExtSelectAll()->trigger();
    EXPECT_EQ(frame->MarkedCount(), 2);
    frame->SetAttendance(2);
    // Both refusals come in one message. The ASSERT also protects the call of front() on an empty
    // list.
    ASSERT_EQ(dialogs->texts().size(), 1u);
    EXPECT_EQ(dialogs->texts().front(),
              S("Der Besuch von Müller Anna ist bereits abgerechnet und darf nicht verändert werden!\n\r\r"
                "\n\rDie Verordnung von Schmidt Peter ist korrigiert und bereitgestellt zur Abrechnung und darf "
                "nicht verändert werden!\n\r\r"));
    // The marks go even though no state was set; rows left marked would make Save refuse.
    EXPECT_EQ(frame->MarkedCount(), 0);
    frame->Save();
    // The one detail row is that of BV00000021, created at the start of the test.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_besuchsverlauf_details")), 1);
    EXPECT_EQ(participants(*frame), (QStringList{S("Müller Anna|RR00000001|A"), S("Schmidt Peter|FR00000002|?")}));
}

// The same reset is tried without the right, on a participant with no recorded visit, and then
// with the right.
TEST_F(CourseAttendance, ResettingARecordedVisitNeedsTheDeleteRight)
{
    window->signaturesOn = true;
    courseVisit(S("BV00000021"), S("RR00000001"), S("09:00:00"), 2, S("TM00000001"));
    auto frame = openAttendance();
    EXPECT_EQ(participants(*frame), (QStringList{S("Müller Anna|RR00000001|A"), S("Schmidt Peter|FR00000002|?")}));

    // Without the right: refused and named, nothing to save.
    mark(*frame, S("Müller Anna"));
    // ResetAttendance asks first, so the answer has to be ready before the call.
    dialogs->answer(DlgButton::Ok);
    frame->ResetAttendance();
    EXPECT_TRUE(dialogs->wasShown(S("Durch das Zurücksetzen des Anwesenheitsstatus")));
    EXPECT_TRUE(dialogs->wasShown(
        S("Der Besuch von Müller Anna darf nur mit dem Recht zum Löschen von Besuchen zurückgesetzt werden!")));
    ASSERT_TRUE(participant(*frame, S("Müller Anna")));
    // The refused row keeps its recorded state, so the Save below has nothing to delete.
    EXPECT_EQ(frame->ClientDataSet_Kursanwesenheit().fieldByName(S("Leistung")).asInteger(), 2);
    frame->Save();
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_besuchsverlauf WHERE Verlauf_ID='BV00000021'")), 1);

    // An assigned participant without a visit resets to nothing to save.
    mark(*frame, S("Schmidt Peter"));
    dialogs->answer(DlgButton::Ok);
    frame->ResetAttendance();
    ASSERT_TRUE(participant(*frame, S("Schmidt Peter")));
    // A row without a recorded visit returns to 256. It does not get 512, which is the value that
    // makes Save delete a recorded visit.
    EXPECT_EQ(frame->ClientDataSet_Kursanwesenheit().fieldByName(S("Leistung")).asInteger(), 256);

    // With the right: the visit goes with its day-list, series and signature rows.
    grantDelete(false, true, false);
    mark(*frame, S("Müller Anna"));
    dialogs->answer(DlgButton::Ok);
    frame->ResetAttendance();
    ASSERT_TRUE(participant(*frame, S("Müller Anna")));
    // Up to here the deletion is just noted in the row; the database changes with Save.
    EXPECT_EQ(frame->ClientDataSet_Kursanwesenheit().fieldByName(S("Leistung")).asInteger(), 512);
    frame->Save();
    for (const char* table :
         {"tab_besuchsverlauf", "tab_besuchsverlauf_details", "tab_tagesliste", "tab_besuchsverlauf_dsig"})
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM %1 WHERE Verlauf_ID='BV00000021'").arg(QLatin1String(table))), 0)
            << table;
    // With the recorded visit gone, the loose visit shows again, so the letter is "?" and not
    // "--".
    EXPECT_EQ(participants(*frame), (QStringList{S("Müller Anna|RR00000001|?"), S("Schmidt Peter|FR00000002|?")}));
}

// While rows are marked or changed, every control checked here that could load another list is
// disabled, since a reload would lose the unsaved states.
TEST_F(CourseAttendance, MarkingLocksTheNavigationUntilSavedOrDiscarded)
{
    auto frame = openAttendance();
    mark(*frame, S("Müller Anna"));
    EXPECT_TRUE(frame->Locked());
    EXPECT_FALSE(frame->DateTimePicker_Kurs_KW()->isEnabled());
    EXPECT_FALSE(frame->DBLookupComboBox_Standort()->isEnabled());
    EXPECT_FALSE(frame->DBLookupComboBox_Kurs()->isEnabled());
    EXPECT_FALSE(frame->ZorvDevDbGrid_Kurstermine()->isEnabled());
    EXPECT_FALSE(frame->Edit_Kursfilter()->isEnabled());
    EXPECT_FALSE(frame->CanPrint()) << "unsaved changes are not printed";

    // A mark without a state counts as an unfinished action, so Save refuses and the row stays
    // marked for the next step.
    frame->Save();
    EXPECT_TRUE(dialogs->wasShown(
        S("Vor dem Speichern muss der aktuelle Vorgang\r\nabgeschlossen oder die Auswahl entfernt werden!")));
    // The state ends the open action but leaves an unsaved change, which Discard then has to undo.
    frame->SetAttendance(1);
    frame->Discard();
    EXPECT_FALSE(frame->Locked());
    EXPECT_TRUE(frame->ZorvDevDbGrid_Kurstermine()->isEnabled());
    EXPECT_TRUE(frame->DBLookupComboBox_Kurs()->isEnabled());
    EXPECT_EQ(participants(*frame), (QStringList{S("Müller Anna|RR00000001|?"), S("Schmidt Peter|FR00000002|?")}));
    EXPECT_EQ(frame->MarkedCount(), 0);
    // Neither the refused Save nor Discard has written anything.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_besuchsverlauf_details")), 0);

    // Two markings of a row cancel each other.
    mark(*frame, S("Müller Anna"));
    mark(*frame, S("Müller Anna"));
    // The net effect is no mark, so what counts is the current state and not the number of clicks.
    EXPECT_EQ(frame->MarkedCount(), 0);
}

TEST_F(CourseAttendance, AttendanceListAsPdf)
{
    courseVisit(S("BV00000021"), S("RR00000001"), S("09:00:00"), 2, S("TM00000001"));
    auto frame = openAttendance();
    // Nothing is marked or changed after opening, which is what printing requires.
    ASSERT_TRUE(frame->CanPrint());
    const QString text = PrintedText(*frame, S("Kursanwesenheit"));
    EXPECT_TRUE(text.contains(S("Kursanwesenheit - Rückenfit am 12.03.2026 09:00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(S("Müller Anna")));
    EXPECT_TRUE(text.contains(S("FKT"))) << "functional training counts by week";
    // The total counts the offered participants, including Schmidt Peter, who has no recorded
    // attendance.
    EXPECT_TRUE(text.contains(S("Teilnehmer: 2")));
}

} // namespace
