// Payments and reductions of an invoice: booking, lowering, remarks, the search and the rights.
#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>

#include "billing/past_runs/payments_dialog.h"
#include "components/grid/db_grid.h"
#include "data/core/db_error.h"
#include "data/dataset/ado_components.h"
#include "data/domain/billing_state.h"
#include "runs_list_fixture.h"
#include "support/qstring_print.h"
#include "support/stage_desk.h"

namespace {

// The three cases of the June run carry the invoice number "R-1"; sorted by customer they are
// Albers (no visit: value 0,00), Müller (17,01) and Zander (8,51).
class Payments : public RunsList {
protected:
    void SetUp() override
    {
        RunsList::SetUp();
        // The dialog finds its cases by invoice number, so the whole June run gets the same one.
        db().execute(S("UPDATE tab_rezepte_ar SET RN='R-1' WHERE AR_Datum='2024-06-14 09:30:15'"));
        // Granted here because open() yields no dialog without this right; the rights test takes
        // it away again.
        window->user.AendForderungsmanagement = true;
    }
    std::unique_ptr<TFORM_Dlg_AR_Kuerzungen> open()
    {
        // The result may be null, so tests check it before use.
        return TFORM_Dlg_AR_Kuerzungen::Create(nullptr, S("260000011"), kRunTime, S("R-1"));
    }
    static void locate(TFORM_Dlg_AR_Kuerzungen& dialog, const char* kunde)
    {
        // A failed ASSERT leaves just this helper and not the test, which then goes on with
        // whatever row is current.
        ASSERT_TRUE(dialog.ADOQueryListe().locate(S("Kunde"), S(kunde)));
    }
    static void setField(TFORM_Dlg_AR_Kuerzungen& dialog, const char* field, const QString& text)
    {
        // This changes the current row, so locate comes first. The post goes to the dialog's list;
        // the database is written by ApplyChanges.
        Dataset& list = dialog.ADOQueryListe();
        list.edit();
        list.fieldByName(S(field)).setAsString(text);
        list.post();
    }
    QStringList stored()
    {
        QStringList rows;
        // NULL becomes "-", which keeps a booked 0 apart from no payment. Amounts are stored in
        // cents, so 12,50 reads 1250. The remark is joined by prescription, location, end of
        // period and stage.
        const SqlRows result = db().select(
            S("SELECT a.Rezept_ID,IFNULL(a.Zahlung_Am,'-'),IFNULL(a.Zahlung_Betrag,'-'),IFNULL(b.Bemerkung,'-') "
              "FROM tab_rezepte_ar a LEFT JOIN tab_rezepte_ar_bemerkungen b ON b.Rezept_ID=a.Rezept_ID AND "
              "b.Standort_ID=a.Standort_ID AND b.AR_Bis=a.AR_Bis AND b.Stufe=a.Stufe "
              "WHERE a.AR_Datum='2024-06-14 09:30:15' ORDER BY a.Rezept_ID"));
        for (const QVariantList& row : result.rows)
            rows << row.value(0).toString() + u' ' + row.value(1).toString() + u' ' + row.value(2).toString() + u' ' +
                        row.value(3).toString();
        return rows;
    }
    // Every stage of every run with its payment and the remark under its key.
    QStringList everyStage()
    {
        QStringList rows;
        // CONCAT_WS skips NULL arguments, so without the IFNULLs a missing value would vanish and
        // the later ones would move up. The fixed order by AR_ID lets two snapshots be compared
        // directly.
        const SqlRows result = db().select(
            S("SELECT CONCAT_WS(' ',a.Rezept_ID,a.Stufe,a.AR_Datum,IFNULL(a.RN,'-'),IFNULL(a.Zahlung_Am,'-'),"
              "IFNULL(a.Zahlung_Betrag,'-'),IFNULL(b.Bemerkung,'-')) FROM tab_rezepte_ar a LEFT JOIN "
              "tab_rezepte_ar_bemerkungen b ON b.Rezept_ID=a.Rezept_ID AND b.Standort_ID=a.Standort_ID AND "
              "b.AR_Bis=a.AR_Bis AND b.Stufe=a.Stufe ORDER BY a.AR_ID"));
        for (const QVariantList& row : result.rows)
            rows << row.value(0).toString();
        return rows;
    }
};

TEST_F(Payments, BookingLoweringAndClearingReachTheStages)
{
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), S("Abrechnung vom 14.06.2024 09:30:15 Rechnungsnummer: \"R-1\""));
    EXPECT_EQ(dialog->CountText(), S("3 Datensätze"));
    EXPECT_EQ(column(dialog->ADOQueryListe(), "AR_Wert"), (QStringList{S("0,00"), S("17,01"), S("8,51")}));
    EXPECT_EQ(dialog->DateTimePicker_ZahlungAm()->maximumDate(), QDate(2024, 6, 14));
    EXPECT_FALSE(dialog->Button_Verbuchen()->isEnabled());

    // Ctrl+A ticks all; booking pays each in full on the picker's date and unticks it.
    dialog->ToggleAll();
    EXPECT_TRUE(dialog->Button_Verbuchen()->isEnabled());
    EXPECT_TRUE(dialog->DBEditBemerkung()->isEnabled());
    dialog->DateTimePicker_ZahlungAm()->setDate(QDate(2024, 6, 10));
    dialog->BookPayments();
    // Albers has nothing to pay and still gets an amount of 0,00, not an empty one: the case now
    // counts as paid.
    EXPECT_EQ(column(dialog->ADOQueryListe(), "Zahlung_Betrag"), (QStringList{S("0,00"), S("17,01"), S("8,51")}));
    EXPECT_EQ(column(dialog->ADOQueryListe(), "Zahlung_Diff"), (QStringList{S("0,00"), S("0,00"), S("0,00")}));
    EXPECT_EQ(column(dialog->ADOQueryListe(), "SEL"), (QStringList{S("0"), S("0"), S("0")}));

    // The insurer paid Müller 12.50 only: the difference in the row and in the second panel.
    locate(*dialog, "Müller, Anna");
    setField(*dialog, "Zahlung_Betrag", S("12.50"));
    // Paid minus billed: 12,50 - 17,01 = -4,51, so a reduction is negative.
    EXPECT_EQ(dialog->ADOQueryListe().fieldByName(S("Zahlung_Diff")).displayText(), S("-4,51"));
    // Billed are 0,00 + 17,01 + 8,51 = 25,52 and paid are 0,00 + 12,50 + 8,51 = 21,01; the panels
    // must differ by the same -4,51.
    EXPECT_EQ(dialog->SumText(0), S("Rechnungsbetrag:    25,52 EUR"));
    EXPECT_EQ(dialog->SumText(1), S("Differenz:    -4,51 EUR"));
    EXPECT_EQ(dialog->SumText(2), S("Zahlbetrag:    21,01 EUR"));
    locate(*dialog, "Zander, Clara");
    setField(*dialog, "Bemerkung", S("Kürzung prüfen"));
    dialog->ApplyChanges();
    // The list is sorted by customer but this query by prescription, so Müller comes first here
    // and Albers second.
    EXPECT_EQ(stored(), (QStringList{S("RR00000001 2024-06-10 1250 -"), S("RR00000002 2024-06-10 0 -"),
                                     S("RR00000003 2024-06-10 851 Kürzung prüfen")}));
    EXPECT_EQ(db().scalar(S("SELECT Benutzer_ID FROM tab_rezepte_ar_bemerkungen")).toInt(), 5);

    // A cleared payment is written as NULL; a remark of blanks goes away.
    dialogs->answer(DlgButton::Yes);
    locate(*dialog, "Müller, Anna");
    // Clearing asks first, so the answer has to be queued before this call.
    dialog->ClearPayment();
    EXPECT_TRUE(dialogs->wasShown(S("Diesen Eintrag löschen?")));
    locate(*dialog, "Zander, Clara");
    setField(*dialog, "Bemerkung", S("   "));
    dialog->ApplyChanges();
    EXPECT_EQ(stored(),
              (QStringList{S("RR00000001 - - -"), S("RR00000002 2024-06-10 0 -"), S("RR00000003 2024-06-10 851 -")}));
    // The row itself is gone; the remark was not merely stored empty.
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM tab_rezepte_ar_bemerkungen")).toInt(), 0);
}

// The user's way: a click into the cell, F2, the digits, Return. Return stores the row being
// edited and books nothing, although other rows are ticked; only the button books.
TEST_F(Payments, AReductionTypedIntoTheCellIsStoredAndReturnBooksNothing)
{
    // Müller needs a payment before the dialog reads the list, because an amount can be typed only
    // into a row with a payment date. 1701 is the full value in cents.
    db().execute(S("UPDATE tab_rezepte_ar SET Zahlung_Am='2024-06-10',Zahlung_Betrag=1701 WHERE BN='05000001'"));
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    // The clicks below aim at cell rectangles, so the grid has to be on screen and laid out.
    dialog->show();
    TZorvDevDbGrid* grid = dialog->ZorvDevDbGrid();
    const auto click = [grid](int row, int column) {
        const QModelIndex cell = grid->model()->index(row, column);
        // The click goes to the viewport because visualRect is given in its coordinates.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    };
    // Positions in the grid's column layout; moving a column there means changing these numbers.
    const int tickColumn = 1;
    const int paidColumn = 6;
    // Albers and Zander ticked, as for a booking still to come.
    for (const int row : {0, 2})
        click(row, tickColumn);
    ASSERT_EQ(column(dialog->ADOQueryListe(), "SEL"), (QStringList{S("1"), S("0"), S("1")}));

    const struct {
        const char* name;
        int row;
        bool editor; // a row without a payment date takes no amount
    } cells[] = {{"unpaid Albers", 0, false}, {"paid Müller", 1, true}};
    for (const auto& c : cells) {
        SCOPED_TRACE(c.name);
        click(c.row, paidColumn);
        QTest::keyClick(grid, Qt::Key_F2);
        // indexWidget also returns the editor open on a cell, so null means that F2 was refused.
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
        ASSERT_EQ(editor != nullptr, c.editor);
        if (!editor)
            continue;
        // The typed digits replace the old amount instead of being added to it.
        editor->selectAll();
        QTest::keyClicks(editor, S("12,50"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the delegate commits by a queued call
    }

    // Browse shows that Return has posted the row, so nothing is left half edited.
    EXPECT_EQ(dialog->ADOQueryListe().state(), DatasetState::Browse);
    // Return once more in the grid, now browsing: still no booking.
    QTest::keyClick(grid, Qt::Key_Return);
    QCoreApplication::processEvents();
    // The two ticked rows still have no amount, which a booking would have filled in, and the next
    // line finds their ticks in place.
    EXPECT_EQ(column(dialog->ADOQueryListe(), "Zahlung_Betrag"), (QStringList{S(""), S("12,50"), S("")}));
    EXPECT_EQ(column(dialog->ADOQueryListe(), "SEL"), (QStringList{S("1"), S("0"), S("1")}));
    // Unpaid rows stay out of the difference: Zander's open 8,51 is not in it, just 12,50 - 17,01.
    EXPECT_EQ(dialog->SumText(1), S("Differenz:    -4,51 EUR"));
    QTest::mouseClick(dialog->findChild<QPushButton*>(S("Button_Uebernehmen")), Qt::LeftButton);
    EXPECT_EQ(stored(), (QStringList{S("RR00000001 2024-06-10 1250 -"), S("RR00000002 - - -"), S("RR00000003 - - -")}));
}

TEST_F(Payments, SearchSelectionAndDiscard)
{
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    // The search takes part of a name in either case, or part of a number: "0500000" fits all
    // three rows and "05000002" one. An empty text lifts the filter.
    const struct {
        const char* text;
        const char* count;
    } searches[] = {{"zan", "1 von 3 Datensätzen"},
                    {"0500000", "3 Datensätze"},
                    {"05000002", "1 von 3 Datensätzen"},
                    {"", "3 Datensätze"}};
    for (const auto& search : searches) {
        dialog->SetSearch(S(search.text));
        EXPECT_EQ(dialog->CountText(), S(search.count)) << search.text;
    }

    // One row ticked by click: booking on, the remark off; Ctrl+A flips all and turns the remark on.
    locate(*dialog, "Albers, Bernd");
    dialog->ToggleRow();
    EXPECT_TRUE(dialog->Button_Verbuchen()->isEnabled());
    EXPECT_FALSE(dialog->DBEditBemerkung()->isEnabled());
    dialog->ToggleAll();
    // Each tick is flipped on its own, so the row ticked before is now the one left out.
    EXPECT_EQ(column(dialog->ADOQueryListe(), "SEL"), (QStringList{S("0"), S("1"), S("1")}));
    EXPECT_TRUE(dialog->DBEditBemerkung()->isEnabled());

    // What the search hides is written too.
    dialog->BookPayments();
    // Searching for the unticked Albers hides the two rows that were just booked.
    dialog->SetSearch(S("albers"));
    dialog->ApplyChanges();
    EXPECT_EQ(dialog->CountText(), S("1 von 3 Datensätzen"));
    // COUNT of a column skips NULL: the two are Müller and Zander, both hidden while the changes
    // were applied.
    EXPECT_EQ(db().scalar(S("SELECT COUNT(Zahlung_Am) FROM tab_rezepte_ar WHERE RN='R-1'")).toInt(), 2);

    // "Verwerfen" drops local changes; a pass may not start inside another.
    dialog->SetSearch({});
    locate(*dialog, "Albers, Bernd");
    setField(*dialog, "Bemerkung", S("neu"));
    dialog->Discard();
    EXPECT_EQ(column(dialog->ADOQueryListe(), "Bemerkung"), (QStringList{S(""), S(""), S("")}));
    dialog->BeginIteration();
    // The refused second start leaves the first pass open, so a single EndIteration closes it and
    // the next one raises.
    EXPECT_THROW(dialog->BeginIteration(), DataError);
    dialog->EndIteration();
    EXPECT_THROW(dialog->EndIteration(), DataError);

    // "Schließen" with a row being edited asks; Abort stays, OK closes.
    locate(*dialog, "Müller, Anna");
    // The row is deliberately left unposted, since an open edit is what makes closing ask.
    dialog->ADOQueryListe().edit();
    dialog->ADOQueryListe().fieldByName(S("Zahlung_Betrag")).setAsString(S("1,00"));
    // Answers are used up in order: Abort for the first click on close, Ok for the second.
    dialogs->answer(DlgButton::Abort).answer(DlgButton::Ok);
    dialog->CloseClicked();
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    dialog->CloseClicked();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(dialogs->wasShown(S("Die Änderungen gehen verloren")));
    // The 1,00 typed above would be stored as 100, so no such row means the edit was dropped.
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM tab_rezepte_ar WHERE Zahlung_Betrag=100")).toInt(), 0);
}

// Desk A edits the invoice's payments; desk B, a process of its own, changes the same case before
// A applies. Nothing of A is written, not even A's remark on another case, and A is asked to
// refresh.
TEST_F(Payments, ApplyingWritesNothingWhenAnotherDeskChangedACaseAEdited)
{
    // The same period billed again under a new invoice number; the remarks keep their key.
    const auto billedAgain = [](const char* rezeptId) {
        // Cancels the stage, provides the case anew and turns that stage into a billed one with
        // the old end of period. Prescription, period and stage then match what A has read, and
        // only the billing time, BN and invoice number tell the two billings apart.
        const QString id = S(rezeptId);
        return QStringList{S("cancel ") + id, S("provide ") + id + S(" 1 TA 2024-05-31"),
                           S("sql UPDATE tab_rezepte_ar SET Stufe='TA',AR_Datum='2024-06-14 11:00:00',"
                             "AR_Bis='2024-05-31',BN='05000011',RN='R-B-NEU' WHERE Stufe='bereitTA' AND Rezept_ID='") +
                               id + u'\'',
                           S("sql UPDATE tab_rezepte SET AbgerechnetBis='2024-05-31',Bereitgestellt=0 WHERE "
                             "Rezept_ID='") +
                               id + u'\''};
    };
    // B never touches Albers, so this remark would be saved if A's changes were written case by
    // case.
    const auto remarkOfAlbers = [](TFORM_Dlg_AR_Kuerzungen& dialog) {
        locate(dialog, "Albers, Bernd");
        setField(dialog, "Bemerkung", S("von A"));
    };
    // Each row runs in a fixed order: paidBefore goes in before A's list is read, byA edits the
    // list, and byB changes the database behind it. rezeptId is the case the message has to name.
    const struct {
        const char* why;
        const char* paidBefore; // the payment of RR00000001 the list reads, or nullptr
        std::function<void(TFORM_Dlg_AR_Kuerzungen&)> byA;
        QStringList byB;
        const char* rezeptId;
    } cases[] = {
        {"B paid the case A pays",
         nullptr,
         [](TFORM_Dlg_AR_Kuerzungen& dialog) {
             locate(dialog, "Müller, Anna");
             dialog.ToggleRow();
             dialog.DateTimePicker_ZahlungAm()->setDate(QDate(2024, 6, 10));
             dialog.BookPayments();
         },
         {S("sql UPDATE tab_rezepte_ar SET Zahlung_Am='2024-06-11',Zahlung_Betrag=1000 WHERE Rezept_ID='RR00000001'")},
         "RR00000001"},
        {"B remarked the case A remarks",
         nullptr,
         [](TFORM_Dlg_AR_Kuerzungen& dialog) {
             locate(dialog, "Zander, Clara");
             setField(dialog, "Bemerkung", S("Kürzung prüfen"));
         },
         {S("sql INSERT INTO tab_rezepte_ar_bemerkungen (Rezept_ID,Standort_ID,AR_Bis,Stufe,Bemerkung,Benutzer_ID) "
            "VALUES ('RR00000003',1,'2024-05-31','TA','von B',8)")},
         "RR00000003"},
        {"B changed the payment A clears",
         "UPDATE tab_rezepte_ar SET Zahlung_Am='2024-06-10',Zahlung_Betrag=1701 "
         "WHERE Rezept_ID='RR00000001'",
         [this](TFORM_Dlg_AR_Kuerzungen& dialog) {
             // The answer is queued for the question that ClearPayment asks.
             dialogs->answer(DlgButton::Yes);
             locate(dialog, "Müller, Anna");
             dialog.ClearPayment();
         },
         {S("sql UPDATE tab_rezepte_ar SET Zahlung_Betrag=1250 WHERE Rezept_ID='RR00000001'")},
         "RR00000001"},
        {"B cancelled the billing A pays and billed its period again", nullptr,
         [](TFORM_Dlg_AR_Kuerzungen& dialog) {
             locate(dialog, "Müller, Anna");
             dialog.ToggleRow();
             dialog.DateTimePicker_ZahlungAm()->setDate(QDate(2024, 6, 10));
             dialog.BookPayments();
             // The full 17,01 is booked first and then lowered, so A holds two changes to a
             // billing that B has replaced.
             setField(dialog, "Zahlung_Betrag", S("5,00"));
         },
         billedAgain("RR00000001"), "RR00000001"},
        {"B cancelled the billing A remarks and billed its period again", nullptr,
         [](TFORM_Dlg_AR_Kuerzungen& dialog) {
             locate(dialog, "Zander, Clara");
             setField(dialog, "Bemerkung", S("Kürzung prüfen"));
         },
         billedAgain("RR00000003"), "RR00000003"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // This has to come before the dialog opens, or A would not have the payment that B
        // changes.
        if (c.paidBefore)
            db().execute(S(c.paidBefore));
        const auto dialog = open();
        ASSERT_TRUE(dialog);
        c.byA(*dialog);
        remarkOfAlbers(*dialog);
        ASSERT_TRUE(AllWorkstationsSucceeded({RunStageDesk(databaseName(), c.byB)}));
        // Taken after B and before A applies, so a single value written by A would make the
        // comparison fail.
        const QStringList byB = everyStage();
        // Forgets the boxes shown while editing, so the message found below comes from applying.
        dialogs->clear();
        dialog->ApplyChanges();
        EXPECT_EQ(everyStage(), byB);
        EXPECT_TRUE(dialogs->wasShown(S("Die Abrechnungsdaten der Verordnung %1 wurden inzwischen an einem anderen "
                                        "Arbeitsplatz geändert. Es wurde nichts gespeichert. Bitte aktualisieren Sie "
                                        "die Anzeige.")
                                          .arg(S(c.rezeptId))));
        db().execute(S("UPDATE tab_rezepte_ar SET Zahlung_Am=NULL,Zahlung_Betrag=NULL"));
        db().execute(S("DELETE FROM tab_rezepte_ar_bemerkungen"));
        // The new billing goes before the cancelled one returns to TA in the next statement;
        // otherwise both would stand for the same period. RR00000004 is spared because it belongs
        // to another run.
        db().execute(S("DELETE FROM tab_rezepte_ar WHERE AR_Datum<>'2024-06-14 09:30:15' AND Rezept_ID<>'RR00000004'"));
        db().execute(S("UPDATE tab_rezepte_ar SET Stufe='TA',Storno=NULL WHERE Stufe='storno'"));
        // The statements above change stages directly, so the billing state kept with the
        // prescriptions has to be worked out again for the next pass.
        db().execute(SqlRefreshAllBillingStates());
    }
}

TEST_F(Payments, OnlyTheReceivablesRightOpensThem)
{
    const struct {
        const char* who;
        bool right;
        const char* bn;
        bool enabled;
    } cases[] = {{"right, case with invoice number", true, "05000002", true},
                 {"right, case without", true, "05000004", false},
                 {"no right", false, "05000002", false}};
    // Gives the table its case without an invoice number.
    db().execute(S("UPDATE tab_rezepte_ar SET RN=NULL WHERE BN='05000004'"));
    for (const auto& c : cases) {
        window->user.AendForderungsmanagement = c.right;
        const auto frame = openList();
        // 05000004 is not among the cases of the first run in the list, so the list moves on one
        // run before the case is selected.
        if (std::string(c.bn) == "05000004")
            frame->ADOQuery_Liste().next();
        ASSERT_TRUE(selectCase(*frame, c.bn)) << c.who;
        // The menu is brought up to date after the right and the case are set, because the action
        // depends on both.
        frame->UpdateMenu();
        EXPECT_EQ(frame->MenuAction(S("Action_Forderungsmanagement"))->isEnabled(), c.enabled) << c.who;
    }

    window->user.AendForderungsmanagement = false;
    EXPECT_FALSE(open());
    EXPECT_TRUE(dialogs->wasShown(S("Für diese Funktion benötigen Sie Sonderrechte!")));

    // From the runs list: unsaved invoice numbers first; else the dialog, then the cases again.
    window->user.AendForderungsmanagement = true;
    // A case without a number lets the input "R-9" stand as an unsaved change, which is what
    // OpenPayments must refuse.
    db().execute(S("UPDATE tab_rezepte_ar SET RN=NULL WHERE BN='05000001'"));
    const auto frame = openList();
    ASSERT_TRUE(selectCase(*frame, "05000001"));
    dialogs->answerInput(S("R-9"));
    frame->EditInvoiceNumber();
    frame->OpenPayments();
    EXPECT_TRUE(dialogs->wasShown(S("Die vorhergehenden Änderungen müssen erst gespeichert werden.")));
    dialogs->answer(DlgButton::No);
    // Answering No throws the new number away, so the payments can be opened afterwards.
    EXPECT_EQ(frame->SaveChanges(), InvoiceSaveOutcome::Dropped);
    // Stays 0 if the dialog never opens, so the check below would notice.
    int rows = 0;
    PresetModal<TFORM_Dlg_AR_Kuerzungen>([&rows](TFORM_Dlg_AR_Kuerzungen& dialog) {
        rows = dialog.ADOQueryListe().recordCount();
        dialog.ADOQueryListe().first();
        dialog.ADOQueryListe().edit();
        // The date goes in before the amount, because a row without a payment date takes none.
        dialog.ADOQueryListe().fieldByName(S("Zahlung_Am")).setValue(QDate(2024, 6, 12));
        dialog.ADOQueryListe().fieldByName(S("Zahlung_Betrag")).setAsString(S("5,00"));
        dialog.ADOQueryListe().post();
        dialog.ApplyChanges();
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(selectCase(*frame, "05000002"));
    frame->OpenPayments();
    // Two and not three, because 05000001 lost its "R-1" above.
    EXPECT_EQ(rows, 2);
    // The amount written in the dialog appears in the list behind it, so the cases were read again
    // when the dialog closed.
    EXPECT_EQ(column(frame->ADOQuery_ListItem(), "ShowZahlungBetrag"), (QStringList{S(""), S("5,00"), S("")}));
}

} // namespace
