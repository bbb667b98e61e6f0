// "Übersicht der Verträge" on the demo database: every mode with its column, the details that
// wait for the moves to pause, "Laufzeit" keeping the selected contract, the ended contract
// refused and the report's variables.
#include <QAbstractItemModelTester>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include "components/grid/db_grid.h"
#include "components/grid/grid_column.h"
#include "components/panels/chevron_panel.h"
#include "contracts/overview/vertraege_frame.h"
#include "contracts_desk_test.h"
#include "customers/interfaces/contracts.h"
#include "data/core/db_connection.h"
#include "data/session/login_check.h"
#include "reports/run/zorv_dev_report.h"
#include "support/preset_dialogs.h"
#include "support/qstring_print.h"
#include "support/rows.h"
#include "support/text.h"

namespace {

// The mode, not the look of the raw value, decides how it is shown. In OffenePosten the value is
// an amount in cents: "5050" becomes "50,50 EUR" and "7" is padded to "0,07 EUR", with the same
// number kept in flexInt. In Abschluss the same "5050" stays plain text and flexInt is 0. A null
// amount gives an empty text rather than "0,00 EUR".
TEST(VertraegeFlex, WhatTheColumnShows)
{
    const struct {
        VertraegeModus modus;
        QVariant flx;
        const char* flex;
        qint64 flexInt;
    } cases[] = {
        {VertraegeModus::OffenePosten, QVariant(S("5050")), "50,50 EUR", 5050},
        {VertraegeModus::OffenePosten, QVariant(S("7")), "0,07 EUR", 7},
        {VertraegeModus::OffenePosten, QVariant(), "", 0},
        {VertraegeModus::Beendet, QVariant(S("15.03.2026")), "15.03.2026", 0},
        {VertraegeModus::Abschluss, QVariant(S("5050")), "5050", 0},
    };
    for (const auto& c : cases) {
        const VertraegeFlexWert wert = VertraegeFlex(c.modus, c.flx);
        EXPECT_EQ(wert.flex, QString::fromUtf8(c.flex)) << c.flx.toString().toStdString();
        EXPECT_EQ(wert.flexInt, c.flexInt);
    }
}

// Records the term dialog's calls and moves the contract's end, as a changed term does.
class TermSpy : public ContractTermService {
public:
    bool EditVertragLaufzeit(QWidget*, const QString& vertragId, int standortId, const QString& caption) override
    {
        calls << vertragId + u' ' + QString::number(standortId) + u' ' + caption;
        // The new end goes straight to the table, past the frame, so the list can show it only
        // after reading its rows again.
        DbConnection::main()->execute(S("UPDATE tab_vertraege SET GueltigBis='2031-01-31' WHERE Rezept_ID=") + u'\'' +
                                      vertragId + u'\'');
        // True reports a changed term to the caller.
        return true;
    }
    QStringList calls;
};

// Opens the overview on the contracts desk. The ASSERT in SetUp keeps a test body from running
// with a null frame.
class VertraegeFrameTest : public ContractsDeskTest {
protected:
    void SetUp() override
    {
        ContractsDeskTest::SetUp();
        frame = desk->open<TFRAME_Vertraege>(S("FRAME_VERTRAEGE"));
        ASSERT_TRUE(frame);
        // The period reaches from 2020 to a year from now so that it takes in the demo contracts
        // concluded or ended in that span. The report test relies on its first day, 01.01.2020.
        frame->SetZeitraum(D("2020-01-01"), QDate::currentDate().addYears(1));
    }
    // The locations of the contracts "alle Standorte" lists in the mode "Alle".
    QSet<int> listedLocations()
    {
        // Leaves the frame changed: "alle Standorte" and the mode "Alle" stay chosen afterwards,
        // and the walk below leaves the cursor at the end of the list. A caller that needs a
        // current row has to position the list again.
        frame->ChooseStandort(0);
        frame->ChooseModus(VertraegeModus::Alle);
        Dataset& vg = frame->ClientDataSet_VG();
        QSet<int> standorte;
        for (vg.first(); !vg.eof(); vg.next())
            standorte << vg.fieldByName(S("Standort_ID")).asInteger();
        return standorte;
    }
    TFRAME_Vertraege* frame = nullptr;
};

// Runs through the modes on one open frame and compares the grid, the filter field and the sum
// panel with what SetupFlexColumn says for the mode. Sorting and the name search follow on the
// same frame.
TEST_F(VertraegeFrameTest, EveryModeOnTheDemo)
{
    EXPECT_EQ(frame->ComboBox_Selektion()->currentText(), S("Abschluss"));
    EXPECT_EQ(frame->ComboBox_Standorte()->itemText(0), S("alle Standorte"));
    // The tester stays attached to the grid's model for the whole test and checks it whenever the
    // model signals a change. In Fatal mode an inconsistent reload aborts the run instead of only
    // logging.
    QAbstractItemModelTester tester(frame->ZorvDevDbGrid_Masterdata()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    Dataset& vg = frame->ClientDataSet_VG();
    TZorvDevColumn* flex = frame->ZorvDevDbGrid_Masterdata()->Columns().FindByField(S("flex"));
    // The loop needs the modes numbered from 0 without gaps and Zeitraum as the last one. A mode
    // added behind it would not be tested.
    for (int m = 0; m <= static_cast<int>(VertraegeModus::Zeitraum); ++m) {
        const auto modus = static_cast<VertraegeModus>(m);
        const std::string name = VertraegeModusText(modus).toStdString();
        // No demo contract runs through the long period: "Zeitraum" asks for this month.
        if (modus == VertraegeModus::Zeitraum)
            frame->SetZeitraum(QDate::currentDate(), QDate::currentDate());
        // Has to follow SetZeitraum, since choosing the mode is what the checks below rely on to
        // fill the list. The period narrowed for Zeitraum stays in force for the rest of the test.
        frame->ChooseModus(modus);
        // Without rows the loop below would pass without checking anything.
        EXPECT_GT(vg.recordCount(), 0) << name;
        EXPECT_EQ(flex->Visible(), SetupFlexColumn(modus).visible) << name;
        EXPECT_EQ(frame->Edit_Flex()->isHidden(), SetupFlexColumn(modus).filterLabel.isEmpty()) << name;
        EXPECT_EQ(frame->Panel_SummeOP()->isHidden(), modus != VertraegeModus::OffenePosten) << name;
        // OffenePosten is checked for its amount only and not for istFertig, because an ended
        // contract can still owe money. Beendet must list finished contracts, the remaining modes
        // unfinished ones.
        for (vg.first(); !vg.eof(); vg.next()) {
            const QString text = vg.fieldByName(S("flex")).asString();
            if (modus == VertraegeModus::OffenePosten)
                EXPECT_TRUE(text.endsWith(S(" EUR"))) << text.toStdString();
            else if (modus == VertraegeModus::Beendet)
                EXPECT_NE(vg.fieldByName(S("istFertig")).asInteger(), 0) << text.toStdString();
            else
                EXPECT_EQ(vg.fieldByName(S("istFertig")).asInteger(), 0) << name;
        }
        if (modus == VertraegeModus::OffenePosten) {
            // The listed amounts add up to the requested and reminded invoices at the location.
            const qint64 cents =
                db().scalar(S("SELECT ROUND(100*SUM(ZahlungsBetrag)) FROM tab_vertraege_rechnungen vr JOIN "
                              "tab_kunden k JOIN tab_vertraege r ON r.Kunden_ID=k.Kunden_ID AND "
                              "r.StandortID=k.StandortID ON r.Rezept_ID=vr.Vertrag_ID AND r.StandortID=vr.Standort_ID "
                              "WHERE vr.Status IN(2,3) AND vr.Standort_ID=1"))
                    .toLongLong();
            EXPECT_GT(cents, 0);
            EXPECT_EQ(frame->SummeOP().cents(), cents);
        }
    }

    // The grid's sort is the list's.
    frame->ChooseModus(VertraegeModus::Alle);
    EXPECT_EQ(vg.sortKeys().value(0).field, S("Kunde"));
    TZorvDevColumn* kunde = frame->ZorvDevDbGrid_Masterdata()->Columns().FindByField(S("Kunde"));
    // Setting the column's state is only half of a sort; BuildSortIndex then carries it over to
    // the list.
    kunde->SetSortState(TZorvDevSorting::ssDescending);
    frame->BuildSortIndex();
    bool kundeAbsteigend = false;
    // The key is looked for at any position, so the test does not fix which other keys the grid
    // puts before or after it.
    for (const SortKey& key : vg.sortKeys())
        kundeAbsteigend = kundeAbsteigend || (key.field == S("Kunde") && key.descending);
    EXPECT_TRUE(kundeAbsteigend) << frame->ZorvDevDbGrid_Masterdata()->GetSortText().toStdString();

    // A name search that tries to leave its literal finds nothing.
    frame->Edit_Suchen()->setText(S("x\\' OR 1=1 --"));
    // Backslash and quote must both be taken as plain characters. Doubling the quote alone would
    // turn \' into \'', where the first quote is escaped and the second one closes the literal.
    frame->LoadVertraege();
    EXPECT_EQ(vg.recordCount(), 0);
    // With no contract listed there is nothing to detail, so the panel goes away.
    EXPECT_TRUE(frame->ZorvDevChevronPanel_Details()->isHidden());
}

TEST_F(VertraegeFrameTest, DetailsWaitForTheMovesToPause)
{
    frame->ChooseModus(VertraegeModus::Alle);
    Dataset& vg = frame->ClientDataSet_VG();
    ASSERT_GT(vg.recordCount(), 2);
    frame->ZorvDevChevronPanel_Details()->SetExpanded(true);
    // Expanding the panel may read the details at once or start the timer; the test accepts both.
    ASSERT_TRUE(frame->ADOQuery_Details().active() || frame->Timer_RefreshDetails()->isActive());

    // Keyboard moves: nothing is read until the timer runs out.
    QSignalSpy fired(frame->Timer_RefreshDetails(), &QTimer::timeout);
    vg.first();
    // The count is taken after first(), so that only the two moves that follow are measured.
    const qint64 before = DbConnection::statementCount();
    vg.next();
    vg.next();
    EXPECT_EQ(DbConnection::statementCount(), before);
    EXPECT_TRUE(frame->Timer_RefreshDetails()->isActive());
    EXPECT_EQ(frame->Timer_RefreshDetails()->interval(), 200);
    // wait() runs the event loop, without which the timer could not fire. Ten times the interval
    // leaves room for a slow machine.
    ASSERT_TRUE(fired.wait(2000));
    ASSERT_TRUE(frame->ADOQuery_Details().active());
    // Two moves end in one statement: the second move does not add a read of its own.
    EXPECT_EQ(DbConnection::statementCount(), before + 1);
    // A null OP means that nothing is open, and the amount's panel is hidden then.
    EXPECT_EQ(frame->Panel_OP()->isHidden(), frame->ADOQuery_Details().fieldByName(S("OP")).isNull());
    // Frank owes 79,80 EUR.
    frame->Edit_Suchen()->setText(S("frank"));
    frame->LoadVertraege();
    // Checked without waiting, so reloading the list has to bring the details up to date by
    // itself.
    EXPECT_EQ(frame->findChild<QLabel*>(S("Label_OP"))->text(), S("79,80 EUR"));
    EXPECT_FALSE(frame->Panel_OP()->isHidden());
    frame->Edit_Suchen()->clear();
    frame->LoadVertraege();
    EXPECT_TRUE(frame->Memo_Kontakt()->toPlainText().isEmpty() ||
                !frame->Memo_Kontakt()->toPlainText().contains(u'\r'));

    // The tool bar's moves read at once.
    frame->Action_MasterData_First()->trigger();
    EXPECT_TRUE(frame->ADOQuery_Details().active());
    EXPECT_FALSE(frame->Timer_RefreshDetails()->isActive());
    // The caption starts with the customer of the current row, which ties the details to the row
    // moved to.
    EXPECT_TRUE(frame->ZorvDevChevronPanel_Details()->Caption().startsWith(vg.fieldByName(S("Kunde")).asString()));
}

TEST_F(VertraegeFrameTest, LaufzeitKeepsThePositionAndEndedContractsAreRefused)
{
    TermSpy spy;
    ContractTermService* installed = ContractTermService::Installed();
    // Has to be in place before the action is triggered, as the frame reaches the term dialog
    // through the installed service.
    ContractTermService::Install(&spy);
    frame->ChooseModus(VertraegeModus::Alle);
    Dataset& vg = frame->ClientDataSet_VG();
    ASSERT_GT(vg.recordCount(), 2);
    // The last row but one is neither the first nor the last of more than two rows, so a reload
    // that merely jumps to an end of the list would be noticed.
    vg.last();
    vg.prior();
    const QString vertragId = vg.fieldByName(S("Vertrag_ID")).asString();
    const int standort = vg.fieldByName(S("Standort_ID")).asInteger();
    frame->Action("Action_Laufzeit")->trigger();
    // Put back once the action has run, because the spy lives only as long as this test.
    ContractTermService::Install(installed);
    EXPECT_EQ(spy.calls, QStringList{vertragId + u' ' + QString::number(standort) + S(" Laufzeit")});
    // The row is found again by its contract although the whole list was reloaded in between.
    EXPECT_EQ(vg.fieldByName(S("Vertrag_ID")).asString(), vertragId);
    EXPECT_EQ(vg.fieldByName(S("GueltigBis")).asDate(), D("2031-01-31")) << "the list was read again";

    frame->ChooseModus(VertraegeModus::Beendet);
    ASSERT_GT(vg.recordCount(), 0);
    // Must exist before VertragOeffnen so that the message is recorded here.
    PresetDialogs boxes;
    frame->VertragOeffnen();
    // An ASSERT, since the next line reads the first box.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, S("Der Vertrag ist beendet und kann nicht angezeigt werden.\n\rReaktivieren Sie "
                                       "den Vertrag gegebenenfalls über den Dialog Laufzeit."));

    ZorvDevReport report;
    // The report takes its texts from the mode chosen last, here Beendet, whose column is headed
    // "Endedatum". The start of the period is handed over both as text and as a date.
    frame->BeforeReport(report);
    EXPECT_EQ(report.Variable(S("FilterBezeichnung")).toString(), S("Beendet"));
    EXPECT_EQ(report.Variable(S("FlexFieldCaption")).toString(), S("Endedatum"));
    EXPECT_EQ(report.Variable(S("ZeitraumVonAsString")).toString(), S("01.01.2020"));
    EXPECT_EQ(report.Variable(S("ZeitraumVonAsDate")).toDate(), D("2020-01-01"));
    EXPECT_EQ(report.Variable(S("Standort")).toString(), S("Mitte")) << "the current location is chosen at the start";
    ASSERT_TRUE(frame->CanPrint());
}

// "alle Standorte" covers every location for a supervisor only; an administrator, like any other
// user, sees his own locations, and a user without any sees none.
TEST_F(VertraegeFrameTest, OnlySupervisorsSeeEveryLocation)
{
    Rows rows(db());
    // Gives location 2 a contract signed today, so that a location missing from a result is due to
    // the user's rights and not to missing data.
    rows.customer(S("KN00009902"), S("Nele"), S("Nordhoff")).at(2).insert();
    rows.contract(S("VG00009902"), S("KN00009902")).at(2).signedOn(QDate::currentDate()).insert();
    // An administrator with the list {"1"} gets two choices, "alle Standorte" and his own
    // location. The entry "-1" brings a supervisor both locations, but leaves a user without
    // rights with "alle Standorte" alone and an empty list.
    const struct {
        bool admin;
        bool supervisor;
        QStringList standorte;
        int choices; // with "alle Standorte"
        QSet<int> listed;
    } cases[] = {
        {true, false, {S("1")}, 2, {1}},
        {false, true, {S("-1")}, 3, {1, 2}},
        {false, false, {S("2")}, 2, {2}},
        {false, false, {S("-1")}, 1, {}},
    };
    TZorvBenutzerClass& user = desk->window().currentUser();
    for (const auto& c : cases) {
        user.IstAdmin = c.admin;
        user.Supervisor = c.supervisor;
        user.StandortListe = c.standorte;
        // The choices are built from the user's rights, so they have to be loaded again after the
        // user was changed.
        frame->LoadStandorte();
        EXPECT_EQ(frame->ComboBox_Standorte()->count(), c.choices) << c.standorte.join(u',').toStdString();
        EXPECT_EQ(listedLocations(), c.listed) << "admin " << c.admin << ", supervisor " << c.supervisor;
    }
}

// A user who is neither supervisor nor administrator and may see "Mitte" and "Nord" sees the
// contracts of both; of a contract at "Nord" only the term dialog opens from the menu.
TEST_F(VertraegeFrameTest, TwoLocationsOfAnOrdinaryUser)
{
    Rows rows(db());
    rows.customer(S("KN00009901"), S("Nora"), S("Nordmann")).at(2).insert();
    rows.contract(S("VG00009901"), S("KN00009901")).at(2).signedOn(QDate::currentDate()).insert();
    TZorvBenutzerClass& user = desk->window().currentUser();
    user.IstAdmin = false;
    user.Supervisor = false;
    user.StandortListe = {S("1"), S("2")};
    frame->LoadStandorte();
    EXPECT_EQ(frame->ComboBox_Standorte()->count(), 3);
    EXPECT_EQ(listedLocations(), (QSet<int>{1, 2}));
    Dataset& vg = frame->ClientDataSet_VG();
    // With rows of two locations in the list, the column that tells them apart has to be visible.
    EXPECT_TRUE(frame->ZorvDevDbGrid_Masterdata()->Columns().FindByField(S("Standort"))->Visible());

    // The actions follow the current row, so the list is moved to the contract at "Nord" before
    // they are checked.
    ASSERT_TRUE(vg.locate(S("Vertrag_ID"), S("VG00009901")));
    EXPECT_EQ(vg.fieldByName(S("Standort")).asString(), S("Nord"));
    for (const char* name : {"Action_Kundenformular", "Action_Vertrag", "Action_Bemerkungen"})
        EXPECT_FALSE(frame->Action(name)->isEnabled()) << name;
    EXPECT_TRUE(frame->Action("Action_Laufzeit")->isEnabled());
    vg.first();
    // The check of the action below means something only if the first row really is at location 1.
    EXPECT_EQ(vg.fieldByName(S("Standort_ID")).asInteger(), 1);
    EXPECT_TRUE(frame->Action("Action_Kundenformular")->isEnabled());
}

} // namespace
