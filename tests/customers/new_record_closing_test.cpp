// A new record nothing was entered in has nothing to lose: its frame closes without a question, by
// its ✕ and at the end of the program, whatever kind of record it is for.
#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "customer_desk.h"
#include "shell/admin/admin_library.h"
#include "support/preset_dialogs.h"
#include "support/text.h"
#include "support/waiting.h"

namespace {

class NewRecordClosingTest : public CustomerDeskTest {
protected:
    void SetUp() override
    {
        CustomerDeskTest::SetUp();
        RegisterAdministrationFrames();
        TFORM_HF& window = desk->window();
        window.resize(1280, 800);
        ASSERT_TRUE(ShowSettled(window));
    }

    // Opens the new record as the navigation entry does; its frame, or nullptr.
    TFRAME_DEFAULT* openNew(const char* entry, const char* frameName)
    {
        QAction* action = desk->window().findChild<QAction*>(S(entry));
        if (!action) {
            ADD_FAILURE() << entry;
            return nullptr;
        }
        action->trigger();
        return desk->manager().FindFrame(S(frameName));
    }

    static std::string questions(const PresetDialogs& dialogs)
    {
        std::string text;
        for (const QString& shown : dialogs.texts())
            text += shown.toStdString() + "; ";
        return text;
    }
};

const struct {
    const char* entry;
    const char* frame;
} kNewRecords[] = {
    {"Action_New_Kunde", "FRAME_KundenstammdatenEx_0"},
    {"Action_New_User", "FRAME_User_0"},
    {"Action_New_Mitarbeiter", "Frame_Mitarbeiter_0"},
    {"Action_New_Arzt", "Frame_ArztEx_0"},
};

TEST_F(NewRecordClosingTest, UntouchedNewRecordsCloseWithoutAQuestion)
{
    TFORM_HF& window = desk->window();
    PresetDialogs dialogs;
    for (const auto& record : kNewRecords) {
        SCOPED_TRACE(record.frame);
        TFRAME_DEFAULT* frame = openNew(record.entry, record.frame);
        ASSERT_NE(frame, nullptr);
        QueueClick(window, FrameClosePoint(*frame, window));
        QCoreApplication::processEvents();
        FreeClosedMasterdataFrames();
        EXPECT_EQ(desk->manager().FindFrame(S(record.frame)), nullptr);
        EXPECT_TRUE(dialogs.shown().empty()) << questions(dialogs);
        dialogs.clear();
    }

    // All of them open at the end of the program.
    for (const auto& record : kNewRecords)
        ASSERT_NE(openNew(record.entry, record.frame), nullptr) << record.frame;
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(dialogs.shown().empty()) << questions(dialogs);
}

// What is typed into a new customer's card counts before its field is left.
TEST_F(NewRecordClosingTest, ANewCustomerWithTextTypedAsks)
{
    TFORM_HF& window = desk->window();
    TFRAME_DEFAULT* card = openNew("Action_New_Kunde", "FRAME_KundenstammdatenEx_0");
    ASSERT_NE(card, nullptr);
    auto* name = card->findChild<QLineEdit*>(S("DBEdit_Nachname"));
    ASSERT_NE(name, nullptr);
    name->setFocus();
    QTest::keyClicks(name, S("Muster"));
    PresetDialogs dialogs;
    dialogs.answer(DlgButton::Abort);
    QueueClick(window, FrameClosePoint(*card, window));
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.texts(), std::vector<QString>{S("Änderungen Speichern?")});
    EXPECT_EQ(desk->manager().CurrentFrame(), card);
}

} // namespace
