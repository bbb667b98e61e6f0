/*
 * Exercises the remarks dialog of a customer from its widgets down to the stored rows. A test
 * stores remarks directly, opens the dialog with LoadBemerkungen, works its controls by object
 * name and then compares the dialog's datasets and the table. The dialog keeps two datasets: the
 * list, and an edit copy of the selected remark that holds changes until SaveBemerkung writes
 * them. Answers to questions are queued on the shared dialogs object before the action that asks,
 * since the question comes up inside that action. The last tests enter through
 * ShowKundenBemerkungenEx and the customer screens' service, with a preset function in place of
 * the modal run.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "attendance/attendance_library.h"
#include "attendance/remarks/remarks_dialog.h"
#include "attendance/remarks/remarks_sql.h"
#include "attendance_test_support.h"
#include "components/grid/db_grid.h"
#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"
#include "shell/navigation/customer_remarks.h"
#include "support/rows.h"
#include "support/text.h"

namespace {

// Gives each test the same stored customers, users, groups and locations and an empty remarks
// table. Several checks rely on that emptiness: they select from tab_kunden_bemerkungen without a
// WHERE clause and expect exactly the rows they made.
class RemarksTest : public AttendanceTest {
protected:
    void SetUp() override
    {
        AttendanceTest::SetUp();
        truncate({S("tab_kunden_bemerkungen"), S("tab_kunden"), S("tab_standorte"), S("systab_benutzer"),
                  S("systab_benutzergruppen"), S("systab_benutzer_standorte"), S("tab_orte")});
        // Must follow the truncation; in the other order the customers and users just stored would
        // be wiped again.
        StoreAttendanceBasics(db());
    }

    // Writes a remark of KN00000001 past the dialog, so author and time can be chosen freely. In
    // erledigt, bit 1 means done and bit 2 an internal task, so 3 is a finished internal task.
    // Leaving out due stores NULL, which is a case of its own in the list's order.
    void remark(int author, const QString& at, const QString& text, int erledigt, const QString& due = {})
    {
        Rows(db())
            .remark("KN00000001", author, at)
            .text(text)
            .due(due.isEmpty() ? QVariant() : due)
            .done(erledigt)
            .insert();
    }

    // The remarks as the list shows them, top to bottom.
    static QStringList listed(const TForm_Kunde_Bemerkungen& dialog)
    {
        QStringList texts;
        // Rows are addressed by index, without a call that moves the list's current row. Tests can
        // therefore compare the order while a certain remark is selected.
        Dataset& list = dialog.ClientDataSet_Bemerkungen();
        for (int row = 0; row < list.recordCount(); ++row)
            texts << list.rowValue(row, list.fieldByName(S("Bemerkung"))).toString();
        return texts;
    }

    void pressCtrlDelete(TForm_Kunde_Bemerkungen& dialog)
    {
        // sendEvent delivers the key before it returns and takes no ownership, so the event can
        // live on the stack and the caller can check the result at once. The key goes to the grid,
        // not to the dialog.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
        QCoreApplication::sendEvent(dialog.ZorvDevDbGrid_Bemerkungen(), &press);
    }
};

// The hint under the memo counts down the last 49 of the 255 characters.
TEST(RemarkRestText, ShowsTheRestBelowFifty)
{
    // The edge lies between 205 and 206 typed characters: 255 - 205 = 50 gives no hint yet, 255 -
    // 206 = 49 does. At the full 255 the hint still shows, with 0 left.
    const struct {
        int typed;
        QString text;
    } cases[] = {{0, {}}, {205, {}}, {206, S("noch 49 Zeichen verfügbar")}, {255, S("noch 0 Zeichen verfügbar")}};
    for (const auto& c : cases)
        EXPECT_EQ(RemarkRestText(c.typed), c.text) << c.typed;
}

// Open remarks come first with the due date ascending, done ones follow with it descending. Only
// bit 1 decides the group: Erledigt 2 sorts as open and 3 as done. A remark without a due date
// leads the open ones.
TEST_F(RemarksTest, ListsOpenBeforeDoneEveryRowOfOneSecondAndShowsTheName)
{
    remark(1, S("2026-03-01 09:00:00"), S("Karte vorlegen"), 0, S("2026-04-01"));
    remark(1, S("2026-03-02 09:00:00"), S("ohne Datum"), 2);
    remark(1, S("2026-02-01 09:00:00"), S("früher erledigt"), 1, S("2026-02-01"));
    // Due 20 February, so it precedes the remark of 1 February among the done ones, the reverse of
    // the order among the open ones.
    remark(1, S("2026-02-02 09:00:00"), S("später erledigt"), 3, S("2026-02-20"));
    // Two authors in the same second: two remarks, both shown.
    remark(1, S("2026-03-05 08:00:00"), S("vom Admin"), 0, S("2026-05-01"));
    // Same customer, second and due date as the row before; only the author differs. A list that
    // told remarks apart by time alone would lose one of them.
    remark(5, S("2026-03-05 08:00:00"), S("vom Empfang"), 0, S("2026-05-01"));

    TForm_Kunde_Bemerkungen dialog;
    // Location 0 leaves the location open; the dialog has to settle on 1 itself, as the check of
    // StandortId shows.
    dialog.LoadBemerkungen(S("KN00000001"), 0);

    EXPECT_EQ(dialog.windowTitle(), S("Bemerkungen zum Kunden - Müller, Anna"));
    EXPECT_EQ(dialog.StandortId(), 1);
    EXPECT_EQ(listed(dialog), (QStringList{S("ohne Datum"), S("Karte vorlegen"), S("vom Admin"), S("vom Empfang"),
                                           S("später erledigt"), S("früher erledigt")}));
    // The dialog is never shown here, so isVisible would be false for any child. isVisibleTo asks
    // whether the panel would appear once the dialog does.
    EXPECT_TRUE(dialog.findChild<QWidget*>(S("Panel_Bemerkung"))->isVisibleTo(&dialog));
}

TEST_F(RemarksTest, NoRemarkKeepsTheEditPanelHidden)
{
    TForm_Kunde_Bemerkungen dialog;
    dialog.LoadBemerkungen(S("KN00000002"), 1);
    EXPECT_EQ(dialog.ClientDataSet_Bemerkungen().recordCount(), 0);
    EXPECT_FALSE(dialog.findChild<QWidget*>(S("Panel_Bemerkung"))->isVisibleTo(&dialog));
}

// Each box switches its own bit of Erledigt and leaves the other as it was.
TEST_F(RemarksTest, StatusBoxesSwitchTheirOwnBit)
{
    // Each row is the stored value, the box clicked and the value expected. With 2 stored,
    // clicking the done box gives 2 + 1 = 3; with 3 stored, the same click takes the bit away
    // again and leaves 2.
    const struct {
        int before;
        const char* box;
        int after;
    } cases[] = {{0, "DBCheckBox_Erledigt", 1},       {2, "DBCheckBox_Erledigt", 3},
                 {3, "DBCheckBox_Erledigt", 2},       {0, "DBCheckBox_InterneAufgabe", 2},
                 {1, "DBCheckBox_InterneAufgabe", 3}, {3, "DBCheckBox_InterneAufgabe", 1}};
    for (const auto& c : cases) {
        // Each case needs a table with a single row, because the final SELECT names no remark.
        exec(S("DELETE FROM tab_kunden_bemerkungen"));
        remark(1, S("2026-03-01 09:00:00"), S("Aufgabe"), c.before);
        TForm_Kunde_Bemerkungen dialog;
        dialog.LoadBemerkungen(S("KN00000001"), 1);
        auto* done = dialog.findChild<QCheckBox*>(S("DBCheckBox_Erledigt"));
        auto* internal = dialog.findChild<QCheckBox*>(S("DBCheckBox_InterneAufgabe"));
        EXPECT_EQ(done->isChecked(), (c.before & 1) != 0) << c.before;
        EXPECT_EQ(internal->isChecked(), (c.before & 2) != 0) << c.before;

        dialog.findChild<QCheckBox*>(QLatin1String(c.box))->click();
        // The click reaches the edit copy at once, while the table changes with SaveBemerkung
        // further down. Both are checked, so a value lost on either step shows up.
        EXPECT_EQ(dialog.ClientDataSet_Bemerkung().fieldByName(S("Erledigt")).asInteger(), c.after)
            << c.before << " " << c.box;
        EXPECT_EQ(done->isChecked(), (c.after & 1) != 0);
        EXPECT_EQ(internal->isChecked(), (c.after & 2) != 0);
        ASSERT_TRUE(dialog.SaveBemerkung());
        EXPECT_EQ(count(S("SELECT Erledigt FROM tab_kunden_bemerkungen")), c.after);
    }
}

// The test passes neither an author nor a time. Both have to be filled in on the way to the table:
// user 5 and today at 10:00.
TEST_F(RemarksTest, NewRemarkIsWrittenWithAuthorServerTimeAndNoDueDate)
{
    TForm_Kunde_Bemerkungen dialog;
    dialog.LoadBemerkungen(S("KN00000001"), 1);
    dialog.NewBemerkung();
    auto* memo = dialog.findChild<QPlainTextEdit*>(S("DBMemo_Bemerkung"));
    ASSERT_TRUE(dialog.findChild<QWidget*>(S("Panel_Bemerkung"))->isVisibleTo(&dialog));
    memo->setPlainText(S("Neue Adresse erfragen"));
    // Typed key by key because QLineEdit emits textEdited for keystrokes but not for setText. The
    // memo needs no such care, as setPlainText emits textChanged.
    QTest::keyClicks(dialog.findChild<QLineEdit*>(S("DBEdit_Notizen")), S("beim naechsten Besuch"));

    ASSERT_TRUE(dialog.SaveBemerkung());
    const SqlRows rows = db().select(S("SELECT * FROM tab_kunden_bemerkungen"));
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.value(0, S("Bemerkung")).toString(), S("Neue Adresse erfragen"));
    EXPECT_EQ(rows.value(0, S("Notizen")).toString(), S("beim naechsten Besuch"));
    EXPECT_EQ(rows.value(0, S("Erfasser_ID")).toInt(), 5);
    EXPECT_EQ(rows.value(0, S("Erfass_Datum")).toDateTime(), QDateTime(Today(), QTime(10, 0)));
    EXPECT_TRUE(rows.value(0, S("Faellig")).isNull());
    EXPECT_EQ(rows.value(0, S("Erledigt")).toInt(), 0);
    EXPECT_EQ(rows.value(0, S("Zustaendig_istGruppe")).toInt(), 0);
    // The list has to take up the new remark after saving, without another LoadBemerkungen.
    EXPECT_EQ(listed(dialog), QStringList{S("Neue Adresse erfragen")});
}

TEST_F(RemarksTest, AnEmptyRemarkIsRefusedAndKeptForTyping)
{
    TForm_Kunde_Bemerkungen dialog;
    dialog.LoadBemerkungen(S("KN00000001"), 1);
    dialog.NewBemerkung();
    // A note alone does not make a remark: the memo stays empty, so saving must refuse.
    QTest::keyClicks(dialog.findChild<QLineEdit*>(S("DBEdit_Notizen")), S("nur eine Notiz"));

    EXPECT_FALSE(dialog.SaveBemerkung());
    EXPECT_TRUE(dialogs->wasShown(S("Ergänzen Sie nachfolgende Angaben!")));
    // Still in Insert state, so the note already typed survives and the user can add the missing
    // text and save again.
    EXPECT_EQ(dialog.ClientDataSet_Bemerkung().state(), DatasetState::Insert);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_kunden_bemerkungen")), 0);
}

TEST_F(RemarksTest, UnsavedChangesBlockMovingAndANewRemark)
{
    remark(1, S("2026-03-01 09:00:00"), S("erste"), 0, S("2026-03-01"));
    remark(1, S("2026-03-02 09:00:00"), S("zweite"), 0, S("2026-03-02"));
    TForm_Kunde_Bemerkungen dialog;
    dialog.LoadBemerkungen(S("KN00000001"), 1);
    Dataset& list = dialog.ClientDataSet_Bemerkungen();
    // The earlier due date puts "erste" in row 1. The steps below depend on that start.
    ASSERT_EQ(list.recNo(), 1);
    dialog.findChild<QPlainTextEdit*>(S("DBMemo_Bemerkung"))->setPlainText(S("erste, geändert"));

    TZorvDevDbGrid* grid = dialog.ZorvDevDbGrid_Bemerkungen();
    // Grid rows count from 0 and recNo from 1, so index 1 aims at record 2. The refusal has to
    // leave the list on record 1, or the edit copy would belong to another remark than the one
    // selected.
    grid->setCurrentIndex(grid->model()->index(1, 0));
    EXPECT_EQ(list.recNo(), 1);
    EXPECT_TRUE(dialogs->wasShown(S("Sie müssen die Änderungen erst Speichern!")));
    // Forgets the first message; otherwise the next check would pass on it even if NewBemerkung
    // said nothing.
    dialogs->clear();
    dialog.NewBemerkung();
    EXPECT_TRUE(dialogs->wasShown(S("Sie müssen die Änderungen erst Speichern!")));
    // Edit rather than Insert shows that the refused new remark did not replace the pending
    // change.
    EXPECT_EQ(dialog.ClientDataSet_Bemerkung().state(), DatasetState::Edit);

    // Saved, the list moves again and the edit copy follows.
    ASSERT_TRUE(dialog.SaveBemerkung());
    EXPECT_EQ(text(S("SELECT Bemerkung FROM tab_kunden_bemerkungen WHERE Faellig='2026-03-01'")), S("erste, geändert"));
    grid->setCurrentIndex(grid->model()->index(1, 0));
    EXPECT_EQ(list.recNo(), 2);
    EXPECT_EQ(dialog.ClientDataSet_Bemerkung().fieldByName(S("Bemerkung")).asString(), S("zweite"));
}

TEST_F(RemarksTest, ClosingAsksAboutChanges)
{
    // Yes saves and closes, No closes and drops the change, Abort keeps the dialog open with
    // nothing written.
    const struct {
        DlgButton answer;
        bool closed;
        QString stored;
    } cases[] = {
        {DlgButton::Yes, true, S("geändert")}, {DlgButton::No, true, S("alt")}, {DlgButton::Abort, false, S("alt")}};
    for (const auto& c : cases) {
        exec(S("DELETE FROM tab_kunden_bemerkungen"));
        remark(1, S("2026-03-01 09:00:00"), S("alt"), 0);
        TForm_Kunde_Bemerkungen dialog;
        dialog.LoadBemerkungen(S("KN00000001"), 1);
        // Needed for the isVisible check below: a dialog that was never shown would count as
        // closed in each case.
        dialog.show();
        dialog.findChild<QPlainTextEdit*>(S("DBMemo_Bemerkung"))->setPlainText(S("geändert"));
        dialogs->clear();
        // Queued before the click, because the question is asked and answered within click().
        dialogs->answer(c.answer);
        dialog.findChild<QPushButton*>(S("Button_Schliessen"))->click();
        EXPECT_TRUE(dialogs->wasShown(S("Änderungen Speichern?")));
        EXPECT_EQ(dialog.isVisible(), !c.closed) << int(c.answer);
        // Dropping the changes still ends with Accepted. Rejected is also what an unfinished
        // dialog reports, which is why it fits the case that stays open.
        EXPECT_EQ(dialog.result(), c.closed ? int(QDialog::Accepted) : int(QDialog::Rejected));
        EXPECT_EQ(text(S("SELECT Bemerkung FROM tab_kunden_bemerkungen")), c.stored);
    }
}

// The rights are changed while the dialog is open, so they have to be looked up at the key press
// and not when the remarks are loaded.
TEST_F(RemarksTest, DeletingNeedsTheRightAndTakesOnlyTheSelectedRemarkOfOneSecond)
{
    remark(1, S("2026-03-05 08:00:00"), S("vom Admin"), 0, S("2026-05-01"));
    remark(5, S("2026-03-05 08:00:00"), S("vom Empfang"), 0, S("2026-05-01"));
    TForm_Kunde_Bemerkungen dialog;
    dialog.LoadBemerkungen(S("KN00000001"), 1);

    // The second flag alone is not enough: the refusal comes without a question, so no answer is
    // queued here.
    grantDelete(false, true, false);
    pressCtrlDelete(dialog);
    EXPECT_TRUE(dialogs->wasShown(S("Sie haben nicht die nötigen Rechte um diesen Eintrag zu löschen!")));
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_kunden_bemerkungen")), 2);

    // Delete bit 3 gives the right; the question comes first.
    grantDelete(false, false, true);
    dialogs->clear();
    dialogs->answer(DlgButton::No);
    pressCtrlDelete(dialog);
    EXPECT_TRUE(dialogs->wasShown(S("Diesen Eintrag löschen?")));
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_kunden_bemerkungen")), 2);

    // Selects "vom Empfang", the second of two remarks that share customer and second. A delete
    // that left the author out of its condition would remove both.
    dialog.ClientDataSet_Bemerkungen().last();
    dialogs->answer(DlgButton::Yes);
    pressCtrlDelete(dialog);
    EXPECT_EQ(text(S("SELECT GROUP_CONCAT(Bemerkung) FROM tab_kunden_bemerkungen")), S("vom Admin"));
    EXPECT_EQ(listed(dialog), QStringList{S("vom Admin")});

    // Administrators may delete as well.
    grantDelete(true, false, false);
    dialogs->answer(DlgButton::Yes);
    pressCtrlDelete(dialog);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_kunden_bemerkungen")), 0);
    // Three answers were queued for three questions. One left over would mean that a delete went
    // through without asking.
    EXPECT_TRUE(dialogs->allAnswersUsed());
}

TEST_F(RemarksTest, ChoosingGroupOrUserSwitchesTheListAndClearsTheChoice)
{
    // Assigned to user 7, whom the box must show as "Becker, Tom" once the remark is loaded.
    Rows(db()).remark("KN00000001", 1, "2026-03-01 09:00:00").text("x").assignedTo(7).insert();
    TForm_Kunde_Bemerkungen dialog;
    dialog.LoadBemerkungen(S("KN00000001"), 1);
    auto* box = dialog.findChild<QComboBox*>(S("DBLookupComboBox_UserOrGroup"));
    // Users of the location and supervisors, by name.
    QStringList shown;
    for (int i = 0; i < box->count(); ++i)
        shown << box->itemText(i);
    EXPECT_EQ(shown, (QStringList{S("Administrator, System"), S("Becker, Tom"), S("Krüger, Sabine")}));
    EXPECT_EQ(box->currentText(), S("Becker, Tom"));

    dialog.findChild<QRadioButton*>(S("RadioButton_Gruppe"))->click();
    shown.clear();
    for (int i = 0; i < box->count(); ++i)
        shown << box->itemText(i);
    EXPECT_EQ(shown, (QStringList{S("Empfang"), S("Verwaltung")}));
    // The number has to go with the switch: 7 named a user, and kept beside the group flag it
    // would point to a group instead.
    EXPECT_TRUE(dialog.ClientDataSet_Bemerkung().fieldByName(S("Zustaendig_ID")).isNull());
    box->setCurrentIndex(1);
    ASSERT_TRUE(dialog.SaveBemerkung());
    // Reads as flag/number: a group, with number 1 for "Verwaltung". CONCAT yields NULL if either
    // part is NULL, so this also proves that the new choice was stored.
    EXPECT_EQ(text(S("SELECT CONCAT(Zustaendig_istGruppe, '/', Zustaendig_ID) FROM tab_kunden_bemerkungen")), S("1/1"));
}

TEST_F(RemarksTest, MemoTakesAtMost255CharactersAndCountsDown)
{
    TForm_Kunde_Bemerkungen dialog;
    dialog.LoadBemerkungen(S("KN00000001"), 1);
    dialog.NewBemerkung();
    auto* memo = dialog.findChild<QPlainTextEdit*>(S("DBMemo_Bemerkung"));
    auto* rest = dialog.findChild<QLabel*>(S("Label_Rest"));
    memo->setPlainText(QString(205, u'a'));
    EXPECT_FALSE(rest->isVisibleTo(&dialog));
    memo->setPlainText(QString(206, u'a'));
    EXPECT_TRUE(rest->isVisibleTo(&dialog));
    EXPECT_EQ(rest->text(), S("noch 49 Zeichen verfügbar"));
    // Set in one piece, as a paste would do it: the memo cuts 300 characters down to the first
    // 255.
    memo->setPlainText(QString(300, u'b'));
    EXPECT_EQ(memo->toPlainText().size(), 255);
    ASSERT_TRUE(dialog.SaveBemerkung());
    // LENGTH counts bytes, not characters. The comparison with 255 holds because the text is plain
    // ASCII; an umlaut would count twice in UTF-8.
    EXPECT_EQ(count(S("SELECT LENGTH(Bemerkung) FROM tab_kunden_bemerkungen")), 255);
}

// What the modes report after the dialog, for every state of a single remark.
TEST_F(RemarksTest, ModesCountOpenRemarksByErledigt)
{
    // Accepts each dialog without touching it. The preset stays in force for all the calls of this
    // test.
    PresetAnyModal([](QDialog&) { return int(QDialog::Accepted); });
    // Mode 1 reports a remark as open while bit 1 is clear, so for 0 and 2. Mode 2 also leaves out
    // internal tasks, so only 0 remains. Mode 0 reports nothing open whatever is stored.
    const struct {
        int erledigt;
        bool mode1;
        bool mode2;
    } cases[] = {{0, true, true}, {1, false, false}, {2, true, false}, {3, false, false}};
    for (const auto& c : cases) {
        exec(S("DELETE FROM tab_kunden_bemerkungen"));
        remark(1, S("2026-03-01 09:00:00"), S("r"), c.erledigt);
        // Starts as true so that the false of mode 0 has to be written by the call. The return
        // value is separate: it says that the dialog ran, not that something is open.
        bool open = true;
        ASSERT_TRUE(ShowKundenBemerkungenEx(S("KN00000001"), 1, 0, open));
        EXPECT_FALSE(open) << c.erledigt;
        ASSERT_TRUE(ShowKundenBemerkungenEx(S("KN00000001"), 1, 1, open));
        EXPECT_EQ(open, c.mode1) << c.erledigt;
        ASSERT_TRUE(ShowKundenBemerkungenEx(S("KN00000001"), 1, 2, open));
        EXPECT_EQ(open, c.mode2) << c.erledigt;
    }
    // Remarks of the same number at another location do not count.
    exec(S("UPDATE tab_kunden_bemerkungen SET Standort_ID=2, Erledigt=0"));
    // The row left by the last case now has Erledigt 0, which mode 2 would report as open at
    // location 1. Only its location 2 keeps it out.
    bool open = true;
    ASSERT_TRUE(ShowKundenBemerkungenEx(S("KN00000001"), 1, 2, open));
    EXPECT_FALSE(open);
}

TEST_F(RemarksTest, AFailureAnswersFalse)
{
    // Throws from inside the modal run, where a database error of the dialog would surface. The
    // call must catch it and also reset open, which starts as true here.
    PresetAnyModal([](QDialog&) -> int { throw DataError(S("kaputt")); });
    bool open = true;
    EXPECT_FALSE(ShowKundenBemerkungenEx(S("KN00000001"), 1, 2, open));
    EXPECT_FALSE(open);
}

// The customer screens reach the dialog through their interface once the library is registered;
// a new remark is started when they ask for one.
TEST_F(RemarksTest, TheLibraryInstallsTheDialogForTheCustomerScreens)
{
    // Removes a service that an earlier registration may have left, so that the check for non-null
    // proves what this registration does.
    SetCustomerRemarksService(nullptr);
    RegisterAttendanceLibrary();
    ASSERT_NE(CustomerRemarks(), nullptr);

    remark(1, S("2026-03-01 09:00:00"), S("alt"), 0);
    // Inactive and the empty customer text are values the dialog would not report, so the checks
    // fail if the preset never runs.
    DatasetState stateShown = DatasetState::Inactive;
    QString customer;
    PresetAnyModal([&](QDialog& dialog) {
        auto& remarks = static_cast<TForm_Kunde_Bemerkungen&>(dialog);
        stateShown = remarks.ClientDataSet_Bemerkung().state();
        customer = remarks.windowTitle();
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(CustomerRemarks()->ShowKundenBemerkungen(S("KN00000001"), 0, true, nullptr));
    EXPECT_EQ(stateShown, DatasetState::Insert);
    EXPECT_EQ(customer, S("Bemerkungen zum Kunden - Müller, Anna"));
    bool open = false;
    // Runs the same preset again and overwrites the captured state, so those values had to be
    // checked before this call.
    EXPECT_TRUE(CustomerRemarks()->ShowKundenBemerkungenEx(S("KN00000001"), 1, 2, open, nullptr));
    EXPECT_TRUE(open);
}

} // namespace
