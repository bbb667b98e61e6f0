// The older-form and remedy prescriptions of the demo provider, drawn offscreen. With
// MOVANTA_WRITE_SCREENSHOTS=1 the pictures are kept as docs/prescriptions-<name>.png.
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "components/panels/tabs_control.h"
#include "data/dataset/dataset.h"
#include "prescriptions/physio/hml_find_dialog.h"
#include "prescriptions/physio/rezept_frame_ergo_physio.h"
#include "prescriptions/prescriptions_library.h"
#include "prescriptions/reha/rezept_frame_reha_funktion.h"
#include "prescriptions_test_support.h"

namespace {

// Both tests open a form through open(), draw it with picture() and then check the values behind
// it, so they test the loaded data as well as the drawing.
class OlderFrameScreenshots : public PrescriptionDemoTest {
protected:
    // The frame of the demo prescription in the card of the customer, titled as the card does.
    template <class T>
    T* open(TestCardOwner& owner, const char* kunde, int kind, int formVersion, const char* rezept, const char* title)
    {
        // The factory picks the form by kind and form version: 1 with 1 gives the rehabilitation
        // form, 3 or 5 with 0 the therapy form. A form of another type makes the cast yield
        // nullptr, just as a failed load does, so callers must assert the result.
        auto* frame =
            dynamic_cast<T*>(PrescriptionFrameFactory::Installed()->CreateRezeptFrame(&owner, kind, formVersion));
        if (!frame || !frame->LoadRezept(S(kunde), S("1"), kind, S(rezept)))
            return nullptr;
        frame->Label_Titel()->setText(S(title));
        frame->Label_Untertitel()->hide();
        // Card and frame get the size that the tests pass to picture().
        owner.resize(1100, 760);
        frame->resize(1100, 760);
        return frame;
    }
};

TEST_F(OlderFrameScreenshots, TheOlderRehasportFormWithItsHeartGroup)
{
    TestCardOwner owner(S("KN00000017"), 1);
    owner.vorname = S("Martin");
    owner.nachname = S("Möller");
    auto* frame =
        open<TFRAME_Rezept_REHA_FUNKTION>(owner, "KN00000017", 1, 1, "RR00000381", "Antrag auf Kostenübernahme");
    ASSERT_NE(frame, nullptr);
    frame->TabSet_Rezept()->SetTabIndex(3);
    EXPECT_TRUE(picture(*frame, "v1-koronarsport", QSize(1100, 760)));
    Dataset& heart = frame->ClientDataSet_Herzgruppe();
    EXPECT_EQ(heart.fieldByName(S("BFD")).asDate(), QDate(2010, 3, 30));
    EXPECT_EQ(heart.fieldByName(S("MHG")).asFloat(), 185.0);
    EXPECT_EQ(heart.fieldByName(S("MED")).asString(), S("ASS 100 mg, Bisoprolol 5 mg, Atorvastatin 40 mg"));

    frame->TabSet_Rezept()->SetTabIndex(4);
    EXPECT_TRUE(picture(*frame, "v1-kostenuebernahme", QSize(1100, 760)));
    // Five visits with a unit, two of them billed.
    EXPECT_EQ(frame->VisitsMadeAndBilled(), std::make_pair(5, 2));
    // The label is found by its object name. Renaming it would make findChild() return null, and
    // the call to text() would then crash.
    EXPECT_EQ(frame->findChild<QLabel*>(S("Label_Verbleibend"))->text(), S("85"));
}

TEST_F(OlderFrameScreenshots, TheRemediesOfAPhysiotherapyPrescriptionAndTheirSearch)
{
    TestCardOwner owner(S("KN00000013"), 1);
    owner.vorname = S("Igor");
    owner.nachname = S("Iwanow");
    // The owner is handed to the factory and has to outlive the form, so it is declared first.
    auto* frame = open<TFRAME_Rezept_ERGO_PHYSIO>(owner, "KN00000013", 3, 0, "PR00000384", "Heilmittelverordnung 13");
    ASSERT_NE(frame, nullptr);
    frame->TabSet_Rezept()->SetTabIndex(1);
    EXPECT_TRUE(picture(*frame, "heilmittel", QSize(1100, 760)));
    EXPECT_EQ(frame->Counts().hm1, 4);
    EXPECT_EQ(frame->Counts().hm2, 3);
    EXPECT_EQ(frame->findChild<QLabel*>(S("DBText_Bez_2"))->text(), S("Manuelle Therapie (MT)"));

    TForm_DLG_HML_FIND search;
    search.LoadPositions(S("AK00000003"));
    // The positions have to be loaded before the text is set. Setting it narrows the list at once,
    // without a further action, so the two hits can be counted directly.
    search.Edit_HML_Suche()->setText(S("KG"));
    EXPECT_EQ(search.ADOQuery_HML().recordCount(), 2);
    EXPECT_TRUE(picture(search, "heilmittelsuche", QSize(600, 420)));

    // The occupational-therapy prescription of the demo with its home visits.
    TestCardOwner hahn(S("KN00000012"), 1);
    // Kind 5 is served by the same form class as kind 3 above. The second owner keeps this
    // customer's form apart from the first one, which is still open.
    auto* ergo = open<TFRAME_Rezept_ERGO_PHYSIO>(hahn, "KN00000012", 5, 0, "ER00000385", "Heilmittelverordnung 18");
    ASSERT_NE(ergo, nullptr);
    EXPECT_EQ(ergo->Counts().hausbesuch1, 3);
    EXPECT_EQ(ergo->Counts().hausbesuch2, 1);
}

} // namespace
