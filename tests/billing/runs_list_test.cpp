// The list of past billing runs: rights, invoice numbers, saving and the run lock.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "billing/past_runs/runs_list_frame.h"
#include "components/grid/db_grid.h"
#include "data/core/db_error.h"
#include "data/session/record_locks.h"
#include "frame_output.h"
#include "runs_list_fixture.h"
#include "shell/window/main_window_services.h"
#include "support/preset_dialogs.h"
#include "support/qstring_print.h"
#include "support/shell/test_main_window.h"
#include "support/stage_desk.h"
#include "support/waiting.h"
#include "support/workstation_processes.h"

namespace {
// A second workstation: desk 0 holds the run lock of the IK until desk 1 has opened the list
// and reported what it shows. Arguments: the database and the file that ends the hold.
const bool g_runLockDesks = RegisterWorkstationRole("runs-list-lock", [](const WorkstationContext& context) {
    TestMainWindow window(context.index == 0 ? 7 : 5, context.index == 0 ? S("nord") : S("empfang"));
    window.connectTo(context.arguments.value(0));
    SetServerClock(window.dm->connection(), QDateTime(QDate(2024, 6, 14), QTime(10, 0)));
    window.user.IstAdmin = true;
    SetMainWindow(&window);
    const QString done = context.arguments.value(1);
    if (context.index == 0) {
        if (!window.ZorvHelper().LockRecord(S("VerordnungenRechnungsnummern"), S("260000011"), false, 7,
                                            GlobalLockLocationId))
            return 2;
        context.ready();
        const bool ended = WaitUntil([&] { return QFile::exists(done); }, 60000);
        SetMainWindow(nullptr);
        return ended ? 0 : 3;
    }
    context.ready();
    int code = 0;
    {
        PresetDialogs dialogs;
        TFRAME_VerordnungenRechnungsnummern_Liste frame;
        frame.AfterConstruction();
        frame.RefreshList();
        context.report(frame.ADOQuery_ListItem().active() ? S("cases open") : S("cases closed"));
        context.report(frame.Label_ListItemHeader()->text());
        context.report(frame.Label_ListItemHeader()->styleSheet());
        code = frame.LockedIk().isEmpty() ? 0 : 4;
    }
    QFile(done).open(QIODevice::WriteOnly);
    SetMainWindow(nullptr);
    return code;
});
} // namespace

TEST_F(RunsList, RightsDecideTheBoxesAndWhatIsListed)
{
    struct Case {
        const char* who;
        bool admin;
        bool changeRight;
        bool boxes;
        QStringList runs;
        QStringList cases;
    };
    const Case cases[] = {
        {"administrator",
         true,
         false,
         true,
         {S("14.06.2024 09:30:15"), S("02.05.2024 08:00:00")},
         {S("05000001"), S("05000002"), S("05000003")}},
        {"change right 1",
         false,
         true,
         true,
         {S("14.06.2024 09:30:15"), S("02.05.2024 08:00:00")},
         {S("05000001"), S("05000002"), S("05000003")}},
        {"neither", false, false, false, {S("14.06.2024 09:30:15")}, {S("05000001"), S("05000003")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        window->user.AendAbrechnungsmanagement = c.changeRight;
        const auto frame = openList(c.admin);
        for (QCheckBox* box :
             {frame->CheckBoxListAnyRn(), frame->CheckBoxListItemAnyRn(), frame->CheckBoxListItemChangeRn()})
            EXPECT_EQ(box->isEnabled(), c.boxes) << qPrintable(box->objectName());
        EXPECT_EQ(frame->CheckBoxListAnyRn()->isChecked(), c.boxes);
        EXPECT_EQ(column(frame->ADOQuery_Liste(), "ARD"), c.runs);
        EXPECT_EQ(column(frame->ADOQuery_ListItem(), "QBN"), c.cases);
        EXPECT_EQ(frame->LockedIk(), S("260000011"));
        EXPECT_TRUE(frame->RunEditable());
        EXPECT_EQ(frame->Label_ListItemHeader()->text(),
                  S("Reha-Sport Köln - Mitte\nAbrechnung vom 14.06.2024 09:30:15"));
    }
}

TEST_F(RunsList, ARiskyBoxAsksBeforeItIsTicked)
{
    const auto frame = openList();
    QCheckBox* change = frame->CheckBoxListItemChangeRn();
    dialogs->answer(DlgButton::No);
    change->click();
    EXPECT_FALSE(change->isChecked());
    dialogs->answer(DlgButton::Yes);
    change->click();
    EXPECT_TRUE(change->isChecked());
    EXPECT_TRUE(dialogs->wasShown(S("Sollen vorhandene Belegdaten geändert werden?")));
    dialogs->clear();
    change->click();
    EXPECT_FALSE(change->isChecked());
    EXPECT_TRUE(dialogs->shown().empty());
}

// After an invoice-printing run: both "any invoice number" boxes ticked without their questions
// where the rights allow them, and the list on the run.
TEST_F(RunsList, InvoicePrintingJumpTicksWhatTheRightsAllow)
{
    for (const bool admin : {true, false}) {
        SCOPED_TRACE(admin);
        const auto frame = openList(admin);
        // Unticked as a user leaves them (unticking asks nothing).
        for (QCheckBox* box : {frame->CheckBoxListAnyRn(), frame->CheckBoxListItemAnyRn()})
            if (box->isChecked())
                box->click();
        dialogs->clear();
        frame->ShowRunForInvoicePrint(kOlderRun);
        EXPECT_EQ(frame->CheckBoxListAnyRn()->isChecked(), admin);
        EXPECT_EQ(frame->CheckBoxListItemAnyRn()->isChecked(), admin);
        EXPECT_TRUE(dialogs->shown().empty());
        // A user without the rights sees only the run still waiting for invoice numbers.
        EXPECT_EQ(column(frame->ADOQuery_Liste(), "ARD").size(), admin ? 2 : 1);
        EXPECT_EQ(frame->ADOQuery_Liste().fieldByName(S("ARD")).asDateTime(), admin ? kOlderRun : kRunTime);
        if (admin) {
            // The questions are back for the user.
            frame->CheckBoxListAnyRn()->click();
            dialogs->answer(DlgButton::No);
            frame->CheckBoxListAnyRn()->click();
            EXPECT_FALSE(frame->CheckBoxListAnyRn()->isChecked());
            EXPECT_TRUE(dialogs->wasShown(S("Sollen solche Abrechnungen angezeigt werden?")));
        }
    }
}

TEST_F(RunsList, CasesShowTheirValueAndTheRunTotal)
{
    const auto frame = openList();
    Dataset& cases = frame->ADOQuery_ListItem();
    EXPECT_EQ(column(cases, "Kunde"), (QStringList{S("Müller, Anna"), S("Albers, Bernd"), S("Zander, Clara")}));
    EXPECT_EQ(column(cases, "AbrechnungsArt"), (QStringList{S("1. TA"), S("1. TA"), S("1. TA")}));
    EXPECT_EQ(column(cases, "RezeptArt"), (QStringList{S("Reha"), S("Reha"), S("Reha")}));
    // Dates as everywhere in the program.
    EXPECT_EQ(column(cases, "QAD").value(0), S("10.01.2024"));
    EXPECT_EQ(column(frame->ADOQuery_Liste(), "ARD").value(0), S("14.06.2024 09:30:15"));
    // 8,50 € before April and 8,51 € from then on, each on its own visit day.
    EXPECT_EQ(column(cases, "Rezeptwert"), (QStringList{S("17,01"), S(""), S("8,51")}));
    EXPECT_EQ(frame->Label_ARSumme()->text(), S("Abrechnungssumme: 25,52 EUR"));

    // The invoice of the run lists its cases under their invoice number, with the sum.
    db().execute(S("UPDATE tab_rezepte_ar SET RN='RE-7' WHERE AR_Datum='2024-06-14 09:30:15'"));
    frame->RefreshList();
    ASSERT_TRUE(frame->CanPrint());
    const QString text = BuiltInReportText(frame->Reports(), S("Rechnung"));
    for (const char* part : {"Rechnungsnummer: RE-7", "05000001 Müller, Anna 10.01.2024 Reha 1. TA 17,01 €",
                             "05000002 Albers, Bernd", "05000003 Zander, Clara", "3 Belege", "Summe: 25,52 €"})
        EXPECT_TRUE(text.contains(S(part))) << part << "\n" << qPrintable(text);
}

// With the extended details a payment other than the case's value is drawn in red; an equal one
// and none are not.
TEST_F(RunsList, APaidAmountThatDiffersIsRed)
{
    db().execute(S("UPDATE tab_rezepte_ar SET Zahlung_Am='2024-06-20',Zahlung_Betrag=IF(BN='05000001',1701,800) "
                   "WHERE BN IN('05000001','05000003')"));
    const auto frame = openList();
    frame->CheckBoxListItemWithDetails()->click();
    EXPECT_EQ(column(frame->ADOQuery_ListItem(), "ShowZahlungBetrag"), (QStringList{S("17,01"), S(""), S("8,00")}));
    TZorvDevDbGrid* grid = frame->ZorvDevDbGrid_ListItem();
    frame->resize(1200, 700);
    frame->show();
    const QImage shot = grid->grab().toImage();
    QList<bool> red;
    for (int row = 0; row < 3; ++row)
        red << (CellPixelsNear(*grid, shot, row, "ShowZahlungBetrag", Qt::red, 90) >= 4);
    EXPECT_EQ(red, (QList<bool>{false, false, true}));
    // The value column beside it is never red.
    EXPECT_LT(CellPixelsNear(*grid, shot, 2, "Rezeptwert", Qt::red, 90), 4);
}

TEST_F(RunsList, InvoiceNumbersAreCutRefusedOfferedAndSaved)
{
    const auto frame = openList();
    Dataset& cases = frame->ADOQuery_ListItem();

    // Typed through the input box: trimmed and cut to 21 characters.
    ASSERT_TRUE(selectCase(*frame, "05000001"));
    dialogs->answerInput(S("  RE-2024-0000000000012345  "));
    frame->EditInvoiceNumber();
    EXPECT_EQ(cases.fieldByName(S("QRN")).asString(), S("RE-2024-0000000000012"));
    EXPECT_FALSE(frame->Saved());

    // An existing number stays unless "vorhandene Belegdaten ändern" is ticked; Cancel as well.
    for (const DlgButton answer : {DlgButton::Ok, DlgButton::Cancel}) {
        ASSERT_TRUE(selectCase(*frame, "05000002"));
        dialogs->answer(answer);
        try {
            frame->SetCaseInvoiceNumber(S("R-9"));
        } catch (const AbortOperation&) {
            cases.cancel();
        }
        EXPECT_EQ(cases.fieldByName(S("QRN")).asString(), S("R-1"));
    }
    EXPECT_TRUE(dialogs->wasShown(S("Beleg Nr. 05000002: Verändern der Rechnungsnummer nicht erlaubt!")));

    // Three ticked: the first edited, No for the second, Yes for the third.
    dialogs->answer(DlgButton::Yes);
    frame->CheckBoxListItemChangeRn()->click();
    for (const char* bn : {"05000001", "05000002", "05000003"}) {
        ASSERT_TRUE(selectCase(*frame, bn));
        tick(cases);
    }
    ASSERT_TRUE(selectCase(*frame, "05000001"));
    dialogs->answer(DlgButton::No).answer(DlgButton::Yes);
    frame->SetCaseInvoiceNumber(S("RE-7"));
    EXPECT_EQ(column(cases, "QRN"), (QStringList{S("RE-7"), S("R-1"), S("RE-7")}));
    EXPECT_EQ(column(cases, "SEL"), (QStringList{S("0"), S("1"), S("0")}));

    // Saving writes the cases whose number changed and clears the correction mark of each.
    dialogs->answer(DlgButton::Yes);
    EXPECT_EQ(frame->SaveChanges(), InvoiceSaveOutcome::Saved);
    EXPECT_EQ(storedInvoiceNumbers(), (QStringList{S("05000001=RE-7"), S("05000002=R-1"), S("05000003=RE-7")}));
    EXPECT_EQ(
        db().scalar(S("SELECT SUM(korrigiert) FROM tab_rezepte WHERE Rezept_ID IN('RR00000001','RR00000003')")).toInt(),
        0);
    EXPECT_EQ(db().scalar(S("SELECT korrigiert FROM tab_rezepte WHERE Rezept_ID='RR00000002'")).toInt(), 1);
    EXPECT_EQ(db().scalar(S("SELECT korrigiert FROM tab_rezepte WHERE Rezept_ID='RR00000004'")).toInt(), 1);
    EXPECT_TRUE(frame->Saved());
    EXPECT_TRUE(dialogs->allAnswersUsed());
}

// Desk A types invoice numbers; desk B, a process of its own, stores a number before A saves. A's
// save writes only the cases A typed, and none at all when B changed one of them.
TEST_F(RunsList, SavingWritesOnlyTheTypedNumbersAndNoneChangedElsewhere)
{
    const struct {
        const char* why;
        std::vector<std::pair<const char*, const char*>> typed; // by A: receipt, number
        const char* byB;
        QStringList stored;
        bool refused;
    } cases[] = {
        {"B numbered a case A left alone",
         {{"05000001", "RE-7"}},
         "invoice RR00000003 2024-06-14T09:30:15 R-B3",
         {S("05000001=RE-7"), S("05000002=R-1"), S("05000003=R-B3")},
         false},
        {"B numbered a case A typed",
         {{"05000001", "RE-7"}, {"05000003", "RE-8"}},
         "invoice RR00000001 2024-06-14T09:30:15 R-B1",
         {S("05000001=R-B1"), S("05000002=R-1"), S("05000003=-")},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const auto frame = openList();
        for (const auto& [bn, number] : c.typed) {
            ASSERT_TRUE(selectCase(*frame, bn));
            dialogs->answerInput(S(number));
            frame->EditInvoiceNumber();
        }
        ASSERT_TRUE(AllWorkstationsSucceeded({RunStageDesk(databaseName(), {S(c.byB)})}));
        dialogs->answer(DlgButton::Yes);
        QString refusal;
        try {
            (void)frame->SaveChanges();
        } catch (const DataError& error) {
            refusal = error.message();
        }
        EXPECT_EQ(storedInvoiceNumbers(), c.stored);
        EXPECT_EQ(refusal, c.refused ? S("Die Abrechnungsdaten der Verordnung RR00000001 wurden inzwischen an einem "
                                         "anderen Arbeitsplatz geändert. Es wurde nichts gespeichert. Bitte "
                                         "aktualisieren Sie die Anzeige.")
                                     : QString());
        EXPECT_EQ(db().scalar(S("SELECT korrigiert FROM tab_rezepte WHERE Rezept_ID='RR00000002'")).toInt(), 1)
            << "a case nobody typed keeps its mark";
        if (c.refused)
            dialogs->answer(DlgButton::No); // the typed numbers are dropped on leaving
        frame->CanCloseFrame();
        EXPECT_TRUE(dialogs->allAnswersUsed());
        db().execute(S("UPDATE tab_rezepte_ar SET RN=NULL WHERE BN IN('05000001','05000003')"));
        db().execute(S("UPDATE tab_rezepte SET korrigiert=1"));
    }
}

// Enter on a case: the input box, or with "direkt in der Liste bearbeiten" the cell itself,
// where the typed number is stored by Return.
TEST_F(RunsList, EnterEditsTheInvoiceNumberInTheBoxOrInTheList)
{
    const struct {
        const char* name;
        bool inList;
        const char* bn;
    } cases[] = {{"input box", false, "05000001"}, {"in the list", true, "05000003"}};
    const auto frame = openList();
    frame->resize(1200, 700);
    frame->show();
    TZorvDevDbGrid* grid = frame->ZorvDevDbGrid_ListItem();
    Dataset& rows = frame->ADOQuery_ListItem();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (frame->CheckBoxListItemEditInList()->isChecked() != c.inList)
            QTest::mouseClick(frame->CheckBoxListItemEditInList(), Qt::LeftButton);
        ASSERT_TRUE(selectCase(*frame, c.bn));
        grid->setFocus();
        if (!c.inList)
            dialogs->answerInput(S("RE-5"));
        QTest::keyClick(grid, Qt::Key_Return);
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
        ASSERT_EQ(editor != nullptr, c.inList);
        if (editor) {
            EXPECT_EQ(grid->SelectedColumn()->FieldName(), S("QRN"));
            QTest::keyClicks(editor, S("RE-5"));
            QTest::keyClick(editor, Qt::Key_Return);
            QCoreApplication::processEvents(); // the delegate commits by a queued call
        }
        EXPECT_EQ(rows.state(), DatasetState::Browse);
        EXPECT_EQ(rows.fieldByName(S("QRN")).asString(), S("RE-5"));
        EXPECT_EQ(grid->indexWidget(grid->currentIndex()), nullptr);
    }
    EXPECT_TRUE(dialogs->allAnswersUsed());
    EXPECT_FALSE(frame->Saved());
    dialogs->answer(DlgButton::Yes);
    EXPECT_EQ(frame->SaveChanges(), InvoiceSaveOutcome::Saved);
    EXPECT_EQ(storedInvoiceNumbers(), (QStringList{S("05000001=RE-5"), S("05000002=R-1"), S("05000003=RE-5")}));
}

TEST_F(RunsList, LeavingARunWithUnsavedNumbersAsks)
{
    const auto frame = openList();
    ASSERT_TRUE(selectCase(*frame, "05000001"));
    dialogs->answerInput(S("RE-1"));
    frame->EditInvoiceNumber();

    // Cancel keeps the run and its typed number.
    dialogs->answer(DlgButton::Cancel);
    EXPECT_THROW(frame->ADOQuery_Liste().next(), AbortOperation);
    EXPECT_EQ(frame->ADOQuery_Liste().recNo(), 1);
    EXPECT_EQ(frame->ADOQuery_ListItem().fieldByName(S("QRN")).asString(), S("RE-1"));
    EXPECT_FALSE(frame->Saved());
    EXPECT_TRUE(dialogs->wasShown(S("Belegdaten der aktuellen Abrechnung wurden geändert.")));

    // No drops it: nothing is written, the other run is shown.
    dialogs->answer(DlgButton::No);
    frame->ADOQuery_Liste().next();
    EXPECT_EQ(frame->ADOQuery_Liste().recNo(), 2);
    EXPECT_EQ(column(frame->ADOQuery_ListItem(), "QBN"), QStringList{S("05000004")});
    EXPECT_EQ(storedInvoiceNumbers(), (QStringList{S("05000001=-"), S("05000002=R-1"), S("05000003=-")}));
    EXPECT_TRUE(frame->CanCloseFrame());
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM systab_sperrtabelle")).toInt(), 0);
}

TEST_F(RunsList, ARunLockedElsewhereStaysClosed)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto runs =
        RunWorkstationProcesses(S("runs-list-lock"), 2, {databaseName(), QDir(folder.path()).filePath(S("done"))});
    ASSERT_TRUE(AllWorkstationsSucceeded(runs));
    EXPECT_EQ(runs[1].lines,
              (QStringList{S("cases closed"), S("(die gewählte Abrechnung kann jetzt nicht bearbeitet werden)"),
                           S("color: maroon;")}));
}
