/*
 * Checks the list of billing errors first as plain data and then as a dialog. Errors go in by
 * category and code, are grouped by category and carry a severity that decides whether the user
 * may tick them off. The dialog tests prepare a reply that runs while Execute() shows the list; it
 * clicks the check cells, looks at the OK button and returns the dialog's result. A flag set by
 * the reply tells whether the list appeared at all, because Execute() also returns true without
 * showing anything when no error is open.
 */
#include <QPushButton>

#include <gtest/gtest.h>

#include "billing/check/errors_dialog.h"
#include "components/gridcollection/grid_collection.h"
#include "support/preset_dialogs.h"
#include "support/qstring_print.h"
#include "support/text.h"

namespace {

// The check cells of the list's one grid, row by row.
std::vector<TGridCell*> Ticks(TForm_Errors& list)
{
    // Column 1 holds the check cells. Without a grid the result is empty, and at() in the tests
    // then throws instead of reading past the end.
    std::vector<TGridCell*> ticks;
    TGridControl* grid = list.ZorvDevGridCollection()->GetGrid(0);
    for (int row = 0; grid && row < grid->RowCount(); ++row)
        ticks.push_back(grid->GetCell(1, row));
    return ticks;
}

QStringList Column(TForm_Errors& list, int column)
{
    // Reads one column as text from top to bottom. In this list column 0 holds the category and
    // column 2 the error.
    QStringList texts;
    TGridControl* grid = list.ZorvDevGridCollection()->GetGrid(0);
    for (int row = 0; grid && row < grid->RowCount(); ++row)
        texts << grid->GetCell(column, row)->Text();
    return texts;
}

} // namespace

TEST(ErrorList, TextsSeveritiesAndTheOrderOfCategories)
{
    TCheckArErrorList errors;
    errors.AddError(0, 7);
    errors.AddError(1, 0);
    EXPECT_EQ(errors.CategoryCount(), 0) << "category or code 0 adds nothing";
    // The detail is inserted where the code's text wants it: at the end for code 15, at the front
    // for code 20, where "2" gives "2 Besuche nach ...". Its own leading blank is kept, hence the
    // two blanks after "KW".
    errors.AddError(3, 15, S(" 12-2024,  13-2024"));
    errors.AddError(1, 4);
    errors.AddError(3, 20, S("2"));
    // Three errors make two categories, since code 20 joins the group code 15 opened. The index is
    // a position, not the category number: category 3 stands at 0 and category 1 at 1.
    ASSERT_EQ(errors.CategoryCount(), 2);
    EXPECT_EQ(errors.Category(0).Caption(), S("Anwesenheit/ Besuche"));
    EXPECT_EQ(errors.Category(0).ErrorCount(), 2);
    EXPECT_EQ(errors.Category(1).Caption(), S("Versichertendaten"));
    EXPECT_EQ(errors.Category(0).Error(0).Text(), S("Zu viele Besuche in KW  12-2024,  13-2024"));
    EXPECT_EQ(errors.Category(0).Error(1).Text(), S("2 Besuche nach \"längstens bis\""));
    // With no detail given, the text keeps its trailing blank.
    EXPECT_EQ(errors.Category(1).Error(0).Text(), S("Die Versichertendaten sind abgelaufen "));
    EXPECT_TRUE(errors.HasError(20));
    EXPECT_FALSE(errors.HasError(21));
    EXPECT_EQ(errors.CountOpenErrors(), 3) << "a notice is open until the list ticks it";
    // Codes 0 and 34 give severity 0, the other pairs values from 1 to 3.
    for (const auto& [code, severity] :
         {std::pair{0, 0}, {2, 3}, {4, 1}, {12, 1}, {14, 2}, {19, 3}, {32, 2}, {33, 3}, {34, 0}})
        EXPECT_EQ(CheckArErrorSeverity(code), severity) << code;
}

class ErrorListDialog : public ::testing::Test {
protected:
    void TearDown() override { ResetModalPresets(); }
    // Runs the list; the reply sees it on screen and answers its result.
    bool execute(TForm_Errors& list, std::function<int(TForm_Errors&)> reply)
    {
        // The reply is copied into the preset, while `this` is captured for the flag. TearDown()
        // drops the presets so that none reaches into a finished test.
        PresetModal<TForm_Errors>([reply, this](TForm_Errors& shown) {
            m_shown = true;
            return reply(shown);
        });
        return list.Execute();
    }
    bool m_shown = false;
};

TEST_F(ErrorListDialog, NoticesOnlyLetTheUserGoOnAtOnce)
{
    TForm_Errors list;
    list.SetGridCaption(S("Fehlerhafte Angaben in der Verordnung vom 01.03.2024"));
    list.AddError(1, 4);
    EXPECT_TRUE(execute(list, [](TForm_Errors& shown) {
        // The notice, code 4 with severity 1, arrives already ticked, so nothing is open and OK is
        // enabled without a click.
        EXPECT_TRUE(shown.Button_OK()->isEnabled());
        EXPECT_EQ(shown.windowTitle(), S("Hinweise"));
        EXPECT_EQ(shown.ZorvDevGridCollection()->GetGrid(0)->Caption(),
                  S("Fehlerhafte Angaben in der Verordnung vom 01.03.2024"));
        // Unticking the notice leaves it open.
        shown.ZorvDevGridCollection()->GetGrid(0)->ClickCheckCell(Ticks(shown).at(0));
        EXPECT_FALSE(shown.Button_OK()->isEnabled());
        shown.ZorvDevGridCollection()->GetGrid(0)->ClickCheckCell(Ticks(shown).at(0));
        EXPECT_TRUE(shown.Button_OK()->isEnabled());
        return int(QDialog::Accepted);
    }));
    EXPECT_TRUE(m_shown) << "the notices are shown";

    TForm_Errors empty;
    // Category 0 adds nothing, so the list stays empty. The reply would reject, which means the
    // expected true can come only from Execute() skipping the dialog.
    empty.AddError(0, 0);
    m_shown = false;
    EXPECT_TRUE(execute(empty, [](TForm_Errors&) { return int(QDialog::Rejected); }));
    EXPECT_FALSE(m_shown) << "nothing open, nothing shown";
}

TEST_F(ErrorListDialog, AnErrorOfSeverityThreeCannotBeIgnored)
{
    PresetDialogs dialogs;
    dialogs.answer(DlgButton::Abort);
    TForm_Errors list;
    // The errors are added in the order 3, 1, 3. The rows are grouped, so code 21 moves up before
    // code 10, and the category's caption stands on its first row only.
    list.AddError(3, 17);
    list.AddError(1, 10);
    list.AddError(3, 21);
    EXPECT_FALSE(execute(list, [&dialogs](TForm_Errors& shown) {
        EXPECT_EQ(Column(shown, 0), (QStringList{S("Anwesenheit/ Besuche"), S(""), S("Versichertendaten")}));
        EXPECT_EQ(Column(shown, 2), (QStringList{S("Besuche vor dem Genehmigungsdatum"),
                                                 S("Mehr Besuche als genehmigt"), S("Das Geburtsdatum ist ungültig")}));
        const std::vector<TGridCell*> ticks = Ticks(shown);
        TGridControl* grid = shown.ZorvDevGridCollection()->GetGrid(0);
        grid->ClickCheckCell(ticks.at(0));
        grid->ClickCheckCell(ticks.at(1));
        // Two of three errors are ticked, and one open error is enough to keep OK disabled.
        EXPECT_FALSE(shown.Button_OK()->isEnabled());
        // Clicking the third error brings up the warning, answered here with Abort, and leaves the
        // cell locked instead of ticked. It remains the one open error.
        grid->ClickCheckCell(ticks.at(2));
        EXPECT_EQ(ticks.at(2)->State(), gcsLocked);
        EXPECT_TRUE(dialogs.wasShown(S("Diese Warnung können sie nicht ignorieren")));
        EXPECT_EQ(shown.CountOpenErrors(), 1);
        EXPECT_FALSE(shown.Button_OK()->isEnabled());
        // The list can be neither closed nor collapsed.
        shown.ZorvDevGridCollection()->CloseClicked(grid);
        EXPECT_EQ(shown.ZorvDevGridCollection()->GridCount(), 1);
        grid->SetExpand(false);
        EXPECT_TRUE(grid->Expand()) << "a collapsed list opens again";
        return int(QDialog::Rejected);
    }));
    EXPECT_TRUE(m_shown);
}
