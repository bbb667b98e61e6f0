/*
 * Drives the editor frame for rehabilitation sport and functional training against a database and
 * checks what it shows, what its dataset holds and what a save leaves in tab_rezepte. A test
 * usually shapes a row by SQL, opens the frame on it, then acts through named child widgets or the
 * dataset. SQL that is to shape what the frame shows has to run before the opening, because the
 * frame reads its row then. Edits can be read from the dataset before the save and from the table
 * after it. Two tests go on to a PDF and search its text.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "components/panels/tabs_control.h"
#include "contracts/controlling/controlling_sql.h"
#include "data/core/db_connection.h"
#include "data/dataset/dataset.h"
#include "data/session/consent_printer.h"
#include "prescriptions/editor/rezept_frame_2011.h"
#include "prescriptions_test_support.h"
#include "reports/consent/consent_declaration_report.h"
#include "reports/engine/report_data.h"
#include "reports/engine/report_output.h"
#include "reports/run/zorv_dev_report.h"
#include "support/drop_downs.h"
#include "support/rows.h"
#include "support/typing.h"
#include "support/visit_month_checks.h"

namespace {

class Frame2011 : public PrescriptionTest {
protected:
    TFRAME_Rezept_REHA_FUNKTION_2011* frame(const char* id) { return open<TFRAME_Rezept_REHA_FUNKTION_2011>(S(id)); }
    // findChild returns nullptr for a name that does not match, so renaming a control in the frame
    // means changing the strings in these tests too.
    static QCheckBox* box(QWidget* frame, const char* name) { return frame->findChild<QCheckBox*>(S(name)); }
    // Reads the frame's own row and so sees edits not yet saved; text() and count() ask the
    // database instead.
    static int value(TFRAME_Rezept_DEFAULT* frame, const char* field)
    {
        return frame->ADOQuery_Rezept().fieldByName(S(field)).asInteger();
    }
};

// Prints the declarations into a PDF file.
class PdfConsentPrinter : public ConsentPrinter {
public:
    explicit PdfConsentPrinter(QString file) : m_file(std::move(file)) {}
    void PrintConsentDeclarations(const std::vector<ConsentDeclaration>& declarations) override
    {
        // All declarations of one call go into one document, and a second call on the same printer
        // writes to the same path.
        WriteReportPdf(ConsentDeclarationReport::Prepare(declarations), m_file);
    }

private:
    QString m_file;
};

// One frame class serves both kinds. Rehabilitation sport has two recommendation tabs and
// functional training one, so later tabs move up: Rezeptverlauf is index 4 in the first and index
// 3 in the second.
TEST_F(Frame2011, TabsColoursAndTheDiagnosesBox)
{
    auto* reha = frame("RR00000001");
    EXPECT_EQ(reha->TabSet_Rezept()->TabItems(),
              (QStringList{S("Basisdaten"), S("Empfohlener Rehasport"), S("Empfohlener Herzsport"),
                           S("Kostenübernahme"), S("Rezeptverlauf"), S("Verwaltung")}));
    EXPECT_EQ(reha->BackgroundColor(), QColor(0xFC, 0xD3, 0xC1));
    EXPECT_EQ(reha->TextColor(), QColor(0xED, 0x22, 0x26));
    EXPECT_EQ(reha->FormVersion(), 2);
    // A diagnosis is given: the box stays unticked and the diagnoses locked.
    EXPECT_FALSE(box(reha, "CheckBox_Diagnosen_aktiv")->isChecked());
    EXPECT_FALSE(reha->findChild<QWidget*>(S("DBMemo_Diagnose2"))->isEnabled());

    auto* ft = frame("FR00000005");
    EXPECT_EQ(ft->TabSet_Rezept()->TabItems(),
              (QStringList{S("Basisdaten"), S("Empfohlenes Funktionstraining"), S("Kostenübernahme"),
                           S("Rezeptverlauf"), S("Verwaltung")}));
    EXPECT_EQ(ft->BackgroundColor(), QColor(0xCD, 0xE7, 0xCA));
    // The opposite case: the box opens ticked, and the second diagnosis can be edited.
    EXPECT_TRUE(box(ft, "CheckBox_Diagnosen_aktiv")->isChecked());
    EXPECT_TRUE(ft->findChild<QWidget*>(S("DBMemo_Diagnose2"))->isEnabled());
    // Choosing the tab is enough to switch the page and have the visits loaded; the test makes no
    // load call of its own.
    ft->TabSet_Rezept()->SetTabIndex(3);
    EXPECT_EQ(ft->CurrentPage(), ft->Page_Rezeptverlauf());
    EXPECT_TRUE(ft->RezeptverlaufLoaded());
}

TEST_F(Frame2011, AnApprovalCodeSetsThePeriodAndTheUnits)
{
    // Code, end of period and count start out empty, so the values checked below can come from
    // nothing but the boxes clicked.
    exec(S("UPDATE tab_rezepte SET Ausstellungsdatum = '2012-03-15', GueltigBis = NULL, EinheitenUndLaufzeit = 0, "
           "Anzahl = 0 WHERE Rezept_ID = 'RR00000004'"));
    auto* reha = frame("RR00000004");
    box(reha, "DBCheckBox_EuL_3")->click();
    EXPECT_EQ(value(reha, "EinheitenUndLaufzeit"), 3);
    // Code 3 stands for two years and 90 units here: 2012-03-15, the date of issue, becomes
    // 2014-03-15.
    EXPECT_EQ(reha->ADOQuery_Rezept().fieldByName(S("GueltigBis")).asDate(), QDate(2014, 3, 15));
    EXPECT_EQ(value(reha, "Anzahl"), 90);
    EXPECT_EQ(reha->findChild<QLineEdit*>(S("DBEdit_Anzahl"))->text(), S("90"));
    // Another code keeps the end of the period chosen in this edit, and sets its units.
    box(reha, "DBCheckBox_EuL_6")->click();
    // The end is counted from the date of issue again: one year for code 6 gives 2013-03-15 in
    // place of 2014-03-15, and the units drop from 90 to 45.
    EXPECT_EQ(reha->ADOQuery_Rezept().fieldByName(S("GueltigBis")).asDate(), QDate(2013, 3, 15));
    EXPECT_EQ(value(reha, "Anzahl"), 45);
    // One column holds the code, so ticking one box has to untick the one before.
    EXPECT_FALSE(box(reha, "DBCheckBox_EuL_3")->isChecked());
    // A free count chooses code 5; unticking the code empties the count shown.
    auto* free = reha->findChild<QLineEdit*>(S("DBEdit_Anzahl"));
    free->setText(S("77"));
    // setText does not emit textEdited, which Qt keeps for typing by the user, so the signal is
    // raised by hand to make the frame react.
    Q_EMIT free->textEdited(S("77"));
    EXPECT_EQ(value(reha, "EinheitenUndLaufzeit"), 5);
    EXPECT_EQ(value(reha, "Anzahl"), 77);

    // Recommendations set the units; typing a free recommended count chooses code 10.
    box(reha, "DBCheckBox_UE_4")->click();
    EXPECT_EQ(value(reha, "UebungseinheitenEmpfohlen"), 4);
    // The recommendation writes the same Anzahl as the approval: the free 77 gives way to the 50
    // units of recommendation code 4.
    EXPECT_EQ(value(reha, "Anzahl"), 50);
    auto* recommended = reha->findChild<QLineEdit*>(S("DBEdit_AnzEmpfohlen"));
    recommended->setText(S("60"));
    Q_EMIT recommended->textEdited(S("60"));
    EXPECT_EQ(value(reha, "UebungseinheitenEmpfohlen"), 10);
}

TEST_F(Frame2011, AFreeCountThatIsNoNumberRefusesTheSaveAndKeepsTheApproval)
{
    exec(S("UPDATE tab_rezepte SET EinheitenUndLaufzeit = 5, Anzahl = 40 WHERE Rezept_ID = 'RR00000004'"));
    // Holds the statement and not its result, so each text(stored) reads the row as it is at that
    // moment, code and count in one string such as 5/40.
    const QString stored = S("SELECT CONCAT(EinheitenUndLaufzeit, '/', Anzahl) FROM tab_rezepte "
                             "WHERE Rezept_ID = 'RR00000004'");
    auto* reha = frame("RR00000004");
    auto* free = reha->findChild<QLineEdit*>(S("DBEdit_Anzahl"));
    ASSERT_EQ(free->text(), S("40"));
    // Text that got past the edit's check: count and approval stay, the save is refused.
    free->setText(S("4x"));
    Q_EMIT free->textEdited(S("4x"));
    // The dataset keeps the last valid pair while the edit still shows 4x, so the save has to look
    // at the text of the edit to notice the error.
    EXPECT_EQ(value(reha, "EinheitenUndLaufzeit"), 5);
    EXPECT_EQ(value(reha, "Anzahl"), 40);
    // Empties the record of dialogs, so the message found below must come from this save.
    dialogs->clear();
    EXPECT_FALSE(reha->SaveRezept());
    EXPECT_TRUE(
        dialogs->wasShown(S("Die Anzahl der Übungseinheiten „4x“ ist keine Zahl. Bitte nur Ziffern eingeben.")));
    EXPECT_EQ(text(stored), S("5/40"));

    // Typed, the letter does not get in.
    RetypeText(free, S("4x"));
    // Typed key by key, the 4 is taken and the x refused. The text is then a valid count, and the
    // same save that failed before goes through.
    EXPECT_EQ(free->text(), S("4"));
    ASSERT_TRUE(reha->SaveRezept());
    EXPECT_EQ(text(stored), S("5/4"));
}

// The visits already counted move with the position chosen in the editor: once saved, the
// controlling's turnover prices May's four visits of RR00000001 at the new position's fee.
TEST_F(Frame2011, AnotherFeePositionSavedRepricesTheVisitsInTheControlling)
{
    // Adds a second fee position at 9.00, so that the drop-down has another one to offer and the
    // new turnover is easy to tell from the old.
    Rows(db()).rehaFee(1, 604504, "2024-01-01", "Rehasport Herz").category("Berlin").worth("9.00", 900).insert();
    // Runs the query anew at each call, which lets the same expression show the turnover before
    // and after the save.
    const auto may = [] {
        return SortedRows(db(), SqlControlling(ControllingAbfrage::Umsaetze, QDate(2024, 5, 1), QDate(2024, 5, 31)))
            .join(u'\n')
            .toStdString();
    };
    // The last two columns are turnover and visits: 30 for four visits is 7.50 each.
    ASSERT_EQ(may(), "KN00000001|Müller|Anna|RR00000001|30|4");
    auto* reha = frame("RR00000001");
    ASSERT_TRUE(PickFromDropDown(reha->findChild<QComboBox*>(S("ComboBox_RehaPosNr")), S("604504 - Rehasport Herz")));
    ASSERT_TRUE(reha->SaveRezept());
    // Four visits at 9.00 make 36. The count stays 4, so the visits were repriced and not counted
    // again.
    EXPECT_EQ(may(), "KN00000001|Müller|Anna|RR00000001|36|4");
    // Two builders produce this turnover, and both must give the same rows for the same period; a
    // change to the pricing in one has to be made in the other.
    EXPECT_EQ(may(),
              SortedRows(db(), SqlTurnoverOfVisits(QDate(2024, 5, 1), QDate(2024, 5, 31))).join(u'\n').toStdString());
}

TEST_F(Frame2011, TextEditsTakeTheWidthOfTheirColumns)
{
    auto* reha = frame("RR00000004");
    // Each limit has to follow the width of its column, since the database would refuse or cut
    // longer text, depending on its SQL mode.
    const struct {
        const char* edit;
        int width;
    } edits[] = {{"DBEdit_ICD10_HD", 20}, {"DBEdit_ICD10_ND", 20}, {"DBEdit_Sonstige", 100}, {"DBEdit_GKZ", 50}};
    for (const auto& e : edits)
        EXPECT_EQ(reha->findChild<QLineEdit*>(S(e.edit))->maxLength(), e.width) << e.edit;
    TypeText(reha->findChild<QLineEdit*>(S("DBEdit_ICD10_HD")), S("M54.5 Rückenschmerz, lumbal"));
    ASSERT_TRUE(reha->SaveRezept());
    // The first 20 characters end at the comma: 6 for the code and its space, 13 for the word, 1
    // for the comma. The umlaut counts as one character, though it takes two bytes in UTF-8.
    EXPECT_EQ(text(S("SELECT ICD10_HD FROM tab_rezepte WHERE Rezept_ID = 'RR00000004'")), S("M54.5 Rückenschmerz,"));
}

TEST_F(Frame2011, FunctionalTrainingWithAFreePeriodIsCountedAtSaveAndOnlyWarns)
{
    // From 2024-04-01 to 2024-06-10 are 70 days, which is the ten weeks of the calculation. The
    // weekly events start at 0, so the 2 found later must have been taken from EmpfAnzProWoche.
    exec(S("UPDATE tab_rezepte SET EinheitenUndLaufzeit = 5, EmpfAnzProWoche = 2, DurchfuehrungProWoche = 0, "
           "GueltigAb = '2024-04-01', GueltigBis = '2024-06-10' WHERE Rezept_ID = 'FR00000005'"));
    // One save updates the row more than once, and the table alone would show the last value. The
    // log keeps each Anzahl written, with n giving the order.
    exec(S("CREATE TABLE IF NOT EXISTS test_anzahl (n INT AUTO_INCREMENT PRIMARY KEY, Anzahl INT)"));
    // The log table may be left from an earlier run, and its old rows would spoil the comparison.
    exec(S("DELETE FROM test_anzahl"));
    // Created after the preparing UPDATE, so that one is not logged.
    exec(S("CREATE OR REPLACE TRIGGER log_anzahl AFTER UPDATE ON tab_rezepte FOR EACH ROW "
           "INSERT INTO test_anzahl (Anzahl) VALUES (NEW.Anzahl)"));
    auto* ft = frame("FR00000005");
    Dataset& rezept = ft->ADOQuery_Rezept();
    rezept.edit();
    // Some column has to change, because a save of an unchanged prescription runs no statement and
    // would not reach the count.
    rezept.fieldByName(S("ICD10_HD")).setValue(S("M79.7"));
    const bool saved = ft->SaveRezept();
    // The trigger goes before the assertion: a failed ASSERT_TRUE leaves the test at once and
    // would leave the trigger on the table for later tests.
    exec(S("DROP TRIGGER log_anzahl"));
    ASSERT_TRUE(saved);
    // The weekly events come from the recommendation; the save writes 2 x 10 weeks, then the
    // recount of the ended period leaves the visits only.
    EXPECT_EQ(count(S("SELECT DurchfuehrungProWoche FROM tab_rezepte WHERE Rezept_ID='FR00000005'")), 2);
    QStringList written;
    for (const QVariantList& row : db().select(S("SELECT Anzahl FROM test_anzahl ORDER BY n")).rows)
        written << row.at(0).toString();
    // The server date in these tests is 2024-06-14, so a period ending on 2024-06-10 is over. With
    // no visits counted for this prescription, the 20 becomes 0.
    EXPECT_EQ(written, (QStringList{S("20"), S("0")}));

    // Approval data missing: a note, and the row is saved all the same.
    exec(S("UPDATE tab_rezepte SET EinheitenUndLaufzeit = 1, GueltigAb = NULL, GueltigBis = NULL, "
           "Genehmigungsdatum = NULL WHERE Rezept_ID = 'RR00000004'"));
    auto* reha = frame("RR00000004");
    reha->ADOQuery_Rezept().edit();
    // Gives the save something to write, so that the stored value proves the message did not stop
    // it.
    reha->ADOQuery_Rezept().fieldByName(S("GKZ")).setValue(S("G-17"));
    dialogs->clear();
    ASSERT_TRUE(reha->SaveRezept());
    EXPECT_TRUE(dialogs->wasShown(S("Zeitraum der Kostenübernahme muss angegeben werden!")));
    EXPECT_EQ(text(S("SELECT GKZ FROM tab_rezepte WHERE Rezept_ID='RR00000004'")), S("G-17"));
}

TEST_F(Frame2011, FirstParticipationAndTheIllnessGrid)
{
    auto* reha = frame("RR00000001");
    EXPECT_TRUE(reha->SetFirstParticipation(S("07.12")));
    // A month without a day becomes its first day.
    EXPECT_EQ(reha->ADOQuery_Rezept().fieldByName(S("Erstteilnahme")).asDate(), QDate(2012, 7, 1));
    EXPECT_TRUE(box(reha, "CheckBox_Erstteilnahme")->isChecked());
    EXPECT_TRUE(reha->SetFirstParticipation(S("07.85")));
    // The two-digit year chooses its century: 12 is read as 2012 and 85 as 1985.
    EXPECT_EQ(reha->ADOQuery_Rezept().fieldByName(S("Erstteilnahme")).asDate(), QDate(1985, 7, 1));
    EXPECT_FALSE(reha->SetFirstParticipation(S("13.12")));
    EXPECT_TRUE(dialogs->wasShown(S("\"13.12\" ist kein gültiges Datum (Monat und Jahr als MM.JJ).")));
    // A refused entry leaves the field as it was, here the July 1985 of the entry before.
    EXPECT_EQ(reha->ADOQuery_Rezept().fieldByName(S("Erstteilnahme")).asDate(), QDate(1985, 7, 1));
    // The date had ticked the box, so this click unticks it and empties the field.
    box(reha, "CheckBox_Erstteilnahme")->click();
    EXPECT_TRUE(reha->ADOQuery_Rezept().fieldByName(S("Erstteilnahme")).isNull());
    reha->CancelRezeptChanges();

    // Sonderfaelle 5: asthma (bit 0) and COPD (bit 2) ticked, listed first.
    exec(S("UPDATE tab_rezepte SET Sonderfaelle = 5 WHERE Rezept_ID = 'RR00000003'"));
    // RR00000003 is stored as corrected, which would lock the illness grid; the flag has to be
    // cleared before the frame opens.
    exec(S("UPDATE tab_rezepte SET korrigiert = 0 WHERE Rezept_ID = 'RR00000003'"));
    auto* grid = frame("RR00000003");
    Dataset& ill = grid->ClientDataSet_Sonderfaelle();
    ill.first();
    EXPECT_EQ(ill.fieldByName(S("Krankheit")).asString(), S("Asthma bronchiale"));
    EXPECT_EQ(ill.fieldByName(S("SEL")).asInteger(), 1);
    ill.next();
    // lfdNr is the bit number. The second row is bit 2 and not bit 1, because ticked illnesses
    // come first; the third row is then the first unticked one.
    EXPECT_EQ(ill.fieldByName(S("lfdNr")).asInteger(), 2);
    ill.next();
    EXPECT_EQ(ill.fieldByName(S("SEL")).asInteger(), 0);
    ASSERT_TRUE(ill.locate(S("lfdNr"), 9)); // Morbus Parkinson
    // Toggles the grid's current row, so the locate before it decides which bit changes; lfdNr 9
    // is 2 to the power of 9, or 512.
    grid->ToggleSonderfall();
    EXPECT_EQ(value(grid, "Sonderfaelle"), 5 + 512);
    ASSERT_TRUE(ill.locate(S("lfdNr"), 0));
    grid->ToggleSonderfall();
    // Taking bit 0 out of 517 leaves 516, and the other two bits stay.
    EXPECT_EQ(value(grid, "Sonderfaelle"), 4 + 512);
    ASSERT_TRUE(grid->SaveRezept());
    EXPECT_EQ(count(S("SELECT Sonderfaelle FROM tab_rezepte WHERE Rezept_ID='RR00000003'")), 516);
}

TEST_F(Frame2011, ConsentIsStoredDeletedAndUntouchedWithTheFeatureOff)
{
    // Off: nothing is read or written, the controls are locked.
    const qint64 before = DbConnection::statementCount();
    auto* off = frame("RR00000001");
    const qint64 afterLoad = DbConnection::statementCount();
    EXPECT_FALSE(off->ConsentEnabled());
    EXPECT_FALSE(off->ClientDataSet_Einverstaendnis().active());
    EXPECT_TRUE(off->SaveRezept());
    // Covers both the consent and the row: with the feature off and nothing edited, the save runs
    // no statement.
    EXPECT_EQ(DbConnection::statementCount(), afterLoad);
    window->signaturesOn = true;
    off->LoadConsent();
    // With the switch on, the same frame does query the consent, which shows that the counter
    // would have noticed a query before.
    EXPECT_GT(DbConnection::statementCount(), afterLoad);
    EXPECT_GT(afterLoad, before);

    // On: ticked without a start date takes the prescription's GueltigAb.
    auto* on = frame("RR00000001");
    ASSERT_TRUE(on->ConsentEnabled());
    box(on, "DBCheckBox_Erteilt")->click();
    // A change of the consent alone must mark the card as changed, though the prescription's own
    // row is untouched.
    EXPECT_TRUE(owner->dataChanged);
    ASSERT_TRUE(on->SaveRezept());
    // CONCAT gives NULL as soon as one part is NULL, hence the IFNULL; the dash stands for a
    // consent with no end.
    EXPECT_EQ(text(S("SELECT CONCAT(gueltigAb, '/', IFNULL(gueltigBis, '-')) FROM tab_rezepte_dsig "
                     "WHERE Rezept_ID='RR00000001' AND Standort_ID=1")),
              S("2024-05-13/-"));
    // Without a GueltigAb of the prescription: the server date.
    auto* noStart = frame("RR00000004");
    box(noStart, "DBCheckBox_Erteilt")->click();
    ASSERT_TRUE(noStart->SaveRezept());
    EXPECT_EQ(text(S("SELECT gueltigAb FROM tab_rezepte_dsig WHERE Rezept_ID='RR00000004'")), S("2024-06-14"));

    // Unticked and saved: the row goes.
    auto* again = frame("RR00000001");
    // The frame was opened after the save, so the tick comes from the stored row.
    ASSERT_TRUE(box(again, "DBCheckBox_Erteilt")->isChecked());
    box(again, "DBCheckBox_Erteilt")->click();
    ASSERT_TRUE(again->SaveRezept());
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_rezepte_dsig WHERE Rezept_ID='RR00000001'")), 0);
}

TEST_F(Frame2011, TheConsentDeclarationPrintsTheCustomerAndTheProvider)
{
    // Set before the frame opens, so that the consent is loaded with the prescription.
    window->signaturesOn = true;
    // The key ends in the provider's IK, 260000011, and the value carries the address looked for
    // in the PDF.
    Rows(db()).globalValue("SIG_IK260000011", "Movanta Mitte, Torstraße 5, 10119 Berlin").insert();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(S("erklaerung.pdf"));
    PdfConsentPrinter printer(pdf);
    SetConsentPrinter(&printer);
    auto* reha = frame("RR00000001");
    reha->PrintConsent();
    // The printer is a local object set by pointer, so it is taken out before the test ends and
    // the pointer would dangle.
    SetConsentPrinter(nullptr);
    const QString printed = PdfText(pdf);
    for (const char* part : {"Müller", "Anna", "M111111111", "Rehabilitationssport", "13.05.2024 - 12.11.2025",
                             "Rehasport Mitte", "260000011", "Torstraße 5"})
        EXPECT_TRUE(printed.contains(S(part))) << part << "\n" << printed.toStdString();
}

TEST_F(Frame2011, TheBuiltInReportPrintsThePrescriptionAndItsVisits)
{
    auto* reha = frame("RR00000001");
    // No tab is chosen in this test, so the visits have to be loaded by hand before the report can
    // print them.
    reha->LoadRezeptverlauf(S("1"), S("RR00000001"));
    const std::vector<PrescriptionReportText> reports = reha->BuiltInReports();
    ASSERT_EQ(reports.size(), 1u);
    ZorvDevReport report;
    QString error;
    ASSERT_TRUE(report.LoadDefinition(reports.front().definition, &error)) << error.toStdString();
    // The sources point at the frame's own datasets, so the frame must outlive the preparing of
    // the report. Each is added under a name by which the report can find it.
    report.AddDataSource(std::make_unique<DatasetReportSource>(reha->ReportDatasetName(), &reha->ADOQuery_Rezept()));
    report.AddDataSource(
        std::make_unique<DatasetReportSource>(S("Besuchsverlauf"), &reha->ClientDataSet_Rezeptverlauf()));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(S("verordnung.pdf"));
    // Prepare comes after both sources are added, since it fills the report from them.
    WriteReportPdf(report.Prepare(), pdf);
    const QString printed = PdfText(pdf);
    for (const char* part :
         {"Müller, Anna", "BKK Beispiel", "RR00000001 vom 06.05.2024", "Rückenschmerz",
          "50 Übungseinheiten vom 13.05.2024 bis 12.11.2025", "Ausstellungsdatum", "27.05.2024", "Sonntagskurs"})
        EXPECT_TRUE(printed.contains(S(part))) << part << "\n" << printed.toStdString();
}

} // namespace
