// The billing screens of a member whose group loses the money right at another desk while they are
// open: the window's refresh reads nothing there, each screen closes with a German message, and
// the actions that opened them open nothing more.
#include <QAction>
#include <QPointer>

#include <gtest/gtest.h>

#include "data/core/db_connection.h"
#include "shell/frames/frame_gate.h"
#include "support/demo_database.h"
#include "support/preset_dialogs.h"
#include "support/qstring_print.h"
#include "support/shell/desk_window.h"
#include "support/shell/money_reads.h"
#include "support/test_database.h"
#include "support/text.h"

namespace {

class BillingRightLiveTest : public DemoDbTest {
protected:
    void SetUp() override { desk = std::make_unique<MasterdataDesk>(databaseName()); }
    void TearDown() override
    {
        desk.reset();
        DbConnection::setMain(&db());
    }
    std::unique_ptr<MasterdataDesk> desk;
};

TEST_F(BillingRightLiveTest, BillingScreensDoNothingMoreOnceTheRightWent)
{
    db().execute(S("DELETE FROM systab_benutzergruppe_rechte WHERE Benutzergruppe_ID = 2"));
    ASSERT_TRUE(desk->logIn(S("empfang")));
    TFORM_HF& window = desk->window();
    window.showMainWindow();
    const struct {
        const char* action;
        const char* frame;
    } screens[] = {
        {"Action_LoadFrame_AutoBreitstellungAR", "FRAME_AutoBereistellungAR"},
        {"Action_Load_Frame_AbrechnungVerordnungen", "FRAME_Verordnungsabrechnungen"},
        {"Action_Load_Frame_VerordnungenRechnungsnummern", "FRAME_VerordnungenRechnungsnummern"},
    };
    QList<QPointer<TFRAME_DEFAULT>> open;
    {
        PresetDialogs dialogs;
        for (const auto& screen : screens) {
            window.action(screen.action)->trigger();
            open << desk->manager().FindFrame(S(screen.frame));
            ASSERT_TRUE(open.last()) << screen.frame;
        }
    }

    ASSERT_TRUE(AdministratorHidesFromTheFrontDesk(databaseName(), S("VOA")));
    {
        // The window's refresh of the screen in the middle: it and the others of the right close,
        // and none of them loads on its way out.
        desk->manager().BringFrameToFront(open[1]);
        PresetDialogs dialogs;
        MoneyReads money;
        window.action("Action_Refresh_View")->trigger();
        EXPECT_TRUE(money.reads().isEmpty()) << money.reads().join(S("\n")).toStdString();
        EXPECT_EQ(dialogs.texts(), std::vector<QString>{GuardedFrameRefusal()});
        FreeClosedMasterdataFrames();
        for (qsizetype i = 0; i < open.size(); ++i)
            EXPECT_EQ(open[i], nullptr) << screens[i].frame;
    }
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.action);
        PresetDialogs dialogs;
        window.action(screen.action)->trigger();
        EXPECT_EQ(desk->manager().FrameCount(), 0);
        EXPECT_EQ(dialogs.texts(), std::vector<QString>{GuardedFrameRefusal()});
    }
}

} // namespace
