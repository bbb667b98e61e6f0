/*
 * Drives the dialog that assigns customers to a course series, against real tables. A category
 * fills the customers, the current customer fills the services, and AddParticipant takes the
 * current service into the participant list of the selected date. Additions, removals and edited
 * periods are held in the dialog until Save writes them to tab_kurse_zuordnungen or Discard drops
 * them. The tests therefore compare two states: the dialog's datasets and the stored rows read
 * back with SQL.
 */
#include <QComboBox>
#include <QDateEdit>

#include <gtest/gtest.h>

#include "attendance/courses/participant_assignment_dialog.h"
#include "components/grid/db_grid.h"
#include "course_test_support.h"
#include "data/dataset/dataset.h"
#include "data/dataset/dataset_model.h"
#include "support/rows.h"
#include "support/text.h"

namespace {

using Dlg = TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN;

// Two courses with four series between them; the tests work in the week of Monday 9 June 2025 and
// mostly on the Wednesday series TM00000001.
class ParticipantAssignment : public CourseScreenTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the database and the window used below belong to it.
        CourseScreenTest::SetUp();
        storeMasterData();
        // Twelve places on Wednesdays at 17:00, a Friday series, a daily one.
        const Rows rows(db());
        rows.course("KL00000001", "Rücken", "2025-01-01").places(12).insert();
        rows.course("KL00000002", "Wasser", "2025-01-01").places(8).insert();
        // Times are minutes since midnight: 1020 is 17:00, 1065 is 17:45. The start date also
        // fixes the weekday, 2025-01-01 being a Wednesday.
        rows.series("TM00000001", "KL00000001", "2025-01-01").times(1020, 1065).held(1, "MA00000001").insert();
        // Held without a room or a leader, so the dates list has to cope with both being empty.
        rows.series("TM00000002", "KL00000001", "2025-01-03").times(600, 645).held(0, "").insert();
        rows.series("TM00000003", "KL00000001", "2025-01-01")
            .times(420, 450)
            .interval(1)
            .held(1, "MA00000001")
            .insert();
        // Belongs to the other course; an assignment here must survive a removal from TM00000001.
        rows.series("TM00000004", "KL00000002", "2025-01-02")
            .times(900, 960)
            .interval(3)
            .held(2, "MA00000002")
            .insert();
        // Removing a participant depends on this right; the last test withdraws it for a while.
        window->user.LoeschKurszuordnungen = true;
    }

    std::unique_ptr<Dlg> open(const char* serienId = "TM00000001")
    {
        auto dialog = std::make_unique<Dlg>();
        // EXPECT rather than ASSERT, because ASSERT can only return from a void function and this
        // one returns the dialog.
        EXPECT_TRUE(dialog->LoadCourse(1, S("KL00000001"), S(serienId),
                                       Dlg::lcRestrictCourse | Dlg::lcLocateSeries | Dlg::lcReloadCategories));
        return dialog;
    }
    // Eleven further customers with a prescription each, all in the Wednesday series.
    void fillWednesday(int count)
    {
        for (int i = 1; i <= count; ++i) {
            // Numbers from 101 up give RR00000101 and so on, which the pattern in stored() filters
            // out. That holds up to a count of 99; RR00000200 would no longer match.
            const QString kunde = RecordId("KN", 100 + i);
            const QString rezept = RecordId("RR", 100 + i);
            const Rows rows(db());
            rows.customer(kunde, "Gast", S("Teilnehmer %1").arg(i, 2, 10, QLatin1Char('0'))).insert();
            rows.prescription(rezept, kunde).units(50).insert();
            rows.assignment(rezept, "TM00000001", "2025-01-01").insert();
        }
    }
    static QStringList names(const Dataset& d, const char* field)
    {
        QStringList list;
        // Reads by row index instead of stepping through the dataset, since the tests depend on
        // which record is current.
        for (int i = 0; i < d.recordCount(); ++i)
            list << d.rowValue(i, d.fieldByName(S(field))).toString();
        return list;
    }
    QStringList stored()
    {
        // IFNULL keeps an open end visible as "-"; CONCAT_WS would otherwise drop it. The sort
        // makes the lists comparable whatever order the rows were written in.
        const SqlRows rows =
            db().select(S("SELECT CONCAT_WS(' ',RKV_ID,Serien_ID,GueltigAb,IFNULL(GueltigBis,'-')) FROM "
                          "tab_kurse_zuordnungen WHERE RKV_ID NOT LIKE 'RR000001%' ORDER BY 1"));
        QStringList list;
        for (const QVariantList& row : rows.rows)
            list << row.value(0).toString();
        return list;
    }
    // The AFP cell of the current date is drawn in red.
    static bool afpRed(Dlg& dialog)
    {
        // recNo counts from 1 and grid rows from 0, so the first date is row 0.
        return CellIsRed(*dialog.findChild<TZorvDevDbGrid*>(S("DBGrid_Termine")),
                         dialog.ADOQuery_Kurstermine().recNo() - 1, S("AFP"));
    }
};

TEST_F(ParticipantAssignment, CategoriesCustomersAndServicesWithUnitsLeft)
{
    // A functional-training prescription with 40 units: 40 used, then 39.
    for (int i = 1; i <= 40; ++i) {
        Rows(db()).visit(RecordId("BV", i), "FR00000003", "2025-03-01 10:00:00").leistung(2).insert();
    }
    const auto dialog = open();
    EXPECT_EQ(names(dialog->ADOQuery_Kategorien(), "Kategorie"),
              QStringList({S("--- Kundenkategorie auswählen ---"), S("Funktionstraining"), S("Physiotherapie"),
                           S("Rehabilitationssport"), S("Vertragskunden")}));
    // The placeholder entry is no category, so the customer query stays closed rather than open
    // and empty.
    EXPECT_FALSE(dialog->ADOQuery_Kunden().active());

    // The number is the category's key, not its place in the list: 1 brings Rehabilitationssport,
    // which stands fourth among the names.
    dialog->SetCategory(1);
    // The inactive customer is left out; one row per customer with two prescriptions.
    EXPECT_EQ(names(dialog->ADOQuery_Kunden(), "Kunde"), QStringList({S("Müller, Anna")}));
    EXPECT_EQ(names(dialog->ADOQuery_Leistungen(), "Leistung"),
              QStringList({S("Rehabilitationssport"), S("Rehabilitationssport")}));
    EXPECT_EQ(names(dialog->ADOQuery_Leistungen(), "VRE"), QStringList({S("50"), S("20")}));

    dialog->SetCategory(2);
    // All 40 units are used, so nothing is left and the customer is not offered.
    EXPECT_TRUE(dialog->ADOQuery_Kunden().isEmpty());
    exec(S("DELETE FROM tab_besuchsverlauf WHERE Verlauf_ID = 'BV00000040'"));
    // Leaving the category and returning makes the dialog query again; one visit fewer gives 40 -
    // 39 = 1 unit left.
    dialog->SetCategory(0);
    dialog->SetCategory(2);
    EXPECT_EQ(names(dialog->ADOQuery_Kunden(), "Kunde"), QStringList({S("Schmidt, Peter")}));
    EXPECT_EQ(names(dialog->ADOQuery_Leistungen(), "VRE"), QStringList({S("1")}));

    // A contract without a start is not offered; the model's name stands for the service.
    dialog->SetCategory(4);
    EXPECT_EQ(names(dialog->ADOQuery_Kunden(), "Kunde"), QStringList({S("Fischer, Lena"), S("Müller, Anna")}));
    // Surrounding blanks and case do not matter: " müll " finds "Müller, Anna".
    dialog->SetSearchText(S(" müll "));
    EXPECT_EQ(names(dialog->ADOQuery_Kunden(), "Kunde"), QStringList({S("Müller, Anna")}));
    EXPECT_EQ(names(dialog->ADOQuery_Leistungen(), "Leistung"), QStringList({S("Gesundheitsstudio 12 Monate")}));
    // The apostrophe must reach the query as an ordinary character: no name contains it, so the
    // list is empty and no SQL error occurs.
    dialog->SetSearchText(S("Mü'ller"));
    EXPECT_TRUE(dialog->ADOQuery_Kunden().isEmpty());
    dialog->SetSearchText({});
    EXPECT_EQ(dialog->ADOQuery_Kunden().recordCount(), 2);
    dialog->SetCategory(0);
    EXPECT_FALSE(dialog->ADOQuery_Kunden().active());
}

TEST_F(ParticipantAssignment, TheWeeksDatesOfTheCourseWithTheirFreePlaces)
{
    // Eleven of the twelve places are taken, which leaves AFP at 1 for Wednesday, while Friday
    // keeps its 12.
    fillWednesday(11);
    const auto dialog = open();
    Dataset& dates = dialog->ADOQuery_Kurstermine();
    // Monday to Sunday of 11 June: the Wednesday and Friday dates, no daily ones; the Wednesday
    // series selected.
    QStringList shown;
    for (int i = 0; i < dates.recordCount(); ++i) {
        const auto v = [&](const char* f) {
            // Compares the display text rather than the raw value, so the formatting of weekday
            // and time is tested too.
            return dates.fieldByName(S(f)).displayTextOf(dates.rowValue(i, dates.fieldByName(S(f))));
        };
        shown << v("Tag") + u' ' + v("Beginn") + u' ' + v("AFP") + u' ' + v("Kursort_Display") + u'/' +
                     v("Kursleiter_Display");
    }
    EXPECT_EQ(shown, QStringList({S("Mi 17:00 1 Gymnastikraum 1/Hoffmann, Julia"), S("Fr 10:00 12 /")}));
    EXPECT_EQ(dates.fieldByName(S("Serien_ID")).asString(), S("TM00000001"));
    EXPECT_EQ(dialog->ClientDataSet_Teilnehmer().recordCount(), 11);
    EXPECT_EQ(dates.fieldByName(S("DisplayWoche")).asString(), S("vom Montag 09.06.2025 bis Sonntag 15.06.2025"));
    // One free place is not yet red; the colour starts at 0.
    EXPECT_FALSE(afpRed(*dialog));

    dialog->StepWeek(1);
    EXPECT_EQ(dialog->Week(), QDate(2025, 6, 16));
    dialog->StepWeek(-1);
    // Changing the week reloads the dates, so the Wednesday series is selected again before anyone
    // is added.
    ASSERT_TRUE(dates.locate(S("Serien_ID"), S("TM00000001")));

    // The twelfth participant: no place left, in red; the thirteenth is taken all the same.
    dialog->SetCategory(1);
    ASSERT_TRUE(dialog->AddParticipant());
    // AFP follows the held additions before anything is saved: 1, then 0, then -1.
    EXPECT_EQ(dates.fieldByName(S("AFP")).asInteger(), 0);
    EXPECT_TRUE(afpRed(*dialog));
    dialog->SetCategory(2);
    ASSERT_TRUE(dialog->AddParticipant());
    EXPECT_EQ(dates.fieldByName(S("AFP")).asInteger(), -1);

    // Held changes keep the date: no other week, no other date.
    EXPECT_TRUE(dialog->Pending());
    // The call is ignored while changes are pending. Moving on would separate the held
    // participants from the date they were added to.
    dialog->StepWeek(1);
    EXPECT_EQ(dialog->Week(), QDate(2025, 6, 9));
    EXPECT_FALSE(dialog->findChild<TZorvDevDbGrid*>(S("DBGrid_Termine"))->isEnabled());
    EXPECT_FALSE(dialog->findChild<QDateEdit*>(S("DateTimePicker_Woche"))->isEnabled());

    ASSERT_TRUE(dialog->Save());
    EXPECT_TRUE(dialog->Saved());
    EXPECT_FALSE(dialog->Pending());
    // The new assignments start on the selected date, Wednesday 11 June, not on the Monday of the
    // week, and have no end.
    EXPECT_EQ(stored(),
              QStringList({S("FR00000003 TM00000001 2025-06-11 -"), S("RR00000001 TM00000001 2025-06-11 -")}));
    ASSERT_TRUE(dates.locate(S("Serien_ID"), S("TM00000001")));
    // After the save the figure comes from stored rows and must agree with the held count: 12 - 13
    // = -1.
    EXPECT_EQ(dates.fieldByName(S("AFP")).asInteger(), -1);
    EXPECT_EQ(dialog->ClientDataSet_Teilnehmer().recordCount(), 13);
}

// The duplicate check goes by customer, not by prescription: Anna's second prescription is refused
// although its RKV_ID is not in the list.
TEST_F(ParticipantAssignment, ACustomerTakesPartOnceWhicheverServiceBringsThem)
{
    const auto dialog = open();
    dialog->SetCategory(1);
    Dataset& services = dialog->ADOQuery_Leistungen();
    ASSERT_EQ(services.recordCount(), 2);
    ASSERT_TRUE(dialog->AddParticipant());
    EXPECT_EQ(dialog->LeistungText(), S("VO Rehasport"));
    // AddParticipant takes the current service, so moving to the last row selects the other
    // prescription.
    services.last();
    EXPECT_FALSE(dialog->AddParticipant());
    EXPECT_TRUE(dialogs->wasShown(S("Müller, Anna ist dieser Kursdurchführung bereits zugewiesen")));
    EXPECT_EQ(dialog->ClientDataSet_Teilnehmer().recordCount(), 1);

    // A contract's participant shows the model, read at the participant's location.
    dialog->SetCategory(4);
    ASSERT_TRUE(dialog->ADOQuery_Kunden().locate(S("Kunden_ID"), S("KN00000003")));
    ASSERT_TRUE(dialog->AddParticipant());
    EXPECT_EQ(dialog->LeistungText(), S("Gesundheitsstudio 12 Monate"));

    // Discarding forgets both.
    dialog->Discard();
    EXPECT_FALSE(dialog->Pending());
    EXPECT_EQ(dialog->ClientDataSet_Teilnehmer().recordCount(), 0);
    // Neither addition had reached the table, so discarding has nothing to undo there.
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(ParticipantAssignment, AnEditedPeriodChangesThatPeriodAndRemovingTakesEveryPeriod)
{
    const Rows rows(db());
    // Two periods of one service in the same series: the first ended in March, the second covers
    // the week shown.
    rows.assignment("RR00000001", "TM00000001", "2025-01-01", "2025-03-26").insert();
    rows.assignment("RR00000001", "TM00000001", "2025-04-02").insert();
    rows.assignment("FR00000003", "TM00000001", "2025-04-02").insert();
    rows.assignment("RR00000001", "TM00000004", "2025-04-02").insert();
    const auto dialog = open();
    Dataset& participants = dialog->ClientDataSet_Teilnehmer();
    // Anna appears once, because only the period valid on the selected date is listed.
    EXPECT_EQ(names(participants, "Kunde"), QStringList({S("Müller, Anna"), S("Schmidt, Peter jun.")}));
    EXPECT_EQ(names(participants, "VRE"), QStringList({S("50"), S("40")}));
    EXPECT_EQ(names(participants, "Kontakt"), QStringList({S("030 1234567 oder anna@example.org"), S("")}));

    ASSERT_TRUE(participants.locate(S("RKV_ID"), S("RR00000001")));
    participants.edit();
    // An end before the start is refused and nothing is written.
    participants.fieldByName(S("GueltigBis")).setValue(QDate(2025, 3, 31));
    // 31 March lies before this period's start on 2 April. The refused edit stays open, so the
    // next line corrects the field without another edit().
    EXPECT_FALSE(dialog->Save());
    EXPECT_TRUE(dialogs->wasShown(S("Das Ende der Teilnahme darf nicht vor ihrem Beginn liegen!")));
    participants.fieldByName(S("GueltigBis")).setValue(QDate(2025, 9, 24));
    EXPECT_TRUE(dialog->Pending());
    ASSERT_TRUE(dialog->Save());
    // Only the listed period gets the new end; the earlier one still ends on 26 March.
    EXPECT_EQ(stored(),
              QStringList({S("FR00000003 TM00000001 2025-04-02 -"), S("RR00000001 TM00000001 2025-01-01 2025-03-26"),
                           S("RR00000001 TM00000001 2025-04-02 2025-09-24"), S("RR00000001 TM00000004 2025-04-02 -")}));

    // Without the right to delete assignments nobody leaves the course.
    window->user.LoeschKurszuordnungen = false;
    ASSERT_TRUE(participants.locate(S("RKV_ID"), S("RR00000001")));
    // The right is checked before anything is marked for removal, so nothing becomes pending and
    // both participants stay listed.
    EXPECT_FALSE(dialog->RemoveParticipant());
    EXPECT_TRUE(dialogs->wasShown(S("Sie haben nicht die nötigen Rechte um diese Kurszuordnung zu löschen!")));
    EXPECT_FALSE(dialog->Pending());
    EXPECT_EQ(participants.recordCount(), 2);

    // With it, every period of that service in this series goes; other series and services stay.
    window->user.LoeschKurszuordnungen = true;
    // The answer is set beforehand because the question appears inside the call.
    dialogs->answer(DlgButton::Yes);
    ASSERT_TRUE(dialog->RemoveParticipant());
    EXPECT_TRUE(dialogs->wasShown(S("Soll der Teilnehmer aus dem Kurs entfernt werden?")));
    // The removal is only held so far; all four rows are still stored.
    EXPECT_EQ(stored().size(), 4);
    dialogs->answer(DlgButton::Yes);
    // Closing with held changes asks whether to save, and the Yes set above carries out the
    // removal.
    dialog->Close();
    EXPECT_TRUE(dialogs->wasShown(S("Änderungen speichern?")));
    // Both periods in TM00000001 are gone, including the ended one that was not listed.
    EXPECT_EQ(stored(),
              QStringList({S("FR00000003 TM00000001 2025-04-02 -"), S("RR00000001 TM00000004 2025-04-02 -")}));
    // Accepted tells the caller that something was saved, even though the dialog was left through
    // Close.
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

} // namespace
