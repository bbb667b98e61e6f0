// A 2011-form prescription of the demo provider, drawn offscreen. With MOVANTA_WRITE_SCREENSHOTS=1
// the pictures are kept as docs/prescriptions-<name>.png.
#include <QLabel>

#include <gtest/gtest.h>

#include "components/panels/tabs_control.h"
#include "data/dataset/dataset.h"
#include "prescriptions/editor/rezept_frame_2011.h"
#include "prescriptions_test_support.h"
#include "shell/signatures/signature_viewer.h"

namespace {

class PrescriptionScreenshots : public PrescriptionDemoTest {};

} // namespace

TEST_F(PrescriptionScreenshots, TheDemoRehasportPrescriptionPageByPage)
{
    TestCardOwner owner(S("KN00000004"), 1);
    owner.vorname = S("Albert");
    owner.nachname = S("Arnold");
    auto* frame = dynamic_cast<TFRAME_Rezept_REHA_FUNKTION_2011*>(
        PrescriptionFrameFactory::Installed()->CreateRezeptFrame(&owner, 1, 2));
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->LoadRezept(S("KN00000004"), S("1"), 1, S("RR00000301")));
    frame->Label_Titel()->setText(S("Antrag auf Kostenübernahme"));
    frame->Label_Untertitel()->hide();
    owner.resize(1100, 760);
    frame->resize(1100, 760);
    const std::pair<int, const char*> pages[] = {
        {1, "empfohlener-rehasport"}, {3, "kostenuebernahme"}, {4, "rezeptverlauf"}, {5, "verwaltung"}};
    for (const auto& [tab, name] : pages) {
        frame->TabSet_Rezept()->SetTabIndex(tab);
        EXPECT_TRUE(Screenshot(*frame, name, QSize(1100, 760))) << name;
    }
    // The list of the demo: both pseudo rows, billed and open visits, a Sunday, signatures.
    Dataset& list = frame->ClientDataSet_Rezeptverlauf();
    EXPECT_EQ(list.rowValue(0, list.fieldByName(S("Bemerkung"))).toString(), S("Ausstellungsdatum"));
    ASSERT_TRUE(list.locate(S("Verlauf_ID"), S("BV00000325")));
    EXPECT_EQ(list.fieldByName(S("WT")).asString(), S("So"));
    ASSERT_TRUE(list.locate(S("Verlauf_ID"), S("BV00000302")));
    EXPECT_EQ(list.fieldByName(S("Source")).asString(), S("RR"));
    ASSERT_TRUE(list.locate(S("Verlauf_ID"), S("BV00000320")));
    EXPECT_EQ(list.fieldByName(S("DS_Display")).asString(), S("1"));
    // The last visit is signed: its date stays, its remark may change.
    EXPECT_FALSE(frame->findChild<QWidget*>(S("DateTimePicker_Datum"))->isEnabled());
    EXPECT_TRUE(frame->findChild<QWidget*>(S("DBMemo_Bemerkung"))->isEnabled());
    EXPECT_TRUE(frame->ConsentEnabled());
    EXPECT_EQ(frame->ClientDataSet_Einverstaendnis().fieldByName(S("Erteilt")).asInteger(), 1);

    TFORM_DLG_DIGITALE_SIGNATUR_VIEWER viewer;
    ASSERT_TRUE(ShowVisitSignature(viewer, S("BV00000320"), 1, S("Arnold, Albert")));
    EXPECT_TRUE(Screenshot(viewer, "signatur-viewer", QSize(520, 340)));
}
