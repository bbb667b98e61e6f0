/*
 * Tests the list of locations: the address shown for each, the search, the width of the name
 * column, opening a location, and who may open the list at all. The fixture brings the two demo
 * locations and their addresses back to a known state before each test. Tests that need other data
 * change the tables before they open the list, which then has to show the changed rows. The last
 * test swaps the logged-in desk for one with fewer rights.
 */
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include "components/grid/db_grid.h"
#include "masterdata/locations/location_frame.h"
#include "masterdata/locations/locations_list.h"
#include "shell/frames/frame_registry.h"
#include "support/preset_dialogs.h"
#include "support/rows.h"
#include "support/shell/desk_window.h"
#include "support/text.h"
#include "support/waiting.h"

namespace {

class LocationsListTest : public MasterdataWindowTest {
protected:
    void SetUp() override
    {
        MasterdataWindowTest::SetUp();
        // Comes before the update below, whose IF would give the name Nord to every location other
        // than number 1.
        db().execute(S("DELETE FROM tab_standorte WHERE Standort_ID > 2"));
        db().execute(S("UPDATE tab_standorte SET BezeichnungKurz = IF(Standort_ID = 1, 'Mitte', 'Nord')"));
        // Removes archived addresses such as the one the first test inserts, so they do not pile
        // up from run to run.
        db().execute(S("DELETE FROM tab_adressen WHERE istArchiv = 1"));
    }
    // Reads one column from the first row to the last and leaves the dataset at its end; locate a
    // row before opening one.
    QStringList rows(Dataset& list, const char* field)
    {
        QStringList values;
        for (list.first(); !list.eof(); list.next())
            values << list.fieldByName(S(field)).asString();
        return values;
    }
};

TEST_F(LocationsListTest, ListsTheLocationsWithTheirCurrentAddress)
{
    // An earlier address of Mitte, archived, and a location without short name.
    Rows(db()).address("AD00000001", "Alte Straße 1", 100101).set("istArchiv", 1).insert();
    db().execute(S("UPDATE tab_standorte SET BezeichnungKurz = '' WHERE Standort_ID = 2"));
    auto* list = desk->open<TFRAME_Standorteliste>(S("FRAME_Standorteliste"));
    ASSERT_TRUE(list);
    // Mitte now has two addresses and must still appear once, with the current street only. Nord
    // must stay in the list although its short name is empty.
    EXPECT_EQ(rows(list->ADOQuery_Liste(), "Bezeichnung"), (QStringList{S("Movanta Mitte"), S("Movanta Nord")}));
    EXPECT_EQ(rows(list->ADOQuery_Liste(), "Strasse"), (QStringList{S("Friedrichstraße 120"), S("Heinsestraße 20")}));
    EXPECT_EQ(rows(list->ADOQuery_Liste(), "Ort"), (QStringList{S("Berlin"), S("Berlin")}));
    EXPECT_EQ(list->Label_Abfragemenge()->text(), S("Ergebnis der Abfrage: 2 Datensätze"));

    // "Alte Straße" occurs only in the archived address, so finding nothing shows that the search
    // skips old addresses too.
    const struct {
        const char* text;
        QStringList found;
    } searches[] = {
        {"Friedrich", {S("Movanta Mitte")}},
        {"13467", {S("Movanta Nord")}},
        {"Alte Straße", {}},
        {"Movanta", {S("Movanta Mitte"), S("Movanta Nord")}},
    };
    for (const auto& s : searches) {
        list->Edit_Suchen()->setText(S(s.text));
        list->SpeedButton_Search()->click();
        EXPECT_EQ(rows(list->ADOQuery_Liste(), "Bezeichnung"), s.found) << s.text;
    }
}

// On a full-HD screen the long names are shown whole.
TEST_F(LocationsListTest, TheLongNamesFitOnAFullHdScreen)
{
    db().execute(S("UPDATE tab_standorte SET BezeichnungLang = CONCAT('Movanta Reha- und Gesundheitssport, Standort ', "
                   "IF(Standort_ID = 1, 'Mitte', 'Nord'))"));
    // The size is set before the list opens and the window is shown, so the columns are laid out
    // for the full width.
    desk->window().resize(1920, 1080);
    auto* list = desk->open<TFRAME_Standorteliste>(S("FRAME_Standorteliste"));
    ASSERT_TRUE(list);
    // The cells are measured below, which needs a window that is shown and has finished its
    // layout.
    ASSERT_TRUE(ShowSettled(desk->window()));
    TZorvDevDbGrid* grid = list->ZorvDevDbGrid_Masterdata();
    const int column = grid->Columns().FindByField(S("BezeichnungLang"))->Index();
    ASSERT_EQ(grid->model()->rowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        const QModelIndex cell = grid->model()->index(row, column);
        const QString text = cell.data().toString();
        // Three pixels of the cell do not count as room for text: a name 400 pixels wide needs a
        // cell of at least 403.
        EXPECT_GE(grid->visualRect(cell).width() - 3, grid->fontMetrics().horizontalAdvance(text))
            << text.toStdString();
    }
}

TEST_F(LocationsListTest, OpensALocationAndANewOne)
{
    auto* list = desk->open<TFRAME_Standorteliste>(S("FRAME_Standorteliste"));
    // Makes location 2 the current record, which is the one the action opens.
    ASSERT_TRUE(list->ADOQuery_Liste().locate(S("Standort_ID"), 2));
    list->Action_Open_Edit_SelectedRecord()->trigger();
    auto* nord = qobject_cast<TFRAME_Standort_ZorvDevCtrl*>(desk->manager().FindFrame(S("FRAME_Standort_2")));
    ASSERT_TRUE(nord);
    EXPECT_EQ(desk->manager().CurrentFrame(), nord);
    EXPECT_EQ(nord->ADOQuery_Standort().fieldByName(S("BezeichnungKurz")).asString(), S("Nord"));
    EXPECT_GT(nord->ADOQuery_User().recordCount(), 0);

    // The opened location is now in front, so the list is brought back before its button for a new
    // location is clicked.
    desk->manager().BringFrameToFront(list);
    list->Button_New()->click();
    auto* fresh = qobject_cast<TFRAME_Standort_ZorvDevCtrl*>(desk->manager().FindFrame(S("FRAME_Standort_Neu")));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->ADOQuery_Standort().state(), DatasetState::Insert);
}

TEST_F(LocationsListTest, OnlyAdministratorsAndOnlyInTheFrameManager)
{
    PresetDialogs dialogs;
    // Created directly with a null owner, the frame must show its message and then throw, so that
    // it cannot exist outside the frame manager.
    EXPECT_THROW(FrameRegistry::instance().create(TFRAME_Standorteliste::StaticClassName(), nullptr), AbortOperation);
    EXPECT_TRUE(dialogs.wasShown(S("Fehlerhafte Initialisierung des Frames\nTFRAME_Standorteliste\nOwner muss der "
                                   "ZorvDevFrameManager sein!")));

    // The order matters: the administrator's desk is destroyed, the fixture's connection is set as
    // main again, and only then is a new desk built on the same database for the other user.
    desk.reset();
    DbConnection::setMain(&db());
    desk = std::make_unique<MasterdataDesk>(databaseName());
    ASSERT_TRUE(desk->logIn(S("leitung")));
    // Forgets the box from the first half, so the check below sees only what opening the list
    // brought up.
    dialogs.clear();
    TFRAME_Standorteliste* list = nullptr;
    EXPECT_THROW(desk->manager().OpenFrame(list, S("FRAME_Standorteliste"), nullptr, true), AbortOperation);
    EXPECT_TRUE(dialogs.wasShown(
        S("Sie verfügen nicht über die erforderlichen Rechte\num die Standorteverwaltung einsehen zu können!")));
    // The refused frame must not stay behind in the manager.
    EXPECT_EQ(desk->manager().FrameCount(), 0);
}

} // namespace
