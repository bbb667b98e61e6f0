// The money right taken from a group by an administrator at another desk while a member has the
// money screens open: what the member then does there reads and writes nothing, the screen closes
// with a German message, and the screens no longer open.
#include <QAction>
#include <QCheckBox>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include "contracts/invoices/invoices_frame.h"
#include "contracts_desk_test.h"
#include "data/core/db_connection.h"
#include "shell/frames/frame_gate.h"
#include "support/preset_dialogs.h"
#include "support/qstring_print.h"
#include "support/shell/money_reads.h"
#include "support/test_database.h"
#include "support/text.h"

namespace {

using MoneyRightLiveTest = ContractsDeskTest;

TEST_F(MoneyRightLiveTest, ScreensOpenBeforeTheRightWentDoNothingMoreAndClose)
{
    // The front desk's group holds every money screen when its member logs in.
    db().execute(S("DELETE FROM systab_benutzergruppe_rechte WHERE Benutzergruppe_ID = 2"));
    ASSERT_TRUE(desk->logIn(S("empfang")));
    TFORM_HF& window = desk->window();
    window.showMainWindow();
    const char* const rechnungen = "Action_Load_Vertraege_Rechnungen";
    const char* const controlling = "Action_ShowFrameControlling";
    for (const char* action : {rechnungen, controlling})
        window.action(action)->trigger();
    const QPointer<TFRAME_DEFAULT> invoices = desk->manager().FindFrame(S("FRAME_Vertraege_Rechnungen"));
    const QPointer<TFRAME_DEFAULT> overview = desk->manager().FindFrame(S("FRAME_CONTROLLING"));
    ASSERT_TRUE(invoices && overview);
    {
        // A provider's invoices: what the filter boxes read again.
        MoneyReads money;
        qobject_cast<TFRAME_VERTRAEGE_RECHNUNGEN*>(invoices)->SelectDienstleister(S("DL00000001"));
        ASSERT_FALSE(money.reads().isEmpty());
    }

    ASSERT_TRUE(AdministratorHidesFromTheFrontDesk(databaseName(), S("REU")));
    const QString refusal = GuardedFrameRefusal();
    {
        // A filter box that reloads the invoices: nothing is read, and the controlling, under
        // the same right, closes with the invoices.
        desk->manager().BringFrameToFront(invoices);
        PresetDialogs dialogs;
        MoneyReads money;
        auto* box = invoices->findChild<QCheckBox*>(S("CheckBox_Konto1"));
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        EXPECT_TRUE(money.reads().isEmpty()) << money.reads().join(S("\n")).toStdString();
        EXPECT_EQ(dialogs.texts(), std::vector<QString>{refusal});
        FreeClosedMasterdataFrames();
        EXPECT_EQ(invoices, nullptr);
        EXPECT_EQ(overview, nullptr);
    }

    // The actions still enabled from the login open nothing now.
    for (const char* action : {rechnungen, controlling}) {
        SCOPED_TRACE(action);
        PresetDialogs dialogs;
        MoneyReads money;
        window.action(action)->trigger();
        EXPECT_EQ(desk->manager().FrameCount(), 0);
        EXPECT_TRUE(money.reads().isEmpty()) << money.reads().join(S("\n")).toStdString();
        EXPECT_EQ(dialogs.texts(), std::vector<QString>{refusal});
    }
}

} // namespace
