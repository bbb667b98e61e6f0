// The course leader's and the provider's signature attached to the cases of a run.
#include <QComboBox>
#include <QTableWidget>

#include <cmath>
#include <gtest/gtest.h>
#include <optional>

#include "billing/run/signatures/billing_signature_dialog.h"
#include "billing_run_fixture.h"
#include "components/signature/signature_control.h"
#include "components/signature/signature_request.h"
#include "components/signature/signature_view.h"
#include "data/core/db_connection.h"
#include "data/domain/check_ar.h"
#include "support/preset_dialogs.h"
#include "support/qstring_print.h"
#include "support/shell/test_main_window.h"
#include "support/stage_desk.h"
#include "support/test_environment.h"

// Checks the dialog that attaches one handwritten signature to many provided cases. The main
// window is the link between pad and dialog: the dialog leaves the signer's data in its pending
// signature, captured() stores a drawing and puts its ID there, and saving writes that ID to the
// cases. The cases come from provided() as they looked when listed, so a test can change the
// database afterwards and see which ones are left out. A signer has to be chosen before signing
// starts, and nothing is saved before a capture.
class BillingSignatures : public BillingRunDb {
protected:
    void SetUp() override
    {
        BillingRunDb::SetUp();
        // The staff table is not among those the base set-up empties, and the signer list is
        // checked by its exact count.
        truncate({S("tab_mitarbeiter")});
        const Rows rows(db());
        rows.staff(S("MA00000001"), S("Petra"), S("Zander")).set("KursleiterFlag", 1).insert();
        rows.staff(S("MA00000002"), S("Karl"), S("Abel")).set("KursleiterFlag", 1).insert();
        // Has no KursleiterFlag and must therefore be missing from the course leaders offered.
        rows.staff(S("MA00000003"), S("Tom"), S("Empfang")).insert();
        SetMainWindow(&window);
        window.signaturesOn = true;
    }
    void TearDown() override
    {
        SetMainWindow(nullptr);
        BillingRunDb::TearDown();
    }
    // `count` provided cases RR00000001 ... at location 1.
    static std::vector<SignatureCase> provided(int count)
    {
        std::vector<SignatureCase> cases;
        for (int i = 1; i <= count; ++i) {
            const QString id = RecordId("RR", i);
            // RR00000001 already comes from the base set-up; only the further cases need a
            // prescription and a provision.
            if (i > 1) {
                prescription(id.toLatin1().constData(), "KN00000001", "KV00000001").insert();
                provide(id.toLatin1().constData(), "2024-05-31 16:00:00");
            }
            // As the list of prepared cases shows it.
            const std::optional<ShownProvision> shown = TCheckAr(1, id, 1, &db()).ProvidedStage();
            EXPECT_TRUE(shown);
            // If no stage was found, the check above has already failed the test; the empty
            // default only avoids reading an empty optional.
            cases.push_back({id, 1, S("Müller, Anna"), shown.value_or(ShownProvision{})});
        }
        return cases;
    }
    // A stored signature of the pad, as the main window keeps it.
    void captured(const QString& signaturId)
    {
        SignatureData signature;
        signature.setArea(QSize(400, 100));
        SignatureStroke stroke;
        // A wave of 61 points from x = 40 to 340 and y between 35 and 85, so it lies inside the
        // 400 x 100 area.
        for (int i = 0; i <= 60; ++i)
            stroke.push_back({40.0 + 5 * i, 60 + 25 * std::sin(i / 4.0), 0.6, 10 * i});
        signature.addStroke(stroke);
        signature.setWho(S("Abel, Karl"));
        Rows(db())
            .row(S("tab_rezepte_ar_dsig"))
            .set({{"Signatur_ID", signaturId}, {"DS", signature.toText()}})
            .insert();
        // The dialog learns through this ID which stored signature to attach, and a second capture
        // replaces the first.
        window.PendingSignature().Signatur_ID = signaturId;
    }
    static int signedWith(const char* column, const char* id)
    {
        // A column name cannot be a bound parameter, so it is put into the text, while the ID is
        // bound.
        return db().scalar(S("SELECT COUNT(*) FROM tab_rezepte_ar WHERE %1=?").arg(S(column)), {S(id)}).toInt();
    }

    TestMainWindow window;
    PresetDialogs dialogs;
};

TEST_F(BillingSignatures, SignersByMode)
{
    TFORM_DLG_DIGITALE_SIGNATUR_UEL_LEB dialog(db());
    dialog.SetMode(1);
    EXPECT_EQ(dialog.windowTitle(), S("Bestätigung der Übungsveranstaltungen durch den Übungsleiter"));
    QComboBox* signers = dialog.DBLookupComboBox_MA_Kursleiter();
    ASSERT_EQ(signers->count(), 2);
    // Abel was inserted after Zander but stands first, so the list is sorted by name.
    EXPECT_EQ(signers->itemText(0), S("Abel, Karl"));
    // Nobody is preselected, which is why the first start below only asks for a choice.
    EXPECT_EQ(signers->currentIndex(), -1);
    dialog.StartSignatureClick();
    EXPECT_TRUE(dialogs.wasShown(S("Übungsleiter bzw. Mitarbeiter auswählen!")));
    signers->setCurrentIndex(1);
    dialog.StartSignatureClick();
    EXPECT_EQ(window.PendingSignature().UEL_Nachname, S("Zander"));
    EXPECT_EQ(window.PendingSignature().UEL_Vorname, S("Petra"));
    EXPECT_EQ(window.PendingSignature().SigPadGUI, TZorvDevSigPadGUI::spsUEL);
    EXPECT_EQ(window.PendingSignature().Leistungsart, S("Durchführung der Übungsveranstaltungen"));

    // Added before the mode changes, so that the provider list can pick them up; only the user
    // with Aenderrechte may appear in it.
    Rows(db()).user(7, S("chefin"), S("Clara"), S("Berg")).set("Aenderrechte", 2).insert();
    Rows(db()).user(8, S("gast"), S("Gerd"), S("Gast")).insert();
    dialog.SetMode(2);
    EXPECT_EQ(dialog.windowTitle(), S("Bestätigung der Übungsveranstaltungen durch den Leistungserbringer"));
    QStringList providers;
    for (int i = 0; i < signers->count(); ++i)
        providers << signers->itemText(i);
    // Looks for names instead of counting entries, so other users in the list do not matter.
    EXPECT_TRUE(providers.contains(S("Berg, Clara")));
    EXPECT_FALSE(providers.contains(S("Gast, Gerd")));
}

TEST_F(BillingSignatures, SaveAttachesTheCapturedSignatureInBatchesOfFifty)
{
    TFORM_DLG_DIGITALE_SIGNATUR_UEL_LEB dialog(db());
    dialog.SetMode(1);
    // 120 cases make batches of 50, 50 and 20. They are handed over before RR00000120 is billed,
    // so the dialog still holds it as provided.
    dialog.SetCases(provided(120));
    // A case billed meanwhile keeps what it had.
    db().execute(S("UPDATE tab_rezepte_ar SET Stufe='TA' WHERE Rezept_ID='RR00000120'"));
    dialog.SaveClick();
    EXPECT_EQ(signedWith("Signatur_ID_UEL", "UL00000001"), 0) << "nothing before a capture";

    dialog.DBLookupComboBox_MA_Kursleiter()->setCurrentIndex(0);
    dialog.StartSignatureClick();
    captured(S("UL00000001"));
    dialog.SignaturePadButton(S("Ok"));
    EXPECT_TRUE(dialog.SignatureDisplay()->signature().hasInk()) << "the signature shows";
    KeepWidgetPicture(dialog, S("billing-signatur-uebungsleiter.png"), QSize(600, 460));
    captured(S("UL00000002")); // signed again
    const qint64 before = DbConnection::statementCount();
    dialog.SaveClick();
    // Three statements for each of three batches plus three more make 12. The number grows with
    // the batches, not with the 120 cases, so a statement per case would show at once.
    EXPECT_EQ(DbConnection::statementCount() - before, 3 * 3 + 3)
        << "three batches, each locking, reading and writing, in one transaction";
    EXPECT_EQ(dialogs.texts().back(),
              S("Die Unterschrift wurde zu 119 bereitgestellten Verordnungen gespeichert.\n\nDie Abrechnungsdaten "
                "dieser Verordnungen wurden inzwischen an einem anderen Arbeitsplatz geändert, ihnen wurde die "
                "Unterschrift nicht zugeordnet: RR00000120. Bitte aktualisieren Sie die Anzeige."));
    // The second capture wins for each case saved. The first ID is attached nowhere, and the
    // provider's column stays empty because mode 1 signs for the course leader.
    EXPECT_EQ(signedWith("Signatur_ID_UEL", "UL00000002"), 119);
    EXPECT_EQ(signedWith("Signatur_ID_UEL", "UL00000001"), 0);
    EXPECT_EQ(signedWith("Signatur_ID_LEB", "UL00000002"), 0);
}

TEST_F(BillingSignatures, OnlyTheProvisionsShownAreSigned)
{
    TFORM_DLG_DIGITALE_SIGNATUR_UEL_LEB dialog(db());
    dialog.SetMode(1);
    dialog.SetCases(provided(3));
    dialog.DBLookupComboBox_MA_Kursleiter()->setCurrentIndex(0);
    dialog.StartSignatureClick();
    captured(S("UL00000003"));
    // While the dialog is open another desk provides RR00000002 anew and bills RR00000003.
    ASSERT_TRUE(AllWorkstationsSucceeded(
        {RunStageDesk(databaseName(), {S("take back RR00000002"), S("provide RR00000002 1 TA 2024-06-10"),
                                       S("sql UPDATE tab_rezepte_ar SET Stufe='TA',AR_Bis='2024-05-31' WHERE "
                                         "Rezept_ID='RR00000003'")})}));
    dialog.SaveClick();
    // RR00000002 is in bereitTA again, yet stays unsigned: the stage name alone is not enough, it
    // has to be the same provision that was shown. RR00000003 is left out because it has been
    // billed.
    EXPECT_EQ(db().scalar(S("SELECT GROUP_CONCAT(CONCAT(Rezept_ID,' ',Stufe,' ',IFNULL(Signatur_ID_UEL,'-')) ORDER BY "
                            "Rezept_ID) FROM tab_rezepte_ar"))
                  .toString(),
              S("RR00000001 bereitTA UL00000003,RR00000002 bereitTA -,RR00000003 TA -"));
    EXPECT_EQ(dialogs.texts().back(),
              S("Die Unterschrift wurde zu 1 bereitgestellten Verordnungen gespeichert.\n\nDie Abrechnungsdaten "
                "dieser Verordnungen wurden inzwischen an einem anderen Arbeitsplatz geändert, ihnen wurde die "
                "Unterschrift nicht zugeordnet: RR00000002, RR00000003. Bitte aktualisieren Sie die Anzeige."));
}

TEST_F(BillingSignatures, CancelOnThePadClosesTheDialog)
{
    TFORM_DLG_DIGITALE_SIGNATUR_UEL_LEB dialog(db());
    dialog.SetMode(2);
    dialog.SetCases(provided(1));
    // Shown first, so that the visibility check afterwards proves that Cancel closed it.
    dialog.show();
    dialog.SignaturePadButton(S("Cancel"));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}
