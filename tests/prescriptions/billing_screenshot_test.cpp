// The billing administration, the prescriptions overview and the statistics on the demo provider,
// drawn offscreen. With MOVANTA_WRITE_SCREENSHOTS=1 the pictures are kept as
// docs/prescriptions-<name>.png.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

#include "components/panels/tabs_control.h"
#include "data/dataset/ado_components.h"
#include "data/dataset/dataset.h"
#include "prescriptions/billing/additional_info_dialog.h"
#include "prescriptions/billing/billing_history_frame.h"
#include "prescriptions/billing/provision_dialog.h"
#include "prescriptions/editor/rezept_frame_2011.h"
#include "prescriptions/lists/rezepte_statistik_frame.h"
#include "prescriptions/lists/verordnungen_frame.h"
#include "prescriptions_test_support.h"

namespace {

// The demo's billing rows are dated from the real day: the screens see that day too.
class BillingScreenshots : public PrescriptionDemoTest {
protected:
    // As the day changes with each run, the tests compare the beginnings of texts and lower bounds
    // instead of fixed dates.
    QDateTime DemoClock() const override { return QDateTime::currentDateTime(); }
};

TEST_F(BillingScreenshots, VerwaltungProvisionAndNotes)
{
    TestCardOwner owner(S("KN00000013"), 1);
    owner.vorname = S("Igor");
    owner.nachname = S("Iwanow");
    // The factory returns a more general type. The cast gives null for another kind of frame, and
    // the assertion then stops the test before it is used.
    auto* frame = dynamic_cast<TFRAME_Rezept_REHA_FUNKTION_2011*>(
        PrescriptionFrameFactory::Installed()->CreateRezeptFrame(&owner, 1, 2));
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->LoadRezept(S("KN00000013"), S("1"), 1, S("RR00003101")));
    frame->Label_Titel()->setText(S("Antrag auf Kostenübernahme"));
    owner.resize(1100, 760);
    // The billing history is created when its page is first shown, so the tab has to be selected
    // before the frame is fetched.
    frame->TabSet_Rezept()->SetTabIndex(5);
    ASSERT_NE(frame->Frame_AR_Verlauf(), nullptr);
    const Dataset& verlauf = frame->Frame_AR_Verlauf()->ClientDataSet_AR_Verlauf();
    ASSERT_EQ(verlauf.recordCount(), 5);
    // Row 3 is a finished billing and row 4 the waiting provision. The dates that follow these
    // words move with the real day, so just the beginnings are compared.
    EXPECT_TRUE(verlauf.rowValue(3, verlauf.fieldByName(S("Aktion"))).toString().startsWith(S("1. Abrechnung")));
    EXPECT_TRUE(verlauf.rowValue(4, verlauf.fieldByName(S("Aktion")))
                    .toString()
                    .startsWith(S("Bereitgestellt zur Abrechnung zum ")));
    EXPECT_TRUE(picture(*frame, "abrechnung-verwaltung", QSize(1100, 760)));

    TFORM_Dlg_VO_Bereitstellung provision;
    provision.SetArDatum(QDate::currentDate().addDays(-1));
    // The dialog is used without the editor, so the test itself does what the editor would: it
    // sets the day, names the prescription by key and location and loads its history.
    ASSERT_TRUE(provision.Frame_AR_Verlauf()->SetKey(S("RR00003106"), 1));
    ASSERT_TRUE(provision.Frame_AR_Verlauf()->LoadHistory());
    EXPECT_TRUE(picture(provision, "bereitstellung", QSize(640, 470)));
    EXPECT_EQ(provision.Label_TN_AR()->text(), S("18"));

    TForm_DLG_AR_Zusatzinfos notes(nullptr, S("KN00000013"), 1, S("RR00003101"));
    notes.LoadList();
    // The box is on at first and limits the list to notes valid today; the click lifts that limit.
    notes.CheckBox_Aktuelle()->click();
    EXPECT_EQ(notes.ADOQuery_Zusatzinfos().recordCount(), 3) << "the location's, the customer's and its own";
    EXPECT_TRUE(picture(notes, "zusatzinfos", QSize(760, 560)));
}

TEST_F(BillingScreenshots, OverviewAndStatistics)
{
    TFRAME_Verordnungen overview;
    // No frame manager opens this frame, so its initial action is triggered by hand.
    overview.InitFrame()->trigger();
    overview.ComboBox_Filter_Verordnungen()->setCurrentIndex(vfAlle);
    // setCurrentIndex() does not send activated(), which Qt keeps for a choice made by the user.
    // The test sends it itself, or the list would keep its old filter.
    Q_EMIT overview.ComboBox_Filter_Verordnungen()->activated(vfAlle);
    // A lower bound, so that further demo prescriptions do not break the test.
    EXPECT_GE(overview.ADOQuery_Verordnungen().recordCount(), 10);
    EXPECT_TRUE(picture(overview, "uebersicht", QSize(1280, 720)));
    overview.ComboBox_Filter_Verordnungen()->setCurrentIndex(vfAbgelaufenOhneTN);
    Q_EMIT overview.ComboBox_Filter_Verordnungen()->activated(vfAbgelaufenOhneTN);
    EXPECT_TRUE(overview.ADOQuery_Verordnungen().locate(S("Rezept_ID"), S("FR00003105")));

    // The demo administrator sees every location.
    window->user.Benutzer_ID = 1;
    // These rights are set before the statistics frame is built, so it starts as the
    // administrator's.
    window->user.IstAdmin = true;
    window->user.Supervisor = true;
    TFRAME_Rezepte_Statistik statistics;
    statistics.AfterConstruction();
    EXPECT_EQ(statistics.ComboBox_Standort()->currentText(), S("Mitte"));
    statistics.CheckBox_OhneZeit()->click();
    statistics.CheckBox_AlleStandorte()->click();
    EXPECT_GE(statistics.ADOQuery_Statistik().recordCount(), 25);
    EXPECT_TRUE(picture(statistics, "statistik", QSize(1200, 700)));
}

} // namespace
