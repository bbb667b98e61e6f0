/*
 * Runs two sample lists, one on each list base, against the fixture's customers and drives them by
 * keys, clicks and menu entries. The fixture registers both classes and opens them through a frame
 * manager inside a shown widget. A search builds a statement from the search edit, the search
 * fields and, on the current base, the letter tabs, opens it in the query bound to the grid and
 * updates the count text. The last test needs no database and evaluates filter texts over a data
 * set in memory.
 */
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>
#include <memory>

#include "components/grid/db_grid.h"
#include "components/panels/panel_control.h"
#include "components/panels/tabs_control.h"
#include "data/dataset/ado_components.h"
#include "list_fixture.h"
#include "shell/lists/dyn_frame_sql.h"
#include "shell/lists/filter_options.h"
#include "shell/lists/filter_tab_set.h"
#include "shell/lists/frame_list.h"
#include "shell/lists/frame_list_ctrl.h"
#include "stub_frames.h"
#include "support/preset_dialogs.h"
#include "support/text.h"

namespace {

// Both lists select the same three columns. Kunde joins Name_2 and Name_1 with the last name in
// front, which the expected sort order below relies on. The part after the dot or after AS is the
// name by which searches, menus and the grid know a column.
void customerFields(TZorvDevDynFrameSQL& sql)
{
    sql.SelectFields() = QStringList{
        S("tab_kunden.Kunden_ID"),
        S("CWS (, )[tab_kunden.Name_2,tab_kunden.Name_1] AS Kunde"),
        S("tab_kunden.Strasse"),
    };
}

// A customer list on the current base, as a business screen builds one: its search reads the
// search edit and the letter tabs, opens the statement and shows the count.
class CustomerList : public TFRAME_DEFAULT_LIST_ZorvDevCtrl {
    Q_OBJECT
public:
    explicit CustomerList(QObject* owner) : TFRAME_DEFAULT_LIST_ZorvDevCtrl(owner)
    {
        query = new TZorvDevADODataSet(this);
        query->setLockType(LockType::ReadOnly);
        ZorvDevDbGrid_Masterdata()->SetDataSource(query);
        customerFields(*ListSql());
        // Only Kunde is searched, so a hit in the street does not count in this list.
        SearchSql()->SelectFields() = QStringList{S("Kunde")};
        // The tab set gets the edit and the action because choosing a letter clears the one and
        // triggers the other.
        tabs = new TFrame_FilterTabSet(this, Edit_Suchen(), Action_Search());
    }
    static QString StaticClassName() { return QStringLiteral("TFRAME_TestKundenliste"); }
    QString ClassName() const override { return StaticClassName(); }

    TZorvDevADODataSet* query;
    TFrame_FilterTabSet* tabs;
    // Counts executed searches, so a test can tell a tab change that searches from one that does
    // not.
    int searches = 0;

protected:
    void Action_SearchExecute() override
    {
        ++searches;
        // The built lines stay with the frame, and OpenSqlLines gets just the data set to open.
        // The added lines start with AND and so continue the condition already begun. For " Alle "
        // the tabs add an empty line. The location keeps out Weber, whose number equals Müller's.
        BuildSearchLines(S("tab_kunden"), {})
            << tabs->NameCondition(S("tab_kunden")) << S("AND tab_kunden.StandortID=1");
        OpenSqlLines(query);
        ShowRecordCount(query);
    }
    // The second argument selects the move: 0 first, 1 prior, 2 next, 3 last.
    void Action_MasterData_FirstExecute() override { NavigateDataSet(query, 0); }
    void Action_MasterData_PriorExecute() override { NavigateDataSet(query, 1); }
    void Action_MasterData_NextExecute() override { NavigateDataSet(query, 2); }
    void Action_MasterData_LastExecute() override { NavigateDataSet(query, 3); }
};

// The same list on the older base, opening its detail form by Enter or double click.
class OldCustomerList : public TFRAME_DEFAULT_LIST {
    Q_OBJECT
public:
    explicit OldCustomerList(QObject* owner) : TFRAME_DEFAULT_LIST(owner)
    {
        query = new TZorvDevADODataSet(this);
        query->setLockType(LockType::ReadOnly);
        ZorvDevDbGrid_Masterdata()->SetDataSource(query);
        customerFields(*ListSql());
    }
    static QString StaticClassName() { return QStringLiteral("TFRAME_TestKundenlisteAlt"); }
    QString ClassName() const override { return StaticClassName(); }

    // The tests call this directly. The statement takes its search fields from those ticked in the
    // menu, and an empty list means all fields. The location is appended as a further AND line, as
    // in the list above.
    void search()
    {
        OpenQuerySQL(query, ListSql()->BuildSelectSQL(&SearchSql()->SelectFields(), Edit_Suchen()->text(),
                                                      S("tab_kunden"), {}, ArchiveSearch()) +
                                S("\r\nAND tab_kunden.StandortID=1"));
        ShowRecordCount(query);
    }

    TZorvDevADODataSet* query;
    // Customer numbers in the order they were opened, which shows both how often the open action
    // ran and on which record.
    QStringList opened;

protected:
    void Action_Open_Edit_SelectedRecordExecute() override { opened << query->fieldByName(S("Kunden_ID")).asString(); }
};

class ListFramesTest : public ListFixtureTest {
protected:
    // The classes are registered before a test opens a frame by its type. The area is shown
    // because a Qt widget counts as visible only while all its ancestors are, and the tests ask
    // isVisible().
    void SetUp() override
    {
        RegisterFrameClass<CustomerList>();
        RegisterFrameClass<OldCustomerList>();
        area.resize(900, 600);
        manager.SetDefaultParent(&area);
        area.show();
    }
    void TearDown() override { FreeClosedFrames(); }

    // Uses EXPECT because the ASSERT macros need a function returning void. A failed open can
    // therefore hand back a null pointer, which the caller has to check.
    template <class T> T* open(const QString& name)
    {
        T* frame = nullptr;
        EXPECT_TRUE(manager.OpenFrame(frame, name, nullptr, true));
        return frame;
    }
    // Collects the customer numbers in the data set's present order, with a filter applied if one
    // is on. The walk moves the current record, so its number is saved and set again, and later
    // checks of recNo() are not disturbed.
    static QStringList ids(Dataset& dataset)
    {
        QStringList result;
        const int recNo = dataset.recNo();
        for (dataset.first(); !dataset.eof(); dataset.next())
            result << dataset.fieldByName(S("Kunden_ID")).asString();
        dataset.setRecNo(recNo);
        return result;
    }

    PresetDialogs dialogs;
    // Declared before the manager, so it is destroyed after it and the frames' parent outlives the
    // manager.
    QWidget area;
    TZorvDevFrameManager manager;
};

TEST_F(ListFramesTest, TheCurrentBaseSearchesCountsAndMoves)
{
    CustomerList* list = open<CustomerList>(S("FRAME_Kunden"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->ZorvDevPCPanel_Default()->Caption(), S("Übersicht - Bereich - Liste (überschreiben)"));
    list->SetFrameTitle(S("Kundenübersicht"));
    EXPECT_EQ(list->ZorvDevPCPanel_Default()->Caption(), S("Kundenübersicht"));
    EXPECT_FALSE(list->Panel_Titel()->isVisible());
    // This is the text before the first search. It differs from the one ShowRecordCount writes for
    // an empty result.
    EXPECT_EQ(list->StaticText_Anzahl_DS()->text(), S(" Ergebnis der Abfrage: 0 Datensätze "));

    // Enter in the search edit runs the search.
    list->Edit_Suchen()->setText(S("mül"));
    QTest::keyClick(list->Edit_Suchen(), Qt::Key_Return);
    EXPECT_EQ(list->searches, 1);
    // The lower-case text finds Müller through Kunde. Fischer lives in the Müllerstraße but is no
    // hit, since Strasse is not among the search fields.
    EXPECT_EQ(ids(*list->query), QStringList{S("KN00000001")});
    EXPECT_EQ(list->StaticText_Anzahl_DS()->text(), S(" Ergebnis der Abfrage: 1 Datensatz "));

    list->Edit_Suchen()->clear();
    list->SpeedButton_Suchen()->click();
    // An empty search text restricts nothing, which leaves the three customers of location 1, with
    // the first as the current record.
    EXPECT_EQ(list->StaticText_Anzahl_DS()->text(), S(" Ergebnis der Abfrage: 3 Datensätze "));
    EXPECT_EQ(list->query->recNo(), 1);
    // Each move starts where the one before ended: from 1 to 3, back to 2, to 1 and on to 2.
    // Reordering the rows changes the expected numbers.
    const struct {
        QToolButton* button;
        int recNo;
    } moves[] = {{list->ToolButton_Last(), 3},
                 {list->ToolButton_Prior(), 2},
                 {list->ToolButton_First(), 1},
                 {list->ToolButton_Next(), 2}};
    for (const auto& move : moves) {
        move.button->click();
        EXPECT_EQ(list->query->recNo(), move.recNo) << move.button->objectName().toStdString();
    }

    // A title click sorts the open query by the grid's sort.
    TZorvDevDbGrid* grid = list->ZorvDevDbGrid_Masterdata();
    const int column = grid->Columns().IndexOf(grid->Columns().FindByField(S("Kunde")));
    QHeaderView* header = grid->horizontalHeader();
    // The click goes to the header's viewport, in whose coordinates sectionViewportPosition gives
    // the left edge of the column. Five pixels further lies inside the title.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    EXPECT_EQ(grid->GetSortText(), S("Kunde ASC"));
    // Sorted by last name: Fischer, Müller, Schmidt.
    EXPECT_EQ(ids(*list->query), (QStringList{S("KN00000003"), S("KN00000001"), S("KN00000002")}));

    // The page's close button runs the close protocol.
    list->ZorvDevPanelControl_Default()->OnHeaderButtonClick(nullptr, hbsClose);
    EXPECT_EQ(manager.FrameCount(), 0);
}

TEST_F(ListFramesTest, LetterTabsRestrictTheListAndRunTheSearch)
{
    CustomerList* list = open<CustomerList>(S("FRAME_Kunden"));
    // This is the inner control. Changing its index acts like a choice by the user and searches,
    // while SetTabIndex of the surrounding tab set only moves the selection.
    TZorvDevTabsControl* tabs = list->tabs->FilterTabSet();
    // Indexes 0 to 25 are the letters A to Z, and 26 is " Alle ", which is selected at the start.
    ASSERT_EQ(tabs->TabCount(), 27);
    EXPECT_EQ(tabs->TabItems().first(), S("A"));
    EXPECT_EQ(list->tabs->SelectedCaption(), S(" Alle "));
    EXPECT_EQ(list->searches, 0);

    // Set by program: no search.
    list->tabs->SetTabIndex(5);
    EXPECT_EQ(list->searches, 0);
    // Index 5 is F, counted from A at 0. The argument becomes the table prefix, so the condition
    // also fits a statement that uses an alias.
    EXPECT_EQ(list->tabs->NameCondition(S("k")), S("AND (k.Name_2 LIKE \"F%\")"));

    // Chosen by the user: a letter clears the search text, " Alle " keeps it; both search.
    list->Edit_Suchen()->setText(S("schmidt"));
    // M minus A gives index 12. Had "schmidt" stayed in the edit, no customer would match both it
    // and the letter, so the single hit also shows that the text was cleared before the search
    // ran.
    tabs->SetTabIndex(int(S("M").at(0).unicode() - u'A'));
    EXPECT_EQ(list->searches, 1);
    EXPECT_TRUE(list->Edit_Suchen()->text().isEmpty());
    EXPECT_EQ(ids(*list->query), QStringList{S("KN00000001")});

    list->Edit_Suchen()->setText(S("schmidt"));
    tabs->SetTabIndex(26);
    EXPECT_EQ(list->searches, 2);
    EXPECT_EQ(list->Edit_Suchen()->text(), S("schmidt"));
    // With " Alle " the letter no longer restricts, and the kept text alone finds Schmidt.
    EXPECT_EQ(ids(*list->query), QStringList{S("KN00000002")});
    EXPECT_EQ(list->tabs->NameCondition(), QString());

    // A tab set whose list has no search edit or action does not search.
    TFrame_FilterTabSet orphan(list, nullptr, nullptr);
    orphan.FilterTabSet()->SetTabIndex(0);
    // Both missing parts are reported in one message, and the list's own search count stays at 2.
    EXPECT_EQ(dialogs.texts().back(), S("Fehler in Subframe:\nSuchfeld nicht vorhanden\nSearchAction nicht vorhanden"));
    EXPECT_EQ(list->searches, 2);
}

TEST_F(ListFramesTest, ResultCountTexts)
{
    // The current base subtracts notCounted before it chooses the text: 5 records less 1 give 4, 2
    // less 1 give the singular, and 1 less 1 counts as no records. The older base has no such
    // argument and shows the full number. It alone tells a missing data set from a closed one.
    const struct {
        int records; // -1: no dataset, -2: closed
        int notCounted;
        const char* current;
        const char* older;
    } cases[] = {
        {-1, 0, " Keine Datensätze verfügbar! ", "Fehler!"},
        {-2, 0, " Keine Datensätze verfügbar! ", "Keine Datensätze verfügbar!"},
        {0, 0, " Keine Datensätze verfügbar! ", "Keine Datensätze verfügbar!"},
        {1, 1, " Keine Datensätze verfügbar! ", "Ergebnis der Abfrage: 1 Datensatz"},
        {2, 1, " Ergebnis der Abfrage: 1 Datensatz ", "Ergebnis der Abfrage: 2 Datensätze"},
        {5, 1, " Ergebnis der Abfrage: 4 Datensätze ", "Ergebnis der Abfrage: 5 Datensätze"},
    };
    CustomerList* list = open<CustomerList>(S("FRAME_Kunden"));
    OldCustomerList* old = open<OldCustomerList>(S("FRAME_Alt"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.records);
        Dataset dataset;
        dataset.addField(S("Nr"), FieldType::Integer);
        // For -2 the data set has its field but is never created, so it stays closed. For 0 it is
        // created and the loop adds nothing, which gives an open, empty one.
        if (c.records >= 0) {
            dataset.createDataSet();
            for (int i = 0; i < c.records; ++i) {
                dataset.append();
                dataset.fieldByName(S("Nr")).setValue(i);
                dataset.post();
            }
        }
        list->ShowRecordCount(c.records == -1 ? nullptr : &dataset, c.notCounted);
        EXPECT_EQ(list->StaticText_Anzahl_DS()->text(), S(c.current));
        old->ShowRecordCount(c.records == -1 ? nullptr : &dataset);
        EXPECT_EQ(old->Label_Abfragemenge()->text(), S(c.older));
    }
}

TEST_F(ListFramesTest, LikeConditions)
{
    // The second argument places the wildcards: 4 on both sides, 1 in front, 2 behind. The quote
    // is doubled for the SQL literal. The one typed backslash becomes four, because reading the
    // literal halves them to two and the LIKE pattern takes these two as one plain backslash.
    EXPECT_EQ(TFRAME_DEFAULT_LIST_ZorvDevCtrl::BuildLikeCondition(S("Mü'l\\"), 4), S("LIKE '%Mü''l\\\\\\\\%'"));
    EXPECT_EQ(TFRAME_DEFAULT_LIST_ZorvDevCtrl::BuildLikeCondition(S("ab"), 1), S("LIKE '%ab'"));
    EXPECT_EQ(TFRAME_DEFAULT_LIST_ZorvDevCtrl::BuildLikeCondition(S("ab"), 2), S("LIKE 'ab%'"));
    // The database evaluates the condition itself and returns 1 for a match. The literal on the
    // left reads as Mü'l followed by one backslash.
    EXPECT_EQ(db().scalar(S("SELECT 'Mü''l\\\\' ") + TFRAME_DEFAULT_LIST_ZorvDevCtrl::BuildLikeCondition(S("ü'l"), 4))
                  .toInt(),
              1);
    // A typed backslash matches itself, not the character after it.
    EXPECT_EQ(db().scalar(S("SELECT 'Mü''l\\\\' ") + TFRAME_DEFAULT_LIST_ZorvDevCtrl::BuildLikeCondition(S("l\\"), 1))
                  .toInt(),
              1);
    // If the backslash escaped the closing wildcard, the pattern would look for a percent sign and
    // find the one in '5%'. The expected 0 shows that it looks for a backslash.
    EXPECT_EQ(db().scalar(S("SELECT '5%' ") + TFRAME_DEFAULT_LIST_ZorvDevCtrl::BuildLikeCondition(S("\\"), 4)).toInt(),
              0);
}

TEST_F(ListFramesTest, TheOlderBaseChoosesSearchFieldsAndOpensRecords)
{
    OldCustomerList* list = open<OldCustomerList>(S("FRAME_Alt"));
    EXPECT_EQ(list->Panel_Titel()->text(), S("Fenstertitel - überschreiben"));
    EXPECT_FALSE(list->ToolButton_SearchField()->isVisible());
    EXPECT_FALSE(list->ToolButton_Filter()->isVisible());
    list->search();
    EXPECT_EQ(list->Label_Abfragemenge()->text(), S("Ergebnis der Abfrage: 3 Datensätze"));

    QMenu* menu = list->PopupMenu_SearchFields();
    // Called twice on purpose, since the menu is filled each time it opens and the entries must
    // not pile up.
    list->PopupMenu_SearchFieldsPopup();
    list->PopupMenu_SearchFieldsPopup();
    QStringList items;
    for (QAction* item : menu->actions())
        items << (item->isSeparator() ? S("-") : item->text());
    EXPECT_EQ(items, (QStringList{S("Archivsuche durchführen"), S("-"), S("Alle Felder durchsuchen"), S("-"),
                                  S("-- Feldauswahl Suchfelder  --"), S("Kunden_ID"), S("Kunde"), S("Strasse")}));
    // The field entries are found by object name, which is SearchItem_ followed by the column
    // name.
    auto* kunde = menu->findChild<QAction*>(S("SearchItem_Kunde"));
    auto* strasse = menu->findChild<QAction*>(S("SearchItem_Strasse"));
    ASSERT_TRUE(kunde && strasse);

    // Ticking fields narrows the search; "Alle Felder durchsuchen" follows the choice.
    kunde->trigger();
    EXPECT_EQ(list->SearchSql()->SelectFields(), QStringList{S("Kunde")});
    EXPECT_FALSE(list->Item_SearchFields_All()->isChecked());
    list->Edit_Suchen()->setText(S("müller"));
    list->search();
    // With only Kunde ticked, the street is not searched and Müller is the sole hit.
    EXPECT_EQ(ids(*list->query), QStringList{S("KN00000001")});
    strasse->trigger();
    list->search();
    // With Strasse ticked as well, Fischer is found through the Müllerstraße.
    EXPECT_EQ(ids(*list->query), (QStringList{S("KN00000001"), S("KN00000003")}));
    strasse->trigger();
    kunde->trigger();
    // Unticking the last field leaves an empty list, which again means all fields, so the entry
    // for all fields is ticked by itself.
    EXPECT_TRUE(list->SearchSql()->SelectFields().isEmpty());
    EXPECT_TRUE(list->Item_SearchFields_All()->isChecked());
    kunde->trigger();
    strasse->trigger();
    // Choosing all fields also works from the other side: it empties the list and removes the
    // ticks of the single fields.
    list->Item_SearchFields_All()->trigger();
    EXPECT_TRUE(list->SearchSql()->SelectFields().isEmpty());
    EXPECT_FALSE(kunde->isChecked() || strasse->isChecked());
    EXPECT_TRUE(list->Item_SearchFields_All()->isChecked());

    // The archive search is the ticked menu entry.
    list->Edit_Suchen()->clear();
    list->Action_SetArchivSuche()->trigger();
    EXPECT_TRUE(list->ArchiveSearch());
    list->search();
    // Asserted because the steps below go to the second and third record.
    ASSERT_EQ(list->query->recordCount(), 3);

    // Enter in the grid and a double click open the current record.
    list->query->setRecNo(2);
    TZorvDevDbGrid* grid = list->ZorvDevDbGrid_Masterdata();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Return);
    // Model rows count from 0, so row 2 is the third record, KN00000003. The rectangle is in
    // viewport coordinates, and the mouse events are therefore sent to the viewport.
    const QRect cell = grid->visualRect(grid->model()->index(2, 1));
    // A double click begins with a click, which moves to the row.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_EQ(list->opened, (QStringList{S("KN00000002"), S("KN00000003")}));
}

TEST_F(ListFramesTest, TheFilterWindowSwitchesTheListFilter)
{
    OldCustomerList* list = open<OldCustomerList>(S("FRAME_Alt"));
    list->ToolButton_Filter()->show();

    // No open list: the window refuses.
    list->ShowFilterWindow(QPoint(10, 10));
    // Without an open query there are no columns to offer. The window is created all the same, but
    // with a single row.
    EXPECT_TRUE(dialogs.wasShown(S("Fehler bei Einlesen der Feldliste!")));
    TFORM_FILTEROPTIONS_DEFAULT_LIST* window = list->FilterWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->RowCount(), 1);

    list->search();
    window->SetListName(S("Kundenliste"));
    list->ToolButton_Filter()->click();
    // The same window is used again. Now that the query is open, it offers all ten rows, numbered
    // 0 to 9.
    EXPECT_EQ(list->FilterWindow(), window);
    EXPECT_EQ(window->windowTitle(), S("[Kundenliste] Filtern"));
    ASSERT_EQ(window->RowCount(), 10);
    QStringList fields;
    for (int i = 0; i < window->ComboBox_Fieldname(9)->count(); ++i)
        fields << window->ComboBox_Fieldname(9)->itemText(i);
    // The empty first entry stands for a row without a field. The others are the columns of the
    // open query.
    EXPECT_EQ(fields, (QStringList{QString(), S("Kunden_ID"), S("Kunde"), S("Strasse")}));
    EXPECT_EQ(window->ComboBox_Operator(9)->count(), 9);
    EXPECT_EQ(window->ComboBox_Operator(9)->itemText(8), S("zwischen"));

    // The last row can filter as well as the first.
    window->ComboBox_Fieldname(9)->setCurrentText(S("Strasse"));
    window->ComboBox_Operator(9)->setCurrentText(S("like"));
    // The wildcards are typed by the user as part of the value. The pattern fits Chausseestraße
    // and Müllerstraße but not Kastanienallee.
    window->Edit_FilterValue(9)->setText(S("%straße%"));
    window->ToolButton_FilterOnOff()->click();
    EXPECT_TRUE(list->query->filtered());
    EXPECT_TRUE(window->ToolButton_FilterOnOff()->isChecked());
    // The buttons in the window and in the list both follow the state of the filter, here and when
    // it is switched off below.
    EXPECT_TRUE(list->ToolButton_Filter()->isChecked());
    EXPECT_EQ(ids(*list->query), (QStringList{S("KN00000001"), S("KN00000003")}));

    window->ToolButton_FilterOnOff()->click();
    EXPECT_FALSE(list->query->filtered());
    EXPECT_FALSE(window->ToolButton_FilterOnOff()->isChecked());
    EXPECT_FALSE(list->ToolButton_Filter()->isChecked());
    EXPECT_EQ(list->query->recordCount(), 3);

    // Closing only hides it; the frame keeps it.
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    list->ShowFilterWindow(QPoint(20, 20));
    EXPECT_EQ(list->FilterWindow(), window);
    // Showing the window again does not reset its rows, so the value typed before closing is still
    // there.
    EXPECT_EQ(window->Edit_FilterValue(9)->text(), S("%straße%"));
}

// Conditions on one field are alternatives, on different fields all must hold; ranges hold for
// every term. Each expression is evaluated over a small list.
TEST(FilterText, ConditionTable)
{
    // The terms follow this order and not that of the rows. In the last case the year is entered
    // first, yet the name leads the text.
    const QStringList fieldOrder{S("Name"), S("Ort"), S("PLZ"), S("Geb Jahr")};
    // Each case gives the text expected and the names it lets through, in record order. Two rows
    // for Ort and one for PLZ make two brackets, each repeating the PLZ term. A range is split at
    // the semicolon, "A;M" giving >= 'A' and <= 'M', and a single value such as "F" is the upper
    // bound with an empty lower one. A row lacking its field, operator or value adds no term.
    const struct {
        const char* name;
        std::vector<FilterCondition> rows;
        const char* expected;
        const char* found;
    } cases[] = {
        {"same field alternatives, other field required",
         {{S("Ort"), S("="), S("Berlin")}, {S("Ort"), S("="), S("Hamburg")}, {S("PLZ"), S("like"), S("1%")}},
         "(Ort = 'Berlin' AND PLZ like '1%')\r\n OR\r\n(Ort = 'Hamburg' AND PLZ like '1%')",
         "Abel Kühn"},
        {"range alone", {{S("Name"), S("zwischen"), S("A;M")}}, "Name >= 'A' AND Name <= 'M'", "Abel Kühn Ernst"},
        {"range with every term",
         {{S("Ort"), S("="), S("Berlin")}, {S("Name"), S("zwischen"), S("A;L")}, {S("Ort"), S("="), S("Bonn")}},
         "(Ort = 'Berlin' AND Name >= 'A' AND Name <= 'L')\r\n OR\r\n(Ort = 'Bonn' AND Name >= 'A' AND Name <= 'L')",
         "Abel Ernst"},
        {"range without lower bound", {{S("Name"), S("zwischen"), S("F")}}, "Name >= '' AND Name <= 'F'", "Abel Ernst"},
        {"incomplete rows are ignored",
         {{S("Ort"), S("="), QString()}, {S("Ort"), QString(), S("Bonn")}, {QString(), S("="), S("Bonn")}},
         "",
         "Abel Kühn Ernst O'Neil"},
        {"quotes doubled, odd names bracketed, order of the fields",
         {{S("Geb Jahr"), S(">"), S("1960")}, {S("Name"), S("<>"), S("O'Neil")}},
         "(Name <> 'O''Neil' AND [Geb Jahr] > '1960')",
         "Kühn Ernst"},
    };
    Dataset people;
    people.addField(S("Name"), FieldType::String, 30);
    people.addField(S("Ort"), FieldType::String, 30);
    people.addField(S("PLZ"), FieldType::String, 5);
    people.addField(S("Geb Jahr"), FieldType::Integer);
    people.createDataSet();
    people.setFilterCaseInsensitive(true);
    // O'Neil has a quote in the name, which tests the doubling. The years are integers while the
    // filter text quotes them, so '1960' has to compare as a number: it drops Abel with 1950 and
    // keeps Kühn and Ernst.
    const struct {
        const char *name, *ort, *plz;
        int jahr;
    } rows[] = {{"Abel", "Berlin", "10115", 1950},
                {"Kühn", "Hamburg", "10999", 1971},
                {"Ernst", "Bonn", "53111", 1980},
                {"O'Neil", "Bonn", "53113", 1990}};
    for (const auto& r : rows) {
        people.append();
        people.fieldByName(S("Name")).setValue(S(r.name));
        people.fieldByName(S("Ort")).setValue(S(r.ort));
        people.fieldByName(S("PLZ")).setValue(S(r.plz));
        people.fieldByName(S("Geb Jahr")).setValue(r.jahr);
        people.post();
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = BuildFilterText(fieldOrder, c.rows);
        // The text is compared first and then put to work as a filter, so a text that looks right
        // but selects the wrong records fails too.
        EXPECT_EQ(text, S(c.expected));
        people.setFilterText(text);
        people.setFiltered(true);
        QStringList names;
        for (people.first(); !people.eof(); people.next())
            names << people.fieldByName(S("Name")).asString();
        EXPECT_EQ(names.join(u' '), S(c.found));
        // Switched off so that the next case sets its text on an unfiltered data set.
        people.setFiltered(false);
    }
}

} // namespace

#include "list_frames_test.moc"
