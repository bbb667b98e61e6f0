/*
 * Stores signature texts in the database and checks what the viewer dialog makes of them. The
 * fixture writes one readable and one damaged visit signature and one billing signature. Each test
 * hands a viewer to a lookup function, which finds the row, reports whether there was one and
 * fills the title, labels and drawing.
 */
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include "components/signature/signature_control.h"
#include "components/signature/signature_view.h"
#include "data/core/db_connection.h"
#include "shell/signatures/signature_viewer.h"
#include "support/rows.h"
#include "support/test_database.h"
#include "support/text.h"

namespace {

// The label texts come from these lines: when=2024-06-10T17:05:00 is shown as 10.06.2024, and the
// three stroke groups between semicolons make a point count of 3.
const char* kVisitSignature = "MVSIG1\nwho=Anna Müller\nwhy=Teilnahmebestätigung Rehasport\n"
                              "when=2024-06-10T17:05:00\nstroke=10,10,500,0;40,30,500,20;80,12,600,40\nend\n";
const char* kLeaderSignature = "MVSIG1\nwho=Julia Hoffmann\nwhy=Bestätigung der Übungseinheiten\n"
                               "when=2024-07-01T09:00:00\nstroke=5,5,500,0;60,40,500,30\nend\n";

class SignatureViewer : public DbTest {
protected:
    void SetUp() override
    {
        truncate({S("tab_besuchsverlauf_dsig"), S("tab_rezepte_ar_dsig")});
        // Stored a day after it was signed, so the signing date (10.06.) and the storing date
        // (11.06.) cannot be swapped unnoticed.
        Rows(db())
            .visitSignature("BV00000006", S(kVisitSignature))
            .set("Erfassungszeitpunkt", "2024-06-11 08:00:00")
            .insert();
        Rows(db()).visitSignature("BV00000007", "kaputt").insert();
        Rows(db())
            .row("tab_rezepte_ar_dsig")
            .set("Signatur_ID", "UL00000001")
            .set("DS", S(kLeaderSignature))
            .set("Erfassungszeitpunkt", "2024-07-01 09:01:00")
            .insert();
    }
};

TEST_F(SignatureViewer, AVisitSignatureShowsItsDateReasonAndStoringTime)
{
    TFORM_DLG_DIGITALE_SIGNATUR_VIEWER viewer;
    EXPECT_EQ(viewer.windowTitle(), S("SIGNATUR - VIEWER"));
    ASSERT_TRUE(ShowVisitSignature(viewer, S("BV00000006"), 1, S("Müller, Anna")));
    // The title takes the name as the caller passed it, "Müller, Anna", not the "Anna Müller" in
    // the signature text.
    EXPECT_EQ(viewer.windowTitle(), S("Signatur-Viewer [ Müller, Anna ]"));
    EXPECT_EQ(viewer.Label_am()->text(), S("10.06.2024"));
    EXPECT_EQ(viewer.Label_fuer()->text(), S("Teilnahmebestätigung Rehasport"));
    EXPECT_EQ(viewer.Label_Zeitpunkt_Erstellung()->text(), S("11.06.2024"));
    ASSERT_NE(viewer.SignatureDisplay(), nullptr);
    EXPECT_EQ(viewer.SignatureDisplay()->signature().pointCount(), 3);

    // The same signature drawn twice looks the same, and reading it wrote nothing.
    const qint64 before = DbConnection::statementCount();
    TFORM_DLG_DIGITALE_SIGNATUR_VIEWER second;
    ASSERT_TRUE(ShowVisitSignature(second, S("BV00000006"), 1, S("Müller, Anna")));
    // Counted from before the second dialog is built: building it and showing the signature
    // together cost one statement, the read itself.
    EXPECT_EQ(DbConnection::statementCount(), before + 1);
    // Both dialogs need the same size, or the pictures compared below would differ for that reason
    // alone.
    viewer.resize(480, 320);
    second.resize(480, 320);
    EXPECT_EQ(viewer.grab().toImage(), second.grab().toImage());
    EXPECT_EQ(second.Label_fuer()->text(), viewer.Label_fuer()->text());
}

TEST_F(SignatureViewer, MissingAndUnreadableSignatures)
{
    TFORM_DLG_DIGITALE_SIGNATUR_VIEWER viewer;
    // The first call has a known ID with an unused number, the second an unknown ID. Neither may
    // put its "x" into the title.
    EXPECT_FALSE(ShowVisitSignature(viewer, S("BV00000006"), 2, S("x")));
    EXPECT_FALSE(ShowVisitSignature(viewer, S("BV00000099"), 1, S("x")));
    EXPECT_EQ(viewer.windowTitle(), S("SIGNATUR - VIEWER"));
    EXPECT_FALSE(ShowBillingSignatureLEB(viewer, S("LB00000001")));
    // A stored text that is no signature: found, but the labels keep their texts.
    EXPECT_TRUE(ShowVisitSignature(viewer, S("BV00000007"), 1, S("Müller, Anna")));
    // Nothing was shown in this viewer before, so "-" is the text its labels start with.
    EXPECT_EQ(viewer.Label_fuer()->text(), S("-"));
    EXPECT_EQ(viewer.Label_am()->text(), S("-"));
}

TEST_F(SignatureViewer, ABillingSignatureIsTitledByItsSigner)
{
    TFORM_DLG_DIGITALE_SIGNATUR_VIEWER viewer;
    ASSERT_TRUE(ShowBillingSignatureUEL(viewer, S("UL00000001")));
    // No name is passed for a billing signature; the title uses the who= entry of the stored text.
    EXPECT_EQ(viewer.windowTitle(), S("Signatur-Viewer [ Julia Hoffmann ]"));
    EXPECT_EQ(viewer.Label_fuer()->text(), S("Bestätigung der Übungseinheiten"));
    EXPECT_EQ(viewer.Label_am()->text(), S("01.07.2024"));
    // Signed at 09:00 and stored at 09:01 on the same day, so both labels show the same date here.
    EXPECT_EQ(viewer.Label_Zeitpunkt_Erstellung()->text(), S("01.07.2024"));
}

} // namespace
