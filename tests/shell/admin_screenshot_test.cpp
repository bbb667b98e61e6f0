// The user list, the user card and the object-rights editor on the demo database, as an
// administrator at "Mitte" sees them. With MOVANTA_WRITE_SCREENSHOTS=1 the pictures are kept as
// docs/user-list.png, docs/user-card.png and docs/object-rights.png, and a list screen on the
// current list base as docs/list-frame.png.
#include <QAction>
#include <QGridLayout>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "admin_test_support.h"
#include "components/grid/db_grid.h"
#include "components/panels/panel_control.h"
#include "components/panels/tabs_control.h"
#include "data/dataset/ado_components.h"
#include "data/session/secure_objects.h"
#include "main_window_test_support.h"
#include "shell/admin/admin_library.h"
#include "shell/admin/object_rights_dialog.h"
#include "shell/admin/user_card_frame.h"
#include "shell/admin/user_card_opener.h"
#include "shell/admin/user_list_frame.h"
#include "shell/lists/dyn_frame_sql.h"
#include "shell/lists/filter_tab_set.h"
#include "shell/lists/frame_list_ctrl.h"
#include "support/preset_dialogs.h"
#include "support/test_environment.h"
#include "support/waiting.h"

// A list screen on the current list base with letter tabs, whose search and record actions are
// under rights control.
class TFRAME_Beispielliste : public TFRAME_DEFAULT_LIST_ZorvDevCtrl {
    Q_OBJECT
public:
    explicit TFRAME_Beispielliste(QObject* owner) : TFRAME_DEFAULT_LIST_ZorvDevCtrl(owner)
    {
        // The query belongs to the frame as its QObject parent. It is bound to the grid here but
        // stays closed until the first search.
        query = new TZorvDevADODataSet(this);
        query->setLockType(LockType::ReadOnly);
        ZorvDevDbGrid_Masterdata()->SetDataSource(query);
        ListSql()->SelectFields() = QStringList{
            QStringLiteral("tab_kunden.Kunden_ID"),
            QStringLiteral("CWS (, )[tab_kunden.Name_2,tab_kunden.Name_1,tab_kunden.Namenszusatz] AS Kunde"),
            QStringLiteral("tab_kunden.Strasse"), QStringLiteral("CWS ( )[tab_orte.PLZ,tab_orte.Ort] AS Ort")};
        // The tab set is handed the search edit and the search action, so picking a letter can
        // rerun the same search that the user starts by hand. The test relies on this: it changes
        // the tab and triggers nothing itself.
        tabs = new TFrame_FilterTabSet(this, Edit_Suchen(), Action_Search());
        qobject_cast<QGridLayout*>(GridPanel_Default()->layout())->addWidget(tabs, 3, 0);
        SetFrameTitle(QStringLiteral("Kundenübersicht"));
    }
    static QString StaticClassName() { return QStringLiteral("TFRAME_Beispielliste"); }
    QString ClassName() const override { return StaticClassName(); }
    void AfterConstruction() override
    {
        TFRAME_DEFAULT_LIST_ZorvDevCtrl::AfterConstruction();
        // The test later expects exactly one entry "Suchen" in the rights editor's tree for this
        // frame. Another object shown under that name would break its size check.
        for (QAction* action : {Action_Search(), Action_MasterData_First(), Action_MasterData_Prior(),
                                Action_MasterData_Next(), Action_MasterData_Last()})
            SecObjList()->AddAction(action);
        SecObjList()->AddDBEdit(Edit_Suchen());
    }
    TZorvDevADODataSet* query;
    TFrame_FilterTabSet* tabs;

protected:
    void Action_SearchExecute() override
    {
        // The statement is put together afresh on each search, so the condition of the tab chosen
        // at that moment goes in. The record count comes last because it needs the opened query.
        BuildSearchLines(QStringLiteral("tab_kunden"), QStringLiteral("LEFT JOIN tab_orte USING(Ort_ID)"))
            << tabs->NameCondition(QStringLiteral("tab_kunden")) << QStringLiteral("AND tab_kunden.StandortID=1");
        OpenSqlLines(query);
        ShowRecordCount(query);
    }
};

namespace {

class AdminScreenshots : public MainWindowTest {
protected:
    void keep(const QImage& image, const char* file) { KeepScreenshot(image, S(file)); }

    PresetDialogs dialogs;
};

TEST_F(AdminScreenshots, UserListCardAndRightsEditor)
{
    // Must come before the list and the card are opened, since the frame manager is given class
    // names and not types.
    RegisterAdministrationFrames();
    window->showMainWindow();
    // A window that is maximised would not keep the size set next, and the pictures would differ
    // in size from one screen to another.
    window->showNormal();
    window->resize(1280, 800);

    TFRAME_DEFAULT* frame = nullptr;
    auto* list = OpenUserList(*window);
    ASSERT_TRUE(list);
    // A lower bound and not an exact number, so that further users in the demo data do no harm.
    EXPECT_GE(list->ADOQueryUserList()->recordCount(), 3);
    // The picture is taken only once ShowSettled has succeeded. The ASSERT ends the case
    // otherwise, so no picture of an unfinished window is kept.
    ASSERT_TRUE(ShowSettled(*window));
    keep(window->grab().toImage(), "user-list.png");

    ASSERT_TRUE(ShowUserCard(S("2")));
    // A card is found under "FRAME_User_" followed by the user's number, here 2, whose login name
    // is "empfang".
    auto* card = qobject_cast<TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl*>(
        window->CurrentFrameManager()->FindFrame(S("FRAME_User_2")));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->DBEdit_Benutzername()->text(), S("empfang"));
    ASSERT_TRUE(ShowSettled(*window));
    keep(window->grab().toImage(), "user-card.png");

    // A list screen on the current base, searched and narrowed to "M".
    RegisterFrameClass<TFRAME_Beispielliste>();
    ASSERT_TRUE(window->CurrentFrameManager()->ShowFrame(
        frame, S("FRAME_Beispielliste"), TFRAME_Beispielliste::StaticClassName(), S("Kundenübersicht"), {3, 2},
        window->TreeView_AktiveVorgaenge(), window->ActiveFramesRoot(), -1, nullptr, true));
    auto* example = qobject_cast<TFRAME_Beispielliste*>(frame);
    ASSERT_TRUE(example);
    example->Action_Search()->trigger();
    // The count before any letter is chosen, which the narrowed search has to stay below.
    const int all = example->query->recordCount();
    EXPECT_GT(all, 0);
    // Tabs count from 0, so with "A" at 0 the letter "M", the thirteenth, is 12.
    example->tabs->FilterTabSet()->SetTabIndex(12);
    // The demo data grows; "M" narrows it, whatever it holds.
    EXPECT_GT(example->query->recordCount(), 0);
    EXPECT_LT(example->query->recordCount(), all);
    ASSERT_TRUE(ShowSettled(*window));
    keep(window->grab().toImage(), "list-frame.png");

    // The dialog lives on the stack and is shown without a modal loop, so the test can go on
    // working in it.
    TFORM_DLG_OBJEKTRECHTE rights(window);
    rights.LoadObjects(example);
    const QList<QTreeWidgetItem*> group = rights.ListView_Groups()->findItems(S("Empfang"), Qt::MatchExactly);
    ASSERT_EQ(group.size(), 1);
    rights.ListView_Groups()->setCurrentItem(group.first());
    // The search has to be recursive because a plain findItems looks only at the top level of the
    // tree.
    const QList<QTreeWidgetItem*> search =
        rights.TreeView_ObjectList()->findItems(S("Suchen"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(search.size(), 1);
    rights.TreeView_ObjectList()->setCurrentItem(search.first());
    ASSERT_EQ(rights.CheckListBox_Rights()->count(), 2);
    // The count of two checked above makes item 1 exist. The change serves the picture only, as
    // the dialog is left through its cancel button.
    rights.CheckListBox_Rights()->item(1)->setCheckState(Qt::Unchecked);
    rights.resize(720, 480);
    ASSERT_TRUE(ShowSettled(rights));
    keep(rights.grab().toImage(), "object-rights.png");
    rights.Button_Abbrechen()->click();
}

} // namespace

#include "admin_screenshot_test.moc"
