/*
 * Drives the day-list frame against an SQL database and checks both sides of an action: what the
 * grid shows and what the tables then hold. A typical test adjusts the seeded data, calls open()
 * to load the list, acts on the frame, and reads the result with rows() or, for the stored row of
 * one visit, dayListRow(). The dataset's current row is the silent input of many actions, so
 * select(), first() or last() comes before them. Answers to questions are queued in dialogs before
 * the call that asks. SetUp seeds the tables anew, so no test builds on another, and several
 * compare the statement counter before and after a check-in to limit what it costs.
 */
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "attendance/common/attendance_links.h"
#include "attendance/remarks/remarks_sql.h"
#include "components/grid/db_grid.h"
#include "components/panels/chevron_panel.h"
#include "components/panels/panel_control.h"
#include "course_test_support.h"
#include "data/core/db_connection.h"
#include "data/dataset/dataset.h"
#include "data/domain/domain_sql.h"
#include "daylist_test_support.h"
#include "support/rows.h"
#include "support/text.h"

namespace {

// Field names separated by bars, as DatasetTexts splits them; the expected rows below list their
// values in the same order and with the same separator.
const QString RowFields = S("Kunde|BereichAnz|Ende");

class DayList : public DayListTest {
protected:
    // Reads a visit's stored room, locker and check-out time straight from the table, past
    // anything the frame holds in memory. An empty room, an empty locker and a NULL time give
    // "//NULL"; a visit without a day-list row gives "keine Zeile".
    QString dayListRow(const char* verlaufId)
    {
        // CONCAT_WS drops NULL arguments together with their separator, so without IFNULL a
        // missing room could not be told from a missing locker. Empty texts keep their place,
        // which lets the tests tell an empty locker from a NULL one.
        const SqlRows rows = db().select(
            S("SELECT CONCAT_WS('/', IFNULL(Umkleide_ID, 'NULL'), IFNULL(Schrank_ID, 'NULL'), IFNULL(Ende, 'NULL')) "
              "FROM tab_tagesliste WHERE Verlauf_ID = '%1' AND Standort_ID = 1")
                .arg(QLatin1String(verlaufId)));
        return rows.isEmpty() ? S("keine Zeile") : rows.rows.front().value(0).toString();
    }
};

TEST_F(DayList, OneRowPerCustomerAndCheckOutStateWithoutAbsences)
{
    // The remainders follow from the seeded visits. Peter has 24 units and one visit yesterday, so
    // his two visits today leave 22 and 21. Anna's 50 units less yesterday's and today's visit
    // leave 48, her absence using none, and her contract quotas of 10 and 5 less two visits leave
    // 8 and 3. Peter gets two rows because his first visit is checked out and his second is open.
    auto list = open();
    EXPECT_EQ(rows(*list, RowFields),
              (QStringList{S("Schmidt, Peter|Fkt (22)|09:00"), S("Müller, Anna|R (48), Abo(8,3)|"),
                           S("Fischer, Lena|PT (5,0)|"), S("Schmidt, Peter|Fkt (21)|")}));
    // Lists end on the last row.
    EXPECT_EQ(list->ClientDataSet_Tagesliste().recNo(), 4);
    // The prescription and the contract visit of one time make one row; the absence is no row.
    ASSERT_TRUE(select(*list, S("Müller, Anna")));
    const QString vids = list->ClientDataSet_Tagesliste().fieldByName(S("VIDs")).asString();
    EXPECT_TRUE(vids.contains(S("'BV00000011'")) && vids.contains(S("'BV00000012'"))) << vids.toStdString();
    // Searched without the quotes used above, so the absence would be found in whatever form it
    // was listed.
    EXPECT_FALSE(list->ShownVisits().contains(S("BV00000013")));
    EXPECT_EQ(list->ClientDataSet_Tagesliste().fieldByName(S("Anrede")).asString(), S("Frau"));
    EXPECT_FALSE(list->ReadOnlyView());
    EXPECT_EQ(list->ZorvDevPanelControl_Tagesliste()->ActivePanel()->Caption(),
              S("Tagesliste - Teilnehmer - Donnerstag, den 12.03.2026"));
    // The tester stays attached to the grid's model while the list is refreshed below, and in
    // Fatal mode it aborts the run as soon as the model breaks the rules of Qt's item models.
    QAbstractItemModelTester tester(list->ZorvDevDbGrid_Tagesliste()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    list->RequestRefresh(true);
    EXPECT_EQ(list->ClientDataSet_Tagesliste().recordCount(), 4);
}

TEST_F(DayList, FewUnitsLeftDrawTheRowRed)
{
    // With 7 units, yesterday's visit leaves 6 and today's two leave 5 and 4. The change comes
    // before open(), so the first load already counts with it.
    exec(S("UPDATE tab_rezepte SET Anzahl = 7 WHERE Rezept_ID = 'FR00000002'"));
    auto list = open();
    // Peter's first visit leaves 5 units, his second 4; Lena's physiotherapy counts no remainder.
    EXPECT_EQ(rows(*list, S("BereichAnz")).at(3), S("Fkt (4)"));
    TZorvDevDbGrid& grid = *list->ZorvDevDbGrid_Tagesliste();
    EXPECT_TRUE(CellIsRed(grid, 3, S("Kunde")));
    EXPECT_FALSE(CellIsRed(grid, 3, S("Ende"))) << "check-out columns keep their colour";
    // Lena's row shows "PT (5,0)"; its 0 must not colour the row, since physiotherapy is left out
    // when the lowest remainder is sought.
    EXPECT_FALSE(CellIsRed(grid, 2, S("Kunde")));
}

TEST_F(DayList, ACheckInReadsOnlyTheNewVisitsAndWritesTheirRows)
{
    auto list = open();
    // Another workstation checks Lena out meanwhile: the rows already shown are not read again.
    exec(S("UPDATE tab_tagesliste SET Ende = '09:50:00' WHERE Verlauf_ID = 'BV00000016'"));
    visit(S("BV00000020"), S("PR00000003"), S("09:55:00"), 2);
    // An absence of Anna, who is not the customer being notified. Neither the check-in nor the
    // full load further down may make a row of it.
    visit(S("BV00000021"), S("RR00000001"), S("09:58:00"), 1);
    const qint64 before = DbConnection::statementCount();
    // Lena's second visit is appended as a row of its own although her first row still shows as
    // open: merging them would need the rows already shown to be read again. Her remainder falls
    // from 5 to 4.
    list->NotifyCheckIn(S("KN00000003"), 1);
    EXPECT_LE(DbConnection::statementCount() - before, 5);
    EXPECT_EQ(list->LastCheckedIn(), S("KN00000003"));
    EXPECT_EQ(rows(*list, RowFields),
              (QStringList{S("Schmidt, Peter|Fkt (22)|09:00"), S("Müller, Anna|R (48), Abo(8,3)|"),
                           S("Fischer, Lena|PT (5,0)|"), S("Schmidt, Peter|Fkt (21)|"), S("Fischer, Lena|PT (4,0)|")}));
    // The visit was stored without a day-list row, so this one was written by the check-in, with
    // empty texts for room and locker and no check-out time.
    EXPECT_EQ(dayListRow("BV00000020"), S("//NULL"));
    EXPECT_TRUE(list->ShownVisits().contains(S("'BV00000020'")));
    EXPECT_EQ(list->ClientDataSet_Tagesliste().recNo(), 5);

    // The next full load shows the other workstation's check-out and Lena's open visit apart.
    list->RequestRefresh(true);
    EXPECT_EQ(
        rows(*list, RowFields),
        (QStringList{S("Schmidt, Peter|Fkt (22)|09:00"), S("Müller, Anna|R (48), Abo(8,3)|"),
                     S("Fischer, Lena|PT (5,0)|09:50"), S("Schmidt, Peter|Fkt (21)|"), S("Fischer, Lena|PT (4,0)|")}));
}

// A check-in that keeps the arrival writes the visit's day-list row itself; a new row whose
// visits all hold what the list would write is not written again, any other is.
TEST_F(DayList, ANewRowIsWrittenUnlessItsVisitsHoldItAlready)
{
    auto list = open();
    visit(S("BV00000020"), S("PR00000003"), S("09:55:00"), 2);
    Rows(db()).dayList("BV00000020").locker("", "").insert();
    // Stored without a room and locker, unlike the visit before it, which has empty texts. The
    // list shows the first as "---" and the second as blank, and neither may cause a write.
    visit(S("BV00000021"), S("FR00000002"), S("09:58:00"), 2);
    Rows(db()).dayList("BV00000021").insert();
    // Anna's two visits are one row: the room and locker of one of them become the other's.
    visit(S("BV00000022"), S("RR00000001"), S("09:59:00"), 2);
    visit(S("BV00000023"), S("VG00000004"), S("09:59:00"), 2);
    Rows(db()).dayList("BV00000022").locker("D", "21").insert();
    Rows(db()).dayList("BV00000023").locker("", "").insert();
    const qint64 before = DbConnection::statementCount();
    list->NotifyCheckIn(S("KN00000003"), 1);
    // One statement reads all the new rows at once, whichever customer was notified, and one
    // writes the row whose visits differ. Writing Lena's or Peter's row as well would raise the
    // count.
    EXPECT_EQ(DbConnection::statementCount() - before, 2) << "the new rows, Anna's write";
    // mid(4) skips the four seeded rows; the new ones follow in the order of their arrival times.
    EXPECT_EQ(rows(*list, S("Kunde|Umkleide_ID|Schrank_ID")).mid(4),
              (QStringList{S("Fischer, Lena||"), S("Schmidt, Peter|---|---"), S("Müller, Anna|D|21")}));
    // This visit was stored with an empty room and locker, so D and 21 can only have come from the
    // other visit of Anna's row.
    EXPECT_EQ(dayListRow("BV00000023"), S("D/21/NULL"));
}

// The rows a check-in appends bring their customer's details, and those of the customer whose row
// ends the list; they serve the showing that read them only.
TEST_F(DayList, NewRowsBringTheDetailsOfTheirCustomerForThatShowingOnly)
{
    // Done before open(), so the address is already in place when the check-in reads it. The
    // seeded lookup turns the place number into "10115 Berlin".
    exec(S("UPDATE tab_kunden SET Strasse = 'Lindenweg 3', Ort_ID = 100001 WHERE Kunden_ID = 'KN00000003'"));
    auto list = open();
    visit(S("BV00000020"), S("PR00000003"), S("09:55:00"), 2);
    qint64 before = DbConnection::statementCount();
    list->NotifyCheckIn(S("KN00000003"), 1);
    EXPECT_EQ(DbConnection::statementCount() - before, 2) << "the new row with the details, its day-list row";
    EXPECT_EQ(list->ZorvDevChevronPanel_Details()->Caption(), S("Frau Fischer, Lena"));
    // Kept to be compared with a separate load of the same customer: both ways of reading must
    // build the same text, or the panel would change without any change in the data.
    const QString brought = list->DetailsText();
    EXPECT_TRUE(brought.endsWith(S("|Lindenweg 3|10115 Berlin"))) << brought.toStdString();
    list->LoadCustomerDetails();
    EXPECT_EQ(list->DetailsText(), brought) << "as read on their own";

    // Changed meanwhile: the next showing reads them again.
    exec(S("UPDATE tab_kunden SET Strasse = 'Birkenweg 5' WHERE Kunden_ID = 'KN00000003'"));
    list->LoadCustomerDetails();
    EXPECT_TRUE(list->DetailsText().endsWith(S("|Birkenweg 5|10115 Berlin"))) << list->DetailsText().toStdString();

    // Anna's new row sorts before Lena's, whose details the list then shows as they are now.
    visit(S("BV00000021"), S("RR00000001"), S("09:30:00"), 2);
    exec(S("UPDATE tab_kunden SET Strasse = 'Ahornring 1' WHERE Kunden_ID = 'KN00000003'"));
    // The count is taken before the check-in because the same read brings the details of two
    // customers. Only Anna's visit may add a row.
    const int shown = list->ClientDataSet_Tagesliste().recordCount();
    before = DbConnection::statementCount();
    list->NotifyCheckIn(S("KN00000001"), 1);
    EXPECT_EQ(DbConnection::statementCount() - before, 2) << "the new row with both details, its day-list row";
    EXPECT_EQ(list->ClientDataSet_Tagesliste().recordCount(), shown + 1) << "Lena's details are no row";
    EXPECT_EQ(list->ZorvDevChevronPanel_Details()->Caption(), S("Frau Fischer, Lena"));
    EXPECT_TRUE(list->DetailsText().endsWith(S("|Ahornring 1|10115 Berlin"))) << list->DetailsText().toStdString();
}

TEST_F(DayList, ARefreshWaitsForTheSearchAndTheChoiceOfALocker)
{
    auto list = open();
    list->show();
    // Setting the text filters the list at once. A filter in use holds back the refresh, which
    // would otherwise change the list under the user's search.
    list->Edit_Suchen()->setText(S("fisch"));
    EXPECT_EQ(rows(*list, S("Kunde")), QStringList{S("Fischer, Lena")});
    visit(S("BV00000020"), S("RR00000001"), S("09:58:00"), 2);
    list->NotifyCheckIn(S("KN00000001"), 1);
    // The notice is remembered, not lost: clearing the search lets the postponed refresh run once
    // events are processed, and Anna's visit then makes the fifth row.
    EXPECT_TRUE(list->RefreshPending());
    list->Edit_Suchen()->clear();
    QApplication::processEvents();
    EXPECT_FALSE(list->RefreshPending());
    EXPECT_EQ(list->ClientDataSet_Tagesliste().recordCount(), 5);

    // While a locker is being chosen the list stays as it is.
    ASSERT_TRUE(select(*list, S("Fischer, Lena")));
    // The column is found by its field name, so the test does not depend on the order of the
    // columns. EditCell works on the selected column of the current row.
    list->ZorvDevDbGrid_Tagesliste()->SetSelectedIndex(
        list->ZorvDevDbGrid_Tagesliste()->Columns().FindByField(S("Schrank_ID"))->Index());
    ASSERT_TRUE(list->EditCell(false));
    visit(S("BV00000021"), S("PR00000003"), S("09:59:00"), 2);
    list->NotifyCheckIn(S("KN00000003"), 1);
    // Events are processed on purpose while the chooser is open, to show that the refresh stays
    // pending and does not merely wait for its turn in the event loop.
    QApplication::processEvents();
    EXPECT_TRUE(list->RefreshPending());
    EXPECT_EQ(list->ClientDataSet_Tagesliste().recordCount(), 5);
    // Applying the value ends the choice. It has to reach the row the choice was opened for before
    // the postponed refresh brings in Lena's second visit, so locker 22 is expected on her first
    // visit.
    list->ApplyCellValue(S("Schrank_ID"), S("22"));
    QApplication::processEvents();
    EXPECT_EQ(list->ClientDataSet_Tagesliste().recordCount(), 6);
    EXPECT_EQ(dayListRow("BV00000016"), S("D/22/NULL"));
}

TEST_F(DayList, PastDaysAreReadOnlyAndTheFutureIsRefused)
{
    auto list = open();
    // A step past today is refused with a message and leaves the shown day unchanged, so the step
    // back below starts from today and lands on yesterday.
    list->StepDay(1);
    EXPECT_TRUE(dialogs->wasShown(S("Ansicht Tagesliste nur bis zum heutigen Tag möglich!")));
    EXPECT_EQ(list->ShownDay(), Today());

    list->StepDay(-1);
    EXPECT_TRUE(list->ReadOnlyView());
    EXPECT_EQ(list->ZorvDevPanelControl_Tagesliste()->ActivePanel()->Caption(),
              S("Tagesliste - Teilnehmer - Mittwoch, den 11.03.2026 [ --- SCHREIBGESCHÜTZT --- ]"));
    // Anna came at 17:00 and at 18:00 yesterday, but both visits are open and so share one row,
    // which shows the earlier time. The rows depend on customer and check-out state, not on the
    // hour.
    EXPECT_EQ(rows(*list, S("Kunde|Beginn")), (QStringList{S("Müller, Anna|17:00"), S("Schmidt, Peter|17:00")}));
    ASSERT_TRUE(select(*list, S("Müller, Anna")));
    TZorvDevDbGrid* grid = list->ZorvDevDbGrid_Tagesliste();
    grid->SetSelectedIndex(grid->Columns().FindByField(S("Umkleideraum"))->Index());
    EXPECT_FALSE(list->EditCell(false));
    // The check-out stays possible on a past day.
    list->ToggleCheckOut();
    // StoreDayListRows gives neither of these visits a day-list row, yet afterwards both have one
    // with a check-out time. The 18:00 visit is included because the toggle works on the whole
    // row.
    EXPECT_EQ(dayListRow("BV00000001"), S("//10:00:00"));
    EXPECT_EQ(dayListRow("BV00000003"), S("//10:00:00"));

    // The other pages are not reachable.
    dialogs->clear();
    // Choosing another page shows a message and puts the first page back, so the index reads 0
    // straight after the call.
    list->ZorvDevPanelControl_Tagesliste()->SetActiveIndex(1);
    EXPECT_EQ(list->ZorvDevPanelControl_Tagesliste()->ActiveIndex(), 0);
    EXPECT_TRUE(dialogs->wasShown(S("Funktion vorübergehend deaktiviert!")));
}

TEST_F(DayList, SignatureStateOfARow)
{
    // Set before open(), so the first load already reads the signatures. Later changes of the
    // switch take effect with the next RequestRefresh.
    window->signaturesOn = true;
    Rows(db()).visitSignature("BV00000011", "x").insert();
    auto list = open();
    // Anna's rehabilitation-sport visit is signed, Peter's are not; physiotherapy needs none.
    EXPECT_EQ(rows(*list, S("Kunde|DS|DS_Display")),
              (QStringList{S("Schmidt, Peter|-1|0"), S("Müller, Anna|BV00000011|1"), S("Fischer, Lena||"),
                           S("Schmidt, Peter|-1|0")}));
    QString viewed;
    // The link stands in for the signature viewer and records what it is asked for. The row passes
    // on the visit's number, so the viewer can find the signature without the list.
    AttendanceLinks().ShowVisitSignature = [&viewed](const QString& id, int, const QString& kunde) {
        viewed = id + u' ' + kunde;
        return true;
    };
    ASSERT_TRUE(select(*list, S("Müller, Anna")));
    list->ShowSignature();
    EXPECT_EQ(viewed, S("BV00000011 Müller, Anna"));
    // The link holds a reference to the local variable viewed and the links outlive this test, so
    // it is cleared before that variable goes out of scope.
    AttendanceLinks() = {};

    // One unsigned visit makes the whole row unsigned; several signed ones name one of them.
    visit(S("BV00000020"), S("RR00000001"), S("09:00:00"), 2);
    list->RequestRefresh(true);
    EXPECT_EQ(rows(*list, S("Kunde|DS")).at(1), S("Müller, Anna|-1"));
    Rows(db()).visitSignature("BV00000020", "x").insert();
    list->RequestRefresh(true);
    const QString signed_ = rows(*list, S("DS")).at(1);
    // Either number is accepted, because the row promises to name one of its signed visits but not
    // which.
    EXPECT_TRUE(signed_ == S("BV00000011") || signed_ == S("BV00000020")) << signed_.toStdString();

    window->signaturesOn = false;
    list->RequestRefresh(true);
    // With signatures switched off the value is blank, not 0, so no row looks unsigned while the
    // column is hidden.
    EXPECT_EQ(rows(*list, S("DS_Display")), (QStringList{{}, {}, {}, {}}));
    EXPECT_FALSE(list->ZorvDevDbGrid_Tagesliste()->Columns().FindByField(S("DS_Display"))->Visible());
}

TEST_F(DayList, CheckOutTogglesEveryVisitOfTheRow)
{
    auto list = open();
    ASSERT_TRUE(select(*list, S("Müller, Anna")));
    // Both of Anna's visits share the row and must be written together. If only one were checked
    // out, the next load would split them into two rows.
    list->ToggleCheckOut();
    EXPECT_EQ(dayListRow("BV00000011"), S("//10:00:00"));
    EXPECT_EQ(dayListRow("BV00000012"), S("//10:00:00"));
    ASSERT_TRUE(select(*list, S("Müller, Anna")));
    EXPECT_EQ(list->ClientDataSet_Tagesliste().fieldByName(S("Ausgecheckt")).asInteger(), 1);
    list->ToggleCheckOut();
    EXPECT_EQ(dayListRow("BV00000011"), S("//NULL"));
    EXPECT_EQ(list->ClientDataSet_Tagesliste().fieldByName(S("Ausgecheckt")).asInteger(), 0);

    // The check-in engine's check-out goes through the row the same way.
    list->SetCheckOutTime(QDateTime(Today(), QTime(9, 40, 12)));
    EXPECT_EQ(dayListRow("BV00000012"), S("//09:40:12"));
}

TEST_F(DayList, RoomsAndLockersOfferedByGenderAndUse)
{
    auto list = open();
    TZorvDevDbGrid* grid = list->ZorvDevDbGrid_Tagesliste();
    // Opens the chooser for a field of the current row and returns its entries. A list on offer
    // starts with an empty entry for "none", so a completely empty result means that EditCell
    // refused.
    const auto chooseIn = [&](const char* field) {
        grid->SetSelectedIndex(grid->Columns().FindByField(QLatin1String(field))->Index());
        QStringList items;
        if (list->EditCell(false)) {
            for (int i = 0; i < list->CellChooser()->count(); ++i)
                items << list->CellChooser()->itemText(i);
        }
        return items;
    };
    // A woman: rooms for women and for both, never the locked one.
    ASSERT_TRUE(select(*list, S("Müller, Anna")));
    EXPECT_EQ(chooseIn("Umkleideraum"), (QStringList{QString(), S("Damen"), S("Familie")}));
    // The room is applied first because the lockers offered next are those of the row's room: D
    // has 21 and 22, and 21 is taken.
    list->ApplyCellValue(S("Umkleide_ID"), S("D"));
    EXPECT_EQ(dayListRow("BV00000011"), S("D//NULL")) << "an empty locker is an empty text";
    EXPECT_EQ(dayListRow("BV00000012"), S("D//NULL"));
    // Lena's open visit holds locker 21.
    EXPECT_EQ(chooseIn("Schrank_ID"), (QStringList{QString(), S("22")}));
    ASSERT_TRUE(select(*list, S("Fischer, Lena")));
    EXPECT_EQ(chooseIn("Schrank_ID"), (QStringList{QString(), S("22")})) << "the own locker is in use as well";

    // A man; Peter's checked-out visit gives locker 12 free again; a locked locker stays.
    list->ClientDataSet_Tagesliste().last();
    EXPECT_EQ(chooseIn("Umkleideraum"), (QStringList{QString(), S("Familie"), S("Herren")}));
    list->ApplyCellValue(S("Umkleide_ID"), S("H"));
    EXPECT_EQ(chooseIn("Schrank_ID"), (QStringList{QString(), S("11"), S("12"), S("13")}));
    // A checked-out row offers nothing.
    list->ClientDataSet_Tagesliste().first();
    EXPECT_TRUE(chooseIn("Schrank_ID").isEmpty());
}

TEST_F(DayList, AFailedWriteIsReportedAndTheListReadAgain)
{
    auto list = open();
    // Makes the database refuse updates of the day list. The visit used here already has a
    // day-list row, so its check-out runs into the trigger.
    exec(S("CREATE TRIGGER fail_daylist BEFORE UPDATE ON tab_tagesliste FOR EACH ROW "
           "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Tagesliste gesperrt'"));
    ASSERT_TRUE(select(*list, S("Fischer, Lena")));
    list->ToggleCheckOut();
    // A trigger outlives the emptying of its table in SetUp, so it is dropped before the checks
    // and cannot make the writes of later tests fail.
    exec(S("DROP TRIGGER fail_daylist"));
    EXPECT_TRUE(dialogs->wasShown(S("Tagesliste gesperrt")));
    EXPECT_EQ(dayListRow("BV00000016"), S("D/21/NULL"));
    ASSERT_TRUE(select(*list, S("Fischer, Lena")));
    // The row must show what is stored, still open, and the dataset must not be left in edit
    // state, where the refused value would live on.
    EXPECT_EQ(list->ClientDataSet_Tagesliste().fieldByName(S("Ausgecheckt")).asInteger(), 0);
    EXPECT_EQ(list->ClientDataSet_Tagesliste().state(), DatasetState::Browse);
}

TEST_F(DayList, DeletingARowNeedsTheRightAndTakesTheSignatureAlong)
{
    // Signatures are off now; the visit was signed while they were on.
    Rows(db()).visitSignature("BV00000016", "x").insert();
    auto list = open();
    ASSERT_TRUE(select(*list, S("Fischer, Lena")));
    // Without the right the call only shows a message and leaves the row selected, so the second
    // DeleteRow below acts on the same visit.
    list->DeleteRow();
    EXPECT_TRUE(dialogs->wasShown(S("Sie haben nicht die nötigen Rechte um diesen Besuch zu löschen!")));
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_besuchsverlauf WHERE Verlauf_ID = 'BV00000016'")), 1);

    grantDelete(false, true, false);
    // Queued first, since the question is asked inside DeleteRow.
    dialogs->answer(DlgButton::Yes);
    list->DeleteRow();
    EXPECT_TRUE(dialogs->wasShown(S("Diesen Besuch löschen?")));
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_besuchsverlauf WHERE Verlauf_ID = 'BV00000016'")), 0);
    // The visit, its day-list row and its signature have to go together; a leftover would refer to
    // a visit that no longer exists.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_tagesliste WHERE Verlauf_ID = 'BV00000016'")), 0);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_besuchsverlauf_dsig WHERE Verlauf_ID = 'BV00000016'")), 0);
    EXPECT_EQ(rows(*list, S("Kunde")), (QStringList{S("Schmidt, Peter"), S("Müller, Anna"), S("Schmidt, Peter")}));
}

TEST_F(DayList, OpensTheCardAtTheRowsOnlyService)
{
    auto list = open();
    ASSERT_TRUE(select(*list, S("Müller, Anna")));
    list->LoadSelectedKunde(false);
    // Anna's row holds a prescription and a contract, so there is no single service to open. The
    // call shows a message and opens nothing, which is why the calls recorded at the end number
    // two, not three.
    list->LoadSelectedKunde(true);
    EXPECT_TRUE(dialogs->wasShown(S("Es stehen mehrere Leistungen zur Auswahl, direktes Öffnen daher nicht möglich!")));
    ASSERT_TRUE(select(*list, S("Fischer, Lena")));
    list->LoadSelectedKunde(true);
    EXPECT_EQ(window->calls,
              (QStringList{S("ShowKunde KN00000001"), S("ShowKundeWithVerordnung KN00000003 1 PR00000003")}));
}

TEST_F(DayList, ProviderFilterAndItsCourses)
{
    // Entries that are not whole numbers are dropped one by one: provider 2 keeps 901 and loses
    // 9x2, while abc and the last entry give no course.
    Rows(db()).globalValue("KursZuDienstleister", "2=901+9x2,abc,1=5) OR (1=1").insert();
    auto list = open();
    QComboBox* providers = list->ComboBox_Dienstleister();
    QStringList entries;
    for (int i = 0; i < providers->count(); ++i)
        entries << providers->itemText(i) + u'=' + providers->itemData(i).toString();
    // Sorted so that the check does not depend on the order in the box. The negative number marks
    // the provider of a contract, the positive ones those of prescriptions.
    entries.sort();
    EXPECT_EQ(entries,
              (QStringList{S("Funktionstraining 260000011=2"), S("Movanta Studio=-1"), S("Rehasport 260000011=1")}));
    EXPECT_FALSE(providers->isEnabled());
    list->CheckBox_Dienstleister()->click();
    EXPECT_TRUE(providers->isEnabled());
    providers->setCurrentIndex(providers->findData(2));
    list->RequestRefresh(true);
    EXPECT_EQ(rows(*list, S("Kunde")), (QStringList{S("Schmidt, Peter"), S("Schmidt, Peter")}));
    EXPECT_EQ(list->CourseNumbers(), S("901"));
    providers->setCurrentIndex(providers->findData(-1));
    list->RequestRefresh(true);
    // The filter works on visits before they are joined into rows: Anna's 09:00 row stays but
    // loses its prescription part, "R (48)".
    EXPECT_EQ(rows(*list, S("Kunde|BereichAnz")), QStringList{S("Müller, Anna|Abo(8,3)")});
    EXPECT_EQ(list->CourseNumbers(), S("0")) << "a provider without courses in the map gets none";
}

TEST_F(DayList, DetailsOfTheCurrentCustomer)
{
    Rows(db()).remark("KN00000001", 1, "2026-03-01 08:00:00").text("Karte vorlegen").due("2026-03-20").insert();
    // The same customer and second as the remark above, with another number. Marking one of the
    // two as done must leave the other open.
    Rows(db()).remark("KN00000001", 5, "2026-03-01 08:00:00").text("Rückruf").insert();
    // The flag holds 2 here, so the remark is not among the open ones although the bit for done,
    // 1, is not set. Further down, marking it done has to give 3.
    Rows(db()).remark("KN00000001", 1, "2026-03-02 08:00:00").text("intern").done(2).insert();
    Rows(db()).remark("KN00000001", 1, "2026-03-03 08:00:00").text("erledigt").done().insert();
    Rows(db()).contact("KO00000001", "KN00000001", 3, "anna@example.org").insert();
    Rows(db()).insuranceCard("KV00000001", "KN00000001").validUntil("0226").insert();
    auto list = open();
    ASSERT_TRUE(select(*list, S("Müller, Anna")));
    EXPECT_EQ(list->ZorvDevChevronPanel_Details()->Caption(), S("Frau Müller, Anna"));
    EXPECT_EQ(list->DetailsText(), S("Versichertendaten gültig bis 28.02.2026|Chausseestraße 12|10115 Berlin"));
    Dataset& remarks = list->ClientDataSet_Bemerkungen();
    ASSERT_EQ(remarks.recordCount(), 2) << "open remarks only, both of one second";
    remarks.first();
    dialogs->answer(DlgButton::Yes);
    list->MarkRemarkDone();
    EXPECT_EQ(remarks.recordCount(), 1);
    // The sum is 2: the remark stored as done and the one just marked. It would be 3 if both
    // remarks of that second had been hit.
    EXPECT_EQ(count(S("SELECT SUM(Erledigt) FROM tab_kunden_bemerkungen WHERE Erledigt = 1")), 2);
    // Marking done keeps the other bits of a remark.
    ExecSql(SqlMarkRemarkDone(S("KN00000001"), 1, 1, QDateTime(QDate(2026, 3, 2), QTime(8, 0))));
    EXPECT_EQ(text(S("SELECT Erledigt FROM tab_kunden_bemerkungen WHERE Bemerkung = 'intern'")), S("3"));

    list->LoadContacts();
    EXPECT_EQ(list->ClientDataSet_Kontakte().fieldByName(S("Kontakt")).asString(), S("anna@example.org"));
    list->LoadServices();
    QStringList services;
    Dataset& s = list->ClientDataSet_Leistungen();
    for (s.first(); !s.eof(); s.next())
        services << s.fieldByName(S("Leistungen")).asString() + u'|' + s.fieldByName(S("Durchfuehrung")).asString();
    // Sport has 48 units left but allows two visits a week, and Wednesday's and Thursday's use
    // them up, so the weekly limit is shown instead of the remainder.
    EXPECT_EQ(services, (QStringList{S("Gerätetraining|noch 8 Einheiten"), S("Sauna|noch 3 Einheiten"),
                                     S("Rehabilitationssport|keine weiteren Teilnahmen in dieser Woche")}));

    // Without open prescriptions no validity is shown; without a place a hint.
    ASSERT_TRUE(select(*list, S("Schmidt, Peter")));
    // Peter's row is already current and its details loaded, so the change shows only after the
    // explicit LoadCustomerDetails.
    exec(S("UPDATE tab_rezepte SET istFertig = 1 WHERE Rezept_ID = 'FR00000002'"));
    list->LoadCustomerDetails();
    EXPECT_EQ(list->DetailsText(), S("|Kastanienallee 7|- kein Ort angegeben -"));
}

} // namespace
