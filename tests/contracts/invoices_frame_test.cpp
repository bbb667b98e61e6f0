// The invoices frame on the demo database with a provider of the test's own: the list of stored
// and due invoices, its filter, the export rule and selection, and the direct-debit export dialog.
#include <QAbstractItemModelTester>
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

#include "components/grid/db_grid.h"
#include "contracts/invoices/debit_export_dialog.h"
#include "contracts/invoices/invoices_frame.h"
#include "contracts_desk_test.h"
#include "data/core/dialogs.h"
#include "data/domain/iban.h"
#include "data/session/login_check.h"
#include "reports/run/zorv_dev_report.h"
#include "shell/mainwindow/progress_window.h"
#include "support/preset_dialogs.h"
#include "support/qstring_print.h"
#include "support/rows.h"
#include "support/shell/leaving_during_work.h"
#include "support/text.h"
#include "support/waiting.h"

namespace {

// All due dates are reckoned from this day. By 20 February the contracts' billing day, the 15th,
// has passed, so their February invoices are due, and the month's 28 days set the length of the
// day list.
const QDate kAbrechnung(2025, 2, 20);

// Fixture with one provider and three contracts that every case starts from. openFrame() brings
// the frame to the provider's first account, onlyDebits() then narrows it to exportable rows,
// shown() reads the list back as text and paid() asks the database. Ida's January invoice is paid
// and Karl's is open, so the list starts with four unpaid rows: Karl's January and one February
// row for each of the three.
class InvoicesFrameTest : public ContractsDeskTest {
protected:
    void SetUp() override
    {
        ContractsDeskTest::SetUp();
        // The suite's database keeps what an earlier case wrote.
        for (const char* sql :
             {"DELETE FROM tab_vertrag_dienstleister WHERE Dienstleister_ID = 'DL00000050'",
              "DELETE FROM tab_bankverbindungen WHERE BK_ID IN ('BK00000051', 'BK00000951', 'BK00000952', "
              "'BK00000953')",
              "DELETE FROM tab_kunden WHERE Kunden_ID IN ('KN00000951', 'KN00000952', 'KN00000953')",
              "DELETE FROM tab_vertraege WHERE Dienstleister_ID = 'DL00000050'",
              "DELETE FROM tab_vertraege_kosten WHERE Vertrag_ID IN ('VG00000951', 'VG00000952', 'VG00000953')",
              "DELETE FROM tab_vertraege_rechnungen WHERE Vertrag_ID IN ('VG00000951', 'VG00000952', 'VG00000953')",
              "DELETE FROM systab_global_values WHERE name = 'GID_DL00000050_BK00000051'"})
            db().execute(S(sql));
        Rows rows(db());
        // BK2_ID names an account that is not inserted below. That leaves the provider with one
        // usable account, and the first case checks that the box of the second is disabled.
        rows.provider(S("DL00000050"), S("Reha Nord"), S("GmbH"))
            .set({{"BK1_ID", S("BK00000051")}, {"BK2_ID", S("BK00000059")}})
            .insert();
        // Bank code and account number together give the IBAN the cases expect: 37040044 and
        // 532013000, padded to ten digits, make DE89 37040044 0532013000. Changing either number
        // also changes the tooltip, the proposed file names and the labels that are checked.
        rows.bankAccount(S("BK00000051"), S("DL00000050"))
            .set({{"BLZ", 37040044}, {"Kontonummer", S("532013000")}, {"Kontoinhaber", S("Reha Nord GmbH")}})
            .insert();
        // Direct debits of Ida and Jan, Karl pays cash; Ida was paid for January already.
        const struct {
            const char* kunde;
            const char* vorname;
            const char* nachname;
            const char* vertrag;
            // 2 reads back as "LS" (direct debit) in shown(), 1 as "BZ" (cash). Only rows with 2
            // can be ticked for the export.
            int art;
            // The amounts add up in the checks: Karl's 20.00 counts twice (January and February),
            // Ida's 30.00 and Jan's 16.45 once, which makes 86.45.
            const char* betrag;
            // Jan's contract starts in February, so he has no January invoice, stored or due.
            QDate ab;
        } kunden[] = {{"KN00000951", "Ida", "Imhof", "VG00000951", 2, "30.00", QDate(2025, 1, 1)},
                      {"KN00000952", "Jan", "Jäger", "VG00000952", 2, "16.45", QDate(2025, 2, 1)},
                      {"KN00000953", "Karl", "Klein", "VG00000953", 1, "20.00", QDate(2025, 1, 1)}};
        // One counter feeds both the account's ID and its number, but it is raised in between. Ida
        // gets BK00000951 with number 6484898952, Jan BK00000952 with 6484898953, Karl BK00000953
        // with 6484898954. Checks on an IBAN and the SQL that restores the numbers rely on this
        // shift by one.
        int konto = 951;
        for (const auto& k : kunden) {
            rows.customer(S(k.kunde), S(k.vorname), S(k.nachname)).at(1).insert();
            const QString bk = QStringLiteral("BK%1").arg(konto++, 8, 10, QLatin1Char('0'));
            rows.bankAccount(bk, S(k.kunde))
                .set({{"BLZ", 50010517},
                      {"Kontonummer", QStringLiteral("6484898%1").arg(konto)},
                      {"Kontoinhaber", QString(S(k.vorname) + u' ' + S(k.nachname))}})
                .insert();
            // BK_ID_Dienstleister ties the contract to the provider's first account, so its rows
            // appear with CheckBox_Konto1. Abrechnung_Am 15 is what the filter by day of payment
            // compares with.
            rows.contract(S(k.vertrag), S(k.kunde))
                .provider(S("DL00000050"))
                .valid(k.ab)
                .set({{"StandortID", 1},
                      {"ZahlungsIntervall", 12},
                      {"ZahlungsArt", k.art},
                      {"BK_ID", bk},
                      {"BK_ID_Dienstleister", S("BK00000051")},
                      {"LastschriftErteilt", 1},
                      {"LastschriftVon", k.ab},
                      {"Abrechnung_Am", 15}})
                .insert();
            rows.contractCost(S(k.vertrag), 1)
                .set({{"Standort_ID", 1}, {"Kosten_Betrag", S(k.betrag)}, {"Kosten_Intervall", 12}})
                .insert();
        }
        // Status 4 is the paid state that paid() counts. This row makes that count 1 before any
        // export, and it covers January, so Ida has just February left as due.
        rows.invoice(S("VG00000951"), QDate(2025, 1, 31))
            .set({{"Standort_ID", 1},
                  {"ZahlungsIntervall", 12},
                  {"ZahlungsBetrag", S("30.00")},
                  {"ZahlungsArt", 2},
                  {"Status", 4},
                  {"StatusDatum", QDate(2025, 1, 20)},
                  {"RechnungsDatum", QDate(2025, 1, 20)}})
            .insert();
        // Status 2 shows as "Gefordert": stored, but not paid. The row is therefore listed without
        // "bezahlt" being ticked, next to Karl's due February.
        rows.invoice(S("VG00000953"), QDate(2025, 1, 31))
            .set({{"Standort_ID", 1},
                  {"ZahlungsIntervall", 12},
                  {"ZahlungsBetrag", S("20.00")},
                  {"ZahlungsArt", 1},
                  {"Status", 2},
                  {"StatusDatum", QDate(2025, 1, 20)}})
            .insert();
        // The creditor identifier is found under a name made of the provider's and the account's
        // ID. The SEPA export needs it; one case deletes this row and expects a message instead of
        // the dialog.
        Rows(db()).globalValue(S("GID_DL00000050_BK00000051"), S("DE98ZZZ09999999999")).insert();
    }

    // Toggles the box through its signals, as a user's click would, so the outcome depends on the
    // state it is in. Two calls bring the filter back to where it was.
    static void click(TFRAME_VERTRAEGE_RECHNUNGEN& frame, const char* box) { frame.CheckBox(S(box))->click(); }

    // Sets date and provider, then ticks the first account, without which the list stays empty.
    // The other boxes keep the state the frame opens in, so the export is not allowed yet. Returns
    // null when the desk opens no such frame, hence the ASSERT after each call.
    TFRAME_VERTRAEGE_RECHNUNGEN* openFrame()
    {
        auto* frame = desk->open<TFRAME_VERTRAEGE_RECHNUNGEN>(S("FRAME_Vertraege_Rechnungen"));
        if (!frame)
            return nullptr;
        frame->SetAbrechnungsDatum(kAbrechnung);
        frame->SelectDienstleister(S("DL00000050"));
        click(*frame, "CheckBox_Konto1");
        return frame;
    }

    // Only direct debits of the first account: the export rule holds.
    static void onlyDebits(TFRAME_VERTRAEGE_RECHNUNGEN& frame)
    {
        // These four boxes are ticked when the frame opens, so one click each unticks them and
        // leaves "Lastschrift" as the payment kind. A second call on the same frame would tick
        // them again and end the export rule.
        for (const char* box :
             {"CheckBox_Barzahlung", "CheckBox_Rechnung", "CheckBox_Kartenzahlung", "CheckBox_AndereKonten"})
            click(frame, box);
    }

    // "VertragNr StatusText ZA FSEL" of the shown rows.
    static QStringList shown(TFRAME_VERTRAEGE_RECHNUNGEN& frame)
    {
        // Walks the frame's own dataset, not a copy, and so moves the current row of the grid with
        // it.
        Dataset& liste = frame.ADOQuery_Vertraege_Rechnungen();
        QStringList out;
        for (liste.first(); !liste.eof(); liste.next())
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(liste.fieldByName(S("Vertrag_ID")).asString(),
                            liste.fieldByName(S("StatusText")).asString(),
                            liste.fieldByName(S("ZahlungWie")).asString())
                       .arg(liste.fieldByName(S("FSEL")).asInteger());
        // Back to the first row, so that after each call the current row is known. Checks on the
        // customer labels and ToggleSelection() work on the current row and count on it.
        liste.first();
        return out;
    }

    // Reads the database and not the frame, so it shows what an export really stored. The
    // underscore in LIKE stands for one character and takes in VG00000951 to VG00000953. It is 1
    // after SetUp(), and 3 once both February debits are exported.
    int paid() const
    {
        return db()
            .scalar(
                S("SELECT COUNT(*) FROM tab_vertraege_rechnungen WHERE Status = 4 AND Vertrag_ID LIKE 'VG0000095_'"))
            .toInt();
    }
};

TEST_F(InvoicesFrameTest, StoredAndDueInvoicesWithFilterAndDetails)
{
    auto* frame = desk->open<TFRAME_VERTRAEGE_RECHNUNGEN>(S("FRAME_Vertraege_Rechnungen"));
    ASSERT_TRUE(frame);
    // No provider chosen: nothing is read.
    EXPECT_EQ(frame->DBLookupComboBoxDienstleister()->currentText(), S("(bitte auswählen)"));
    EXPECT_EQ(frame->ADOQuery_Vertraege_Rechnungen().recordCount(), 0);
    // Stays attached to the grid's model until the case ends, so each filter change, search and
    // reload below is also checked for correct model signals. In Fatal mode a breach aborts the
    // run.
    QAbstractItemModelTester tester(frame->ZorvDevDbGrid_Masterdata()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);

    frame->SetAbrechnungsDatum(kAbrechnung);
    frame->SelectDienstleister(S("DL00000050"));
    // The accounts of no provider were unchecked; the second one does not exist.
    EXPECT_FALSE(frame->CheckBox(S("CheckBox_Konto1"))->isChecked());
    EXPECT_EQ(frame->CheckBox(S("CheckBox_Konto1"))->toolTip(), S("BLZ 37040044 / KTO 532013000"));
    EXPECT_FALSE(frame->CheckBox(S("CheckBox_Konto2"))->isEnabled());
    EXPECT_EQ(frame->ADOQuery_Vertraege_Rechnungen().recordCount(), 0);
    // The paid January invoice of Ida is not read.
    click(*frame, "CheckBox_Konto1");
    // Four rows: Karl's stored January invoice and the three due ones for February. The debits
    // show 0 here because the other payment kinds are still ticked and the export rule does not
    // hold.
    EXPECT_EQ(shown(*frame), (QStringList{S("VG00000953 Gefordert BZ 2"), S("VG00000952 Fällig LS 0"),
                                          S("VG00000951 Fällig LS 0"), S("VG00000953 Fällig BZ 2")}));
    // 20.00 + 16.45 + 30.00 + 20.00, written with the German decimal comma.
    EXPECT_EQ(frame->LabelSumme()->text(), S("86,45 EUR"));
    // shown() left the first row current, which is Karl's January invoice. His account number ends
    // in 954 because SetUp() raises its counter before it builds the number.
    EXPECT_EQ(frame->findChild<QLabel*>(S("LabelKunde"))->text(),
              S("Klein, Karl / IBAN: ") + MakeIban(S("50010517"), S("6484898954")));
    EXPECT_EQ(frame->findChild<QLabel*>(S("LabelDienstleister"))->text(),
              S("Reha Nord GmbH / IBAN: DE89370400440532013000"));

    // "bezahlt" reads the paid invoices; the search finds without case.
    click(*frame, "CheckBox_Bezahlt");
    // The four rows from before and Ida's paid January invoice.
    EXPECT_EQ(frame->ADOQuery_Vertraege_Rechnungen().recordCount(), 5);
    frame->Edit_Suchen()->setText(S("IMHOF"));
    EXPECT_EQ(shown(*frame), (QStringList{S("VG00000951 Bezahlt LS 2"), S("VG00000951 Fällig LS 0")}));
    // Search and "bezahlt" are both taken back, so the filter by day starts from the four rows
    // again.
    frame->Edit_Suchen()->clear();
    click(*frame, "CheckBox_Bezahlt");

    // February has 28 days: its last day filters with 31, the 14th leaves the contracts billed
    // on the 15th out.
    QComboBox* tag = frame->ComboBox_Zahlungstag();
    // 28 days and one entry in front of them, so the index equals the day and index 0 stands for
    // no particular day.
    ASSERT_EQ(tag->count(), 29);
    // Contracts are listed when their billing day is not after the chosen one. With 15 as billing
    // day, day 14 gives no row and day 15 gives all four. The entry 0 comes last and brings the
    // whole list back after a filter.
    const struct {
        int index;
        int rows;
    } days[] = {{28, 4}, {14, 0}, {15, 4}, {0, 4}};
    for (const auto& d : days) {
        tag->setCurrentIndex(d.index);
        // setCurrentIndex() from code does not emit activated(), which Qt sends for a user's
        // choice. Without this line the filter would not be told.
        Q_EMIT tag->activated(d.index);
        EXPECT_EQ(frame->ADOQuery_Vertraege_Rechnungen().recordCount(), d.rows) << d.index;
    }
    // The last entry chosen was 0, after which the box goes back to having nothing selected.
    EXPECT_EQ(tag->currentIndex(), -1);

    // The built-in report prints the shown rows.
    ASSERT_TRUE(frame->CanPrint());
    const auto& reports = frame->Reports().Reports();
    const auto report = std::find_if(reports.begin(), reports.end(),
                                     [](const auto& r) { return r && r->ReportName == S("Vertragsabrechnungen"); });
    // Stops the case before the iterator is dereferenced when no report bears the name.
    ASSERT_NE(report, reports.end());
    const QString page = (*report)->Prepare().pageTexts(0).join(u'|');
    EXPECT_TRUE(page.contains(S("Abrechnungen: 4"))) << page.toStdString();
    EXPECT_TRUE(page.contains(S("86,45"))) << page.toStdString();
    EXPECT_TRUE(page.contains(S("Jäger, Jan"))) << page.toStdString();
    frame->ReportFinished();
}

// Asked to go while its list loads (its ✕, the node of another frame, the end of the program), the
// frame stays open and in front, and nothing of it is freed under the load: the progress takes the
// clicks meant for the main window, and the frames wait for the work.
TEST_F(InvoicesFrameTest, NothingClosesOrReplacesTheFrameWhileItsListLoads)
{
    TFORM_HF& window = desk->window();
    window.resize(1280, 800);
    // The requests below are clicks at positions in the window, so it has to be on the screen and
    // laid out before any point is worked out.
    ASSERT_TRUE(ShowSettled(window));
    // The contracts frame is opened first and the invoices frame second. This puts the invoices
    // frame in front and gives the tree a node of another frame to click.
    for (const char* entry : {"Action_Show_FRAME_Vertraege", "Action_Load_Vertraege_Rechnungen"}) {
        QAction* action = window.findChild<QAction*>(S(entry));
        ASSERT_NE(action, nullptr) << entry;
        action->trigger();
    }
    auto* frame = qobject_cast<TFRAME_VERTRAEGE_RECHNUNGEN*>(window.CurrentFrame());
    ASSERT_NE(frame, nullptr);
    frame->SetAbrechnungsDatum(kAbrechnung);
    frame->SelectDienstleister(S("DL00000050"));
    click(*frame, "CheckBox_Konto1");
    // Turns null when the frame is deleted, which a plain pointer would not show. It is tested in
    // each round before the frame is used again.
    const QPointer<TFRAME_VERTRAEGE_RECHNUNGEN> alive(frame);
    const QStringList loaded = shown(*frame);
    ASSERT_EQ(loaded.size(), 4);
    QTreeWidget* tree = window.TreeView_AktiveVorgaenge();
    ASSERT_EQ(window.ActiveFramesRoot()->childCount(), 2);

    // Each request only queues its event and returns. The event is delivered when the event loop
    // next runs, which may be in the middle of the load.
    const struct {
        const char* name;
        std::function<void()> ask;
    } requests[] = {
        {"✕", [&] { QueueClick(window, FrameClosePoint(*frame, window)); }},
        {"node of another frame",
         [&] {
             // Child 0 is the contracts frame, opened first. The item's rectangle is in
             // coordinates of the tree's viewport and is mapped to the window, which is where the
             // click is sent.
             const QRect node = tree->visualItemRect(window.ActiveFramesRoot()->child(0));
             QueueClick(window, tree->viewport()->mapTo(&window, node.center()));
         }},
        {"end of the program", [&] { QCoreApplication::postEvent(window.windowHandle(), new QCloseEvent); }},
    };
    for (const auto& request : requests) {
        SCOPED_TRACE(request.name);
        // Unticks the account and empties the list, so that ticking it again after the request is
        // a real load.
        click(*frame, "CheckBox_Konto1");
        ASSERT_TRUE(shown(*frame).isEmpty());
        // The request waits in the event loop while the filter's box loads the list. The box is
        // clicked by its signal: a mouse press held by the test would take the queued click.
        request.ask();
        click(*frame, "CheckBox_Konto1");
        // Delivers what the load left in the queue, and FreeClosedMasterdataFrames() then deletes
        // frames that were closed. A frame that had given in to the request would be gone at the
        // next check, not just hidden.
        QCoreApplication::processEvents();
        FreeClosedMasterdataFrames();
        ASSERT_TRUE(alive);
        // The load has to finish as well: the same four rows as before the request, not a part of
        // them.
        EXPECT_EQ(shown(*frame), loaded);
        EXPECT_EQ(window.CurrentFrame(), frame);
        EXPECT_FALSE(frame->isHidden());
        EXPECT_EQ(window.ActiveFramesRoot()->childCount(), 2);
        EXPECT_TRUE(window.isVisible());
    }
}

TEST_F(InvoicesFrameTest, ExportRuleAndSelection)
{
    TFRAME_VERTRAEGE_RECHNUNGEN* frame = openFrame();
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->Action("Action_ExportDTA")->isEnabled());
    EXPECT_EQ(frame->AnzahlAusgewaehlt(), 0);
    // The tool buttons show images; the export's tells whether the filters allow it.
    for (const char* name : {"ToolButtonExportDTA", "ToolButtonEditRechnung"}) {
        const auto* button = frame->findChild<QToolButton*>(QLatin1String(name));
        EXPECT_FALSE(button->icon().isNull()) << name;
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly) << name;
    }
    // The cache key tells icons apart without comparing pixels. The key of the locked state is
    // kept to see the image change when the export is allowed and come back when it is not.
    const qint64 gesperrt = frame->ToolButtonExportDTA()->icon().cacheKey();
    onlyDebits(*frame);
    EXPECT_TRUE(frame->Action("Action_ExportDTA")->isEnabled());
    EXPECT_NE(frame->ToolButtonExportDTA()->icon().cacheKey(), gesperrt);
    // As soon as the filter allows the export, due debits are ticked by themselves: both go from 0
    // to 1 without a click.
    EXPECT_EQ(shown(*frame), (QStringList{S("VG00000952 Fällig LS 1"), S("VG00000951 Fällig LS 1")}));
    EXPECT_EQ(frame->AnzahlAusgewaehlt(), 2);

    // Space turns the current row over; selecting all twice restores marks and count.
    frame->ToggleSelection();
    EXPECT_EQ(frame->AnzahlAusgewaehlt(), 1);
    // Selecting all turns each mark over and does not set them all. From Jan 0 and Ida 1 it goes
    // to Jan 1 and Ida 0, so the count stays 1, and the second call leads back.
    frame->ExtSelectAll()->trigger();
    EXPECT_EQ(frame->AnzahlAusgewaehlt(), 1);
    EXPECT_EQ(shown(*frame), (QStringList{S("VG00000952 Fällig LS 1"), S("VG00000951 Fällig LS 0")}));
    frame->ExtSelectAll()->trigger();
    EXPECT_EQ(shown(*frame), (QStringList{S("VG00000952 Fällig LS 0"), S("VG00000951 Fällig LS 1")}));
    EXPECT_EQ(frame->AnzahlAusgewaehlt(), 1);

    // Paid invoices shown: no export, no selected row.
    click(*frame, "CheckBox_Bezahlt");
    EXPECT_FALSE(frame->Action("Action_ExportDTA")->isEnabled());
    EXPECT_EQ(frame->ToolButtonExportDTA()->icon().cacheKey(), gesperrt);
    EXPECT_EQ(frame->AnzahlAusgewaehlt(), 0);
    PresetDialogs boxes;
    // The action is disabled, but the button still takes the click and answers with the message.
    // The preset boxes have to exist before the click, as the message comes during it.
    frame->ToolButtonExportDTA()->click();
    EXPECT_TRUE(boxes.wasShown(S("Es wurden keine als Lastschrift exportierbaren Abrechnungen ausgewählt.")));
}

// In the state the screen opens in (every payment kind and "andere Kontoarten" ticked) no row can be
// ticked for a debit. A click on a row's box, or Space on it, says at the box and above the list
// what the filter needs, and ticks nothing; the hint follows the filter and goes once it allows.
TEST_F(InvoicesFrameTest, AClickOnABoxTheFilterDoesNotAllowSaysWhatItNeeds)
{
    TFRAME_VERTRAEGE_RECHNUNGEN* frame = openFrame();
    ASSERT_TRUE(frame);
    desk->window().resize(1280, 900);
    desk->window().showMainWindow();
    ASSERT_TRUE(ShowSettled(desk->window()));
    TZorvDevDbGrid* grid = frame->ZorvDevDbGrid_Masterdata();
    QLabel* hinweis = frame->Label_AuswahlHinweis();
    ASSERT_FALSE(hinweis->isVisible());
    const QStringList before = shown(*frame);
    const QString fehlt = S("Zur Auswahl für die Lastschrift bitte im Filter als Zahlungsart nur „Lastschrift“ "
                            "anhaken und den Haken bei „andere Kontoarten“ entfernen.");
    // The box of Ida's due row: by the mouse, then by Space on the row.
    const auto boxOfIda = [frame, grid] {
        Dataset& liste = frame->ADOQuery_Vertraege_Rechnungen();
        for (int row = 0; row < liste.recordCount(); ++row) {
            if (liste.rowDisplayText(row, liste.fieldByName(S("Vertrag_ID"))) == S("VG00000951") &&
                liste.rowValue(row, liste.fieldByName(S("Status"))).toInt() == 1)
                return grid->model()->index(row, 0);
        }
        return QModelIndex();
    };
    const QModelIndex ida = boxOfIda();
    ASSERT_TRUE(ida.isValid());
    // visualRect() is given in coordinates of the viewport, so the click goes to the viewport and
    // not to the grid.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(ida).center());
    EXPECT_TRUE(WaitUntil([hinweis] { return hinweis->isVisible(); }));
    EXPECT_EQ(hinweis->text(), fehlt);
    EXPECT_EQ(QToolTip::text(), fehlt);
    EXPECT_EQ(shown(*frame), before);
    // Tooltip and hint are taken away by hand. Otherwise the checks after Space would pass on what
    // the mouse click had left behind.
    QToolTip::hideText();
    hinweis->hide();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_TRUE(WaitUntil([hinweis] { return hinweis->isVisible(); }));
    EXPECT_EQ(hinweis->text(), fehlt);
    EXPECT_EQ(QToolTip::text(), fehlt);
    EXPECT_EQ(shown(*frame), before);

    // The hint follows the filter: the other payment kinds unticked, "andere Kontoarten" is left.
    for (const char* box : {"CheckBox_Barzahlung", "CheckBox_Rechnung", "CheckBox_Kartenzahlung"})
        click(*frame, box);
    // The hint stays on the screen without another click and names just the condition still open.
    // The part about the payment kinds is gone from its text.
    EXPECT_TRUE(hinweis->isVisible());
    EXPECT_EQ(hinweis->text(),
              S("Zur Auswahl für die Lastschrift bitte im Filter den Haken bei „andere Kontoarten“ entfernen."));
    // Allowed: the hint goes and a click on the box ticks it over.
    click(*frame, "CheckBox_AndereKonten");
    EXPECT_FALSE(hinweis->isVisible());
    const int selected = frame->AnzahlAusgewaehlt();
    // The filter has reloaded the list since the first lookup, and a model index must not be kept
    // over such a change. The row is therefore searched again.
    const QModelIndex idaNow = boxOfIda();
    ASSERT_TRUE(idaNow.isValid());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(idaNow).center());
    // The count falls by one because the row was ticked by itself when the filter allowed the
    // export, so the click takes the mark away.
    EXPECT_TRUE(WaitUntil([frame, selected] { return frame->AnzahlAusgewaehlt() == selected - 1; }));
    EXPECT_FALSE(hinweis->isVisible());
}

TEST_F(InvoicesFrameTest, AnEndedContractIsNotOpened)
{
    // Done before the frame is opened, so the list is read with the contract already ended. The
    // contract's row is found by Rezept_ID here, while the invoices name it Vertrag_ID.
    db().execute(S("UPDATE tab_vertraege SET istFertig = 1 WHERE Rezept_ID = 'VG00000953'"));
    TFRAME_VERTRAEGE_RECHNUNGEN* frame = openFrame();
    ASSERT_TRUE(frame);
    // KundeAnzeigen() works on the current row. This makes sure it is Karl's, the contract ended
    // above, or the message would be about another one.
    ASSERT_EQ(frame->ADOQuery_Vertraege_Rechnungen().fieldByName(S("Vertrag_ID")).asString(), S("VG00000953"));
    PresetDialogs boxes;
    frame->KundeAnzeigen(true);
    // Compares the whole list of messages, so a second box would fail the case too.
    EXPECT_EQ(boxes.texts(), std::vector<QString>{S("Der Vertrag ist fertig und kann nicht mehr geöffnet werden!")});
}

TEST_F(InvoicesFrameTest, ClosingTheExportDialogBeforeStartStoresNothing)
{
    TFRAME_VERTRAEGE_RECHNUNGEN* frame = openFrame();
    ASSERT_TRUE(frame);
    onlyDebits(*frame);
    ASSERT_EQ(frame->AnzahlAusgewaehlt(), 2);
    const int before = paid();
    for (const char* action : {"Action_ExportSEPA", "Action_ExportDTA"}) {
        // The checks inside the callback run only when the dialog appears. Without this flag the
        // case would pass if the action opened nothing.
        bool shownDialog = false;
        PresetModal<TFORM_DLG_VERTRAG_RECHNUNG_DTA>([&](TFORM_DLG_VERTRAG_RECHNUNG_DTA& dialog) {
            shownDialog = true;
            // The proposed name ends with the provider's bank code and account number, and the
            // extension follows the format. std::string on one side makes this a comparison of
            // text and not of two pointers.
            EXPECT_TRUE(dialog.FileName().endsWith(action == std::string("Action_ExportSEPA")
                                                       ? S("_37040044_532013000.xml")
                                                       : S("_37040044_532013000.DTA")));
            dialog.findChild<QPushButton*>(S("ButtonClose"))->click();
            return dialog.result();
        });
        frame->Action(action)->trigger();
        EXPECT_TRUE(shownDialog) << action;
        EXPECT_EQ(paid(), before) << action;
        // Closing leaves the marks alone, so the second action starts with the same two debits.
        EXPECT_EQ(frame->AnzahlAusgewaehlt(), 2) << action;
    }

    // Without a creditor identifier the SEPA export says so and shows no dialog.
    db().execute(S("DELETE FROM systab_global_values WHERE name = 'GID_DL00000050_BK00000051'"));
    // Takes any dialog that does appear, fails the case and answers with Rejected, so the run does
    // not hang in a modal loop.
    PresetAnyModal([](QDialog&) {
        ADD_FAILURE() << "a dialog was shown";
        return int(QDialog::Rejected);
    });
    PresetDialogs boxes;
    frame->ToolButtonExportDTA()->click();
    EXPECT_TRUE(boxes.wasShown(S("Keine Gläubiger-ID vorhanden - kontaktieren Sie den Support")));
    EXPECT_EQ(paid(), before);
}

TEST_F(InvoicesFrameTest, ExportDialogWritesTheFilesOrResetsOnFailure)
{
    TFRAME_VERTRAEGE_RECHNUNGEN* frame = openFrame();
    ASSERT_TRUE(frame);
    onlyDebits(*frame);
    QTemporaryDir folder;
    // The failing case has to come first: its debits stay unpaid and are exported by the second.
    // The paid numbers include Ida's January invoice, so 1 means nothing was stored and 3 means
    // both debits were.
    const struct {
        const char* what;
        QString file;
        const char* caption;
        int paid;
        int files;
    } cases[] = {
        {"into a missing folder", folder.filePath(S("fehlt/l.xml")), " Lastschrifterstellung fehlgeschlagen ", 1, 0},
        // A name without an extension gets the dialog's default one.
        {"into the folder", folder.filePath(S("l")), " Lastschrift-Datei wurde erstellt ", 3, 2},
    };
    for (const auto& c : cases) {
        PresetDialogs boxes;
        boxes.answerFile(c.file);
        // Copied out of the callback, because the dialog is no longer at hand when the action has
        // returned.
        QString caption;
        PresetModal<TFORM_DLG_VERTRAG_RECHNUNG_DTA>([&](TFORM_DLG_VERTRAG_RECHNUNG_DTA& dialog) {
            EXPECT_EQ(dialog.windowTitle(), S("Vertragsabrechnung - Lastschrift-Datei (S€PA) erstellen"));
            EXPECT_EQ(dialog.findChild<QLabel*>(S("LabelIBAN"))->text(), S("DE89370400440532013000"));
            dialog.findChild<QToolButton*>(S("ButtonFile"))->click();
            EXPECT_EQ(dialog.findChild<QLabel*>(S("LabelFile"))->text(),
                      c.file.endsWith(S(".xml")) ? c.file : c.file + S(".xml"));
            dialog.findChild<QPushButton*>(S("ButtonExport"))->click();
            caption = dialog.findChild<QGroupBox*>(S("GroupBoxProgress"))->title();
            // Closing is possible again after a failure as well as after a success; otherwise the
            // user would be stuck in the dialog.
            EXPECT_TRUE(dialog.findChild<QPushButton*>(S("ButtonClose"))->isEnabled());
            dialog.findChild<QPushButton*>(S("ButtonClose"))->click();
            return dialog.result();
        });
        frame->ToolButtonExportDTA()->click();
        EXPECT_EQ(caption, S(c.caption)) << c.what;
        EXPECT_EQ(paid(), c.paid) << c.what;
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), c.files) << c.what;
        // The error box belongs to the case that writes no file. The comparison also fails if it
        // appears on a success.
        EXPECT_EQ(boxes.wasShown(S("Fehler bei Lastschrifterstellung:")), c.files == 0) << c.what;
    }
    // The refresh shows the paid debits no more.
    EXPECT_EQ(frame->ADOQuery_Vertraege_Rechnungen().recordCount(), 0);
}

// The export dialog asked to go by its ✕ and Escape, and the frame behind it by its ✕ and another
// frame's node, while the debits are written: the export writes its file and marks every debit paid,
// the dialog stays until "Schließen", and the frame is still there.
TEST_F(InvoicesFrameTest, TheDebitExportGoesToItsEndWhateverIsAskedMeanwhile)
{
    TFORM_HF& window = desk->window();
    window.resize(1280, 800);
    window.show();
    // The contracts frame is opened beforehand, so that there is another frame's node to click
    // during the export.
    window.findChild<QAction*>(S("Action_Show_FRAME_Vertraege"))->trigger();
    TFRAME_VERTRAEGE_RECHNUNGEN* frame = openFrame();
    ASSERT_TRUE(frame);
    onlyDebits(*frame);
    const QPointer<TFRAME_VERTRAEGE_RECHNUNGEN> alive(frame);
    QTemporaryDir folder;
    EventLoopDialogs boxes;
    boxes.answerFile(folder.filePath(S("l.xml")));
    QueuedLeaving queued;
    // -1 cannot equal a number of queued requests, so the check below also fails when the dialog
    // was not shown at all.
    int takenDuringExport = -1;
    PresetModal<TFORM_DLG_VERTRAG_RECHNUNG_DTA>([&](TFORM_DLG_VERTRAG_RECHNUNG_DTA& dialog) {
        return ExecWithWork(dialog, [&] {
            // The file is chosen before anything is queued. The requests then wait for the event
            // loop that runs during the export, not for the one of the file choice.
            dialog.findChild<QToolButton*>(S("ButtonFile"))->click();
            queued.closeWindow(dialog);
            queued.pressKey(dialog, Qt::Key_Escape);
            queued.clickFrameClose(window, *frame);
            queued.clickOtherFrameNode(window, *frame);
            dialog.findChild<QPushButton*>(S("ButtonExport"))->click();
            // Read directly after the export returns, before more events are handled, so it counts
            // just what was delivered while the debits were written.
            takenDuringExport = queued.taken();
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(dialog.findChild<QGroupBox*>(S("GroupBoxProgress"))->title(),
                      S(" Lastschrift-Datei wurde erstellt "));
            dialog.findChild<QPushButton*>(S("ButtonClose"))->click();
        });
    });
    frame->ToolButtonExportDTA()->click();
    // If the export let no events run, the requests would arrive later and the case would prove
    // nothing. This makes sure that all of them really came in between.
    EXPECT_EQ(takenDuringExport, queued.queued()) << "asked while the export let events run";
    EXPECT_EQ(paid(), 3);
    // One chosen name gives two files here, since Ida's and Jan's debits go into separate SEPA
    // files.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2);
    FreeClosedMasterdataFrames();
    ASSERT_TRUE(alive);
    EXPECT_EQ(window.CurrentFrame(), frame);
    EXPECT_EQ(desk->manager().FrameCount(), 2);
}

TEST_F(InvoicesFrameTest, DtausFileThroughTheDialog)
{
    TFRAME_VERTRAEGE_RECHNUNGEN* frame = openFrame();
    ASSERT_TRUE(frame);
    onlyDebits(*frame);
    QTemporaryDir folder;
    PresetDialogs boxes;
    boxes.answerFile(folder.filePath(S("l.DTA")));
    PresetModal<TFORM_DLG_VERTRAG_RECHNUNG_DTA>([](TFORM_DLG_VERTRAG_RECHNUNG_DTA& dialog) {
        EXPECT_EQ(dialog.windowTitle(), S("Vertragsabrechnung - Lastschrift-Datei (DTA) erstellen"));
        // The DTA format does without the creditor identifier, so its label stays empty although
        // the identifier is stored for this account.
        EXPECT_EQ(dialog.findChild<QLabel*>(S("LabelGID"))->text(), QString());
        EXPECT_EQ(dialog.findChild<QLabel*>(S("LabelKIH"))->text(), S("Reha Nord GmbH"));
        dialog.findChild<QToolButton*>(S("ButtonFile"))->click();
        dialog.findChild<QPushButton*>(S("ButtonExport"))->click();
        EXPECT_EQ(dialog.findChild<QGroupBox*>(S("GroupBoxProgress"))->title(),
                  S(" Lastschrift-Datei wurde erstellt "));
        // The bar moves by one for each debit that was taken over, and here both were.
        EXPECT_EQ(dialog.ProgressBar()->value(), 2);
        dialog.findChild<QPushButton*>(S("ButtonClose"))->click();
        return dialog.result();
    });
    frame->Action("Action_ExportDTA")->trigger();
    // A, two C records and E.
    EXPECT_EQ(QFileInfo(folder.filePath(S("l.DTA"))).size(), 128 + 2 * 256 + 128);
    // Ida's January invoice and the two debits just exported.
    EXPECT_EQ(paid(), 3);
    EXPECT_FALSE(boxes.wasShown(S("Fehler")));
}

// What an export wrote and what it refused stays in the dialog until it is closed; the bar is
// full only when every selected debit went into a file, and every file written is named.
TEST_F(InvoicesFrameTest, ExportDialogSaysWhatWentAndWhatDidNot)
{
    TFRAME_VERTRAEGE_RECHNUNGEN* frame = openFrame();
    ASSERT_TRUE(frame);
    onlyDebits(*frame);
    // Each round exports the same two debits, with none, one or both of the accounts broken. When
    // Jan is refused, l_ELAS.xml is missing and l_FLAS.xml remains, so the first holds his debit
    // and the second Ida's.
    const struct {
        const char* what;
        const char* action;
        QStringList broken; // accounts with an account number a bank refuses
        const char* caption;
        // Number of debits that went into a file. It is checked against the progress bar and again
        // as the rise in paid invoices.
        int bar;
        QStringList said;
        QStringList files;
    } cases[] = {
        {"SEPA, every debit",
         "Action_ExportSEPA",
         {},
         " Lastschrift-Datei wurde erstellt ",
         2,
         {S("Alle ausgewählten Abrechnungen (2) wurden übernommen.")},
         {S("l_ELAS.xml"), S("l_FLAS.xml")}},
        {"SEPA, Jan refused",
         "Action_ExportSEPA",
         {S("BK00000952")},
         " Lastschrift-Datei unvollständig erstellt ",
         1,
         {S("1 von 2 ausgewählten Abrechnungen wurden übernommen."), S("Nicht übernommen:"),
          S("Vertr.Nr. 0100000952, Jäger, Jan: Ungültige IBAN des Zahlungspflichtigen")},
         {S("l_FLAS.xml")}},
        {"SEPA, every debit refused",
         "Action_ExportSEPA",
         {S("BK00000951"), S("BK00000952")},
         " Keine Lastschrift-Datei erstellt ",
         0,
         {S("Es wurde keine Lastschrift-Datei geschrieben"), S("Vertr.Nr. 0100000951, Imhof, Ida: Ungültige IBAN"),
          S("Vertr.Nr. 0100000952, Jäger, Jan: Ungültige IBAN")},
         {}},
        {"DTAUS, every debit refused",
         "Action_ExportDTA",
         {S("BK00000951"), S("BK00000952")},
         " Keine Lastschrift-Datei erstellt ",
         0,
         {S("Es wurde keine Lastschrift-Datei geschrieben"),
          S("Vertr.Nr. 0100000951, Imhof, Ida: Ungültige Kontonummer")},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the round before: the February invoices stored by its export go, the January rows
        // stay. The debits are due again and paid() is back to 1.
        db().execute(S("DELETE FROM tab_vertraege_rechnungen WHERE Vertrag_ID LIKE 'VG0000095_' AND IntervallEnde > "
                       "'2025-01-31'"));
        // Restores the account numbers as SetUp() built them, with the same shift by one: for
        // BK00000951 it is 951 + 1 = 952, which gives 6484898952.
        db().execute(S("UPDATE tab_bankverbindungen SET Kontonummer = CONCAT('6484898', RIGHT(BK_ID, 3) + 1) "
                       "WHERE BK_ID IN ('BK00000951', 'BK00000952')"));
        for (const QString& bk : c.broken)
            db().execute(S("UPDATE tab_bankverbindungen SET Kontonummer = '12X4567' WHERE BK_ID = ?"), {bk});
        // The tables were changed behind the frame's back, so it has to read them again. Both
        // debits are ticked even with a broken account, as the number is checked during the export
        // and not in the list.
        frame->RefreshVertraegeRechnungen();
        ASSERT_EQ(frame->AnzahlAusgewaehlt(), 2);
        // A new folder for each round, so the list of files below holds nothing from an earlier
        // one.
        QTemporaryDir folder;
        const bool sepa = c.action == std::string("Action_ExportSEPA");
        PresetDialogs boxes;
        boxes.answerFile(folder.filePath(sepa ? S("l.xml") : S("l.DTA")));
        QString caption;
        QString said;
        QString fileLabel;
        // Several cases expect 0, so the start value must differ from it; otherwise a dialog that
        // was not shown would go unnoticed.
        int bar = -1;
        bool memoShown = false;
        PresetModal<TFORM_DLG_VERTRAG_RECHNUNG_DTA>([&](TFORM_DLG_VERTRAG_RECHNUNG_DTA& dialog) {
            dialog.findChild<QToolButton*>(S("ButtonFile"))->click();
            dialog.findChild<QPushButton*>(S("ButtonExport"))->click();
            caption = dialog.findChild<QGroupBox*>(S("GroupBoxProgress"))->title();
            bar = dialog.ProgressBar()->value();
            const auto* memo = dialog.findChild<QPlainTextEdit*>(S("MemoErgebnis"));
            // isHidden() tells whether the memo itself was hidden. isVisible() would also depend
            // on the dialog being on the screen.
            memoShown = !memo->isHidden();
            said = memo->toPlainText();
            fileLabel = dialog.findChild<QLabel*>(S("LabelFile"))->text();
            dialog.findChild<QPushButton*>(S("ButtonClose"))->click();
            return dialog.result();
        });
        frame->Action(c.action)->trigger();
        EXPECT_EQ(caption, S(c.caption));
        EXPECT_EQ(bar, c.bar);
        EXPECT_TRUE(memoShown);
        for (const QString& part : c.said)
            EXPECT_TRUE(said.contains(part)) << said.toStdString();
        // Compares the exact names, in the order of entryList(), which sorts by name. A file left
        // over from a refused debit would fail here.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), c.files);
        for (const QString& file : c.files) {
            EXPECT_TRUE(fileLabel.contains(QDir::toNativeSeparators(folder.filePath(file)))) << fileLabel.toStdString();
            EXPECT_TRUE(said.contains(QDir::toNativeSeparators(folder.filePath(file)))) << said.toStdString();
        }
        // Only debits that went into a file may become paid. With Jan refused this is 1 + 1 = 2,
        // with both refused it stays at 1.
        EXPECT_EQ(paid(), 1 + c.bar);
    }
}

TEST_F(InvoicesFrameTest, TheExportButtonFollowsTheRightOfTheDtaExport)
{
    // A user of the group "Empfang" whose definition hides editing and disables the export.
    db().execute(S("DELETE FROM systab_benutzergruppe_rechte"));
    // The definition names the frame's class as its root and the actions as elements below it.
    // Enabled and Visible are separate rights, and the checks tell them apart: the export button
    // is greyed, the edit button is gone.
    Rows(db())
        .row("systab_benutzergruppe_rechte")
        .set("Benutzergruppe_ID", 2)
        .set("Rootobject", "TFRAME_VERTRAEGE_RECHNUNGEN")
        .set("Definition", S("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TFRAME_VERTRAEGE_RECHNUNGEN>"
                             "<Action_ExportDTA Enabled=\"False\"/><Action_Rechnung_Edit Visible=\"False\"/>"
                             "</TFRAME_VERTRAEGE_RECHNUNGEN>"))
        .insert();
    // A reference to the window's own user, changed in place. This has to happen before
    // openFrame(), so that the frame is opened for a user of group 2, the group of the row above,
    // at location 1, where the contracts are.
    TZorvBenutzerClass& user = desk->window().currentUser();
    user.IstAdmin = false;
    user.Benutzergruppen_ID = 2;
    user.StandortListe = {S("1")};
    TFRAME_VERTRAEGE_RECHNUNGEN* frame = openFrame();
    ASSERT_TRUE(frame);
    onlyDebits(*frame);
    // With two debits ticked the filter does allow the export. That the button is disabled
    // therefore comes from the right and not from the export rule.
    ASSERT_EQ(frame->AnzahlAusgewaehlt(), 2);
    EXPECT_FALSE(frame->ToolButtonExportDTA()->isHidden());
    EXPECT_FALSE(frame->ToolButtonExportDTA()->isEnabled());
    EXPECT_FALSE(frame->Action("Action_ExportDTA")->isEnabled());
    EXPECT_TRUE(frame->findChild<QToolButton*>(S("ToolButtonEditRechnung"))->isHidden());
    PresetAnyModal([](QDialog&) {
        ADD_FAILURE() << "a dialog was shown";
        return int(QDialog::Rejected);
    });
    // The definition names Action_ExportDTA alone, yet the SEPA action must not open a dialog
    // either. Otherwise the right could be passed by through the second format.
    frame->Action("Action_ExportSEPA")->trigger();
    frame->Action("Action_ExportDTA")->trigger();
}

} // namespace
