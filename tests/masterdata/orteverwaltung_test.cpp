/*
 * Runs modal dialogs from the main window and checks their effect on shared data. The places
 * lookup is loaded before each test, so its row count tells whether a dialog caused it to be read
 * again. Since a modal dialog blocks its caller, each test queues the work in the dialog first and
 * triggers the opening afterwards.
 */
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "data/session/global_lookup.h"
#include "masterdata/catalogues/templates/template_dialog.h"
#include "masterdata/places/places_dialog.h"
#include "support/preset_dialogs.h"
#include "support/rows.h"
#include "support/shell/desk_window.h"
#include "support/text.h"
#include "support/typing.h"

namespace {

// Ctrl+O in the main window: the places dialog, and the places lookup read again only when the
// dialog wrote a place.
class OrteverwaltungTest : public MasterdataWindowTest {
protected:
    void SetUp() override
    {
        MasterdataWindowTest::SetUp();
        lookup = std::make_unique<TDM_GlobalLookup>(nullptr, true);
        ASSERT_TRUE(lookup->LoadOrte());
        desk->window().show();
    }
    void TearDown() override
    {
        // The lookup goes before the base class takes down what SetUp() built first, the reverse
        // of the order of creation.
        lookup.reset();
        MasterdataWindowTest::TearDown();
    }
    // Works in the dialog once it runs, then closes it with the button.
    static void WhenShown(const std::function<void(TForm_DLG_Orteverwaltung&)>& work, const char* button)
    {
        // The timer fires in the dialog's own event loop, so WhenShown() must be called before the
        // dialog opens. It returns before the work runs, hence the captures by copy.
        QTimer::singleShot(0, [work, button] {
            auto* dialog = qobject_cast<TForm_DLG_Orteverwaltung*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            work(*dialog);
            dialog->findChild<QPushButton*>(S(button))->click();
        });
    }
    int listed() const { return lookup->ADOQuery_Orte().recordCount(); }

    std::unique_ptr<TDM_GlobalLookup> lookup;
};

TEST_F(OrteverwaltungTest, CtrlOKeepsThePlaces)
{
    QAction* action = desk->window().action("Action_Orteverwaltung");
    ASSERT_TRUE(action);
    EXPECT_EQ(action->shortcut(), QKeySequence(S("Ctrl+O")));
    ASSERT_TRUE(action->isEnabled());
    const int before = listed();

    // Another workstation adds a place; closing without a write does not read the places again.
    Rows(db()).place(900201, "14712", "Rathenow").insert();
    WhenShown([](TForm_DLG_Orteverwaltung&) {}, "Button_Close");
    action->trigger();
    EXPECT_EQ(listed(), before);

    WhenShown(
        [](TForm_DLG_Orteverwaltung& dialog) {
            dialog.findChild<QPushButton*>(S("Button_New"))->click();
            TypeText(dialog.findChild<QLineEdit*>(S("DBEdit_PLZ")), S("16278"));
            TypeText(dialog.findChild<QLineEdit*>(S("DBEdit_Ort")), S("Angermünde"));
            dialog.findChild<QPushButton*>(S("Button_Save"))->click();
        },
        "Button_Close");
    action->trigger();
    // One write reads all places again, so both the other workstation's Rathenow and the new
    // Angermünde arrive: with 10 places before, 12 now.
    EXPECT_EQ(listed(), before + 2);
    EXPECT_TRUE(lookup->ADOQuery_Orte().locate(S("Ort"), S("Angermünde")));
}

TEST_F(OrteverwaltungTest, TheRemediesTemplateDialogOpensForANewTemplate)
{
    bool shown = false;
    // Queued first, because ShowHMKLeistung() returns only when the dialog is closed. That also
    // keeps the captured flag alive.
    QTimer::singleShot(0, [&shown] {
        auto* dialog = qobject_cast<TForm_Heilmittelkatalog_Edit_Leistung*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        shown = true;
        EXPECT_EQ(dialog->ClientDataSet_HML_Edit().state(), DatasetState::Insert);
        dialog->reject();
    });
    desk->window().ShowHMKLeistung(S("0"));
    EXPECT_TRUE(shown);
}

} // namespace
