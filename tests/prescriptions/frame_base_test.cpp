/*
 * Checks what a prescription frame does largely whatever its kind: who may own it, which row it
 * loads, what a save writes or refuses and how edits are discarded. The owner plays the customer
 * card above the frame and records the frame's calls to it, while window holds the user's rights
 * and the consent switch. That nothing was read or written is shown by comparing
 * DbConnection::statementCount before and after a call. Several tests change the table behind an
 * open frame, to see how the save deals with a state the frame has not loaded.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include "components/calendar/db_date_time_picker.h"
#include "components/grid/db_grid.h"
#include "data/core/db_connection.h"
#include "data/dataset/dataset.h"
#include "prescriptions/editor/rezept_frame_2011.h"
#include "prescriptions/editor/rezept_frame_default.h"
#include "prescriptions_test_support.h"

namespace {

// Counts the hook at the end of a successful load.
class CountingFrame : public TFRAME_Rezept_DEFAULT {
public:
    using TFRAME_Rezept_DEFAULT::TFRAME_Rezept_DEFAULT;
    // Stays 0 when a load is refused, which tells a refusal from a load that found its row.
    int loaded = 0;

protected:
    void RezeptLoaded() override { ++loaded; }
    bool Check_DataComplete() override { return true; }
};

class FrameBase : public PrescriptionTest {};

TEST_F(FrameBase, OnlyACustomerCardOwnsAFrameAndForeignPrescriptionsDoNotLoad)
{
    // A plain widget, which is not a customer card and so may not own a frame.
    QWidget stranger;
    EXPECT_EQ(PrescriptionFrameFactory::Installed()->CreateRezeptFrame(&stranger, 1, 2), nullptr);
    EXPECT_TRUE(dialogs->wasShown(S("Owner von TFRAME_Rezept muss TFRAME_Kundenstammdaten sein!")));
    // A kind or form version without a registered frame (kind 4 is a contract).
    EXPECT_FALSE(PrescriptionFrameFactory::Installed()->HasRezeptFrame(1, 3));
    // The owner is right this time, so the nullptr comes from the kind alone.
    EXPECT_EQ(PrescriptionFrameFactory::Installed()->CreateRezeptFrame(owner.get(), 4, 0), nullptr);

    // Goes past the factory, which would build a registered frame class and not the counting one.
    auto* frame = TFRAME_Rezept_DEFAULT::CreateRezeptFrame<CountingFrame>(owner.get(), 1);
    ASSERT_NE(frame, nullptr);
    // As the Qt parent, the card also deletes the frame.
    EXPECT_EQ(frame->parentWidget(), owner.get());
    // RR00000001 belongs to KN00000001. Asked for under another customer, it is refused although
    // the row exists.
    EXPECT_FALSE(frame->LoadRezept(S("KN00000002"), S("1"), 1, S("RR00000001")));
    EXPECT_EQ(frame->loaded, 0);
    // After a refusal the frame holds these values for no prescription, so it cannot pass for the
    // one asked for.
    EXPECT_EQ(frame->RezeptID(), S("XXNoIDNoID"));
    EXPECT_EQ(frame->StandortID(), -1);

    // A refused load does not spoil the frame: the same object loads the right row next.
    ASSERT_TRUE(frame->LoadRezept(S("KN00000001"), S("1"), 1, S("RR00000001")));
    EXPECT_EQ(frame->loaded, 1);
    // The card fields come from the card row the prescription names, an archived one here.
    Dataset& rezept = frame->ADOQuery_Rezept();
    EXPECT_EQ(rezept.fieldByName(S("Kunde")).asString(), S("Müller, Anna"));
    EXPECT_EQ(rezept.fieldByName(S("KassenNummer")).asString(), S("2000002"));
    EXPECT_EQ(rezept.fieldByName(S("Kassenname")).asString(), S("BKK Beispiel"));
    EXPECT_EQ(rezept.fieldByName(S("Strasse")).asString(), S("Alte Straße 1"));
    // Put together from postcode and town, as Kunde is from surname and first name.
    EXPECT_EQ(rezept.fieldByName(S("PLZ_Ort")).asString(), S("10115 Berlin"));
    EXPECT_EQ(rezept.fieldByName(S("VertragsarztNr")).asString(), S("123456601"));
    EXPECT_EQ(rezept.fieldByName(S("IK")).asString(), S("260000011"));
    EXPECT_EQ(rezept.fieldByName(S("AR_Bis")).asDate(), QDate(2024, 5, 20));
    EXPECT_EQ(frame->ComboBox_Arzt()->currentText(), S("Dr. Klaus Wagner (123456601)"));
}

TEST_F(FrameBase, SavingWritesOnlyChangedColumnsOfTheTableAndNothingWhenUnchanged)
{
    auto* frame = open<TFRAME_Rezept_REHA_FUNKTION_2011>(S("RR00000001"));
    ASSERT_NE(frame, nullptr);
    const qint64 before = DbConnection::statementCount();
    EXPECT_TRUE(frame->SaveRezept());
    // Opening the frame must not leave a pending change behind, or this save would write.
    EXPECT_EQ(DbConnection::statementCount(), before) << "an unchanged save runs no statement";

    // Another doctor: the row's doctor is written, the joined contract-doctor number is not
    // (it is no column of the table), and the practice site goes with the old doctor.
    owner->calls.clear();
    frame->ComboBox_Arzt()->showPopup();
    frame->ComboBox_Arzt()->hidePopup();
    // Looks for the doctor's ID kept with the entry, not for the text shown.
    const int lorenz = frame->ComboBox_Arzt()->findData(S("MD00000002"));
    ASSERT_GE(lorenz, 0);
    frame->ComboBox_Arzt()->setCurrentIndex(lorenz);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // signal is raised by hand.
    Q_EMIT frame->ComboBox_Arzt()->activated(lorenz);
    EXPECT_TRUE(frame->RezeptEditing());
    // Doctor and practice site both change, yet the card is told once.
    EXPECT_EQ(owner->calls, QStringList{S("SetDataChangedSubframe")});
    EXPECT_TRUE(frame->ADOQuery_Rezept().fieldByName(S("BSNR")).isNull());
    ASSERT_TRUE(frame->SaveRezept()) << dialogs->texts().back().toStdString();
    // NULLIF turns an empty BSNR into NULL and IFNULL turns that into a dash, so the check accepts
    // either form of no site.
    EXPECT_EQ(text(S("SELECT CONCAT(Arzt_ID, '/', IFNULL(NULLIF(BSNR, ''), '-')) FROM tab_rezepte WHERE "
                     "Rezept_ID='RR00000001'")),
              S("MD00000002/-"));
    // The joined number belongs to the new doctor after the save, though the save does not write
    // it.
    EXPECT_EQ(frame->ADOQuery_Rezept().fieldByName(S("VertragsarztNr")).asString(), S("654321201"));
    EXPECT_FALSE(frame->RezeptEditing());
}

TEST_F(FrameBase, AFinishedPrescriptionWritesNothingNotEvenItsConsent)
{
    window->signaturesOn = true;
    auto* frame = open<TFRAME_Rezept_REHA_FUNKTION_2011>(S("RR00000001"));
    ASSERT_NE(frame, nullptr);
    Dataset& rezept = frame->ADOQuery_Rezept();
    rezept.edit();
    rezept.fieldByName(S("Diagnose1")).setValue(S("Neue Diagnose"));
    Dataset& consent = frame->ClientDataSet_Einverstaendnis();
    consent.edit();
    consent.fieldByName(S("Erteilt")).setValue(1);
    // Finished by SQL while the frame holds edits of the row and of the consent. The loaded row
    // still says otherwise, so the save has to ask the table.
    exec(S("UPDATE tab_rezepte SET istFertig = 1 WHERE Rezept_ID = 'RR00000001'"));

    EXPECT_FALSE(frame->SaveRezept());
    EXPECT_TRUE(dialogs->wasShown(S(
        "Die Verordnung kann nicht mehr verändert werden\r\nda es mit dem Status \"istFertig\" gekennzeichnet ist!")));
    EXPECT_EQ(text(S("SELECT Diagnose1 FROM tab_rezepte WHERE Rezept_ID='RR00000001'")), S("Rückenschmerz"));
    // The consent is in another table, but the status of the prescription locks it too.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_rezepte_dsig")), 0);
    EXPECT_FALSE(frame->RezeptEditing());
    // A refusal for this reason drops the edits and shows the stored text again, unlike a failing
    // write, which keeps them pending.
    EXPECT_EQ(rezept.fieldByName(S("Diagnose1")).asString(), S("Rückenschmerz"));
}

TEST_F(FrameBase, ACorrectedPrescriptionIsReadOnlyButForItsFlagAndItsVisits)
{
    auto* frame = open<TFRAME_Rezept_REHA_FUNKTION_2011>(S("RR00000003"));
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->Korrigiert());
    // A sample of the kinds of control: memo, edit, date picker, check box, combo boxes and grid.
    for (const char* name : {"DBMemo_Diagnose1", "DBEdit_ICD10_HD", "DBDateTimePicker_GueltigAb", "DBCheckBox_EuL_1",
                             "ComboBox_IK", "ComboBox_EmpfAnzProWoche", "DBGrid_Sonderfaelle"})
        EXPECT_FALSE(frame->findChild<QWidget*>(S(name))->isEnabled()) << name;
    EXPECT_TRUE(frame->DBCheckBox_korrigiert()->isEnabled());
    EXPECT_TRUE(frame->DBGrid_Rezeptverlauf()->isEnabled());
    // The field is locked as well as its control, so code that sets it directly is held back too.
    EXPECT_TRUE(frame->ADOQuery_Rezept().fieldByName(S("Diagnose1")).readOnly());

    // Without change right bit 1 the flag stays.
    EXPECT_FALSE(frame->ToggleKorrigiert());
    EXPECT_TRUE(dialogs->wasShown(S("Für diese Aktion benötigen Sie Sonderrechte!")));
    // The refused toggle must leave neither an open edit nor an unlocked flag.
    EXPECT_FALSE(frame->RezeptEditing());
    EXPECT_TRUE(frame->ADOQuery_Rezept().fieldByName(S("korrigiert")).readOnly());

    // The right is looked up when the flag is toggled, so the frame need not be opened again.
    window->user.AendAbrechnungsmanagement = true;
    EXPECT_TRUE(frame->ToggleKorrigiert());
    EXPECT_EQ(frame->ADOQuery_Rezept().fieldByName(S("korrigiert")).asInteger(), 0);
    ASSERT_TRUE(frame->SaveRezept());
    // The flag was unlocked for the toggle, and the save takes the new value to the table.
    EXPECT_EQ(count(S("SELECT korrigiert FROM tab_rezepte WHERE Rezept_ID='RR00000003'")), 0);
    // Loaded again without the correction, everything is open to editing.
    EXPECT_TRUE(frame->findChild<QWidget*>(S("DBEdit_ICD10_HD"))->isEnabled());
    EXPECT_TRUE(frame->findChild<QWidget*>(S("ComboBox_IK"))->isEnabled());
}

TEST_F(FrameBase, PracticeSitesAndTheProviderIk)
{
    auto* withDoctor = open(S("RR00000001"));
    withDoctor->LoadBsnrList();
    QStringList sites;
    for (int i = 0; i < withDoctor->ComboBox_BSNR()->count(); ++i)
        sites << withDoctor->ComboBox_BSNR()->itemText(i);
    // The doctor's own two sites come first, then 999999999, which is offered without a doctor as
    // well.
    EXPECT_EQ(sites, (QStringList{S("721234500"), S("721234599"), S("999999999")}));

    auto* noDoctor = open(S("RR00000004"));
    const qint64 before = DbConnection::statementCount();
    noDoctor->LoadBsnrList();
    // Without a doctor there is nothing to look up, so the one entry is added without a query.
    EXPECT_EQ(DbConnection::statementCount(), before);
    EXPECT_EQ(noDoctor->ADOQuery_BSNR().recordCount(), 1);
    EXPECT_EQ(noDoctor->ComboBox_BSNR()->itemText(0), S("999999999"));

    // The one IK of the location for rehabilitation sport is assigned; no IK shows red.
    EXPECT_EQ(noDoctor->Label_IK_Beschreibung()->palette().color(QPalette::WindowText), QColor(Qt::red));
    noDoctor->ApplyNewRezeptDefaults();
    // Read from the table with no SaveRezept in between: the defaults are written at once.
    EXPECT_EQ(count(S("SELECT IK_lfd FROM tab_rezepte WHERE Rezept_ID='RR00000004'")), 1);
    EXPECT_NE(noDoctor->Label_IK_Beschreibung()->palette().color(QPalette::WindowText), QColor(Qt::red));
    // Functional training has two IKs at the location: none is chosen.
    auto* twoIks = open(S("FR00000005"));
    // Three rows for two IKs, so the row count of this list is not the number of IKs to choose
    // from.
    EXPECT_EQ(twoIks->ClientDataSet_IK().recordCount(), 3);
    twoIks->ApplyNewRezeptDefaults();
    EXPECT_EQ(count(S("SELECT IK_lfd FROM tab_rezepte WHERE Rezept_ID='FR00000005'")), 0);
}

TEST_F(FrameBase, DiscardingUndoesTheFramesEditsOnlyWhileTheCardHasChanges)
{
    auto* frame = open<TFRAME_Rezept_REHA_FUNKTION_2011>(S("RR00000001"));
    Dataset& rezept = frame->ADOQuery_Rezept();
    rezept.edit();
    rezept.fieldByName(S("ICD10_HD")).setValue(S("M54.5"));
    EXPECT_TRUE(owner->dataChanged);
    // Makes the card look unchanged while the frame's edit is still open, so the two disagree.
    owner->dataChanged = false;
    // Returns true although nothing was undone; the result does not tell whether edits were
    // dropped.
    EXPECT_TRUE(frame->CancelRezeptChanges());
    EXPECT_TRUE(frame->RezeptEditing());
    owner->dataChanged = true;
    EXPECT_TRUE(frame->CancelRezeptChanges());
    EXPECT_FALSE(frame->RezeptEditing());
    // The field was empty when loaded and is so again.
    EXPECT_TRUE(rezept.fieldByName(S("ICD10_HD")).isNull());

    // Muted, the card is not told.
    owner->calls.clear();
    frame->SetNotificationsMuted(true);
    // The edit would call the card if the frame were not muted, as the doctor's change does in the
    // save test.
    rezept.edit();
    EXPECT_TRUE(owner->calls.isEmpty());
    frame->SetNotificationsMuted(false);
    frame->CloseRezeptFrame();
    EXPECT_TRUE(frame->Closing());
    // The order counts: the card refreshes first and closes the prescription after that.
    EXPECT_EQ(owner->calls, (QStringList{S("ExtRefresh"), S("CloseActiveRezept")}));
}

TEST_F(FrameBase, AFailingRowWriteTakesTheConsentBackAndKeepsBothPending)
{
    window->signaturesOn = true;
    auto* frame = open<TFRAME_Rezept_REHA_FUNKTION_2011>(S("RR00000001"));
    frame->ADOQuery_Rezept().edit();
    frame->ADOQuery_Rezept().fieldByName(S("GKZ")).setValue(S("G-1"));
    // Consent and row are both pending now, so the save has two tables to write.
    frame->findChild<QCheckBox*>(S("DBCheckBox_Erteilt"))->click();
    // Refuses updates of tab_rezepte but lets the consent table be written, so the save fails
    // halfway.
    exec(S("CREATE OR REPLACE TRIGGER refuse_rezept BEFORE UPDATE ON tab_rezepte FOR EACH ROW "
           "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Schreiben gesperrt'"));
    const bool saved = frame->SaveRezept();
    // Dropped before the checks, because the second save below needs the table open again.
    exec(S("DROP TRIGGER refuse_rezept"));
    EXPECT_FALSE(saved);
    EXPECT_TRUE(dialogs->wasShown(S("Schreiben gesperrt")));
    // No consent row remains, so a failure of one write undoes the other.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_rezepte_dsig")), 0);
    EXPECT_TRUE(frame->RezeptEditing());

    // No edit is repeated before this save: what it writes, GKZ and consent, is what the failed
    // one kept pending.
    ASSERT_TRUE(frame->SaveRezept());
    EXPECT_EQ(text(S("SELECT GKZ FROM tab_rezepte WHERE Rezept_ID='RR00000001'")), S("G-1"));
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_rezepte_dsig")), 1);
}

} // namespace
