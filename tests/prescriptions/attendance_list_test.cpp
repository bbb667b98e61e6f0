/*
 * Tests the visit list of a prescription: its rows, signatures, deletion and the rules a visit
 * must pass when it is posted. ClientDataSet_Rezeptverlauf() lists the visits together with pseudo
 * rows, while ClientDataSet_Rezeptverlauf_Edit() holds the single visit shown in the edit panel. A
 * test opens a prescription, loads the list, moves to a row with locate() or adds one with
 * addVisit(), and then compares dialogs and database rows. Deleting and signing act on the list's
 * current row, so the locating has to come first. A refused post leaves the edit open, and it must
 * be cancelled or posted again before the next visit is added.
 */
#include <QLabel>

#include <gtest/gtest.h>

#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"
#include "prescriptions/editor/rezept_frame_2011.h"
#include "prescriptions_test_support.h"
#include "shell/signatures/signature_viewer.h"

namespace {

class AttendanceList : public PrescriptionTest {
protected:
    // The list as "Source|LFN|date|WT|KW|DS_Display|Bemerkung" per row.
    static QStringList rows(Dataset& list)
    {
        QStringList out;
        // A list without the signature column gives "?" in its place, so a missing column cannot
        // be taken for a visit with an empty signature field.
        const bool signatures = list.findField(S("DS_Display")) != nullptr;
        for (int row = 0; row < list.recordCount(); ++row) {
            auto value = [&](const char* name) { return list.rowValue(row, list.fieldByName(S(name))); };
            out << QStringList{value("Source").toString(),
                               value("LFN").toString(),
                               value("Datum").toDateTime().toString(S("dd.MM.yyyy")),
                               value("WT").toString(),
                               value("KW").toString(),
                               signatures ? value("DS_Display").toString() : S("?"),
                               value("Bemerkung").toString()}
                       .join(u'|');
        }
        return out;
    }
    // A new visit on the day at 17:00 through the visit panel's dataset, then its post.
    bool addVisit(TFRAME_Rezept_DEFAULT& frame, const QDate& day, const QString& remark = {})
    {
        // False here means that no edit was begun. False from PostVisitEdit() below means that the
        // new visit is still open in the panel, which the caller has to resolve.
        if (!frame.AddVisit())
            return false;
        Dataset& visit = frame.ClientDataSet_Rezeptverlauf_Edit();
        visit.fieldByName(S("Datum")).setValue(QDateTime(day, QTime(17, 0)));
        visit.fieldByName(S("Bemerkung")).setValue(remark);
        return frame.PostVisitEdit();
    }
    static bool locate(Dataset& list, const char* verlaufId) { return list.locate(S("Verlauf_ID"), S(verlaufId)); }
};

TEST_F(AttendanceList, PseudoRowsNumbersBilledVisitsAndSignatures)
{
    // With signatures on, the rows below show "-" for an unsigned visit and 1 for the signed one,
    // while pseudo rows stay empty.
    window->signaturesOn = true;
    auto* frame = open<TFRAME_Rezept_REHA_FUNKTION_2011>(S("RR00000001"));
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->RezeptverlaufLoaded());
    frame->ShowPage(frame->Page_Rezeptverlauf()); // loaded on first showing
    ASSERT_TRUE(frame->RezeptverlaufLoaded());
    // The two VD rows carry dates of the prescription itself and so have no number, weekday or
    // week. LFN runs on from the RR rows into the RD rows: 1 and 2, then 3 to 5, which is also the
    // count in the label.
    EXPECT_EQ(rows(frame->ClientDataSet_Rezeptverlauf()),
              (QStringList{S("VD|   |06.05.2024|  |  ||Ausstellungsdatum"),
                           S("VD|   |07.05.2024|  |  ||Rezept angelegt"), S("RR|1 |13.05.2024|Mo|20|-|"),
                           S("RR|2 |15.05.2024|Mi|20|-|"), S("RD|3 |27.05.2024|Mo|22|-|Rücken"),
                           S("RD|4 |09.06.2024|So|23|-|Sonntagskurs"), S("RD|5 |10.06.2024|Mo|24|1|")}));
    EXPECT_EQ(frame->Label_Teilnahmen()->text(), S("Teilnahmen:   5"));
    // After loading, both datasets stand on the last visit, the signed one of 10.06. The first
    // OpenVisitSignature() below relies on that and locates nothing.
    EXPECT_EQ(frame->ClientDataSet_Rezeptverlauf().fieldByName(S("Verlauf_ID")).asString(), S("BV00000006"));
    EXPECT_EQ(frame->ClientDataSet_Rezeptverlauf_Edit().fieldByName(S("Verlauf_ID")).asString(), S("BV00000006"));

    // The signed visit opens the viewer; an unsigned one the capture; a pseudo row nothing.
    QString viewerTitle;
    // The preset stays in force for the whole test. The title is therefore cleared before the
    // pseudo row is tried, and an empty title afterwards proves that no viewer opened.
    PresetModal<TFORM_DLG_DIGITALE_SIGNATUR_VIEWER>([&](TFORM_DLG_DIGITALE_SIGNATUR_VIEWER& dialog) {
        viewerTitle = dialog.windowTitle();
        return 1;
    });
    frame->OpenVisitSignature();
    EXPECT_EQ(viewerTitle, S("Signatur-Viewer [ Müller, Anna ]"));
    ASSERT_TRUE(locate(frame->ClientDataSet_Rezeptverlauf(), "BV00000004"));
    frame->OpenVisitSignature();
    EXPECT_EQ(window->calls.filter(S("ShowFormSignature")).size(), 1);
    EXPECT_TRUE(window->calls.filter(S("ShowFormSignature")).front().contains(S("RR00000001")));
    // Emptied so that the filter below sees just the calls made for the pseudo row, not the
    // capture of the visit before.
    window->calls.clear();
    ASSERT_TRUE(locate(frame->ClientDataSet_Rezeptverlauf(), "V0"));
    viewerTitle.clear();
    frame->OpenVisitSignature();
    EXPECT_TRUE(window->calls.filter(S("ShowFormSignature")).isEmpty());
    EXPECT_TRUE(viewerTitle.isEmpty());
}

TEST_F(AttendanceList, PseudoRowsAndBilledVisitsAreNotDeletableAndOthersNeedTheRight)
{
    auto* frame = open(S("RR00000001"));
    frame->LoadRezeptverlauf(S("1"), S("RR00000001"));
    Dataset& list = frame->ClientDataSet_Rezeptverlauf();
    // V0 is the first pseudo row and BV00000001 a billed visit; both are refused with the same
    // message.
    for (const char* id : {"V0", "BV00000001"}) {
        ASSERT_TRUE(locate(list, id));
        dialogs->clear();
        frame->DeleteVisit();
        EXPECT_TRUE(dialogs->wasShown(S("Eintrag kann nicht gelöscht werden"))) << id;
    }
    ASSERT_TRUE(locate(list, "BV00000004"));
    dialogs->clear();
    frame->DeleteVisit();
    // Without the right a single message appears and the row stays.
    EXPECT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_besuchsverlauf WHERE Verlauf_ID='BV00000004'")), 1);

    // The right is granted while the frame is open and counts for the next deletion, with no
    // reload. The queued Yes answers the question that now comes.
    window->user.LoeschBesuche = true;
    ASSERT_TRUE(locate(list, "BV00000004"));
    dialogs->answer(DlgButton::Yes);
    frame->DeleteVisit();
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_besuchsverlauf WHERE Verlauf_ID='BV00000004'")), 0);
    EXPECT_EQ(frame->Label_Teilnahmen()->text(), S("Teilnahmen:   4"));
}

// Signatures off or on, a visit's signature goes with it: the next visit takes the deleted one's
// number and must not find a signature its participant never gave.
TEST_F(AttendanceList, ADeletedVisitTakesItsSignatureAlong)
{
    // Off on purpose: the signature has to be deleted even where the program shows no signatures.
    window->signaturesOn = false;
    window->user.LoeschBesuche = true;
    auto* frame = open(S("RR00000001"));
    frame->LoadRezeptverlauf(S("1"), S("RR00000001"));
    ASSERT_TRUE(locate(frame->ClientDataSet_Rezeptverlauf(), "BV00000006"));
    dialogs->answer(DlgButton::Yes);
    frame->DeleteVisit();
    ASSERT_TRUE(addVisit(*frame, QDate(2024, 6, 12)));
    EXPECT_EQ(text(S("SELECT Verlauf_ID FROM tab_besuchsverlauf WHERE Datum = '2024-06-12 17:00:00'")),
              S("BV00000006"));
    // The new visit now bears the number BV00000006, so a signature row left from the deleted
    // visit would be found under it.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_besuchsverlauf_dsig WHERE Verlauf_ID = 'BV00000006'")), 0);
}

TEST_F(AttendanceList, APostRunsTheRulesAndWritesThroughTheVisitWriters)
{
    auto* frame = open(S("RR00000001"));
    frame->LoadRezeptverlauf(S("1"), S("RR00000001"));
    // Wednesday of the week with Monday's visit: the second of two a week.
    ASSERT_TRUE(addVisit(*frame, QDate(2024, 6, 12), S("  Rücken  ")));
    // The new visit gets the number after BV00000006, service 2 although addVisit() sets none, and
    // its remark without the surrounding blanks.
    EXPECT_EQ(text(S("SELECT CONCAT(Verlauf_ID, '|', Leistung, '|', Bemerkung) FROM tab_besuchsverlauf "
                     "WHERE Datum = '2024-06-12 17:00:00'")),
              S("BV00000007|2|Rücken"));
    EXPECT_EQ(frame->ClientDataSet_Rezeptverlauf().fieldByName(S("Verlauf_ID")).asString(), S("BV00000007"));

    // A third in that week, and a day already billed, are refused and stay in the panel.
    EXPECT_FALSE(addVisit(*frame, QDate(2024, 6, 13)));
    EXPECT_TRUE(dialogs->wasShown(S("Besuchsverlauf: zu viele Besuche pro Woche")));
    frame->CancelVisitEdit();
    // 20.05. is the last billed day itself, so the limit includes that day.
    EXPECT_FALSE(addVisit(*frame, QDate(2024, 5, 20)));
    EXPECT_TRUE(dialogs->wasShown(S("Besuchsverlauf: Das Datum ist bereits abgerechnet oder ungültig")));
    EXPECT_EQ(frame->ClientDataSet_Rezeptverlauf_Edit().state(), DatasetState::Insert);
    frame->CancelVisitEdit();

    // A day in the future asks; Cancel keeps the edit open, OK writes.
    dialogs->answer(DlgButton::Cancel);
    // The test's today is 14.06. and the week of 17.06. has no visit yet, so the weekly rule is
    // satisfied and just the question about the future is left.
    EXPECT_FALSE(addVisit(*frame, QDate(2024, 6, 17)));
    EXPECT_EQ(frame->ClientDataSet_Rezeptverlauf_Edit().state(), DatasetState::Insert);
    dialogs->answer(DlgButton::Ok);
    // Posts the same edit again, without a new AddVisit(), because Cancel left the date and the
    // remark in the panel.
    EXPECT_TRUE(frame->PostVisitEdit());
    // Six visits come from the fixture, one of them an absence that the list does not show. With
    // 12.06. and 17.06. that makes 8.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_besuchsverlauf WHERE RKV_ID='RR00000001'")), 8);

    // Moving a visit changes its row; a visit without service is refused.
    Dataset& list = frame->ClientDataSet_Rezeptverlauf();
    // Moving the list also moves the edit dataset to this visit, so edit() below changes
    // BV00000004.
    ASSERT_TRUE(list.locate(S("Verlauf_ID"), S("BV00000004")));
    Dataset& visit = frame->ClientDataSet_Rezeptverlauf_Edit();
    visit.edit();
    visit.fieldByName(S("Datum")).setValue(QDateTime(QDate(2024, 5, 28), QTime(9, 30)));
    ASSERT_TRUE(frame->PostVisitEdit());
    EXPECT_EQ(text(S("SELECT DATE_FORMAT(Datum, '%d.%m.%Y %H:%i') FROM tab_besuchsverlauf "
                     "WHERE Verlauf_ID='BV00000004'")),
              S("28.05.2024 09:30"));
    ASSERT_TRUE(list.locate(S("Verlauf_ID"), S("BV00000004")));
    visit.edit();
    visit.fieldByName(S("Leistung")).setValue(0);
    EXPECT_FALSE(frame->PostVisitEdit());
    EXPECT_TRUE(dialogs->wasShown(S("Es wurde keine Leistung ausgewählt, Besuch kann nicht gespeichert werden!")));
}

TEST_F(AttendanceList, TheApprovedUnitsLimitNewRowsButNotFunctionalTraining)
{
    // The fixture's five visits now use up all approved units. The change is written before the
    // frame loads the prescription.
    exec(S("UPDATE tab_rezepte SET Anzahl = 5 WHERE Rezept_ID = 'RR00000001'"));
    auto* frame = open(S("RR00000001"));
    frame->LoadRezeptverlauf(S("1"), S("RR00000001"));
    // The limit already stops AddVisit(), so no edit is opened and none has to be cancelled.
    EXPECT_FALSE(frame->AddVisit());
    EXPECT_TRUE(dialogs->wasShown(
        S("Besuchsverlauf: Die verordnete Anzahl wurden bereits erreicht oder noch nicht eingetragen")));
}

TEST_F(AttendanceList, AFunctionalTrainingVisitRecountsTheApprovedUnits)
{
    auto* frame = open(S("FR00000002"));
    frame->LoadRezeptverlauf(S("1"), S("FR00000002"));
    ASSERT_TRUE(addVisit(*frame, QDate(2024, 6, 12)));
    // 353 days to 02.06.2025: 51 begun weeks of 2 and the one visit.
    EXPECT_EQ(count(S("SELECT Anzahl FROM tab_rezepte WHERE Rezept_ID='FR00000002'")), 103);
}

TEST_F(AttendanceList, ACorrectedPrescriptionRefusesTheProvidedPeriod)
{
    auto* frame = open(S("RR00000003"));
    frame->LoadRezeptverlauf(S("1"), S("RR00000003"));
    EXPECT_EQ(frame->CorrectionDate(), QDate(2024, 6, 3));
    // The correction date belongs to the locked period: 03.06. is refused and 04.06. is the first
    // day that passes.
    EXPECT_FALSE(addVisit(*frame, QDate(2024, 6, 3)));
    EXPECT_TRUE(dialogs->wasShown(S("Besuchsverlauf: Datum liegt im korrigierten Zeitraum")));
    frame->CancelVisitEdit();
    EXPECT_TRUE(addVisit(*frame, QDate(2024, 6, 4)));
}

} // namespace
