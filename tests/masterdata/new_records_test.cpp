#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include "masterdata/locations/locations_list.h"
#include "shell/admin/admin_library.h"
#include "support/preset_dialogs.h"
#include "support/shell/desk_window.h"
#include "support/text.h"
#include "support/typing.h"

namespace {

// Notes which frame was in front whenever a question came up.
class FrontDialogs : public PresetDialogs {
public:
    explicit FrontDialogs(TZorvDevFrameManager& manager) : m_manager(manager) {}
    DlgButton message(DlgType type, const QString& caption, const QString& text, DlgButtons buttons,
                      const DlgButtonLabels& labels = {}, DlgButton defaultButton = DlgButton::None) override
    {
        const TFRAME_DEFAULT* front = m_manager.CurrentFrame();
        inFront << (front ? front->objectName() : QString());
        return PresetDialogs::message(type, caption, text, buttons, labels, defaultButton);
    }

    QStringList inFront;

private:
    TZorvDevFrameManager& m_manager;
};

class NewRecordFramesTest : public MasterdataWindowTest {
protected:
    void SetUp() override
    {
        MasterdataWindowTest::SetUp();
        RegisterAdministrationFrames();
    }
};

// At program end a frame for a new record that nothing was entered in asks nothing; one that asks
// comes to the front first, over the frame that was in front.
TEST_F(NewRecordFramesTest, OnlyAFrameWithInputAsksAndItComesToTheFrontFirst)
{
    TFORM_HF& window = desk->window();
    TZorvDevFrameManager& manager = desk->manager();
    window.ShowUser(S("0"));
    window.ShowMitarbeiter(S("0"));
    window.ShowArzt(S("0"));
    auto* locations = desk->open<TFRAME_Standorteliste>(S("FRAME_Standorteliste"));
    ASSERT_NE(locations, nullptr);
    locations->findChild<QToolButton*>(S("Button_New"))->click();
    const struct {
        const char* frame;
        const char* edit;
    } cases[] = {
        {"FRAME_User_0", "DBEdit_Vorname"},
        {"Frame_Mitarbeiter_0", "DBEdit_Name_1"},
        {"Frame_ArztEx_0", "DBEdit_Name_1"},
        {"FRAME_Standort_Neu", "DBEdit_Bezeichnung"},
    };
    for (const auto& c : cases)
        ASSERT_NE(manager.FindFrame(S(c.frame)), nullptr) << c.frame;

    FrontDialogs dialogs(manager);
    manager.BringFrameToFront(locations);
    EXPECT_TRUE(window.CanCloseAllFrames());
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.inFront.join(u',').toStdString();

    // Something typed in each, then the list in front again: each asks, in front of it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        TFRAME_DEFAULT* frame = manager.FindFrame(S(c.frame));
        manager.BringFrameToFront(frame);
        TypeText(frame->findChild<QLineEdit*>(S(c.edit)), S("Neu"));
        manager.BringFrameToFront(locations);
        dialogs.clear();
        dialogs.inFront.clear();
        dialogs.answer(DlgButton::Cancel);
        EXPECT_FALSE(frame->CanCloseFrame());
        EXPECT_EQ(dialogs.inFront, QStringList{S(c.frame)});
    }
}

} // namespace
