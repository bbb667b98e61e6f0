// The entry editor offscreen with preset answers: saving, the read-only rule, customers not yet
// created, moves between locations with their history, and the own-entries rule.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"
#include "staff/timesheet/azn_editor_dialog.h"
#include "staff/timesheet/azn_end_time_edit.h"
#include "staff/timesheet/azn_frame.h"
#include "staff/timesheet/dm_azn.h"
#include "staff_test_support.h"
#include "support/date_typing.h"
#include "support/preset_dialogs.h"
#include "support/qstring_print.h"
#include "support/text.h"
#include "support/waiting.h"

namespace {

// Runs the entry editor from opening to saving or cancelling and compares what the user sees with
// what the tables then hold. edit() is the common path: it opens the frame if needed, sets a
// handler, selects the entry and triggers the action, and the test's own work runs while the
// editor is open. Answers to questions must be set before the click that raises them, since the
// question comes up during that click. The entry dataset in dm() is shared by list and editor, so
// tests also read the selected row from it. Checks by SQL cover the entry and its history in
// tab_azn_verlauf.
class TimesheetEditorTest : public TimesheetTest {
protected:
    // Opens the editor on the entry (or a new one) and lets `work` use it.
    void edit(int aznId, const std::function<void(TFORM_AZN&)>& work)
    {
        // Opened on first use, so that a test can insert rows before or open the frame itself;
        // later calls in the same test keep the same frame.
        if (!frame)
            open();
        PresetModal<TFORM_AZN>([&work](TFORM_AZN& editor) {
            work(editor);
            return editor.result();
        });
        // 0 stands for a new entry; otherwise the row is selected first, because the edit action
        // takes no id and works on the selected entry.
        if (aznId == 0) {
            dm().Action_AZN_Neu()->trigger();
        } else {
            ASSERT_TRUE(frame->EintragWaehlen(aznId));
            dm().Action_AZN_Bearbeiten()->trigger();
        }
    }
    static void type(QLineEdit* edit, const char* text)
    {
        // setText() alone does not emit textEdited, so the signal follows by hand to make the text
        // count as typed.
        edit->setText(S(text));
        Q_EMIT edit->textEdited(S(text));
    }
    QString column(const char* sql) { return db().scalar(S(sql)).toString(); }
};

TEST_F(TimesheetEditorTest, AnUnchangedEntryWritesNothing)
{
    entry(1, 1, "2024-06-03", 800, 900).customer(S("KN00000001")).insert();
    bool saved = false;
    edit(1, [&](TFORM_AZN& editor) {
        EXPECT_FALSE(editor.ReadOnly());
        const qint64 before = DbConnection::statementCount();
        // Saving reports success although nothing was sent to the server: an unchanged entry is
        // not an error, and it leaves no history either.
        saved = editor.EintragSpeichern();
        EXPECT_EQ(DbConnection::statementCount(), before);
        editor.Button_Abbrechen()->click();
    });
    EXPECT_TRUE(saved);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_azn_verlauf")), 0);
    EXPECT_EQ(dm().ZorvDevADODataSet_AZN().state(), DatasetState::Browse);
}

TEST_F(TimesheetEditorTest, AnotherEmployeesEntryIsReadOnlyForOthers)
{
    entry(1, 1, "2024-06-03", 800, 900, "MA00000002").customer(S("KN00000001")).insert();
    edit(1, [](TFORM_AZN& editor) {
        EXPECT_EQ(editor.windowTitle(), S("AZN ----  SCHREIBGESCHÜTZT"));
        EXPECT_FALSE(editor.Panel_Container()->isEnabled());
        EXPECT_FALSE(editor.Button_SpeichernSchliessen()->isEnabled());
        // Cancel stays usable while the container panel is disabled. Qt disables all children of a
        // disabled widget, so this button must not sit inside that panel.
        EXPECT_TRUE(editor.Button_Abbrechen()->isEnabled());
    });
    // Same entry and same frame: with the administrator's rights loaded, the editor opens it for
    // writing.
    asAdministrator();
    dm().BenutzerRechteLaden();
    edit(1, [](TFORM_AZN& editor) { EXPECT_FALSE(editor.ReadOnly()); });
}

TEST_F(TimesheetEditorTest, ANewEntryWithACustomerNotYetCreated)
{
    // Has number 3, so the new entry becomes number 4, and runs 07:00-08:00, so it overlaps the
    // new one, 07:30-09:00, by half an hour.
    entry(1, 3, "2024-06-15", 700, 800).insert();
    edit(0, [this](TFORM_AZN& editor) {
        // The quick-entry box is empty while the name beside it is filled: the employee was preset
        // and not typed.
        EXPECT_EQ(editor.QuickEdit(S("Mitarbeiter"))->text(), QString());
        EXPECT_EQ(editor.NameLabel(S("Mitarbeiter"))->text(), S("Anna Arbeit")) << "the user's own employee";
        EXPECT_EQ(editor.DateTimePicker_Datum()->date(), D("2024-06-15"));
        // A bare number is completed to a customer id of eight digits, so "4711" is stored as
        // KN00004711 although no such customer was inserted here.
        type(editor.QuickEdit(S("Kunde")), "4711");
        type(editor.QuickEdit(S("Bereich")), "SP");
        type(editor.QuickEdit(S("Leistung")), "GR");
        editor.DateTimePicker_Beginn()->setTime(QTime(7, 30));
        editor.DateTimePicker_Ende()->setTime(QTime(9, 0));
        EXPECT_EQ(editor.Label_Dauer()->text(), S("01:30"));
        dialogs.answer(DlgButton::Yes); // overlaps 07:00-08:00
        editor.Button_SpeichernSchliessen()->click();
        EXPECT_TRUE(dialogs.wasShown(S("Überschneidungen")));
    });
    // Times are stored as hours times 100 plus minutes: 07:30 is 730 and 09:00 is 900.
    EXPECT_EQ(column("SELECT CONCAT_WS('|', AZN_ID, Kunden_ID, Zeit_Beginn, Zeit_Ende, Erfass_ID) FROM tab_azn "
                     "WHERE AZN_ID = 4"),
              S("4|KN00004711|730|900|7"));
    EXPECT_EQ(dm().ZorvDevADODataSet_AZN().fieldByName(S("AZN_ID")).asInteger(), 4) << "selected again";
}

TEST_F(TimesheetEditorTest, IncompleteEntriesStayOpen)
{
    edit(0, [this](TFORM_AZN& editor) {
        // The night the clocks go forward: 01:00 to 04:00 still lasts three hours.
        editor.DateTimePicker_Datum()->setDate(D("2025-03-30"));
        // The duration is the difference on the clock. Where the clocks jump from 02:00 to 03:00
        // that night, the time elapsed would be two hours and not three.
        editor.DateTimePicker_Beginn()->setTime(QTime(1, 0));
        editor.DateTimePicker_Ende()->setTime(QTime(4, 0));
        EXPECT_EQ(editor.Label_Dauer()->text(), S("03:00"));
        // Begin and end both at 00:00 count as no times given, so the message lists them along
        // with the missing area, activity and customer.
        editor.DateTimePicker_Beginn()->setTime(QTime(0, 0));
        editor.DateTimePicker_Ende()->setTime(QTime(0, 0));
        editor.Button_SpeichernSchliessen()->click();
        // Has to be an ASSERT, since the next line reads the first message and there must be one.
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown().front().text, S("Die Angaben sind unvollständig oder inkorrekt!\nBitte "
                                                  "überprüfen:\n\n Bereich\n Leistung\n Kunde\n Zeitangaben fehlen\n"));
        // The editor may not be visible under the handler, so a result of 0, meaning not yet
        // finished, counts as still open too.
        EXPECT_TRUE(editor.isVisible() || editor.result() == 0);
    });
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_azn")), 0);
}

TEST_F(TimesheetEditorTest, WorkUntilMidnightEndsAt2400AndPastItIsSplit)
{
    const auto typeTime = [](QTimeEdit* picker, const char* hhmm) {
        // The time goes in by key presses and not by setTime(), because QTime ends at 23:59:59.999
        // and cannot hold 24:00.
        picker->setFocus();
        QTest::keyClicks(picker, S(hhmm));
    };
    const auto fill = [&](TFORM_AZN& editor, const char* beginn, const char* ende) {
        // The editor has to be on screen before the keys are sent, as they depend on the focus.
        ASSERT_TRUE(ShowSettled(editor));
        type(editor.QuickEdit(S("Kunde")), "KN00000001");
        type(editor.QuickEdit(S("Bereich")), "SP");
        type(editor.QuickEdit(S("Leistung")), "GR");
        typeTime(editor.DateTimePicker_Beginn(), beginn);
        typeTime(editor.DateTimePicker_Ende(), ende);
        // Takes the focus away from the end box, so that its typed text is complete before
        // anything is read or saved.
        editor.DateTimePicker_Beginn()->setFocus();
    };
    edit(0, [&](TFORM_AZN& editor) {
        // 22:00 to 06:00 would run over midnight. It is refused with the advice to split it, and
        // no part of it is stored.
        fill(editor, "2200", "0600");
        editor.Button_SpeichernSchliessen()->click();
        EXPECT_EQ(dialogs.texts(), std::vector<QString>{S("Die Angaben sind unvollständig oder inkorrekt!\nBitte "
                                                          "überprüfen:\n\n Endzeit liegt vor Startzeit\n Arbeit "
                                                          "über Mitternacht bitte teilen: bis 24:00 und ab 00:00 am "
                                                          "nächsten Tag\n")});
        dialogs.answer(DlgButton::Yes); // drop what was typed
        editor.Button_Abbrechen()->click();
    });
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_azn")), 0);
    edit(0, [&](TFORM_AZN& editor) {
        fill(editor, "2200", "2400");
        // Compared as text, since a QTime could not tell 24:00 from 00:00. The duration, 22:00 to
        // 24:00, is two hours.
        EXPECT_EQ(editor.DateTimePicker_Ende()->text(), S("24:00"));
        EXPECT_EQ(editor.Label_Dauer()->text(), S("02:00"));
        editor.Button_SpeichernSchliessen()->click();
    });
    // Midnight as an end is stored as 2400 and not as 0, which keeps the end greater than the
    // begin.
    EXPECT_EQ(column("SELECT CONCAT(Zeit_Beginn, '-', Zeit_Ende) FROM tab_azn"), S("2200-2400"));
    const Dataset& list = dm().ZorvDevADODataSet_AZN();
    EXPECT_EQ(list.fieldByName(S("Ende")).asString(), S("24:00"));
    // An end taken as 23:59 would give 119 minutes; 2400 gives the full 120.
    EXPECT_EQ(list.fieldByName(S("DauerInMinuten")).asInteger(), 120) << "the sums count the last minute";
    // Opened again it shows 24:00, and saving it unchanged writes nothing.
    edit(list.fieldByName(S("AZN_ID")).asInteger(), [](TFORM_AZN& editor) {
        EXPECT_EQ(editor.DateTimePicker_Ende()->text(), S("24:00"));
        EXPECT_EQ(editor.Label_Dauer()->text(), S("02:00"));
        const qint64 before = DbConnection::statementCount();
        // Shows that 24:00 survives being loaded into the box: if it came back as another time,
        // the entry would count as changed and be written.
        EXPECT_TRUE(editor.EintragSpeichern());
        EXPECT_EQ(DbConnection::statementCount(), before);
        editor.Button_Abbrechen()->click();
    });
    // One message from the first editor's save and one from its cancel. The saved entry and the
    // unchanged one added none.
    EXPECT_EQ(dialogs.texts().size(), 2u) << "the refusal and the question before dropping what was typed";
}

// Digits typed after a click into the hours replace them, as after Tab, wherever the click put
// the cursor.
TEST_F(TimesheetEditorTest, ATimeTypedAfterAClickIntoTheHoursIsTaken)
{
    edit(0, [&](TFORM_AZN& editor) {
        ASSERT_TRUE(ShowSettled(editor));
        const struct {
            QTimeEdit* box;
            const char* before; // the hours' text the click goes behind
            const char* typed;
            QTime time;
        } cases[] = {
            {editor.DateTimePicker_Beginn(), "0", "0830", QTime(8, 30)},
            {editor.DateTimePicker_Ende(), "00", "1015", QTime(10, 15)},
            {editor.DateTimePicker_Beginn(), "", "0745", QTime(7, 45)},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            auto* text = c.box->findChild<QLineEdit*>();
            ASSERT_NE(text, nullptr);
            // Works out the x position behind the given text from the box's margin and font, so
            // the click meets the same place with other fonts.
            const int x = 4 + text->textMargins().left() + text->fontMetrics().horizontalAdvance(S(c.before));
            QTest::mouseClick(text, Qt::LeftButton, Qt::NoModifier, QPoint(x, text->height() / 2));
            // No section is selected by hand before typing; the click alone must be enough for
            // four digits to fill hours and minutes.
            QTest::keyClicks(c.box, S(c.typed));
            EXPECT_EQ(c.box->time(), c.time) << c.box->text().toStdString();
        }
        // The last begin typed is 07:45 and the end is 10:15, so the duration is 02:30.
        EXPECT_EQ(editor.Label_Dauer()->text(), S("02:30"));
        dialogs.answer(DlgButton::Yes);
        editor.Button_Abbrechen()->click();
    });
}

// "Abbrechen" after a typed time asks before the time is dropped; unchanged, it closes at once.
TEST_F(TimesheetEditorTest, CancellingTypedTimesAsksFirst)
{
    entry(1, 1, "2024-06-03", 800, 900).customer(S("KN00000001")).insert();
    bool closedUnchanged = false;
    edit(1, [&](TFORM_AZN& editor) {
        ASSERT_TRUE(ShowSettled(editor));
        QTest::mouseClick(editor.Button_Abbrechen(), Qt::LeftButton);
        // Read while the handler still runs: the click itself must have closed the editor, and
        // without a question.
        closedUnchanged = !editor.isVisible() && dialogs.texts().empty();
    });
    EXPECT_TRUE(closedUnchanged);
    bool keptAfterNo = false;
    edit(1, [&](TFORM_AZN& editor) {
        ASSERT_TRUE(ShowSettled(editor));
        QTimeEdit* beginn = editor.DateTimePicker_Beginn();
        beginn->setFocus();
        // Selecting the hours makes the first two digits replace them and the next two go to the
        // minutes, so "0930" gives 09:30.
        beginn->setSelectedSection(QDateTimeEdit::HourSection);
        QTest::keyClicks(beginn, S("0930"));
        ASSERT_EQ(beginn->time(), QTime(9, 30));
        // "No" must keep both the editor and the typed time. The messages are compared before the
        // second cancel, so exactly one question is expected here.
        dialogs.answer(DlgButton::No);
        QTest::mouseClick(editor.Button_Abbrechen(), Qt::LeftButton);
        keptAfterNo = editor.isVisible() && beginn->time() == QTime(9, 30);
        EXPECT_EQ(dialogs.texts(), std::vector<QString>{S("Der Eintrag wurde geändert. Ohne Speichern schließen?")});
        dialogs.answer(DlgButton::Yes);
        QTest::mouseClick(editor.Button_Abbrechen(), Qt::LeftButton);
        EXPECT_FALSE(editor.isVisible());
    });
    EXPECT_TRUE(keptAfterNo);
    // Leaving with "Yes" drops the typed 09:30; the table still has the begin of 08:00.
    EXPECT_EQ(column("SELECT Zeit_Beginn FROM tab_azn"), S("800"));
}

// What "Neu" fills in itself (date, location, the own employee) is no change: "Abbrechen" closes at
// once; a time or an activity typed into the new entry is asked about.
TEST_F(TimesheetEditorTest, CancellingANewEntryAsksOnlyAfterTyping)
{
    const struct {
        const char* typed;
        std::function<void(TFORM_AZN&)> type;
        bool asked;
    } cases[] = {
        {"nothing", [](TFORM_AZN&) {}, false},
        {"a begin",
         [](TFORM_AZN& editor) {
             QTimeEdit* beginn = editor.DateTimePicker_Beginn();
             beginn->setFocus();
             beginn->setSelectedSection(QDateTimeEdit::HourSection);
             QTest::keyClicks(beginn, S("0930"));
         },
         true},
        {"an activity", [](TFORM_AZN& editor) { QTest::keyClicks(editor.Memo_Taetigkeit(), S("Kurs")); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The recorder is shared by all cases of the loop; without clearing it, the question of
        // one case would show up in the next.
        dialogs.clear();
        bool closed = false;
        edit(0, [&](TFORM_AZN& editor) {
            ASSERT_TRUE(ShowSettled(editor));
            c.type(editor);
            // An answer is prepared only where a question is expected.
            if (c.asked)
                dialogs.answer(DlgButton::Yes);
            QTest::mouseClick(editor.Button_Abbrechen(), Qt::LeftButton);
            closed = !editor.isVisible();
        });
        EXPECT_TRUE(closed);
        EXPECT_EQ(dialogs.texts(), c.asked ? std::vector<QString>{S("Der Eintrag wurde geändert. Ohne Speichern "
                                                                    "schließen?")}
                                           : std::vector<QString>{});
    }
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_azn")), 0);
}

// A new entry names no customer unless the user's defaults give one at this location: saved as
// shown, it books the time on nobody but asks for the customer.
TEST_F(TimesheetEditorTest, ANewEntryNamesNoCustomerButTheUsersDefault)
{
    const QString incomplete = S("Die Angaben sind unvollständig oder inkorrekt!\nBitte überprüfen:\n\n Kunde\n");
    const QString dropped = S("Der Eintrag wurde geändert. Ohne Speichern schließen?");
    // The order matters: the pass without a default must come first, because the row inserted in
    // the second pass stays.
    for (const bool withDefault : {false, true}) {
        SCOPED_TRACE(withDefault ? "the user's default customer" : "no default");
        if (withDefault) {
            Rows(db())
                .row("tab_azn_configuser")
                .set({{"Benutzer_ID", 7},
                      {"Standard_Kunden_ID", S("KN00000001")},
                      {"Standard_Bereich_ID", S("BE00000001")},
                      {"KundenStandort_ID", 1}})
                .insert();
            // The defaults were written straight into the table, so the data module has to read
            // them again before a new entry can use them.
            dm().BenutzerKonfigLaden();
        }
        dialogs.clear();
        edit(0, [&](TFORM_AZN& editor) {
            ASSERT_TRUE(ShowSettled(editor));
            EXPECT_EQ(editor.NameLabel(S("Kunde"))->text(), withDefault ? S("Muster, Erika") : QString());
            type(editor.QuickEdit(S("Bereich")), "SP");
            type(editor.QuickEdit(S("Leistung")), "GR");
            editor.DateTimePicker_Beginn()->setTime(QTime(7, 30));
            editor.DateTimePicker_Ende()->setTime(QTime(9, 0));
            editor.Button_SpeichernSchliessen()->click();
            // Without a default the save is refused and the editor is still open, so it is
            // cancelled with a confirmed question. With the default it closed on saving and this
            // is skipped.
            if (editor.isVisible()) {
                dialogs.answer(DlgButton::Yes);
                QTest::mouseClick(editor.Button_Abbrechen(), Qt::LeftButton);
            }
        });
        EXPECT_EQ(dialogs.texts(), (withDefault ? std::vector<QString>{} : std::vector<QString>{incomplete, dropped}));
        // GROUP_CONCAT over no rows gives NULL, shown here as an empty text, while a row without a
        // customer would show as "-". So "nothing saved" and "saved without a customer" cannot be
        // mistaken for each other.
        EXPECT_EQ(column("SELECT IFNULL(GROUP_CONCAT(IFNULL(Kunden_ID, '-')), '') FROM tab_azn"),
                  withDefault ? S("KN00000001") : QString());
    }
}

TEST_F(TimesheetEditorTest, AMovedEntryTakesItsHistoryAlong)
{
    entry(1, 5, "2024-06-03", 800, 900).customer(S("KN00000001")).insert();
    // The highest number at location 2 is 17, so the entry moved there becomes 18: numbers run
    // separately for each location.
    entry(2, 17, "2024-06-01", 800, 900, "MA00000002").insert();
    // The history refers to its entry by location and by number, here padded with zeros to ten
    // digits.
    Rows(db())
        .row("tab_azn_verlauf")
        .set({{"ID", S("0000000005")},
              {"Standort_ID", 1},
              {"Bearb_Datum", QDateTime(D("2024-06-04"), QTime(9, 0))},
              {"Veraenderungen", S("Beginn")}})
        .insert();
    edit(5, [this](TFORM_AZN& editor) {
        EXPECT_TRUE(editor.VerlaufVorhanden());
        EXPECT_TRUE(editor.Button_Verlauf()->isEnabled());
        QComboBox* standort = editor.Picker(S("Standort"));
        // Setting the index from code does not emit activated(), which QComboBox sends for a
        // choice by the user. It is emitted by hand below, after the answer has been set, because
        // the question comes from it.
        standort->setCurrentIndex(standort->findText(S("Nord")));
        dialogs.answer(DlgButton::Yes);
        Q_EMIT standort->activated(standort->currentIndex());
        EXPECT_TRUE(dialogs.wasShown(S("Soll der Standort wirklich geändert werden?")));
        editor.Button_SpeichernSchliessen()->click();
    });
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_azn WHERE Standort_ID = 1")), 0);
    // The move also removes the customer, who belongs to the old location: "IS NULL" gives 1.
    EXPECT_EQ(column("SELECT CONCAT_WS('|', AZN_ID, Kunden_ID IS NULL) FROM tab_azn WHERE Standort_ID = 2 AND "
                     "Mitarbeiter_ID = 'MA00000001'"),
              S("18|1"));
    // Both history rows carry the new number and location. The older one was moved along, and the
    // newer one records the move itself, naming customer and location as changed.
    EXPECT_EQ(column("SELECT GROUP_CONCAT(CONCAT(ID, '@', Standort_ID, ':', Veraenderungen) ORDER BY Bearb_Datum "
                     "SEPARATOR ' / ') FROM tab_azn_verlauf"),
              S("0000000018@2:Beginn / 0000000018@2:Kunde, Standort"));
}

TEST_F(TimesheetEditorTest, ASaveFromASerialNumberPageWritesOnlyItsOwnColumns)
{
    Rows(db())
        .row("tab_azn_geraete")
        .set({{"Geraete_ID", S("GE00000001")}, {"Geraete_SerienNr", S("SN-1")}, {"Bezug_ID", S("1")}})
        .insert();
    entry(1, 1, "2024-06-10", 800, 900).customer(S("KN00000001")).device(S("GE00000001")).insert();
    open();
    // Brings the list to a page found by serial number, which is stored with the device in
    // tab_azn_geraete and not in the entry. Saving from such a page must still write just the
    // entry's own columns.
    frame->ToolButton_Filter()->click();
    frame->Edit_SerienNr()->setText(S("SN"));
    frame->GridAktualisieren();
    ASSERT_EQ(dm().ZorvDevADODataSet_AZN().recordCount(), 1);
    edit(1, [](TFORM_AZN& editor) {
        editor.Memo_Bemerkung()->setPlainText(S("Gerät geprüft"));
        editor.Button_SpeichernSchliessen()->click();
    });
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().front().toStdString();
    EXPECT_EQ(column("SELECT Bemerkung FROM tab_azn"), S("Gerät geprüft"));
    // The history names the remark alone: nothing else of the row was taken as changed.
    EXPECT_EQ(column("SELECT Veraenderungen FROM tab_azn_verlauf"), S("Bemerkung"));
}

TEST_F(TimesheetEditorTest, OnlyAdministratorsSaveOtherEmployeesEntries)
{
    const auto saveForBert = [this](bool expected) {
        edit(0, [this, expected](TFORM_AZN& editor) {
            type(editor.QuickEdit(S("Bereich")), "SP");
            type(editor.QuickEdit(S("Leistung")), "GR");
            type(editor.QuickEdit(S("Kunde")), "KN00000001");
            editor.DateTimePicker_Beginn()->setTime(QTime(10, 0));
            editor.DateTimePicker_Ende()->setTime(QTime(11, 0));
            // Puts the other employee into the dataset directly, past the editor's own controls,
            // so that the rule is tested in saving itself.
            dm().ZorvDevADODataSet_AZN().fieldByName(S("Mitarbeiter_ID")).setValue(S("MA00000002"));
            EXPECT_EQ(editor.EintragSpeichern(), expected);
            // A refused entry still holds its changes, so cancelling asks about them. After a
            // successful save there is nothing to ask and no answer is set.
            if (!expected)
                dialogs.answer(DlgButton::Yes); // drop the refused entry
            editor.Button_Abbrechen()->click();
        });
    };
    // The refusal is tested first, with the user's normal rights. The same steps then succeed once
    // the administrator's rights are loaded.
    saveForBert(false);
    EXPECT_TRUE(dialogs.wasShown(S("Sie dürfen nur eigene AZN-Einträge speichern.")));
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_azn")), 0);
    asAdministrator();
    dm().BenutzerRechteLaden();
    saveForBert(true);
    EXPECT_EQ(column("SELECT Mitarbeiter_ID FROM tab_azn"), S("MA00000002"));
}

TEST_F(TimesheetEditorTest, AFailedPostLeavesNoHistory)
{
    entry(1, 1, "2024-06-03", 800, 900).customer(S("KN00000001")).insert();
    // Makes the server refuse each update of tab_azn while history rows could still be inserted. A
    // history row written for a change that failed would therefore show up below. SQLSTATE 45000
    // is the general state for errors raised by the user's own SQL.
    db().execute(S("CREATE TRIGGER azn_refuse BEFORE UPDATE ON tab_azn FOR EACH ROW "
                   "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'abgelehnt'"));
    edit(1, [](TFORM_AZN& editor) {
        editor.DateTimePicker_Ende()->setTime(QTime(9, 30));
        editor.Button_SpeichernSchliessen()->click();
        // A result of 0 means that neither accept nor reject has closed the dialog, so the user
        // can correct the entry or try again.
        EXPECT_EQ(editor.result(), 0) << "the editor stays open";
    });
    // Dropped again so that it does not refuse updates after this test.
    db().execute(S("DROP TRIGGER azn_refuse"));
    EXPECT_TRUE(dialogs.wasShown(S("abgelehnt")));
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_azn_verlauf")), 0);
    // The end is still 09:00 and not the 09:30 set in the editor.
    EXPECT_EQ(count(S("SELECT Zeit_Ende FROM tab_azn")), 900);
}

TEST_F(TimesheetEditorTest, ALogoPastThePictureBoundsIsNotDecoded)
{
    entry(1, 1, "2024-06-03", 800, 900).customer(S("KN00000001")).insert();
    QTemporaryDir programm;
    ASSERT_TRUE(QDir(programm.path()).mkpath(S("Images")));
    // 30 million pixels in a few kilobytes: the reader refuses it by its stated size.
    QImage logo(6000, 5000, QImage::Format_Mono);
    logo.fill(0);
    ASSERT_TRUE(logo.save(programm.filePath(S("Images/Logo_Form_AZN.bmp")), "PNG"));
    open();
    // The folder must be set before the editor opens, as the logo is looked up there under Images.
    dm().SetProgrammOrdner(programm.path());
    // The editor opens all the same, just without a logo, and a message names the file.
    edit(1, [](TFORM_AZN& editor) { EXPECT_TRUE(editor.Image_Logo()->pixmap().isNull()); });
    EXPECT_TRUE(dialogs.wasShown(S("Das Logo „Logo_Form_AZN.bmp“"))) << testing::PrintToString(dialogs.texts());
}

TEST_F(TimesheetEditorTest, NamesAnswerClicksAndTheActivityRefusesALeadingBlank)
{
    // Together with Erika there are two customers at location 1. Nora belongs to location 2 and
    // must not be counted when the location's name is clicked.
    Rows(db()).customer("KN00000002", "Max", "Mitte").insert();
    Rows(db()).customer("KN00000003", "Nora", "Nord").at(2).insert();
    entry(1, 1, "2024-06-03", 800, 900).customer(S("KN00000001")).insert();
    QTemporaryDir programm;
    ASSERT_TRUE(QDir(programm.path()).mkpath(S("Images")));
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    ASSERT_TRUE(logo.save(programm.filePath(S("Images/Logo_Form_AZN.bmp")), "BMP"));
    open();
    dm().SetProgrammOrdner(programm.path());
    edit(1, [this](TFORM_AZN& editor) {
        EXPECT_EQ(editor.Image_Logo()->pixmap().size(), QSize(40, 20));
        // A click on the customer's name shows the id, and one on the location's name shows how
        // many customers it has.
        QTest::mouseClick(editor.NameLabel(S("Kunde")), Qt::LeftButton);
        QTest::mouseClick(editor.NameLabel(S("Standort")), Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), (std::vector<QString>{S("KN00000001"), S("2")})) << "two customers at Mitte";

        QPlainTextEdit* taetigkeit = editor.Memo_Taetigkeit();
        // While the activity is empty, neither a blank nor a line break by Ctrl+Return is taken.
        // After "Kurs" both are accepted, and saving trims them off the end.
        QTest::keyClick(taetigkeit, Qt::Key_Space);
        QTest::keyClick(taetigkeit, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(taetigkeit->toPlainText(), QString()) << "nothing begins the activity";
        QTest::keyClicks(taetigkeit, S("Kurs"));
        QTest::keyClick(taetigkeit, Qt::Key_Space);
        QTest::keyClick(taetigkeit, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(taetigkeit->toPlainText(), S("Kurs \n")) << "later on a blank and a line break stay";
        editor.Button_SpeichernSchliessen()->click();
    });
    EXPECT_EQ(column("SELECT Taetigkeit FROM tab_azn"), S("Kurs")) << "trimmed when saved";
}

TEST_F(TimesheetEditorTest, TypingACustomerDropsItsListDown)
{
    // Two customers share the surname, so typing it cannot decide between them and the list must
    // open.
    Rows(db()).customer("KN00000003", "Hans", "Meyer").insert();
    Rows(db()).customer("KN00000004", "Eva", "Meyer").insert();
    entry(1, 1, "2024-06-03", 800, 900).customer(S("KN00000001")).insert();
    edit(1, [](TFORM_AZN& editor) {
        QListView* liste = editor.ListView_KundeAuswahl();
        QComboBox* picker = editor.Picker(S("Kunde"));
        EXPECT_EQ(picker->maxVisibleItems(), 16);
        type(editor.QuickEdit(S("Kunde")), "Meyer");
        ASSERT_TRUE(liste->isVisible()) << "two matches: the list shows them";
        EXPECT_EQ(liste->model()->rowCount(), 2);
        EXPECT_EQ(editor.NameLabel(S("Kunde"))->text(), QString()) << "none chosen yet";
        // Eva comes first although Hans was inserted before her with the lower id: the list is in
        // order of names.
        const QModelIndex eva = liste->model()->index(0, 0);
        ASSERT_EQ(eva.data().toString(), S("Meyer, Eva"));
        // The list's signal is sent directly in place of a mouse click; choosing closes the list
        // and fills in the name.
        Q_EMIT liste->clicked(eva);
        EXPECT_FALSE(liste->isVisible());
        EXPECT_EQ(editor.NameLabel(S("Kunde"))->text(), S("Meyer, Eva"));
        EXPECT_EQ(picker->maxVisibleItems(), 30) << "a picked customer's list grows to 30 rows";
        // This is the customer the entry had at first. With a single match no list is needed, and
        // the focus moves on to the customer box.
        type(editor.QuickEdit(S("Kunde")), "Muster");
        EXPECT_FALSE(liste->isVisible()) << "one match is chosen at once";
        EXPECT_EQ(editor.NameLabel(S("Kunde"))->text(), S("Muster, Erika"));
        EXPECT_EQ(editor.focusWidget(), picker);
        editor.Button_SpeichernSchliessen()->click();
    });
    EXPECT_EQ(column("SELECT Kunden_ID FROM tab_azn"), S("KN00000001"));
    // The change is judged against the stored entry at the time of saving, so a detour over
    // another customer leaves no history.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_azn_verlauf")), 0) << "back to the customer it had";
}

TEST_F(TimesheetEditorTest, SavingWaitsForTheFocusToReachTheEmployee)
{
    entry(1, 1, "2024-06-03", 800, 900).customer(S("KN00000001")).insert();
    edit(1, [this](TFORM_AZN& editor) {
        editor.show();
        // focusWidget() gives the widget that has the focus within this window, even if the window
        // itself is not active.
        EXPECT_EQ(editor.focusWidget(), editor.Picker(S("Mitarbeiter"))) << "an editable entry starts there";
        editor.DateTimePicker_Ende()->setTime(QTime(9, 30));
        // A control that holds on to the focus keeps the entry from being saved.
        QLineEdit* mitarbeiter = editor.QuickEdit(S("Mitarbeiter"));
        // A disabled widget cannot take the focus. Saving moves the focus to the employee first
        // and goes no further if that fails, so the table keeps 900.
        mitarbeiter->setEnabled(false);
        editor.Button_SpeichernSchliessen()->click();
        EXPECT_EQ(count(S("SELECT Zeit_Ende FROM tab_azn")), 900);
        // Once the box can take the focus again, the same click saves, and the 09:30 set before is
        // still there and stored as 930.
        mitarbeiter->setEnabled(true);
        editor.Button_SpeichernSchliessen()->click();
    });
    EXPECT_EQ(count(S("SELECT Zeit_Ende FROM tab_azn")), 930);
}

// The day typed into the entry's date box is the day stored, read whole when the entry is saved;
// a year cut short keeps the user in the box and the entry as it was.
TEST_F(TimesheetEditorTest, TheDayIsStoredAsTyped)
{
    entry(1, 1, "2024-06-03", 800, 900).customer(S("KN00000001")).insert();
    edit(1, [this](TFORM_AZN& editor) {
        // A year of two digits is not completed by guessing: the save is refused with the text as
        // typed, and the editor stays open.
        ASSERT_TRUE(TypeIntoDateBox(editor.DateTimePicker_Datum(), S("04.06.24")));
        editor.Button_SpeichernSchliessen()->click();
        EXPECT_TRUE(dialogs.wasShown(S("„04.06.24“ ist kein vollständiges Datum. Bitte als TT.MM.JJJJ eingeben.")));
        EXPECT_TRUE(editor.isVisible());
        // Waits for the focus, because it may return to the date box only after further events
        // have been processed.
        EXPECT_TRUE(WaitUntil([&editor] { return editor.DateTimePicker_Datum()->hasFocus(); }));
        // Read while the editor is still open, to show that the refused save wrote nothing.
        EXPECT_EQ(column("SELECT Datum FROM tab_azn"), S("2024-06-03"));

        // The same box takes the full date after the refusal, and this time saving stores it.
        ASSERT_TRUE(TypeIntoDateBox(editor.DateTimePicker_Datum(), S("04.06.2024")));
        editor.Button_SpeichernSchliessen()->click();
    });
    EXPECT_EQ(column("SELECT Datum FROM tab_azn"), S("2024-06-04"));
}

} // namespace
