/*
 * The tests cover what the frame base classes give to every screen: title bar, named actions,
 * renaming, refreshing, closing and saving, and on a database the print preparation and the
 * reading of records. OpenedFrames supplies a manager and a parent widget for each test, and both
 * fixtures inherit it, one next to the plain gtest class and one next to DbTest. Stub frames
 * report to a shared log, which is cleared when the fixture is built, so the order of calls can be
 * compared as a list of strings. Closing a frame does not destroy it at once, so the fixture frees
 * closed frames at its end.
 */
#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "components/panels/panel_control.h"
#include "data/dataset/ado_components.h"
#include "data/dataset/dataset.h"
#include "data/session/secure_objects.h"
#include "shell/frames/frame_form.h"
#include "shell/frames/frame_form_ctrl.h"
#include "stub_frames.h"
#include "support/preset_dialogs.h"
#include "support/rows.h"
#include "support/test_database.h"
#include "support/text.h"

namespace {

// Frames in a manager of their own, as a location holds them.
class OpenedFrames {
public:
    OpenedFrames()
    {
        // The manager creates frames from their class name, so the classes have to be registered
        // before the first opening. This runs for each test, so registering a class again has to
        // be allowed.
        RegisterStubFrames();
        RegisterFrameClass<TFRAME_DEFAULT_FORM>();
        RegisterFrameClass<TFRAME_DEFAULT_FORM_ZorvDevCtrl>();
        FrameLog().clear();
        // open() passes no parent of its own, so the frames land in this widget.
        manager.SetDefaultParent(&area);
    }
    // The body runs before the members are destroyed, so area and manager still exist while the
    // closed frames are freed.
    ~OpenedFrames() { FreeClosedFrames(); }

    template <class T = StubFrame> T* open(const QString& name)
    {
        // A failed opening marks the test as failed but does not stop it; the caller then goes on
        // with whatever pointer is returned.
        T* frame = nullptr;
        EXPECT_TRUE(manager.OpenFrame(frame, name, nullptr, true));
        return frame;
    }

    // Declared before the manager and therefore destroyed after it.
    QWidget area;
    TZorvDevFrameManager manager;
};

class FrameBaseTest : public ::testing::Test, protected OpenedFrames {};

// An in-memory list of numbers 1..n.
std::unique_ptr<Dataset> numbers(int n)
{
    auto dataset = std::make_unique<Dataset>();
    dataset->addField(S("Nr"), FieldType::Integer);
    dataset->createDataSet();
    for (int i = 1; i <= n; ++i) {
        // Each row is posted before the next begins, so the list comes back with nothing being
        // edited. The save test relies on that for its first run.
        dataset->append();
        dataset->fieldByName(S("Nr")).setValue(i);
        dataset->post();
    }
    return dataset;
}

TEST_F(FrameBaseTest, TheBaseHasItsTitleBarAndNamedActions)
{
    StubFrame* frame = open(S("FRAME_A"));
    EXPECT_EQ(frame->Panel_Titel()->text(), S("Fenstertitel - überschreiben"));
    EXPECT_EQ(frame->Button_Close()->toolTip(), S("Schließen"));
    // The names are gathered in list order, so the comparison below fixes the order of the actions
    // as well as their names.
    QStringList names;
    for (QAction* action : frame->ActionList_Frames()) {
        names << action->objectName();
        EXPECT_EQ(action->text(), action->objectName());
    }
    EXPECT_EQ(names, (QStringList{S("OnNodeDblClick"), S("FrameManagerShowMe"), S("InitFrame"), S("OnChildSave"),
                                  S("OnChildCancel"), S("ExtRefresh"), S("ExtSave"), S("ExtSelectAll"),
                                  S("ExtUnselectAll"), S("ExtInitNewData")}));
    EXPECT_NE(frame->findChild<QObject*>(S("SecObjList")), nullptr);
    EXPECT_EQ(frame->FrameManager(), &manager);
    EXPECT_EQ(frame->ClassName(), S("TFRAME_Stub"));
    // Rights belong to the fixed class name, not to the C++ class (StubFrame).
    EXPECT_EQ(frame->SecObjList()->OwnerClassName(), S("TFRAME_Stub"));
    frame->SetFrameTitle(S("Kundenübersicht"));
    EXPECT_EQ(frame->Panel_Titel()->text(), S("Kundenübersicht"));
}

TEST_F(FrameBaseTest, TheRecordCardsButtonRowKeepsItsHeight)
{
    area.resize(900, 700);
    area.show();
    auto* card = open<TFRAME_DEFAULT_FORM_ZorvDevCtrl>(S("FRAME_Karte_0"));
    card->resize(900, 700);
    // Layouts are worked out while events are handled, so the heights are read only afterwards. Of
    // the 700 pixels the pages must get at least 500 and the buttons may take 60.
    QCoreApplication::processEvents();
    // The pages take the height; the buttons below them only what they need.
    EXPECT_LE(card->ToolBar_Buttons()->height(), 60);
    EXPECT_GE(card->findChild<QWidget*>(S("ZorvDevPanelControl_Default"))->height(), 500);
}

TEST_F(FrameBaseTest, RenamingANewRecordFrame)
{
    // Takes the name that one of the cases below tries to rename to.
    open(S("FRAME_KundenstammdatenEx_KN00000007"));
    // A frame is renamed only if the flag is set, its name ends in "_0" and the id fits: the
    // accepted one has two capital letters and eight digits. The id then takes the place of the 0.
    // Small letters, a letter among the digits, a digit as second character and an empty id leave
    // the name alone. FRAME_Liste_10 ends in 0 but not in "_0", so it is no new record either.
    const struct {
        const char* name;
        const char* id;
        bool flag;
        const char* expected;
    } cases[] = {
        {"FRAME_KundenstammdatenEx_0", "KN00000042", true, "FRAME_KundenstammdatenEx_KN00000042"},
        {"FRAME_KundenstammdatenEx_0", "KN00000042", false, "FRAME_KundenstammdatenEx_0"},
        {"FRAME_KundenstammdatenEx_0", "", true, "FRAME_KundenstammdatenEx_0"},
        {"FRAME_KundenstammdatenEx_0", "kn00000042", true, "FRAME_KundenstammdatenEx_0"},
        {"FRAME_KundenstammdatenEx_0", "KN0000A042", true, "FRAME_KundenstammdatenEx_0"},
        {"FRAME_KundenstammdatenEx_0", "K100000042", true, "FRAME_KundenstammdatenEx_0"},
        // Another frame has that name already (two new cards saved with the same id).
        {"FRAME_KundenstammdatenEx_0", "KN00000007", true, "FRAME_KundenstammdatenEx_0"},
        {"FRAME_Kundenuebersicht", "KN00000042", true, "FRAME_Kundenuebersicht"},
        {"FRAME_Liste_10", "KN00000042", true, "FRAME_Liste_10"},
    };
    for (const auto& c : cases) {
        StubFrame* frame = open(S(c.name));
        frame->RenameNewFrame(S(c.id), c.flag);
        EXPECT_EQ(frame->objectName(), S(c.expected)) << c.name << " / " << c.id;
        // Several cases use the same name, and an open frame would simply be handed out again, so
        // each one is closed before the next.
        manager.CloseFrame(frame);
    }
    // A frame without a manager keeps its name.
    StubFrame loose(nullptr);
    loose.setObjectName(S("FRAME_X_0"));
    EXPECT_FALSE(loose.RenameNewFrame(S("KN00000001"), true));
    EXPECT_EQ(loose.objectName(), S("FRAME_X_0"));
}

TEST_F(FrameBaseTest, RefreshAllRunsEveryFrameInListOrder)
{
    StubFrame* a = open(S("FRAME_A"));
    open(S("FRAME_B"));
    // This frame is no stub and writes nothing to the log, but it stands in the list between B and
    // C: the run has to get past it.
    open<TFRAME_DEFAULT_FORM>(S("FRAME_Form"));
    open(S("FRAME_C"));
    // Bringing a frame forward must not reorder the list; if it moved A to the end, the log would
    // read B, C, A.
    manager.BringFrameToFront(a);
    a->RefreshAllFrames();
    EXPECT_EQ(FrameLog(), (QStringList{S("refresh FRAME_A"), S("refresh FRAME_B"), S("refresh FRAME_C")}));
}

TEST_F(FrameBaseTest, ARefusingFrameStaysOpen)
{
    StubFrame* a = open(S("FRAME_A"));
    StubFrame* b = open(S("FRAME_B"));
    b->allowClose = false;
    // The button asks the frame first. Its refusal leaves both the list and the current frame as
    // they were.
    b->Button_Close()->click();
    EXPECT_EQ(manager.FrameCount(), 2);
    EXPECT_EQ(manager.CurrentFrame(), b);
    b->allowClose = true;
    EXPECT_TRUE(b->CloseFrame());
    EXPECT_EQ(manager.CurrentFrame(), a);
    // One question comes from the refused click and one from the successful CloseFrame().
    EXPECT_EQ(FrameLog(), (QStringList{S("ask FRAME_B"), S("ask FRAME_B")}));
}

TEST_F(FrameBaseTest, SaveAllPostsWhatIsBeingEdited)
{
    auto* form = open<TFRAME_DEFAULT_FORM>(S("FRAME_Mitarbeiter_MA00000001"));
    StubFrame* sibling = open(S("FRAME_Liste"));
    auto first = numbers(2);
    auto second = numbers(2);
    // The order counts: the datasets are posted as they stand in this list, which the failing post
    // below depends on.
    form->ChildDataSets() << first.get() << second.get();

    // Nothing being edited: nothing posted, nothing refreshed.
    form->Action_SaveAllDataSets()->trigger();
    EXPECT_EQ(sibling->refreshes, 0);

    // Only the second dataset is being edited, and that is enough for a save and one refresh of
    // the other frame.
    second->edit();
    second->fieldByName(S("Nr")).setValue(20);
    form->Action_SaveAllDataSets()->trigger();
    EXPECT_EQ(second->state(), DatasetState::Browse);
    EXPECT_EQ(second->fieldByName(S("Nr")).asInteger(), 20);
    EXPECT_EQ(sibling->refreshes, 1);

    // A failing post stops the run: the later dataset stays in edit, no frame refreshes.
    first->BeforePost = [](Dataset&) { throw DataError(S("Pflichtfeld fehlt")); };
    first->edit();
    second->edit();
    // Called directly and not through trigger(), because Qt does not support exceptions that pass
    // through its signal delivery.
    EXPECT_THROW(form->Action_SaveAllDataSetsExecute(), DataError);
    EXPECT_EQ(second->state(), DatasetState::Edit);
    EXPECT_EQ(sibling->refreshes, 1);
    EXPECT_EQ(form->Action_SaveAllDataSets()->text(), S("Speichern"));
}

// The base on the real server: print preparation, reading records.
class FrameBaseDbTest : public DbTest, protected OpenedFrames {
public:
    static void SetUpTestSuite()
    {
        // This function hides the one of the base class, so that one has to be called here. The
        // demo data are loaded once for the whole suite, not for each test.
        DbTest::SetUpTestSuite();
        loadDemo();
    }
};

TEST_F(FrameBaseDbTest, StatisticDataSetIsRegisteredOnce)
{
    StubFrame* frame = open(S("FRAME_A"));
    EXPECT_EQ(frame->StatisticQuery(), nullptr) << "made by the first print preparation";
    auto own = numbers(2);
    ASSERT_TRUE(frame->CanPrint());
    // The second CanPrint() drops this entry again, so a report's own datasets have to be added
    // after each preparation.
    frame->AddReportDataSet(S("Liste"), own.get());
    Dataset* statistic = frame->StatisticQuery();
    ASSERT_NE(statistic, nullptr);
    EXPECT_EQ(statistic->objectName(), S("ADOQuery_Statistik"));
    EXPECT_EQ(statistic->parent(), frame);
    EXPECT_TRUE(statistic->readOnly());

    // The list is rebuilt at every preparation: "Statistik" once, on the same query.
    ASSERT_TRUE(frame->CanPrint());
    // A reference to the frame's own list, so the checks after the next AddReportDataSet() see the
    // change without asking again.
    const auto& dataSets = frame->Reports().ReportDataSets();
    ASSERT_EQ(dataSets.size(), 1u);
    EXPECT_EQ(dataSets.front().first, S("Statistik"));
    EXPECT_EQ(dataSets.front().second, statistic);
    // The second preparation reuses the query; a new one each time would pile up as children of
    // the frame.
    EXPECT_EQ(frame->findChildren<Dataset*>(S("ADOQuery_Statistik")).size(), 1);
    // A name given again replaces the dataset registered under it.
    frame->AddReportDataSet(S("statistik"), own.get());
    // "statistik" meets the entry "Statistik": names are compared without regard to case, and the
    // count stays 1.
    ASSERT_EQ(dataSets.size(), 1u);
    EXPECT_EQ(dataSets.front().second, own.get());
}

TEST_F(FrameBaseDbTest, RecordCardRefusesPrintingWhileUnsaved)
{
    auto* card = open<TFRAME_DEFAULT_FORM_ZorvDevCtrl>(S("FRAME_Karte_0"));
    // The card hides the title bar of the base, so its title has to appear as the caption of the
    // panel instead.
    EXPECT_TRUE(card->Panel_Titel()->isHidden());
    card->SetFrameTitle(S("Kunde - Neu"));
    EXPECT_EQ(card->ZorvDevPCPanel_Default()->Caption(), S("Kunde - Neu"));
    EXPECT_EQ(card->ToolButton_New()->toolTip(), S("Neu"));
    EXPECT_EQ(card->ToolButton_Cancel()->toolTip(), S("Cancel (Änderungen verwerfen)"));

    PresetDialogs dialogs;
    card->SetDataChanged(true);
    EXPECT_FALSE(card->CanPrint());
    EXPECT_EQ(dialogs.texts(), std::vector<QString>{S("Daten müssen vor dem Drucken gespeichert werden")});
    EXPECT_EQ(dialogs.shown().front().type, DlgType::Information);
    card->SetDataChanged(false);
    EXPECT_TRUE(card->CanPrint());
    // Still the one message from the refusal; a successful check says nothing.
    EXPECT_EQ(dialogs.shown().size(), 1u);
    ASSERT_EQ(card->Reports().ReportDataSets().size(), 1u);
    EXPECT_EQ(card->Reports().ReportDataSets().front().first, S("Statistik"));

    // The header's close button closes the card through the close protocol.
    card->ZorvDevPanelControl_Default()->OnHeaderButtonClick(card->ZorvDevPanelControl_Default(), hbsClose);
    EXPECT_EQ(manager.FrameCount(), 0);
}

TEST_F(FrameBaseDbTest, OpenRecordByKey)
{
    Dataset staff;
    // True means that the call opened the dataset and found exactly one record. An open dataset,
    // no row, several rows and a null dataset give false, while a table name that is no plain name
    // raises DataError.
    EXPECT_TRUE(
        TFRAME_DEFAULT_FORM::OpenRecordByKey(&staff, S("tab_mitarbeiter"), true, S("MA00000001"), S("Mitarbeiter_ID")));
    EXPECT_EQ(staff.fieldByName(S("Name_2")).asString(), S("Hoffmann"));

    // An open dataset is left alone.
    EXPECT_FALSE(
        TFRAME_DEFAULT_FORM::OpenRecordByKey(&staff, S("tab_mitarbeiter"), true, S("MA00000002"), S("Mitarbeiter_ID")));
    // False does not mean an empty dataset: the record of the first call is still there.
    EXPECT_EQ(staff.fieldByName(S("Name_2")).asString(), S("Hoffmann"));

    // Several rows: open, but no record found.
    TZorvDevADODataSet places;
    EXPECT_FALSE(TFRAME_DEFAULT_FORM::OpenRecordByKey(&places, S("tab_orte"), false, S("Berlin"), S("Ort")));
    EXPECT_TRUE(places.active());
    EXPECT_EQ(places.recordCount(), db().scalar(S("SELECT COUNT(*) FROM tab_orte WHERE Ort = 'Berlin'")).toInt());
    EXPECT_GT(places.recordCount(), 1);
    EXPECT_EQ(places.SQL().lines(), (QStringList{S("SELECT * FROM tab_orte"), S("WHERE Ort = \"Berlin\"")}));

    // Archived rows count only when asked; the key is a literal, whatever it holds.
    db().execute(S("UPDATE tab_mitarbeiter SET istArchiv=1 WHERE Mitarbeiter_ID='MA00000002'"));
    // With the restriction the archived row is not found and the result is false; without it the
    // result is true. Hence the expected value is the opposite of onlyCurrent.
    for (const bool onlyCurrent : {true, false}) {
        Dataset row;
        EXPECT_EQ(TFRAME_DEFAULT_FORM::OpenRecordByKey(&row, S("tab_mitarbeiter"), onlyCurrent, S("MA00000002"),
                                                       S("Mitarbeiter_ID")),
                  !onlyCurrent);
    }
    Dataset injected;
    // If the quotation mark in the key ended the literal, the condition would hold for the whole
    // table and the count would not be 0.
    EXPECT_FALSE(TFRAME_DEFAULT_FORM::OpenRecordByKey(&injected, S("tab_mitarbeiter"), false, S("x\" OR \"1\"=\"1"),
                                                      S("Mitarbeiter_ID")));
    EXPECT_EQ(injected.recordCount(), 0);
    Dataset badName;
    EXPECT_THROW(
        TFRAME_DEFAULT_FORM::OpenRecordByKey(&badName, S("tab_orte; DROP TABLE tab_orte"), false, S("1"), S("Ort_ID")),
        DataError);
    EXPECT_FALSE(TFRAME_DEFAULT_FORM::OpenRecordByKey(nullptr, S("tab_orte"), false, S("1"), S("Ort_ID")));
}

TEST_F(FrameBaseDbTest, ReopenQueryReturnsToTheRecord)
{
    StubFrame frame(nullptr);
    Dataset query;
    query.setCommandText(S("SELECT Ort_ID, PLZ FROM tab_orte ORDER BY Ort_ID"));
    frame.ReopenQuery(&query); // closed: nothing
    EXPECT_FALSE(query.active());

    query.open();
    // Record 3 is place 100003. The row inserted next has the id 100000 and sorts before it, so
    // the record moves to position 4. Going back by position would land on 100002.
    query.setRecNo(3);
    const int places = query.recordCount();
    Rows(db()).place(100000, "10117", "Berlin").insert();
    frame.ReopenQuery(&query, S("Ort_ID"));
    EXPECT_EQ(query.fieldByName(S("Ort_ID")).asInteger(), 100003) << "the same record, though it moved down";
    EXPECT_EQ(query.recordCount(), places + 1);

    // The record is gone: the first one.
    db().execute(S("DELETE FROM tab_orte WHERE Ort_ID=100003"));
    // The query still stands on a record that the server no longer has, so the search for its key
    // finds nothing after reopening.
    frame.ReopenQuery(&query, S("Ort_ID"));
    EXPECT_EQ(query.recNo(), 1);

    // Without a key the position counts.
    query.setRecNo(2);
    frame.ReopenQuery(&query);
    EXPECT_EQ(query.recNo(), 2);
    // Takes back the place inserted above, so that the changed numbering does not reach later
    // tests.
    db().execute(S("DELETE FROM tab_orte WHERE Ort_ID=100000"));
}

} // namespace
