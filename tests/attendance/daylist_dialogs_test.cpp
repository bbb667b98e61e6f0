/*
 * Stores visits, prescriptions and course assignments and checks what three dialogs of the day
 * list make of them: the visit history, the details of one prescription or contract, and the
 * check-in for a later course of the same day. The dialogs are mostly loaded directly and their
 * datasets compared as text, row order included; one test goes through the day list itself. The
 * follow-up tests build on a fixture of their own, whose series and assignments each stand for a
 * reason to be offered or left out. Tests that break a table or block an insert restore the
 * database before they go on.
 */
#include <QLabel>

#include <gtest/gtest.h>

#include "attendance/followup/followup_checkin_dialog.h"
#include "attendance/history/service_details_dialog.h"
#include "attendance/history/visit_history_dialog.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"
#include "daylist_test_support.h"
#include "support/rows.h"
#include "support/text.h"

namespace {

// Each row becomes one string with its fields joined by "|", in the order they are named, so one
// comparison covers values, row count and order.
QStringList texts(const Dataset& d, const QString& fields)
{
    return DatasetTexts(d, fields);
}

using VisitDialogs = DayListTest;

TEST_F(VisitDialogs, HistoryListsAttendedVisitsNewestFirst)
{
    // 24 units less the visit stored next make the "Fkt (23)" expected below. That visit shares
    // 09:00 with others of the customer, so all of them appear in one history row.
    Rows(db()).prescription("FR00000005", "KN00000001").units(24).perWeek(0, 1).insert();
    visit(S("BV00000020"), S("FR00000005"), S("09:00:00"), 2);
    // The check-out belongs to the visit of 11.03. at 17:00 alone; the other rows keep an empty
    // "Ende".
    Rows(db()).dayList("BV00000001").locker("D", "21").end("18:10:00").insert();
    TForm_Besuchshistorie history(nullptr, S("KN00000001"), 1);
    ASSERT_TRUE(history.LoadHistory());
    // Rehabilitation sport before functional training before the contract's services; the
    // absence of the day is left out.
    EXPECT_EQ(texts(history.ADOQueryTL(), S("LfdNr|Datum|KW|Wochentag|Beginn|BereichAnz|Ende")),
              (QStringList{S("3|12.03.2026|11|Do|09:00|R (48), Fkt (23), Gerätetraining (2. TN), Sauna (2. TN)|"),
                           S("2|11.03.2026|11|Mi|18:00|Gerätetraining (1. TN), Sauna (1. TN)|"),
                           S("1|11.03.2026|11|Mi|17:00|R (49)|18:10")}));

    // Takes away a table the history reads, so that loading fails. The check that follows does not
    // end the test on failure, so the table gets its name back in either case, before the next
    // test uses it.
    exec(S("RENAME TABLE tab_rezepte_pt TO tab_rezepte_pt_weg"));
    TForm_Besuchshistorie broken(nullptr, S("KN00000001"), 1);
    EXPECT_FALSE(broken.LoadHistory());
    exec(S("RENAME TABLE tab_rezepte_pt_weg TO tab_rezepte_pt"));
    EXPECT_TRUE(dialogs->wasShown(S("Fehler beim Laden der Besuchshistorie")));
}

TEST_F(VisitDialogs, PrescriptionDetailsWeekByWeekWithAbsences)
{
    Rows(db()).visit("BV00000030", "RR00000001", "2026-03-02 17:00:00").leistung(2).insert();
    TForm_RezeptDetails details;
    ASSERT_TRUE(details.LoadDetails(S("Müller, Anna"), S("RR00000001"), 1, 1));
    EXPECT_EQ(details.windowTitle(), S("Müller, Anna - Details zum Rezept"));
    const QString columns = S("TN|AnzeigeDatum|AnzeigeKW|Wochentag|Uhrzeit");
    // "TN" counts from the oldest visit although the newest comes first, and the absence at 09:05,
    // which the history leaves out, is listed and counted here. The week number stands only in the
    // top row of each week: 11 once for three rows, then 10.
    EXPECT_EQ(texts(details.ClientDataSet_Details(), columns),
              (QStringList{S("4|12.03.2026|11|Donnerstag|09:05"), S("3|12.03.2026||Donnerstag|09:00"),
                           S("2|11.03.2026||Mittwoch|17:00"), S("1|02.03.2026|10|Montag|17:00")}));
    EXPECT_EQ(details.findChild<QLabel*>(S("Label_GueltigBis"))->text(), S("04.01.2027"));
    // The dialog is not shown, so isVisible() would be false for every child; isVisibleTo() tells
    // whether the panel itself was hidden.
    EXPECT_FALSE(details.findChild<QWidget*>(S("Panel_HM1"))->isVisibleTo(&details));
    // 30.12.2025 belongs to week 1 of 2026: it stays between its neighbours by date.
    for (const auto& [id, at] : {std::pair{"BV00000040", "2025-12-22 17:00:00"},
                                 {"BV00000041", "2025-12-30 17:00:00"},
                                 {"BV00000042", "2026-01-02 17:00:00"},
                                 {"BV00000043", "2026-01-05 17:00:00"}})
        Rows(db()).visit(id, "RR00000007", at).leistung(2).insert();
    // The same dialog is loaded a second time, so the rows of the first prescription must be gone.
    // ISO week 1 runs from 29.12.2025 to 04.01.2026: its number stands at 02.01. and is left blank
    // at 30.12.
    ASSERT_TRUE(details.LoadDetails(S("Müller, Anna"), S("RR00000007"), 1, 1));
    EXPECT_EQ(texts(details.ClientDataSet_Details(), columns),
              (QStringList{S("4|05.01.2026|2|Montag|17:00"), S("3|02.01.2026|1|Freitag|17:00"),
                           S("2|30.12.2025||Dienstag|17:00"), S("1|22.12.2025|52|Montag|17:00")}));

    TForm_RezeptDetails contract;
    // For a contract the window title and the caption of the date change, and the date is that of
    // signing.
    ASSERT_TRUE(contract.LoadDetails(S("Müller, Anna"), S("VG00000004"), 6, 1));
    EXPECT_EQ(contract.windowTitle(), S("Müller, Anna - Details zum Vertrag"));
    EXPECT_EQ(contract.findChild<QLabel*>(S("Label_ADatum_Titel"))->text(), S("Vertragsabschluss"));
    EXPECT_EQ(contract.findChild<QLabel*>(S("Label_ADatum"))->text(), S("02.01.2026"));

    TForm_RezeptDetails none;
    EXPECT_FALSE(none.LoadDetails(S("Müller, Anna"), QString(), 1, 1));
    EXPECT_TRUE(dialogs->wasShown(S("interner Fehler")));
}

class FollowUp : public DayListTest {
protected:
    void SetUp() override
    {
        DayListTest::SetUp();
        // Thursdays 08:00, 09:00, 10:30 and 12:00 and a daily course at 11:00.
        const Rows rows(db());
        rows.course("KL00000001", "Rücken", "2026-01-01").places(12).insert();
        // Times are minutes after midnight: 540 to 585 is 09:00 to 09:45. The first day,
        // 08.01.2026, is a Thursday exactly nine weeks before the tests' 12.03.
        rows.series("TM00000001", "KL00000001", "2026-01-08").times(540, 585).insert();
        rows.series("TM00000002", "KL00000001", "2026-01-08").times(630, 675).insert();
        rows.series("TM00000003", "KL00000001", "2026-01-08").times(660, 705).interval(1).insert();
        rows.series("TM00000004", "KL00000001", "2026-01-01").times(480, 525).insert();
        rows.series("TM00000005", "KL00000001", "2026-01-08").times(720, 765).insert();
        // A functional-training prescription of the older form: no recommended weekly count.
        rows.prescription("FR00000007", "KN00000003").units(24).perWeek(0, 3).insert();
        rows.prescription("RR00000008", "KN00000004").units(50).perWeek(1).insert();
        visit(S("BV00000031"), S("FR00000007"), S("08:00:00"), 2);
        visit(S("BV00000032"), S("RR00000008"), S("09:00:00"), 2);
        rows.visitSeries("BV00000011", "TM00000001").insert();
        rows.visitSeries("BV00000012", "TM00000001").insert();
        rows.visitSeries("BV00000031", "TM00000004").insert();
        rows.visitSeries("BV00000032", "TM00000001").insert();
        // Of these four series only the one at 10:30 is left for a follow-up from 09:00: the first
        // was visited today, the third is daily and the fourth began at 08:00.
        for (const char* serie : {"TM00000001", "TM00000002", "TM00000003", "TM00000004"})
            rows.assignment("RR00000001", serie, "2026-01-01").insert();
        // All four are assigned to the 10:30 course, but only VG00000004 and FR00000007 may be
        // offered, so an assignment alone is not enough.
        for (const char* rkv : {"VG00000004", "FR00000007", "FR00000002", "RR00000008"})
            rows.assignment(rkv, "TM00000002", "2026-01-01").insert();
        // Ends the day before the tests' day: the 12:00 course would be late enough, but must not
        // be offered.
        rows.assignment("VG00000004", "TM00000005", "2026-01-01", "2026-03-11").insert();
    }
};

TEST_F(FollowUp, ListsWhoStaysForALaterCourseOfTheDay)
{
    TForm_DLG_FolgekursCheckIn dialog;
    ASSERT_TRUE(dialog.LoadFolgekurse(1, QTime(9, 0), Today()));
    // Not: a series already visited today, one starting before, a daily one, a prescription
    // seen once a week, a functional training used up this week, visits without a series, an
    // ended assignment.
    EXPECT_EQ(texts(dialog.ClientDataSet_FolgeKurs(), S("SEL|Kunde|RKV_ID|Serien_ID|VRE")),
              (QStringList{S("1|Fischer, Lena|FR00000007|TM00000002|2"), S("1|Müller, Anna|RR00000001|TM00000002|48"),
                           S("1|Müller, Anna|VG00000004|TM00000002|1")}));
    // Finding nobody still counts as a successful load; the emptiness shows only in the dataset.
    ASSERT_TRUE(dialog.LoadFolgekurse(1, QTime(10, 30), Today()));
    EXPECT_TRUE(dialog.ClientDataSet_FolgeKurs().isEmpty()) << "a course at that very minute has begun";
}

TEST_F(FollowUp, ChecksInTheTickedAndNamesWhoCouldNotBeWritten)
{
    // Lets the database refuse the contract's visit alone, so one of the ticked rows fails while
    // another can be written.
    exec(S("CREATE TRIGGER fail_contract_visit BEFORE INSERT ON tab_besuchsverlauf FOR EACH ROW "
           "IF NEW.RKV_ID = 'VG00000004' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'gesperrt'; END IF"));
    TForm_DLG_FolgekursCheckIn dialog;
    ASSERT_TRUE(dialog.LoadFolgekurse(1, QTime(9, 0), Today()));
    dialog.ClientDataSet_FolgeKurs().first();
    // The first row is Fischer, Lena; as rows start ticked, toggling takes her out and leaves the
    // two rows of Müller, Anna.
    dialog.ToggleSelected();
    dialog.CheckIn();
    exec(S("DROP TRIGGER fail_contract_visit"));
    // One refused row neither keeps the dialog open nor undoes the other row's visit.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(
        dialogs->wasShown(S("Folgende Teilnehmer konnten nicht im Folgekurs eingecheckt werden:\nMüller, Anna")));
    // The visit is stored with the start of the course, 10:30, as its time.
    EXPECT_EQ(text(S("SELECT CONCAT_WS('/', v.RKV_ID, v.Datum, v.Leistung, d.Serien_ID) FROM tab_besuchsverlauf v "
                     "INNER JOIN tab_besuchsverlauf_details d ON d.Verlauf_ID = v.Verlauf_ID AND d.Standort_ID = "
                     "v.StandortID WHERE d.Serien_ID = 'TM00000002'")),
              S("RR00000001/2026-03-12 10:30:00/2/TM00000002"));
}

TEST_F(FollowUp, TheDayListOffersItForItsRow)
{
    auto list = open();
    int shown = 0;
    // Has to be set before the call below, which runs the dialog modally. The cast to a reference
    // throws if another dialog opens, and that fails the test.
    PresetAnyModal([&shown](QDialog& dialog) {
        auto& followUp = dynamic_cast<TForm_DLG_FolgekursCheckIn&>(dialog);
        shown = followUp.ClientDataSet_FolgeKurs().recordCount();
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(select(*list, S("Müller, Anna")));
    list->FolgekursCheckIn();
    // The same three rows as when the dialog is loaded directly for 09:00.
    EXPECT_EQ(shown, 3);
    // The day before has no further course.
    list->StepDay(-1);
    list->FolgekursCheckIn();
    EXPECT_TRUE(dialogs->wasShown(S("Keine Daten für den Folgekurs CheckIn verfügbar!")));
}

} // namespace
