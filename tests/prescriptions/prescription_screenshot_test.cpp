// A 2011-form prescription and the prescription dialogs on the demo provider, drawn offscreen.
// With MOVANTA_WRITE_SCREENSHOTS=1 the pictures are kept as docs/prescriptions-<name>.png.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "components/calendar/calendar_clock.h"
#include "components/panels/tabs_control.h"
#include "data/core/scope_guard.h"
#include "data/dataset/dataset.h"
#include "data/domain/receipt_number.h"
#include "prescriptions/dialogs/belegnummer_druck_dialog.h"
#include "prescriptions/dialogs/new_rezept_dialog.h"
#include "prescriptions/dialogs/rehaverlauf_edit_dialog.h"
#include "prescriptions/dialogs/rezept_duplikation_dialog.h"
#include "prescriptions/dialogs/simulverlauf_dialog.h"
#include "prescriptions/editor/rezept_frame_2011.h"
#include "prescriptions/prescriptions_library.h"
#include "prescriptions_test_support.h"
#include "shell/signatures/signature_viewer.h"

namespace {

// Compares the prescription screens with the known content of the demo data and draws each of them
// with the fixture's picture(). The first test has the factory build the 2011 frame, loads a
// prescription into it, walks through its pages and then reads the visit list behind them. The
// second fills the five dialogs one after another and checks the figures they work out before
// drawing. Both depend on fixed demo ids and counts, so a change to the demo data shows up here
// first.
class PrescriptionScreenshots : public PrescriptionDemoTest {};

TEST_F(PrescriptionScreenshots, TheDemoRehasportPrescriptionPageByPage)
{
    TestCardOwner owner(S("KN00000004"), 1);
    owner.vorname = S("Albert");
    owner.nachname = S("Arnold");
    // The factory chooses the frame class from its arguments. The cast gives null for any other
    // class, so the next check also proves that the choice was right.
    auto* frame = dynamic_cast<TFRAME_Rezept_REHA_FUNKTION_2011*>(
        PrescriptionFrameFactory::Installed()->CreateRezeptFrame(&owner, 1, 2));
    ASSERT_NE(frame, nullptr);
    // The customer has to be the one the owner was built with, KN00000004; the frame is loaded for
    // the card it sits on.
    ASSERT_TRUE(frame->LoadRezept(S("KN00000004"), S("1"), 1, S("RR00000301")));
    frame->Label_Titel()->setText(S("Antrag auf Kostenübernahme"));
    frame->Label_Untertitel()->hide();
    owner.resize(1100, 760);
    frame->resize(1100, 760);
    const std::pair<int, const char*> pages[] = {
        {1, "empfohlener-rehasport"}, {3, "kostenuebernahme"}, {4, "rezeptverlauf"}, {5, "verwaltung"}};
    for (const auto& [tab, name] : pages) {
        // The page is switched before each picture, and the frame stays on the last one, tab 5,
        // for the checks that follow.
        frame->TabSet_Rezept()->SetTabIndex(tab);
        EXPECT_TRUE(picture(*frame, name, QSize(1100, 760))) << name;
    }
    // The list of the demo: both pseudo rows, billed and open visits, a Sunday, signatures.
    Dataset& list = frame->ClientDataSet_Rezeptverlauf();
    EXPECT_EQ(list.rowValue(0, list.fieldByName(S("Bemerkung"))).toString(), S("Ausstellungsdatum"));
    // locate makes the found visit the current record, and the fieldByName calls after it read
    // from that record. Each check therefore belongs to the locate directly above it.
    ASSERT_TRUE(list.locate(S("Verlauf_ID"), S("BV00000325")));
    EXPECT_EQ(list.fieldByName(S("WT")).asString(), S("So"));
    ASSERT_TRUE(list.locate(S("Verlauf_ID"), S("BV00000302")));
    EXPECT_EQ(list.fieldByName(S("Source")).asString(), S("RR"));
    ASSERT_TRUE(list.locate(S("Verlauf_ID"), S("BV00000320")));
    // This visit is marked as signed, and the viewer at the end of the test opens its signature by
    // the same id.
    EXPECT_EQ(list.fieldByName(S("DS_Display")).asString(), S("1"));
    // The last visit is signed: its date stays, its remark may change.
    EXPECT_FALSE(frame->findChild<QWidget*>(S("DateTimePicker_Datum"))->isEnabled());
    EXPECT_TRUE(frame->findChild<QWidget*>(S("DBMemo_Bemerkung"))->isEnabled());
    EXPECT_TRUE(frame->ConsentEnabled());
    // The enabled page alone does not tell whether consent was given, so the stored value is
    // checked too.
    EXPECT_EQ(frame->ClientDataSet_Einverstaendnis().fieldByName(S("Erteilt")).asInteger(), 1);

    TFORM_DLG_DIGITALE_SIGNATUR_VIEWER viewer;
    // Returns whether there was a signature to show. Without this check an empty viewer would pass
    // as a good picture.
    ASSERT_TRUE(ShowVisitSignature(viewer, S("BV00000320"), 1, S("Arnold, Albert")));
    EXPECT_TRUE(picture(viewer, "signatur-viewer", QSize(520, 340)));
}

// RR00000361 of the demo: 120 units, 37 attended, billed up to 31.03.2025; FR00000362 with a
// fixed approval period. Dr. Sommer has two practice sites.
TEST_F(PrescriptionScreenshots, TheFiveDialogsOnTheDemoProvider)
{
    // The calendars' "Heute" follows the server clock, as in the program.
    SetCalendarClock([this] { return window->helper->ServerNow(); });
    // A failed ASSERT returns from the test at once. The guard clears the clock on that path too,
    // so the callback cannot be used after the fixture it refers to is gone.
    ScopeGuard resetClock([] { SetCalendarClock({}); });
    TFORM_DLG_NEW_REZEPT created;
    created.InitNewRezept(S("KN00000013"), S("1"));
    created.Label_Person()->setText(S("Iwanow, Igor"));
    created.Label_Anschrift()->setText(S("Birkenallee 13, 10115 Berlin"));
    created.SetRezeptArt(1);
    // The doctor list shows Name_1 alone: each demo doctor with title and full name, but for the
    // archived one.
    QStringList doctors;
    for (int i = 0; i < created.DBLookupComboBox_Arzt()->count(); ++i)
        doctors << created.DBLookupComboBox_Arzt()->itemText(i);
    // The lists are compared as a whole, so the order counts as well as the names: the entries are
    // sorted by their full text, title included.
    EXPECT_EQ(doctors, (QStringList{S("Dr. Anja Neumann"), S("Dr. med. Klaus Wagner"), S("Dr. med. Miriam Sommer"),
                                    S("Dr. med. Petra Lorenz"), S("Dr. med. Sabine Hartmann"),
                                    S("Dr. med. Stefan Krause"), S("Dr. med. Thomas Berger")}));
    // findText matches the whole entry by default, so the family name has to be part of the search
    // text.
    const int doctor = created.DBLookupComboBox_Arzt()->findText(S("Dr. med. Miriam Sommer"));
    ASSERT_GE(doctor, 0);
    created.DBLookupComboBox_Arzt()->setCurrentIndex(doctor);
    created.DBEdit_Datum()->setText(S("10.06.25"));
    EXPECT_TRUE(picture(created, "neues-rezept", QSize(460, 330)));

    TFORM_DLG_Rezeptduplikation copy;
    ASSERT_TRUE(copy.LoadSource(S("RR00000361"), 1, 1, S("Iwanow, Igor")));
    // The 37 attended units are taken off the 120, which leaves 83.
    EXPECT_EQ(copy.findChild<QLabel*>(S("DBText_Anzahl"))->text(), S("83"));
    EXPECT_TRUE(picture(copy, "duplikation", QSize(420, 250)));

    TFORM_DLG_BELEGNUMMER_DRUCK receipt;
    receipt.LoadRezept(S("RR00000361"), 1);
    // The expected text comes from the same function the program offers for it, so this checks
    // that the right parts were found for the prescription and not how the number is formatted.
    EXPECT_EQ(receipt.Label_Belegnummer()->text(), BuildBelegnummer(S("260000011"), S("RR00000361"), 1));
    EXPECT_TRUE(picture(receipt, "belegnummer", QSize(440, 170)));

    TFORM_DLG_REHAVERLAUF_EDIT keyboard;
    keyboard.Prepare({S("RR00000361"), 1, 120, true, true, QDate(2025, 1, 6), true, 2, QDate(), QDate(2025, 3, 31)});
    // One record for each attended visit. The entry made below comes on top of these 37.
    EXPECT_EQ(keyboard.ClientDataSet_Besuchsverlauf().recordCount(), 37);
    ASSERT_TRUE(keyboard.SetInsertMode());
    keyboard.DBEdit_Datum()->setText(S("02.06.25"));
    keyboard.DBEdit_Bemerkung()->setText(S("nachgetragen"));
    // The order matters: insert mode opens a new entry, the two fields fill it, and KeepEntry puts
    // it into the list. After the change to edit mode it is found again by its remark.
    ASSERT_TRUE(keyboard.KeepEntry());
    ASSERT_TRUE(keyboard.SetEditMode());
    ASSERT_TRUE(keyboard.ClientDataSet_Besuchsverlauf().locate(S("Bemerkung"), S("nachgetragen")));
    EXPECT_TRUE(picture(keyboard, "tastaturerfassung", QSize(620, 560)));

    TFORM_DLG_SIMULVERLAUF calendar;
    ASSERT_TRUE(calendar.LoadPrescription(S("1"), S("RR00000361")));
    EXPECT_TRUE(calendar.AddDay(S("02.06.2025")));
    EXPECT_TRUE(calendar.AddDay(S("05.06.2025")));
    // The panel shows the units left: 120 - 37 - 2 added days = 81. The entry typed into the
    // keyboard dialog has no effect here, although it names one of the same days.
    EXPECT_EQ(calendar.PanelText(4), S("VRE: 81 / 120"));
    EXPECT_TRUE(picture(calendar, "schnellerfassung", QSize(780, 800)));
}

} // namespace
