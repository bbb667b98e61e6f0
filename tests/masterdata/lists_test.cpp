/*
 * Opens the master data screens from the main window and checks the staff and doctor lists: what
 * they show, what a search finds, and which frame opens from a row. The tests trigger the same
 * actions and buttons a user would, then read the list's dataset or ask the frame manager for the
 * frame that came up. A frame is recognised by its object name, which ends in the record's id or
 * in 0 for a new record. Expected names and counts come from the demo data, which these tests read
 * without changing it first.
 */
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include "masterdata/doctors/doctor_frame.h"
#include "masterdata/doctors/doctors_list.h"
#include "masterdata/staff/staff_form.h"
#include "masterdata/staff/staff_list.h"
#include "reports/run/zorv_dev_report.h"
#include "support/shell/desk_window.h"
#include "support/shell/report_lookup.h"
#include "support/text.h"

namespace {

// Returns the field's values in the order of the list. The walk leaves the dataset behind its last
// row, so a test that needs a selected record has to locate it afterwards.
QStringList ColumnValues(Dataset& list, const char* field)
{
    QStringList values;
    for (list.first(); !list.eof(); list.next())
        values << list.fieldByName(S(field)).asString();
    return values;
}

using MasterdataNavigationTest = MasterdataWindowTest;

// The main window's entries open the master data screens under their names.
TEST_F(MasterdataNavigationTest, EntriesOpenTheScreens)
{
    desk->window().show();
    // Each entry pairs an action with the object name and the class name of the frame it must
    // bring up. The two entries for new records open frames whose names end in 0.
    const struct {
        const char* action;
        const char* frame;
        const char* frameClass;
    } entries[] = {
        {"Action_ShowPhysicianList", "FRAME_Aerzte_Uebersicht", "TFRAME_Aerzte_Uebersicht_ZorvDevCtrl"},
        {"Action_New_Arzt", "Frame_ArztEx_0", "TFRAME_AerzteStammdaten_ZorvDevCtrl"},
        {"Action_Show_FRAME_Mitarbeiteruebersicht", "FRAME_MITARBEITER_LIST", "TFRAME_DEFAULT_MITARBEITER_LIST"},
        {"Action_New_Mitarbeiter", "Frame_Mitarbeiter_0", "TFRAME_DEFAULT_MITARBEITER_FORM"},
        {"Action_Show_FRAME_Standorteliste", "FRAME_Standorteliste", "TFRAME_Standorteliste"},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(e.action);
        QAction* action = desk->window().action(e.action);
        ASSERT_TRUE(action);
        // Checked before the trigger, because a disabled action would do nothing and the frame of
        // the previous entry would still be current.
        EXPECT_TRUE(action->isVisible() && action->isEnabled());
        action->trigger();
        // Earlier frames are not closed in between, so each action also has to make its own frame
        // the current one.
        TFRAME_DEFAULT* frame = desk->manager().CurrentFrame();
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->objectName(), S(e.frame));
        EXPECT_EQ(frame->ClassName(), S(e.frameClass));
    }
}

using StaffListTest = MasterdataWindowTest;

TEST_F(StaffListTest, ArchivedMembersOnlyWithTheArchiveSearch)
{
    auto* list = desk->open<TFRAME_DEFAULT_MITARBEITER_LIST>(S("FRAME_MITARBEITER_LIST"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Panel_Titel()->text(), S("Mitarbeiterverwaltung"));
    const QStringList current = ColumnValues(list->ADOQuery_Liste(), "Name");
    EXPECT_TRUE(current.contains(S("Vogel, Katrin")));
    EXPECT_FALSE(current.contains(S("Albrecht, Bernd")));
    // The label must agree with the dataset, so the count is taken from the query and not written
    // out.
    EXPECT_EQ(list->Label_Abfragemenge()->text(),
              S("Ergebnis der Abfrage: %1 Datensätze").arg(list->ADOQuery_Liste().recordCount()));

    list->Action_SetArchivSuche()->trigger();
    EXPECT_TRUE(ColumnValues(list->ADOQuery_Liste(), "Name").contains(S("Albrecht, Bernd")));

    // The action works as a switch: this second trigger turns the archive search off again before
    // the text search starts.
    list->Action_SetArchivSuche()->trigger();
    list->Edit_Suchen()->setText(S("Verwaltung"));
    list->SpeedButton_Search()->click();
    // Compared without sorting, so the list itself has to deliver the names in this order.
    EXPECT_EQ(ColumnValues(list->ADOQuery_Liste(), "Name"),
              (QStringList{S("Krüger, Sabine"), S("Vogel, Katrin"), S("Yilmaz, Elif")}));
}

TEST_F(StaffListTest, TheMainWindowOpensListedMembersOnly)
{
    auto* list = desk->open<TFRAME_DEFAULT_MITARBEITER_LIST>(S("FRAME_MITARBEITER_LIST"));
    // Moves the dataset to the member, since the action below opens whichever record is current.
    ASSERT_TRUE(list->ADOQuery_Liste().locate(S("Mitarbeiter_ID"), S("MA00000004")));
    list->Action_Open_Edit_SelectedRecord()->trigger();
    auto* member = qobject_cast<TFRAME_DEFAULT_MITARBEITER_FORM*>(desk->manager().CurrentFrame());
    ASSERT_TRUE(member);
    EXPECT_EQ(member->objectName(), S("Frame_Mitarbeiter_MA00000004"));
    EXPECT_EQ(member->ADOQuery_Mitarbeiter().fieldByName(S("Name_2")).asString(), S("Vogel"));
    EXPECT_EQ(member->ADOQuery_Kontakte().recordCount(), 2) << "the contacts page was loaded";

    desk->window().ShowMitarbeiter(S("MA00000007"));
    auto* archived =
        qobject_cast<TFRAME_DEFAULT_MITARBEITER_FORM*>(desk->manager().FindFrame(S("Frame_Mitarbeiter_MA00000007")));
    // Two outcomes count as not opened: there is no frame, or there is one whose query is empty.
    // The null check has to come first.
    EXPECT_TRUE(!archived || archived->ADOQuery_Mitarbeiter().isEmpty()) << "an archived member is not opened";

    // The id 0 asks for a new member, so the frame must come up with its dataset in insert state.
    desk->window().ShowMitarbeiter(S("0"));
    auto* fresh = qobject_cast<TFRAME_DEFAULT_MITARBEITER_FORM*>(desk->manager().FindFrame(S("Frame_Mitarbeiter_0")));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->ADOQuery_Mitarbeiter().state(), DatasetState::Insert);
    EXPECT_EQ(fresh->ADOQuery_Mitarbeiter().fieldByName(S("KursleiterFlag")).asInteger(), 0);
}

using DoctorsListTest = MasterdataWindowTest;

TEST_F(DoctorsListTest, SearchesEveryShownFieldAndNeverArchivedDoctors)
{
    auto* list = desk->open<TFRAME_Aerzte_Uebersicht_ZorvDevCtrl>(S("FRAME_Aerzte_Uebersicht"));
    ASSERT_TRUE(list);
    // A reference to the list's own dataset, so after each search it shows the new result without
    // being fetched again.
    Dataset& doctors = list->ADOQuery_Liste();
    EXPECT_TRUE(ColumnValues(doctors, "Arzt").contains(S("Dr. med. Klaus Wagner Orthopäde")));
    EXPECT_FALSE(ColumnValues(doctors, "Arzt").contains(S("Dr. med. Ingrid Keller Internistin")));
    EXPECT_TRUE(ColumnValues(doctors, "Anschrift").contains(S("14469 Potsdam Zeppelinstraße 40")));
    // 14469 occurs in an address checked above, so it is not only names that are searched. Keller
    // is the doctor already absent from the full list and must not turn up by name either. The
    // last text, a quote followed by a backslash, must be searched as plain characters and find
    // nothing instead of breaking the SQL.
    const struct {
        const char* text;
        QStringList doctors;
    } searches[] = {
        {"14469", {S("Dr. med. Stefan Krause Orthopäde")}},
        {"6789",
         {S("Dr. Anja Neumann Kardiologin"), S("Dr. med. Stefan Krause Orthopäde"),
          S("Dr. med. Thomas Berger Hausarzt")}},
        {"Neuenhagen", {S("Dr. med. Thomas Berger Hausarzt")}},
        {"Kardiolog", {S("Dr. Anja Neumann Kardiologin"), S("Dr. med. Petra Lorenz Kardiologin")}},
        {"Keller", {}},
        {"'\\", {}},
    };
    for (const auto& s : searches) {
        list->Edit_Suchen()->setText(S(s.text));
        list->Action_Search()->trigger();
        QStringList found = ColumnValues(doctors, "Arzt");
        // Puts the result into plain text order, the order in which the expected lists are
        // written: "Dr. Anja" comes before "Dr. med." because a capital A sorts before a small m.
        found.sort();
        EXPECT_EQ(found, s.doctors) << s.text;
    }
    // Depends on the last search finding nothing, so a search with results has to go before it in
    // the table.
    EXPECT_EQ(list->StaticText_Anzahl_DS()->text(), S(" Keine Datensätze verfügbar! "));
}

TEST_F(DoctorsListTest, OpensTheDoctorAndPrintsTheList)
{
    auto* list = desk->open<TFRAME_Aerzte_Uebersicht_ZorvDevCtrl>(S("FRAME_Aerzte_Uebersicht"));
    // The action opens the current record, so the dataset is moved to the wanted doctor first.
    ASSERT_TRUE(list->ADOQuery_Liste().locate(S("Arzt_ID"), S("MD00000004")));
    list->Action_Arztdaten_bearbeiten()->trigger();
    auto* doctor = qobject_cast<TFRAME_AerzteStammdaten_ZorvDevCtrl*>(desk->manager().CurrentFrame());
    ASSERT_TRUE(doctor);
    EXPECT_EQ(doctor->objectName(), S("Frame_ArztEx_MD00000004"));
    EXPECT_EQ(doctor->ArztID(), S("MD00000004"));
    EXPECT_EQ(doctor->ADOQuery_BTS().recordCount(), 2);

    // Opening the doctor made that frame the current one; the list is brought back to the front
    // before it prints.
    desk->manager().BringFrameToFront(list);
    ASSERT_TRUE(list->CanPrint());
    ZorvDevReport* report = ReportNamed(*list, S("Ärzteliste"));
    ASSERT_TRUE(report);
    const QString page = report->Prepare().pageTexts(0).join(u'|');
    EXPECT_TRUE(page.contains(S("Dr. med. Stefan Krause Orthopäde"))) << page.toStdString();
    EXPECT_TRUE(page.contains(S("345678912")));
    // The total on the page must equal the number of rows in the list at that moment.
    EXPECT_TRUE(page.contains(S("Ärzte: %1").arg(list->ADOQuery_Liste().recordCount())));

    desk->window().ShowArzt(S("0"));
    auto* fresh = qobject_cast<TFRAME_AerzteStammdaten_ZorvDevCtrl*>(desk->manager().FindFrame(S("Frame_ArztEx_0")));
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->IsNew());
}

} // namespace
