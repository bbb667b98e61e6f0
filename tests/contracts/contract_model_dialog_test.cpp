// The model dialog on the demo database: interval codes and amounts of cost rows, assigning
// services, saving the model with its services and cost rows all or nothing.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>

#include "components/grid/db_grid.h"
#include "contracts/models/contract_model_dialog.h"
#include "contracts/models/model_cost_rules.h"
#include "contracts_desk_test.h"
#include "data/core/db_error.h"
#include "support/drop_downs.h"
#include "support/preset_dialogs.h"
#include "support/qstring_print.h"
#include "support/rows.h"
#include "support/text.h"
#include "support/typing.h"

namespace {

// The stored interval code packs three parts into one number. Merging and splitting have to undo
// each other, because the dialog edits the parts separately while the table holds only the code.
TEST(ModelCostRules, IntervalCodesSplitAndMerge)
{
    // IV set to 1 adds 10 to the basis and IG set to 2 adds 20, so {12, 1, 2} gives 12 + 10 + 20 =
    // 42 and {16, 1, 0} gives 26. Basis 10 takes no flags: {10, 1, 2} stays 10, since adding 10 or
    // 20 would produce a code that reads back as something else.
    const struct {
        KostenIntervallTeile teile;
        int code;
    } merges[] = {
        {{12, 1, 2}, 42}, {{12, 1, 0}, 22},   {{12, 0, 2}, 32}, {{12, 0, 0}, 12},
        {{10, 1, 2}, 10}, {{10, -1, -1}, 10}, {{16, 1, 0}, 26},
    };
    for (const auto& c : merges)
        EXPECT_EQ(MergeKostenIntervall(c.teile), c.code) << c.code;
    // Splitting takes the additions off again: 34 - 20 leaves basis 14 with IV 0 and IG 2. For
    // code 10 both flags come back as -1, which keeps "does not apply" distinct from a flag of 0.
    EXPECT_EQ(SplitKostenIntervall(34), (KostenIntervallTeile{14, 0, 2}));
    EXPECT_EQ(SplitKostenIntervall(42), (KostenIntervallTeile{12, 1, 2}));
    EXPECT_EQ(SplitKostenIntervall(10), (KostenIntervallTeile{10, -1, -1}));

    // Both ends of the range are valid: exactly 1,000,000 € and zero pass, while one cent more or
    // one cent below zero is refused.
    EXPECT_TRUE(KostenBetragGueltig(Money::fromEuros(1000000)));
    EXPECT_TRUE(KostenBetragGueltig(Money()));
    EXPECT_FALSE(KostenBetragGueltig(Money::fromCents(100000001)));
    EXPECT_FALSE(KostenBetragGueltig(Money::fromCents(-1)));
}

// Fixture for the dialog tests. Its helpers change the dialog's own datasets in the same steps for
// each test, and count() and text() read the result from the database, so a check sees what was
// stored and not what the dialog still holds.
class ModelDialogTest : public ContractsDeskTest {
protected:
    int count(const char* sql) const { return db().scalar(S(sql)).toInt(); }
    // An aggregate such as GROUP_CONCAT yields NULL when no row matches. That becomes an empty
    // string here, so a comparison with expected text fails instead of passing unnoticed.
    QString text(const char* sql) const { return db().scalar(S(sql)).toString(); }
    // Adds one cost row and posts it into the dialog's dataset; the table changes only with
    // SaveVertragsmodell. The basis is written before IV and IG because setting the interval can
    // itself change the flags: a basis of 10 turns IV into -1. An amount outside the range makes
    // post() throw AbortOperation.
    static void addCost(TFORM_DLG_NEW_VERTRAGSMODELL& dialog, qint64 cents, int basis, int iv, int ig)
    {
        Dataset& kosten = dialog.ClientDataSet_VM_Kosten();
        dialog.NewKostenEintrag();
        kosten.fieldByName(S("Kosten_Betrag")).setMoney(Money::fromCents(cents));
        kosten.fieldByName(S("Kosten_Intervall")).setValue(basis);
        kosten.fieldByName(S("IV")).setValue(iv);
        kosten.fieldByName(S("IG")).setValue(ig);
        kosten.post();
    }
    static void addService(TFORM_DLG_NEW_VERTRAGSMODELL& dialog, const char* name, bool replace = false)
    {
        // AddLeistung is given no service, only the replace flag; the choice is the current row of
        // the list of services, so the row has to be located first. A failing ASSERT leaves only
        // this helper, and the calling test runs on.
        ASSERT_TRUE(dialog.ADOQuery_All_Vertragsleistungen().locate(S("Bezeichnung"), S(name))) << name;
        dialog.AddLeistung(replace);
    }
    // Fills in the name and the start date but deliberately leaves Dienstleister_ID alone, so a
    // test can check that the save asks for it.
    static void fillNewModel(TFORM_DLG_NEW_VERTRAGSMODELL& dialog, const char* name)
    {
        RetypeText(dialog.findChild<QLineEdit*>(S("DBEdit_Modellname")), S(name));
        dialog.ADOQuery_Vertragsmodell().fieldByName(S("AktivAb")).setValue(QDate(2025, 1, 1));
    }
};

TEST_F(ModelDialogTest, CostRowsAreStoredWithTheirCodesAndAmountsWithinTheRange)
{
    // Declared before the dialog and therefore destroyed after it, so the preset answers are in
    // place for as long as the dialog lives.
    PresetDialogs dialogs;
    TFORM_DLG_NEW_VERTRAGSMODELL dialog;
    ASSERT_TRUE(dialog.LoadVertragsmodell(S("VM00000451"), {}, false));
    EXPECT_EQ(dialog.windowTitle(), S("Vertragsmodell - [ Zehnerkarte Studio ]"));
    // The model already has one cost row with number 1, so the new rows are numbered from 2. The
    // three flag combinations should be stored as 42, 22 and 32.
    addCost(dialog, 3000, 12, 1, 2); // LFN 2
    addCost(dialog, 3000, 12, 1, 0); // 3
    addCost(dialog, 3000, 12, 0, 2); // 4
    addCost(dialog, 3000, 12, 1, 2);
    Dataset& kosten = dialog.ClientDataSet_VM_Kosten();
    // The row posted last is still the current one, so this edit turns the fourth added row,
    // number 5, into a one-off cost.
    kosten.edit();
    kosten.fieldByName(S("Kosten_Intervall")).setValue(10); // one-off: the flags no longer apply
    EXPECT_EQ(kosten.fieldByName(S("IV")).asInteger(), -1);
    kosten.post();

    // Amounts from 0 to 1,000,000 €.
    addCost(dialog, 100000000, 13, 0, 0);
    // One new row serves for both bad amounts: a refused post() leaves it in editing, so the next
    // amount can be set without starting another row.
    dialog.NewKostenEintrag();
    for (const qint64 cents : {100000001LL, -1LL}) {
        kosten.fieldByName(S("Kosten_Betrag")).setMoney(Money::fromCents(cents));
        EXPECT_THROW(kosten.post(), AbortOperation) << cents;
        EXPECT_TRUE(dialogs.wasShown(S("Kalkulation: Kostenbetrag ungültig")));
        EXPECT_FALSE(dialog.SaveVertragsmodell()) << "the row in editing stops the save";
    }
    // Drops the invalid row; as long as it stays in editing, the save below would return false.
    kosten.cancel();

    ASSERT_TRUE(dialog.SaveVertragsmodell());
    // Row 5 was entered with flags 1 and 2 but is stored as plain 10, not 42, because its basis
    // was changed to 10. Row 6 shows that the upper limit itself is accepted.
    EXPECT_EQ(text("SELECT GROUP_CONCAT(CONCAT(Kosten_LFN, ':', Kosten_Intervall, ':', Kosten_Betrag) ORDER BY "
                   "Kosten_LFN) FROM tab_vertragsmodelle_kosten WHERE VM_ID = 'VM00000451'"),
              S("1:10:120.00,2:42:30.00,3:22:30.00,4:32:30.00,5:10:30.00,6:13:1000000.00"));

    // A stored code reads back split; an edit of a stored row is written under its id.
    ASSERT_TRUE(dialog.LoadVertragsmodell(S("VM00000451"), {}, false));
    // Row 4 was stored as 32, which has to come back as basis 12, IV 0 and IG 2. The reference to
    // the dataset taken before the reload is still used here, so loading must refill the same
    // object.
    ASSERT_TRUE(kosten.locate(S("Kosten_LFN"), 4));
    EXPECT_EQ((KostenIntervallTeile{kosten.fieldByName(S("Kosten_Intervall")).asInteger(),
                                    kosten.fieldByName(S("IV")).asInteger(), kosten.fieldByName(S("IG")).asInteger()}),
              (KostenIntervallTeile{12, 0, 2}));
    // Ticking IV on 12/0/2 raises the code from 32 to 42. The spaces around the label check that
    // it is trimmed on the way to the table.
    kosten.edit();
    kosten.fieldByName(S("IV")).setValue(1);
    kosten.fieldByName(S("Kosten_Bezeichnung")).setValue(S("  Monatsbeitrag  "));
    kosten.post();
    ASSERT_TRUE(dialog.SaveVertragsmodell());
    EXPECT_EQ(text("SELECT CONCAT(Kosten_Intervall, ':', Kosten_Bezeichnung) FROM tab_vertragsmodelle_kosten "
                   "WHERE VM_ID = 'VM00000451' AND Kosten_LFN = 4"),
              S("42:Monatsbeitrag"));

    // Deleting every row removes them all.
    ASSERT_TRUE(dialog.LoadVertragsmodell(S("VM00000451"), {}, false));
    // The loop ends only if each call really removes a row from the dataset.
    while (!kosten.isEmpty())
        dialog.DeleteKostenEintrag();
    ASSERT_TRUE(dialog.SaveVertragsmodell());
    EXPECT_EQ(count("SELECT COUNT(*) FROM tab_vertragsmodelle_kosten WHERE VM_ID = 'VM00000451'"), 0);
    // The rows of another model must survive, which shows that the deletion is limited to the
    // loaded model.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tab_vertragsmodelle_kosten WHERE VM_ID = 'VM00000001'"), 3);
}

// A cost row as the user makes it: "Neuer Eintrag", then typed into the grid's cells, the interval
// picked in its cell and "IV" ticked by a click.
TEST_F(ModelDialogTest, ACostRowIsTypedIntoTheGrid)
{
    PresetDialogs dialogs;
    TFORM_DLG_NEW_VERTRAGSMODELL dialog;
    ASSERT_TRUE(dialog.LoadVertragsmodell(S("VM00000451"), {}, false));
    // The clicks further down use cell rectangles from the grid, so the dialog has to be laid out
    // on screen first.
    dialog.show();
    QTest::mouseClick(dialog.findChild<QAbstractButton*>(S("ToolButton_NeuerEintrag")), Qt::LeftButton);
    QCoreApplication::processEvents();
    auto* grid = dialog.findChild<TZorvDevDbGrid*>(S("ZorvDevDbGrid_Kosten"));
    ASSERT_NE(grid, nullptr);
    // Opens the editor of a column in the current row with F2, as a user would, and returns its
    // widget. The result is null when no editor opened, so callers check it before typing.
    const auto cellEditor = [grid](int column) {
        grid->SetSelectedIndex(column);
        QTest::keyClick(grid, Qt::Key_F2);
        return grid->indexWidget(grid->currentIndex());
    };
    // The amount is typed with a decimal comma, "4,50", and has to arrive in the table as 4.50.
    for (const auto& [column, typed] : {std::pair{1, "Handtuchservice"}, std::pair{2, "4,50"}}) {
        QWidget* cell = cellEditor(column);
        ASSERT_NE(cell, nullptr) << column;
        QTest::keyClicks(cell, S(typed));
        QTest::keyClick(cell, Qt::Key_Return);
        QCoreApplication::processEvents(); // the delegate commits by a queued call
    }
    // The cast gives null if the interval cell opens some other kind of editor than a combo box.
    auto* interval = qobject_cast<QComboBox*>(cellEditor(3));
    ASSERT_NE(interval, nullptr);
    interval->setCurrentIndex(interval->findText(S("monatlich")));
    QTest::keyClick(interval, Qt::Key_Return);
    QCoreApplication::processEvents();
    // The first click selects the check-box cell, the second ticks it.
    const QRect iv = grid->visualRect(grid->model()->index(grid->currentIndex().row(), 4));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, iv.center());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, iv.center());
    // The test never posts the row itself, yet the save has to store it. The expected code 22 is
    // the monthly basis 12 plus 10 for the ticked IV.
    ASSERT_TRUE(dialog.SaveVertragsmodell());
    EXPECT_EQ(text("SELECT GROUP_CONCAT(CONCAT(Kosten_Betrag, ':', Kosten_Intervall)) FROM tab_vertragsmodelle_kosten "
                   "WHERE VM_ID = 'VM00000451' AND Kosten_Bezeichnung = 'Handtuchservice'"),
              S("4.50:22"));
}

TEST_F(ModelDialogTest, AtMostSixDifferentServicesAndTheirLimits)
{
    // A seventh service is added to the list so that there is one left to offer once six are
    // assigned.
    Rows(db()).row("tab_vertrag_dienstleistungen").set("Dienstleistung_ID", 7).set("Bezeichnung", "Yoga").insert();
    PresetDialogs dialogs;
    TFORM_DLG_NEW_VERTRAGSMODELL dialog;
    ASSERT_TRUE(dialog.LoadVertragsmodell(S("VM00000701"), {}, false));
    Dataset& leistungen = dialog.ClientDataSet_VM_Leistungen();
    ASSERT_EQ(leistungen.recordCount(), 3);
    // A refused service shows up as one more beep and an unchanged row count. The model starts
    // with three services; Sauna is one of them, the next three fill it to six, and Yoga is then
    // one too many.
    addService(dialog, "Sauna");
    EXPECT_EQ(dialog.BeepCount(), 1) << "assigned already";
    for (const char* name : {"Rückenschule", "Aquafitness", "Ernährungsberatung"})
        addService(dialog, name);
    EXPECT_EQ(leistungen.recordCount(), 6);
    addService(dialog, "Yoga");
    EXPECT_EQ(dialog.BeepCount(), 2) << "a seventh";
    EXPECT_EQ(leistungen.recordCount(), 6);

    // With Ctrl the chosen service takes the place of the selected one, keeping its limits.
    ASSERT_TRUE(leistungen.locate(S("Bezeichnung"), S("Kursteilnahme")));
    dialogs.answer(DlgButton::Yes);
    addService(dialog, "Yoga", true);
    EXPECT_TRUE(
        dialogs.wasShown(S("Soll die Leistung 'Kursteilnahme'\r\ndurch die Leistung 'Yoga'\r\nersetzt werden?")));
    // Only the service id changes to 7; the count of 2 belonged to Kursteilnahme and is carried
    // over.
    EXPECT_EQ(leistungen.fieldByName(S("Dienstleistung_ID")).asInteger(), 7);
    EXPECT_EQ(leistungen.fieldByName(S("DPZ")).asInteger(), 2);

    // Flat rate: no count; per week again: one.
    auto* art = dialog.findChild<QComboBox*>(S("DBComboBox_DPZ_Art"));
    auto* dpz = dialog.findChild<QLineEdit*>(S("DBEdit_DPZ"));
    // Setting the text from code does not emit activated(), which Qt sends only for a user's
    // choice. The signal is emitted by hand so that the dialog reacts.
    art->setCurrentText(S("Flatrate"));
    Q_EMIT art->activated(art->currentIndex());
    EXPECT_EQ(leistungen.fieldByName(S("DPZ")).asInteger(), 0);
    EXPECT_FALSE(dpz->isEnabled());
    // Going back to a weekly count starts at 1; the earlier 2 was lost when the flat rate set it
    // to 0.
    art->setCurrentText(S("Woche"));
    Q_EMIT art->activated(art->currentIndex());
    EXPECT_EQ(leistungen.fieldByName(S("DPZ")).asInteger(), 1);
    EXPECT_TRUE(dpz->isEnabled());

    // "gültig nur:" switches every day on or the limit off.
    auto* limit = dialog.findChild<QCheckBox*>(S("DBCheckBox_WT_Aktiv"));
    auto* monday = dialog.findChild<QCheckBox*>(S("DBCheckBox_WT_Mo"));
    ASSERT_FALSE(limit->isChecked()) << "no limit in the demo";
    EXPECT_FALSE(monday->isEnabled());
    // The days are kept as bits in one number: 255 has every day on and 0 means no limit. The
    // single day boxes can be used only while the limit is on.
    limit->click();
    EXPECT_EQ(leistungen.fieldByName(S("Wochentage")).asInteger(), 255);
    EXPECT_TRUE(monday->isEnabled());
    limit->click();
    EXPECT_EQ(leistungen.fieldByName(S("Wochentage")).asInteger(), 0);
    EXPECT_FALSE(monday->isEnabled());
    limit->click();
    EXPECT_TRUE(monday->isChecked());
    monday->click();
    // Monday is the bit worth 4, so clearing it alone leaves 251.
    EXPECT_EQ(leistungen.fieldByName(S("Wochentage")).asInteger(), 255 - 4);

    ASSERT_TRUE(dialog.SaveVertragsmodell());
    // Service 7 has taken the place of the replaced one, with the count of 1 from the switch back
    // to weekly and the 251 from clearing Monday.
    EXPECT_EQ(text("SELECT GROUP_CONCAT(CONCAT(Dienstleistung_ID, ':', DPZ, ':', DPZ_Art, ':', Wochentage) ORDER BY "
                   "Dienstleistung_ID) FROM tab_vm_dienstleistungen WHERE VM_ID = 'VM00000701'"),
              S("1:0:Flatrate:0,3:1:Woche:255,4:1:Woche:255,5:1:Woche:0,6:1:Woche:255,7:1:Woche:251"));
    dialog.RemoveLeistung();
    ASSERT_TRUE(dialog.SaveVertragsmodell());
    EXPECT_EQ(count("SELECT COUNT(*) FROM tab_vm_dienstleistungen WHERE VM_ID = 'VM00000701'"), 5);
}

TEST_F(ModelDialogTest, AFailingStatementStoresNothingAndKeepsTheChanges)
{
    // The trigger makes each insert of an assigned service fail, so the save breaks off on a
    // database error and not on a check in the dialog.
    db().execute(S("CREATE TRIGGER vm_dl_gesperrt BEFORE INSERT ON tab_vm_dienstleistungen FOR EACH ROW "
                   "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Leistungen gesperrt'"));
    PresetDialogs dialogs;
    TFORM_DLG_NEW_VERTRAGSMODELL dialog;
    ASSERT_TRUE(dialog.LoadVertragsmodell(S("VM00000262"), {}, false));
    // One change each to the model, its cost rows and its services, so a partial save would be
    // visible in the tables read below.
    RetypeText(dialog.findChild<QLineEdit*>(S("DBEdit_Modellname")), S("Zehnerkarte neu"));
    addCost(dialog, 1500, 12, 0, 0);
    addService(dialog, "Sauna");
    EXPECT_FALSE(dialog.SaveVertragsmodell());
    EXPECT_TRUE(dialogs.wasShown(S("Leistungen gesperrt")));
    EXPECT_EQ(text("SELECT Modellname FROM tab_vertragsmodelle WHERE VM_ID = 'VM00000262'"),
              S("Aqua-Fitness Zehnerkarte"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM tab_vertragsmodelle_kosten WHERE VM_ID = 'VM00000262'"), 1);
    // The pending changes have to outlive the failed save. If they were cleared, the second save
    // would succeed but write nothing.
    EXPECT_EQ(dialog.ClientDataSet_VM_Kosten().changeCount(), 1);
    EXPECT_EQ(dialog.ClientDataSet_VM_Leistungen().changeCount(), 1);

    db().execute(S("DROP TRIGGER vm_dl_gesperrt"));
    ASSERT_TRUE(dialog.SaveVertragsmodell()) << "the same changes, once more";
    EXPECT_EQ(text("SELECT Modellname FROM tab_vertragsmodelle WHERE VM_ID = 'VM00000262'"), S("Zehnerkarte neu"));
    // One cost row was there before and one is added. A count of 3 would mean that the first
    // attempt had left its row behind.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tab_vertragsmodelle_kosten WHERE VM_ID = 'VM00000262'"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tab_vm_dienstleistungen WHERE VM_ID = 'VM00000262'"), 2);
}

TEST_F(ModelDialogTest, ANewModelGetsItsIdOnlyWhenStored)
{
    // Blocking the cost rows makes the save of a new model fail after the required fields are
    // filled in, which tests that neither the model nor its reserved id remains.
    db().execute(S("CREATE TRIGGER vmk_gesperrt BEFORE INSERT ON tab_vertragsmodelle_kosten FOR EACH ROW "
                   "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Kosten gesperrt'"));
    const int models = count("SELECT COUNT(*) FROM tab_vertragsmodelle");
    PresetDialogs dialogs;
    TFORM_DLG_NEW_VERTRAGSMODELL dialog;
    // Started while the list shows "--- Dienstleister auswählen ---".
    ASSERT_TRUE(dialog.LoadVertragsmodell({}, S("#"), true));
    EXPECT_EQ(dialog.windowTitle(), S("Neues Vertragsmodell erfassen..."));
    EXPECT_FALSE(dialog.findChild<QPushButton*>(S("Button_LeistungHinzu"))->isEnabled());
    fillNewModel(dialog, "Kraft & Ausdauer");
    addCost(dialog, 4500, 12, 0, 0);
    // The missing provider stops this save, and the message names the field. The trigger comes
    // into play only with the next attempt.
    EXPECT_FALSE(dialog.SaveVertragsmodell());
    EXPECT_TRUE(dialogs.wasShown(S("Ergänzen Sie nachfolgende Angaben\n\nDienstleister_ID")));

    dialog.ADOQuery_Vertragsmodell().fieldByName(S("Dienstleister_ID")).setValue(S("DL00000001"));
    EXPECT_FALSE(dialog.SaveVertragsmodell());
    EXPECT_TRUE(dialogs.wasShown(S("Kosten gesperrt")));
    // After the failure the dialog must still count as new; otherwise the next save would treat
    // the model as one that already exists.
    EXPECT_TRUE(dialog.IsNewModel());
    EXPECT_EQ(count("SELECT COUNT(*) FROM tab_vertragsmodelle"), models);
    EXPECT_EQ(count("SELECT COUNT(*) FROM systab_sperrtabelle WHERE Tabellennamen = 'tab_vertragsmodelle'"), 0)
        << "the reserved id is given back";

    // "Übernehmen": stored, loaded again, and services can be assigned.
    db().execute(S("DROP TRIGGER vmk_gesperrt"));
    dialog.findChild<QPushButton*>(S("BitBtn_Uebernehmen"))->click();
    ASSERT_FALSE(dialog.IsNewModel());
    const QString id = dialog.VmId();
    EXPECT_TRUE(id.startsWith(S("VM")));
    EXPECT_EQ(dialog.windowTitle(), S("Vertragsmodell - [ Kraft & Ausdauer ]"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM systab_sperrtabelle WHERE Tabellennamen = 'tab_vertragsmodelle'"), 0);
    // CONCAT returns NULL as soon as one argument is NULL, so the expected text also proves that
    // none of these columns was left NULL, the empty short name included.
    EXPECT_EQ(db().scalar(S("SELECT CONCAT(RezeptArtID, ':', RO, ':', ZahlungsArt, ':', Modellname_Kurz, ':', "
                            "Dienstleister_ID) FROM tab_vertragsmodelle WHERE VM_ID = ?"),
                          {id})
                  .toString(),
              S("6:0:0::DL00000001"))
        << "the columns' defaults";
    // The cost row was entered before the model had an id and went through two refused saves; it
    // has to be stored once, under the new id.
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM tab_vertragsmodelle_kosten WHERE VM_ID = ?"), {id}).toInt(), 1);
    ASSERT_TRUE(dialog.findChild<QPushButton*>(S("Button_LeistungHinzu"))->isEnabled());
    addService(dialog, "Gerätetraining");
    ASSERT_TRUE(dialog.SaveVertragsmodell());
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM tab_vm_dienstleistungen WHERE VM_ID = ?"), {id}).toInt(), 1);
}

// Both boxes show the one field ZahlungsArt, so ticking one clears the other. Clicking the ticked
// box again sets the field to 0.
TEST_F(ModelDialogTest, PaymentKindsAreOneChoice)
{
    TFORM_DLG_NEW_VERTRAGSMODELL dialog;
    ASSERT_TRUE(dialog.LoadVertragsmodell(S("VM00000001"), {}, false));
    EXPECT_EQ(dialog.findChild<QLineEdit*>(S("DBEdit_AnzeigeTagesliste"))->maxLength(), 20) << "the column's width";
    auto* lastschrift = dialog.findChild<QCheckBox*>(S("DBCheckBox_Lastschrift"));
    auto* bar = dialog.findChild<QCheckBox*>(S("DBCheckBox_Bar"));
    EXPECT_TRUE(lastschrift->isChecked());
    EXPECT_FALSE(bar->isChecked());
    bar->click();
    EXPECT_EQ(dialog.ADOQuery_Vertragsmodell().fieldByName(S("ZahlungsArt")).asInteger(), 1);
    EXPECT_FALSE(lastschrift->isChecked());
    bar->click();
    EXPECT_EQ(dialog.ADOQuery_Vertragsmodell().fieldByName(S("ZahlungsArt")).asInteger(), 0);
}

} // namespace

// The save asks the user who saves it: what the administrator typed in the dialog, a price or the
// provider's account, is not stored once the front desk (without the money right) is logged in.
TEST_F(ModelDialogTest, PricesAndTheAccountAreStoredOnlyForAUserWithTheMoneyRight)
{
    // Each case makes one protected change through the real controls. "stored" is what the tables
    // hold after the administrator's save; the refused save before it must leave the starting
    // values.
    const struct {
        const char* what;
        std::function<void(TFORM_DLG_NEW_VERTRAGSMODELL&)> change;
        const char* stored;
    } cases[] = {
        {"price",
         [](TFORM_DLG_NEW_VERTRAGSMODELL& dialog) {
             auto* grid = dialog.findChild<TZorvDevDbGrid*>(S("ZorvDevDbGrid_Kosten"));
             grid->setFocus();
             // Column 2 is the amount, and the row is the current one after loading, the cost row
             // with number 1.
             grid->SetSelectedIndex(2);
             QTest::keyClick(grid, Qt::Key_F2);
             QWidget* cell = grid->indexWidget(grid->currentIndex());
             ASSERT_NE(cell, nullptr);
             QTest::keyClicks(cell, S("99,00"));
             QTest::keyClick(cell, Qt::Key_Return);
             QCoreApplication::processEvents(); // the delegate commits by a queued call
         },
         "BK00000001 99.00,25.00,9.00"},
        {"account",
         [](TFORM_DLG_NEW_VERTRAGSMODELL& dialog) {
             ASSERT_TRUE(PickFromDropDown(dialog.findChild<QComboBox*>(S("DBLookupComboBox_Konto")),
                                          S("BLZ 37040044 / KTO 6410064100")));
         },
         "BK00000641 49.90,25.00,9.00"},
    };
    // Puts the account and the amounts, ordered by row number, into one line, so a single
    // comparison covers both protected values.
    const char* const kStored = "SELECT CONCAT_WS(' ', vm.BK_ID_Dienstleister, GROUP_CONCAT(k.Kosten_Betrag ORDER BY "
                                "k.Kosten_LFN)) FROM tab_vertragsmodelle vm JOIN tab_vertragsmodelle_kosten k USING "
                                "(VM_ID) WHERE VM_ID = 'VM00000001'";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The administrator's save at the end of a case really changes the model, so each case
        // first restores the account and the first price.
        db().execute(S("UPDATE tab_vertragsmodelle SET BK_ID_Dienstleister = 'BK00000001' WHERE VM_ID = 'VM00000001'"));
        db().execute(S("UPDATE tab_vertragsmodelle_kosten SET Kosten_Betrag = 49.90 WHERE VM_ID = 'VM00000001' AND "
                       "Kosten_LFN = 1"));
        ASSERT_TRUE(desk->logIn(S("admin")));
        PresetDialogs dialogs;
        TFORM_DLG_NEW_VERTRAGSMODELL dialog;
        ASSERT_TRUE(dialog.LoadVertragsmodell(S("VM00000001"), {}, false));
        dialog.show();
        c.change(dialog);
        // The user changes while the dialog stays open with its unsaved change. The right
        // therefore has to be checked at the save; a check made only at loading would still see
        // the administrator.
        ASSERT_TRUE(desk->logIn(S("empfang")));
        EXPECT_FALSE(dialog.SaveVertragsmodell());
        EXPECT_TRUE(dialogs.wasShown(S("Die Kosten und das Konto eines Vertragsmodells ändert nur, wer die "
                                       "Abrechnungen öffnen darf. Es wurde nichts gespeichert.")));
        EXPECT_EQ(text(kStored), S("BK00000001 49.90,25.00,9.00"));
        ASSERT_TRUE(desk->logIn(S("admin")));
        // The same dialog is saved again without retyping, so the refused save must have kept the
        // change.
        EXPECT_TRUE(dialog.SaveVertragsmodell());
        EXPECT_EQ(text(kStored), S(c.stored));
    }
}
