// The message list offscreen: its rows, ticking with courses and locks, saving, "Neu Prüfen" and
// the blinking menu picture.
#include <QCoreApplication>

#include <gtest/gtest.h>

#include "attendance/checkin/message_list_frame.h"
#include "checkin_test_support.h"
#include "components/gridcollection/grid_collection.h"
#include "shell/frames/frame_manager.h"
#include "shell/window/toolbar_pictures.h"
#include "support/rows.h"
#include "support/text.h"

namespace {

// Anna Müller: her rehabilitation-sport prescription bound to the contract VG00000004 (one entry,
// with the prescription's course at 10:00 today) and a second contract whose weekly service was
// used this week already (locked); Peter Schmidt: a functional-training prescription and a
// flatrate contract used earlier today.
class MessageList : public CheckInTest {
protected:
    void SetUp() override
    {
        CheckInTest::SetUp();
        series(S("TM00000001"), Today().addDays(-7), 600);
        prescription(S("RR00000001"), S("KN00000001"), 1, 50, 2);
        assign(S("RR00000001"), S("TM00000001"));
        contract(S("VG00000004"), S("KN00000001"), S("RR00000001"));
        contractService(S("VG00000004"), 2, 10, S("Einheiten"), 1);
        contract(S("VG00000005"), S("KN00000001"));
        contractService(S("VG00000005"), 1, 1, S("Woche"), 5);
        visit(S("BV00000001"), S("VG00000005"), QTime(18, 0), 2, Today().addDays(-3));
    }

    TGridControl* grid(const char* kunde) const { return messageList()->GridOf(S(kunde)); }
    // "first cell|box|description|count" per row; the box as - (none), 0, 1 or 2 (locked).
    static QStringList rows(const TGridControl* grid)
    {
        QStringList result;
        for (int r = 0; r < grid->RowCount(); ++r) {
            const TGridCell* box = grid->GetCell(1, r);
            result << S("%1|%2|%3|%4")
                          .arg(grid->GetCell(0, r)->Text(),
                               box->Kind() == gckCheckBox ? QString::number(box->State()) : S("-"),
                               grid->GetCell(2, r)->Text(), grid->GetCell(3, r)->Text());
        }
        return result;
    }
    static TGridCell* box(TGridControl* grid, int row) { return grid->GetCell(1, row); }
    // Peter may choose between a prescription and a contract; signatures are on.
    void peterWithAChoice()
    {
        window->signaturesOn = true;
        prescription(S("FR00000002"), S("KN00000002"), 2, 24, 2);
        contract(S("VG00000006"), S("KN00000002"));
        contractService(S("VG00000006"), 1, 0, S("Flatrate"), 1);
    }
    // He arrives at 10:05 and the desk ticks the prescription in the list and saves it.
    void peterTicksThePrescription()
    {
        at(QTime(10, 5));
        checkIn(S("KN00000002"));
        TGridControl* peter = grid("KN00000002");
        ASSERT_NE(peter, nullptr);
        peter->ClickCheckCell(box(peter, 1));
        messageList()->SaveMessageList();
    }
};

TEST_F(MessageList, TickingACourseTicksTheServicesOfItsRecordAndSavingWritesThem)
{
    checkIn(S("KN00000001"));
    ASSERT_NE(messageList(), nullptr);
    TGridControl* anna = grid("KN00000001");
    ASSERT_NE(anna, nullptr);
    EXPECT_EQ(anna->Caption(), S("Müller, Anna"));
    EXPECT_EQ(rows(anna), (QStringList{S("Vertrag|0|Alle Leistungen des Vertrages: \"Fitness Plus\"|"),
                                       S("|0|Gerätetraining|noch 10 von 10 Einheiten"),
                                       S("|0|Verordnung: Rehasport Orthopädie|noch 50 Einheiten (2  in dieser Woche)"),
                                       S("Vertrag|-|Alle Leistungen des Vertrages: \"Fitness Plus\"|"),
                                       S("|2|Sauna|noch 0 von 1 in dieser Woche"), S("Teilnahme am Kurs|-||"),
                                       S("|0|Kurs 01 10:00|")}));
    EXPECT_EQ(box(anna, 4)->Hint(), S("mehr Einheiten als empfohlen/genehmigt im angegebenen Zeitraum\n\r"));

    // Saving with nothing ticked writes nothing and keeps the customer.
    messageList()->SaveMessageList();
    EXPECT_TRUE(visits().isEmpty());
    EXPECT_EQ(messageList()->GridOf(S("KN00000001")), anna);

    // The course belongs to the prescription that the contract holds: its services are ticked,
    // the locked service of the other contract is not.
    anna->ClickCheckCell(box(anna, 6));
    EXPECT_EQ(box(anna, 1)->State(), gcsChecked);
    EXPECT_EQ(box(anna, 2)->State(), gcsChecked);
    EXPECT_EQ(box(anna, 0)->State(), gcsChecked);
    EXPECT_EQ(box(anna, 4)->State(), gcsLocked);

    messageList()->SaveMessageList();
    // One arrival, two visits at the course's start; only the prescription's visit has the course.
    EXPECT_EQ(visits(), (QStringList{S("RR00000001|10:00:00|2|TM00000001"), S("VG00000004|10:00:00|4|")}));
    EXPECT_TRUE(engine->Pending().empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(messageList(), nullptr) << "the last customer closes the list";
}

TEST_F(MessageList, ALockedServiceIsTickedOnlyAfterTheWarning)
{
    checkIn(S("KN00000001"));
    TGridControl* anna = grid("KN00000001");
    TKunde* kunde = engine->PendingCustomer(S("KN00000001"));
    const TLeistung2& sauna = *kunde->Entry(S("VG00000005"))->Services.front();

    dialogs->answer(DlgButton::Cancel);
    anna->ClickCheckCell(box(anna, 4));
    EXPECT_EQ(box(anna, 4)->State(), gcsLocked);
    EXPECT_FALSE(sauna.Selected);
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->shown().front().text,
              S("Diese Leistung sollte nicht eingecheckt werden denn:\n\nmehr Einheiten als empfohlen/genehmigt im "
                "angegebenen Zeitraum"));

    dialogs->answer(DlgButton::Ignore);
    anna->ClickCheckCell(box(anna, 4));
    EXPECT_EQ(box(anna, 4)->State(), gcsChecked);
    EXPECT_TRUE(sauna.Selected);

    // Without the warning question it is ticked at once.
    anna->ClickCheckCell(box(anna, 4));
    EXPECT_FALSE(sauna.Selected);
    dialogs->clear();
    desk().checkInSettings.NoWarnQuery = true;
    anna->ClickCheckCell(box(anna, 4));
    EXPECT_TRUE(sauna.Selected);
    EXPECT_TRUE(dialogs->shown().empty());
}

TEST_F(MessageList, ClosingAGridAsksAndLetsTheCustomerGo)
{
    prescription(S("FR00000002"), S("KN00000002"), 2, 24, 2);
    contract(S("VG00000006"), S("KN00000002"));
    contractService(S("VG00000006"), 1, 0, S("Flatrate"), 1);
    checkIn(S("KN00000001"));
    checkIn(S("KN00000002"));
    ASSERT_EQ(messageList()->Scrollbox()->GridCount(), 2);

    dialogs->answer(DlgButton::No);
    messageList()->Scrollbox()->CloseClicked(grid("KN00000002"));
    EXPECT_EQ(engine->Pending().size(), 2u);
    dialogs->answer(DlgButton::Yes);
    messageList()->Scrollbox()->CloseClicked(grid("KN00000002"));
    EXPECT_EQ(dialogs->shown().back().text, S("Schmidt, Peter wirklich aus der Meldungsliste entfernen?"));
    EXPECT_EQ(engine->PendingCustomer(S("KN00000002")), nullptr);
    EXPECT_NE(messageList(), nullptr);

    // Back at the desk: not refused as waiting.
    checkIn(S("KN00000002"));
    EXPECT_NE(engine->PendingCustomer(S("KN00000002")), nullptr);
}

TEST_F(MessageList, ASecondCheckInTodayIsSignedFromTheList)
{
    peterWithAChoice();
    visit(S("BV00000002"), S("VG00000006"), QTime(8, 0), 2);
    Rows(db()).dayList("BV00000002").end("09:00:00").insert();
    peterTicksThePrescription();
    EXPECT_EQ(visits(), (QStringList{S("VG00000006|08:00:00|2|"), S("FR00000002|10:05:00|2|")}));
    EXPECT_EQ(window->calls.filter(S("ShowFormSignature")),
              QStringList{S("ShowFormSignature FR00000002 1 10:05:00 Schmidt, Peter")});
}

// The day's first visit asks for its signature too, as a direct or card check-in of it does.
TEST_F(MessageList, TheFirstCheckInOfTheDayIsSignedFromTheList)
{
    peterWithAChoice();
    peterTicksThePrescription();
    EXPECT_EQ(visits(), (QStringList{S("FR00000002|10:05:00|2|")}));
    EXPECT_EQ(window->calls.filter(S("ShowFormSignature")),
              QStringList{S("ShowFormSignature FR00000002 1 10:05:00 Schmidt, Peter")});
}

TEST_F(MessageList, CheckingAgainFindsWhatChangedWithoutTheSuccessTune)
{
    checkIn(S("KN00000001"));
    ASSERT_NE(grid("KN00000001"), nullptr);
    // Meanwhile the second contract ended: the bound prescription is the only choice.
    exec(S("UPDATE tab_vertraege SET GueltigBis = '2026-03-01' WHERE Rezept_ID = 'VG00000005'"));
    tunes.clear();
    messageList()->Recheck(grid("KN00000001"));
    EXPECT_TRUE(visits().isEmpty()) << "the check runs once the click is over";
    QCoreApplication::processEvents();
    EXPECT_EQ(visits(), (QStringList{S("RR00000001|10:00:00|2|TM00000001"), S("VG00000004|10:00:00|4|")}));
    EXPECT_TRUE(tunes.isEmpty());
    EXPECT_FALSE(engine->RecheckMuted);
}

TEST_F(MessageList, TheMenuPictureBlinksWhileTheListExists)
{
    checkIn(S("KN00000001"));
    TFRAME_AuswahlCheckIN* list = messageList();
    QAction* action = desk().findChild<QAction*>(S("Action_ShowHideMeldungsliste"));
    EXPECT_EQ(list->Timer_InfoCheckIn_Loaded()->interval(), 500);
    EXPECT_TRUE(list->Timer_InfoCheckIn_Loaded()->isActive());
    list->BlinkTick();
    EXPECT_EQ(action->property("ImageIndex").toInt(), 7);
    list->BlinkTick();
    EXPECT_EQ(action->property("ImageIndex").toInt(), 6);
    list->BlinkTick();
    action->setEnabled(false);
    list->BlinkTick();
    EXPECT_EQ(action->property("ImageIndex").toInt(), 7);
    manager->CloseFrame(list);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(action->property("ImageIndex").toInt(), 6);
    // The main window's resting picture is back.
    const QSize size(20, 20);
    EXPECT_EQ(action->icon().pixmap(size).toImage(), ToolbarIcon(ToolbarPicture::MessageList).pixmap(size).toImage());
    EXPECT_TRUE(engine->Pending().empty()) << "a closed list lets its customers go";
}

} // namespace
