// The prepared cases on the real main window: the course leader signs the cases of Nord once, and
// that signature is attached to all of them; without a card on the on-screen pad.
#include <QComboBox>
#include <QPointF>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <cmath>
#include <gtest/gtest.h>

#include "billing/prepared/prepared_cases_frame.h"
#include "billing/run/signatures/billing_signature_dialog.h"
#include "components/signature/screen_signature_pad.h"
#include "components/signature/scripted_signature_pad.h"
#include "components/signature/signature_pad_window.h"
#include "components/signature/signature_request.h"
#include "components/signature/signature_view.h"
#include "components/signature/zorv_dev_signature.h"
#include "data/core/db_connection.h"
#include "support/demo_database.h"
#include "support/preset_dialogs.h"
#include "support/qstring_print.h"
#include "support/shell/desk_window.h"
#include "support/shell/screen_pad_hand.h"
#include "support/text.h"
#include "support/waiting.h"

// Drives the billing list frame, its signature dialog and the database together: the frame's
// StartDigitalSignature opens the dialog, a capture leaves an id in the window's PendingSignature,
// and SaveClick writes that id to the cases. The fixture logs a desk in on the demo database and
// swaps the real pad for a scripted one, which sign() plays. Dialog steps are registered before
// StartDigitalSignature is called, because that call runs them while the dialog is up. Results are
// checked afterwards, partly through the fixture's own connection.
class BillingDesk : public DemoDbTest {
protected:
    void SetUp() override
    {
        desk = std::make_unique<MasterdataDesk>(databaseName());
        ASSERT_TRUE(desk->logIn(S("admin")));
        window = &desk->window();
        window->SetDigitalSignaturesOn(true);
        // The factory's caller owns the pad; the fixture keeps only a raw pointer so that sign()
        // can draw on it. Each further call of the factory overwrites that pointer.
        window->ZorvDevSignature()->SetPadFactory([this](TZorvDevSigPadType type) {
            auto created = std::make_unique<ScriptedSignaturePad>(type);
            pad = created.get();
            return created;
        });
        dialogs = std::make_unique<PresetDialogs>();
    }
    // The preset dialogs go first and the desk last, with the borrowed window pointer cleared in
    // between. Only then is the main connection pointed at the fixture's own, so the desk's
    // shutdown cannot change it afterwards.
    void TearDown() override
    {
        dialogs.reset();
        window = nullptr;
        desk.reset();
        DbConnection::setMain(&db());
    }
    static QList<QPointF> wave(double height)
    {
        // 66 points, from x 120 to 640 in steps of 8, swinging around y 300. A height of 60 stays
        // between y 240 and 360, so the line that sign() adds at y 380 to 384 lies clear below it.
        QList<QPointF> points;
        for (int x = 120; x <= 640; x += 8)
            points << QPointF(x, 300 - height * std::sin((x - 120) / 40.0));
        return points;
    }
    // The signer writes a wave and a line and presses "Ok"; answers the id the window kept.
    QString sign(TFORM_DLG_DIGITALE_SIGNATUR_UEL_LEB& dialog, double height)
    {
        dialog.StartSignatureClick();
        // Without a pad there is nothing to draw on; the empty id then fails the caller's check
        // for the "UL" prefix instead of crashing here.
        if (!pad)
            return {};
        pad->drawStroke(wave(height));
        pad->drawStroke({QPointF(140, 380), QPointF(620, 384)});
        pad->press(S("Ok"));
        return window->PendingSignature().Signatur_ID;
    }
    static QStringList signedWith(const QString& id)
    {
        QStringList cases;
        for (const QVariantList& row :
             db().select(S("SELECT Rezept_ID FROM tab_rezepte_ar WHERE Signatur_ID_UEL=? ORDER BY Rezept_ID"), {id})
                 .rows)
            cases << row.value(0).toString();
        return cases;
    }

    std::unique_ptr<MasterdataDesk> desk;
    TFORM_HF* window = nullptr;
    ScriptedSignaturePad* pad = nullptr;
    std::unique_ptr<PresetDialogs> dialogs;
};

TEST_F(BillingDesk, TheCourseLeaderSignsTheCasesOfNordOnThePad)
{
    TFRAME_Verordnungsabrechnungen_Liste frame;
    frame.AfterConstruction();
    frame.OpenList(1);
    frame.ComboBoxIK()->setCurrentIndex(frame.ComboBoxIK()->findText(S("260000022")));
    frame.IkChosen();
    QString first;
    QString second;
    // Both ids are filled in by reference while the dialog runs. Should it never open, they stay
    // empty and the prefix checks below fail.
    PresetModal<TFORM_DLG_DIGITALE_SIGNATUR_UEL_LEB>([&](TFORM_DLG_DIGITALE_SIGNATUR_UEL_LEB& dialog) {
        // Nord's provided cases, Hartmann's and Berger's among them.
        EXPECT_EQ(dialog.ZorvDevDbGrid1()->rowCount(), 5);
        dialog.DBLookupComboBox_MA_Kursleiter()->setCurrentIndex(0);
        // Nothing is written before a capture.
        dialog.SaveClick();
        first = sign(dialog, 60);
        EXPECT_TRUE(dialog.SignatureDisplay()->isVisibleTo(&dialog));
        // A second capture replaces the first.
        second = sign(dialog, 30);
        dialog.SaveClick();
        return static_cast<int>(QDialog::Rejected);
    });
    frame.StartDigitalSignature(1);
    EXPECT_TRUE(first.startsWith(S("UL"))) << first.toStdString();
    EXPECT_TRUE(second.startsWith(S("UL"))) << second.toStdString();
    EXPECT_NE(first, second);
    // Only the second id reaches the cases, yet both captures keep their row in
    // tab_rezepte_ar_dsig, hence the count of 2 below.
    EXPECT_EQ(signedWith(first), QStringList());
    EXPECT_EQ(signedWith(second),
              (QStringList{S("RR00006211"), S("RR00006212"), S("RR00006213"), S("RR00006241"), S("RR00006242")}));
    EXPECT_EQ(
        db().scalar(S("SELECT COUNT(*) FROM tab_rezepte_ar_dsig WHERE Signatur_ID IN (?,?)"), {first, second}).toInt(),
        2);
    // Takes the signature off the five cases again, so they are unsigned when the frame is asked
    // whether it can close. The two capture rows stay.
    db().execute(S("UPDATE tab_rezepte_ar SET Signatur_ID_UEL=NULL WHERE Signatur_ID_UEL=?"), {second});
    EXPECT_TRUE(frame.CanCloseFrame());
}

// A desk without a card: the dialog runs modal while the course leader signs on the on-screen pad,
// a window of its own opened from the dialog. The pad takes the ink and its "Ok" all the same.
TEST_F(BillingDesk, TheCourseLeaderSignsOnTheScreenPadWhileTheDialogRuns)
{
    // Replaces the scripted factory from SetUp, so the fixture's pad pointer stays null here and
    // sign() cannot be used.
    window->ZorvDevSignature()->SetPadFactory(
        [this](TZorvDevSigPadType type) { return std::make_unique<ScreenSignaturePad>(type, window); });
    ASSERT_TRUE(ShowSettled(*window));
    TFRAME_Verordnungsabrechnungen_Liste frame;
    frame.AfterConstruction();
    frame.OpenList(1);
    frame.ComboBoxIK()->setCurrentIndex(frame.ComboBoxIK()->findText(S("260000022")));
    frame.IkChosen();
    QString captured;
    const auto signer = WhenUp<TFORM_DLG_DIGITALE_SIGNATUR_UEL_LEB>([&](TFORM_DLG_DIGITALE_SIGNATUR_UEL_LEB& dialog) {
        dialog.DBLookupComboBox_MA_Kursleiter()->setCurrentIndex(0);
        QTest::mouseClick(dialog.BitBtn_StartSignatur(), Qt::LeftButton);
        // The cast gives null for another kind of pad; the wait below tests for that, so the
        // result is a timeout and not a crash.
        const auto* screen = dynamic_cast<const ScreenSignaturePad*>(window->ZorvDevSignature()->WizCtl());
        if (WaitUntil([screen] { return screen && screen->window() && screen->window()->isVisible(); })) {
            DrawOnScreenPad(*window->ZorvDevSignature(), wave(60));
            PressOnScreenPad(*window->ZorvDevSignature(), S("Ok"));
            // The id may arrive only after further events have run. If it never does, captured
            // stays empty and the prefix check after the dialog fails.
            WaitUntil([&] { return !window->PendingSignature().Signatur_ID.isEmpty(); });
            captured = window->PendingSignature().Signatur_ID;
        }
        // Stands outside the condition so that the dialog is closed even when the pad never
        // appeared; otherwise StartDigitalSignature would not return.
        QTest::mouseClick(dialog.BitBtn_Close(), Qt::LeftButton);
    });
    frame.StartDigitalSignature(1);
    EXPECT_TRUE(captured.startsWith(S("UL"))) << captured.toStdString();
    // The test never presses save, so this row comes from the capture and not from attaching it to
    // cases.
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM tab_rezepte_ar_dsig WHERE Signatur_ID=?"), {captured}).toInt(), 1);
    EXPECT_TRUE(frame.CanCloseFrame());
}
