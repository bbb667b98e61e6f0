// Billing categories: the list with its insurers, the category dialog's checks, successors with
// copied insurers, editing in place, and the assignment dialog under the category's lock.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "masterdata/catalogues/categories/assignment_dialog.h"
#include "masterdata/catalogues/categories/categories_list.h"
#include "masterdata/catalogues/categories/category_dialog.h"
#include "masterdata/catalogues/categories/category_rules.h"
#include "support/preset_dialogs.h"
#include "support/rows.h"
#include "support/shell/desk_window.h"
#include "support/text.h"
#include "support/typing.h"

namespace {

// Plain functions on a value, so neither a window nor a database is needed. Missing fields are
// reported by their labels in a fixed order. A blank code counts as missing, while the four-digit
// 1234 counts as invalid. A successor starting on the same day as its predecessor is refused, and
// one day later is accepted.
TEST(CategoryRules, ChecksOfACategory)
{
    const QDate day(2025, 1, 1);
    const struct {
        CategoryEntry entry;
        QStringList fields;
        // An empty text means no problem. The predecessor is judged apart from the fields, so an
        // entry can pass one check and fail the other.
        const char* parent;
    } cases[] = {
        {{S("Physio"), S("12345"), day, false, {}, {}}, {}, ""},
        {{S(""), S(""), {}, false, {}, {}}, {S("Bezeichnung"), S("Tarifkennzeichen"), S("Gültig ab")}, ""},
        {{S("Physio"), S("1234"), day, false, {}, {}}, {S("Tarifkennzeichen ist ungültig!")}, ""},
        {{S("Physio"), S(" "), day, false, {}, {}}, {S("Tarifkennzeichen")}, ""},
        {{S("Physio"), S("12345"), day, true, {}, {}}, {}, "Wählen Sie einen Vorgängerkatalog aus!"},
        {{S("Physio"), S("12345"), day, true, S("AK00000001"), day},
         {},
         "Startdatum (Gültig ab) des neuen Kataloges\n\rliegt vor dem Startdatum des bisherigen Kataloges!"},
        {{S("Physio"), S("12345"), day, true, S("AK00000001"), day.addDays(-1)}, {}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CategoryFieldProblems(c.entry), c.fields) << c.entry.tk.toStdString();
        EXPECT_EQ(CategoryParentProblem(c.entry), S(c.parent)) << c.entry.parentId.toStdString();
    }
}

class CategoriesTest : public MasterdataWindowTest {
protected:
    void SetUp() override
    {
        MasterdataWindowTest::SetUp();
        // Only the locks are cleared. The categories and their insurers stay, because the tests
        // look them up by id and count them.
        truncate({S("systab_sperrtabelle")});
    }
    int count(const QString& sql) const { return db().scalar(sql).toInt(); }
    static void type(QWidget* dialog, const char* name, const char* text)
    {
        RetypeText(dialog->findChild<QLineEdit*>(S(name)), S(text));
    }
    // A new successor of the category, typed as the user does.
    static void fillSuccessor(TForm_Heilmittelkatalog_Edit_Katalog_Kategorie& dialog, const char* name,
                              const QDate& from, const char* parent)
    {
        type(&dialog, "DBEdit_Bezeichnung", name);
        type(&dialog, "DBEdit_TK", "16071");
        // The date is set in the dataset instead of being typed, so it does not depend on the
        // input format of the date field.
        dialog.ADOQuery_Kategorie().fieldByName(S("GueltigAb")).setValue(from);
        // click() toggles the box, so this helper may run only once per dialog; a second run would
        // take the predecessor away again.
        dialog.findChild<QCheckBox*>(S("DBCheckBox_HasParent"))->click();
        auto* box = dialog.findChild<QComboBox*>(S("DBLookupComboBox_Parent"));
        // findText gives -1 for an unknown name, which clears the selection, so a misspelt parent
        // only shows when the category is saved.
        box->setCurrentIndex(box->findText(S(parent)));
    }
};

TEST_F(CategoriesTest, TheListShowsActiveCategoriesWithTheirInsurers)
{
    auto* list = desk->open<TFRAME_Heilmittelkatalog_KKListe>(S("FRAME_Heilmittelkatalog_KKListe"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->ADOQuery_Liste().recordCount(), 3) << "the replaced AOK catalogue is archived";
    // The insurers follow the current row of the list, so the category has to be located before
    // they are counted.
    ASSERT_TRUE(list->ADOQuery_Liste().locate(S("AK_ID"), S("AK00000003")));
    EXPECT_EQ(list->ADOQuery_Kassen().recordCount(), 4);
    EXPECT_FALSE(list->Panel_KassenDetails()->isHidden());
    // The box is ticked at first. The click lifts the filter and the archived category joins the
    // other three.
    list->CheckBox_NurAktiveKataloge()->click();
    EXPECT_EQ(list->ADOQuery_Liste().recordCount(), 4);
    EXPECT_TRUE(list->Action_Edit_KK_Assignment()->isEnabled());
}

TEST_F(CategoriesTest, ASuccessorIsCheckedAndTakesOverThePredecessorsInsurers)
{
    PresetDialogs dialogs;
    {
        TForm_Heilmittelkatalog_Edit_Katalog_Kategorie dialog;
        ASSERT_TRUE(dialog.LoadCategory(QString()));
        // The predecessor starts on the same day, which is already too early for a successor.
        fillSuccessor(dialog, "AOK Nordost Physiotherapie 2026", QDate(2025, 1, 1), "AOK Nordost Physiotherapie 2025");
        EXPECT_FALSE(dialog.SaveCategory()) << "the same day as the predecessor";
        EXPECT_TRUE(dialogs.wasShown(S("Katalog kann nicht erzeugt werden!\n\nStartdatum (Gültig ab) des neuen "
                                       "Kataloges\n\rliegt vor dem Startdatum des bisherigen Kataloges!")));
        // The date is still wrong here, yet the message is about the code: the fields are checked
        // before the predecessor.
        type(&dialog, "DBEdit_TK", "1607");
        EXPECT_FALSE(dialog.SaveCategory());
        EXPECT_TRUE(dialogs.wasShown(S("Ergänzen bzw. berichtigen Sie folgende Angaben:\n\nTarifkennzeichen ist "
                                       "ungültig!")));
        // Neither of the two refused saves may have left a row behind.
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_hmk_abrechnungskategorie")), 4);

        type(&dialog, "DBEdit_TK", "16071");
        dialog.ADOQuery_Kategorie().fieldByName(S("GueltigAb")).setValue(QDate(2026, 1, 1));
        // The answer has to be in place before the save, because the question comes up during
        // SaveCategory.
        dialogs.answer(DlgButton::Yes);
        ASSERT_TRUE(dialog.SaveCategory());
        EXPECT_EQ(dialog.CategoryID(), S("AK00000005"));
    }
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_hmk_krankenkasse_kategorie WHERE AK_ID = 'AK00000005'")), 2)
        << "the insurers of AK00000002";
    EXPECT_EQ(
        db().scalar(S("SELECT Parent_AK_ID FROM tab_hmk_abrechnungskategorie WHERE AK_ID = 'AK00000005'")).toString(),
        S("AK00000002"));

    // A predecessor without insurers: nothing to copy, the category is saved all the same.
    Rows(db()).billingCategory("AK00000090", "Ohne Kassen", "2024-01-01").set("TK", "99999").insert();
    TForm_Heilmittelkatalog_Edit_Katalog_Kategorie dialog;
    ASSERT_TRUE(dialog.LoadCategory(QString()));
    fillSuccessor(dialog, "Nachfolger ohne Kassen", QDate(2025, 6, 1), "Ohne Kassen");
    dialogs.answer(DlgButton::Yes);
    EXPECT_TRUE(dialog.SaveCategory());
    EXPECT_EQ(
        count(S("SELECT COUNT(*) FROM tab_hmk_krankenkasse_kategorie WHERE AK_ID = '%1'").arg(dialog.CategoryID())), 0);
    // Copying no insurers is a valid outcome and must not be taken for a failed copy.
    EXPECT_FALSE(dialogs.wasShown(S("Fehler beim Übernehmen der Kassenzuordnungen!")));
    // The second dialog still exists at this point, so it is the save that releases the lock, not
    // the closing of the dialog.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM systab_sperrtabelle")), 0);
}

TEST_F(CategoriesTest, EditingACategoryKeepsItsIdUnderItsLock)
{
    TForm_Heilmittelkatalog_Edit_Katalog_Kategorie dialog;
    ASSERT_TRUE(dialog.LoadCategory(S("AK00000003")));
    type(&dialog, "DBEdit_Bezeichnung", "vdek Physiotherapie");
    // Typing alone takes the lock, before anything is saved. Categories are locked under location
    // 60000, so the lock of the other user further down uses the same one.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM systab_sperrtabelle WHERE Tabellennamen = 'tab_hmk_abrechnungskategorie' "
                      "AND ID_in_Tabellen = 'AK00000003' AND StandortID = 60000")),
              1);
    EXPECT_TRUE(dialog.SaveCategory());
    EXPECT_EQ(dialog.CategoryID(), S("AK00000003"));
    EXPECT_EQ(
        db().scalar(S("SELECT Bezeichnung FROM tab_hmk_abrechnungskategorie WHERE AK_ID = 'AK00000003'")).toString(),
        S("vdek Physiotherapie"));
    // Exactly one row has the new name: unlike an address, a category is changed in place, without
    // an archived version.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_hmk_abrechnungskategorie WHERE Bezeichnung = 'vdek Physiotherapie'")),
              1);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM systab_sperrtabelle")), 0);

    // Another user holding the category keeps this one from typing.
    auto other = openSecondConnection(S("other_desk"));
    Rows(*other).lock("tab_hmk_abrechnungskategorie", "AK00000003", 2).at(60000).insert();
    PresetDialogs dialogs;
    TypeText(dialog.findChild<QLineEdit*>(S("DBEdit_Bezeichnung")), S("x"));
    EXPECT_TRUE(dialogs.wasShown(S("Der Benutzer Sabine Krüger bearbeitet derzeit den Datensatz.")));
    // Browse means that the keystroke was refused before the dataset went into edit state.
    EXPECT_EQ(dialog.ADOQuery_Kategorie().state(), DatasetState::Browse);
}

TEST_F(CategoriesTest, AssignmentsAreLockedForOneUserAndWrittenTogether)
{
    // While another workstation edits the assignments, the dialog is not shown.
    auto other = openSecondConnection(S("other_desk"));
    Rows(*other).lock("tab_hmk_krankenkasse_kategorie", "AK00000004", 2).at(60000).insert();
    {
        PresetDialogs dialogs;
        TFORM_DLG_KRANKENKASSEN_KATEGORIE dialog;
        // Returns at once without entering the modal loop, so no timer is needed to close the
        // dialog here.
        EXPECT_EQ(dialog.EditAssignments(S("AK00000004"), S("Ersatzkassen Ergotherapie")), QDialog::Rejected);
        EXPECT_TRUE(dialogs.wasShown(S("Der Benutzer Sabine Krüger bearbeitet derzeit den Datensatz.")));
        EXPECT_FALSE(dialog.isVisible());
    }
    // Frees the category again; otherwise the second half would be turned away as well.
    other->execute(S("DELETE FROM systab_sperrtabelle"));

    TFORM_DLG_KRANKENKASSEN_KATEGORIE dialog;
    int lockedMeanwhile = 0;
    // EditAssignments blocks until the dialog closes, so the steps are queued beforehand and run
    // inside its event loop. The captured locals stay valid because the call returns before they
    // go out of scope.
    QTimer::singleShot(0, [&] {
        // Read through the second connection to show that other workstations see the lock while
        // the dialog is open. The value is compared after the dialog has closed.
        lockedMeanwhile = other
                              ->scalar(S("SELECT COUNT(*) FROM systab_sperrtabelle WHERE Tabellennamen = "
                                         "'tab_hmk_krankenkasse_kategorie' AND ID_in_Tabellen = 'AK00000004' "
                                         "AND StandortID = 60000"))
                              .toInt();
        Dataset& pool = dialog.ClientDataSet_Pool();
        Dataset& assigned = dialog.ClientDataSet_Assigned();
        EXPECT_EQ(assigned.recordCount(), 2);
        // Already assigned: only the mark goes.
        ASSERT_TRUE(pool.locate(S("KassenNr"), S("1575519")));
        pool.edit();
        pool.fieldByName(S("SEL")).setValue(1);
        pool.post();
        dialog.ButtonAssignRecentClick();
        EXPECT_EQ(pool.fieldByName(S("SEL")).asInteger(), 0);
        // The insurer was assigned before, so nothing changed and there is nothing to save.
        EXPECT_FALSE(dialog.HasPendingChanges());
        // Two marked insurers are assigned together; one assignment is removed.
        for (const char* nr : {"5830016", "0602360"}) {
            ASSERT_TRUE(pool.locate(S("KassenNr"), S(nr)));
            pool.edit();
            pool.fieldByName(S("SEL")).setValue(1);
            pool.post();
        }
        dialog.ButtonAssignSelectionClick();
        ASSERT_TRUE(assigned.locate(S("KassenNr"), S("4940005")));
        dialog.ButtonUnassignRecentClick();
        EXPECT_EQ(pool.fieldByName(S("KassenNr")).asString(), S("4940005")) << "the pool shows the removed insurer";
        // Two assigned at first, two added and one removed.
        EXPECT_EQ(assigned.recordCount(), 3);
        EXPECT_EQ(
            other->scalar(S("SELECT COUNT(*) FROM tab_hmk_krankenkasse_kategorie WHERE AK_ID = 'AK00000004'")).toInt(),
            2)
            << "nothing is written before \"Übernehmen\"";
        dialog.findChild<QPushButton*>(S("ButtonUpdate"))->click();
        EXPECT_FALSE(dialog.HasPendingChanges());
        // Without this click the modal loop would not end and EditAssignments would not return.
        dialog.findChild<QPushButton*>(S("ButtonClose"))->click();
    });
    // Closing gives Rejected even though the changes were written with ButtonUpdate, so the return
    // value does not tell whether anything was saved.
    EXPECT_EQ(dialog.EditAssignments(S("AK00000004"), S("Ersatzkassen Ergotherapie")), QDialog::Rejected);
    EXPECT_EQ(lockedMeanwhile, 1);
    const SqlRows rows = db().select(
        S("SELECT KassenNr FROM tab_hmk_krankenkasse_kategorie WHERE AK_ID = 'AK00000004' ORDER BY KassenNr"));
    QStringList assigned;
    for (const QVariantList& row : rows.rows)
        assigned << row.value(0).toString();
    // 1575519 and 4940005 were assigned at first; 5830016 and 0602360 came in and 4940005 went.
    // The numbers are compared as text, so the one with the leading zero sorts first.
    EXPECT_EQ(assigned, (QStringList{S("0602360"), S("1575519"), S("5830016")}));
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM systab_sperrtabelle")), 0);
}

TEST_F(CategoriesTest, ClosingWithPendingAssignmentsAsks)
{
    TFORM_DLG_KRANKENKASSEN_KATEGORIE dialog;
    ASSERT_TRUE(dialog.LoadAssignments(S("AK00000003"), S("Ersatzkassen Physiotherapie")));
    ASSERT_TRUE(dialog.ClientDataSet_Pool().locate(S("KassenNr"), S("0602360")));
    // Works on the current row of the pool without a mark in SEL, which is enough to leave a
    // pending change.
    dialog.ButtonAssignRecentClick();
    PresetDialogs dialogs;
    // Each answer is set just before the reject() that asks for it: Cancel must keep the change
    // pending, No must drop it.
    dialogs.answer(DlgButton::Cancel);
    dialog.reject();
    EXPECT_TRUE(dialogs.wasShown(S("Geänderte Zuordnungen speichern?")));
    EXPECT_TRUE(dialog.HasPendingChanges()) << "Cancel keeps the dialog with its changes";
    dialogs.answer(DlgButton::No);
    dialog.reject();
    // The four stored assignments are still there, so the pending fifth was discarded and not
    // written.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_hmk_krankenkasse_kategorie WHERE AK_ID = 'AK00000003'")), 4);
}

} // namespace
