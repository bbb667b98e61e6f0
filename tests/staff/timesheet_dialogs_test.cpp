// The small dialogs of the working-time records on the real server: devices per location with
// reserved ids, the user's defaults for new entries, and the search in the user's own entries.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include "data/core/db_connection.h"
#include "data/dataset/dataset.h"
#include "staff/timesheet/azn_devices_dialog.h"
#include "staff/timesheet/azn_editor_dialog.h"
#include "staff/timesheet/azn_extra_filter_dialog.h"
#include "staff/timesheet/azn_frame.h"
#include "staff/timesheet/azn_month_dialog.h"
#include "staff/timesheet/azn_user_config_dialog.h"
#include "staff/timesheet/dm_azn.h"
#include "staff_test_support.h"
#include "support/qstring_print.h"
#include "support/text.h"

namespace {

// Drives the timesheet dialogs from the action or button that opens them, with a handler set
// beforehand that works the dialog while it is open. Each test first writes its rows straight into
// the tables, then calls open(), which brings up the frame and the data module that dm() returns.
// Expectations inside a handler count only if the dialog came up, so several tests set a flag
// there and check it afterwards. Results are read back by SQL or from the shared entry dataset,
// and `dialogs` holds the messages shown and the answers to give.
class TimesheetDialogsTest : public TimesheetTest {
protected:
    // Opens the dialog through its action and lets `work` use it.
    template <class Dialog> void show(QAction* action, const std::function<void(Dialog&)>& work)
    {
        // The handler has to be set before the action is triggered, because the dialog runs inside
        // trigger(). It holds `work` by reference, which is valid only until show() returns.
        PresetModal<Dialog>([&work](Dialog& dialog) {
            work(dialog);
            return dialog.result();
        });
        action->trigger();
    }
    static void type(QLineEdit* edit, const QString& text)
    {
        // QLineEdit::setText() emits textChanged but not textEdited, so the signal that stands for
        // user typing is sent by hand. Without it, code connected to textEdited would not react.
        edit->setText(text);
        Q_EMIT edit->textEdited(text);
    }
    QString column(const char* sql) { return db().scalar(S(sql)).toString(); }
};

TEST_F(TimesheetDialogsTest, DevicesBelongToTheirLocation)
{
    // A device of location 3 with number 4. It must stay out of the list at location 1, yet it
    // still counts for numbering: the device created below gets GE00000005.
    Rows(db())
        .row("tab_azn_geraete")
        .set({{"Geraete_ID", S("GE00000004")}, {"Geraete_Bezeichnung", S("Laufband Nord")}, {"Bezug_ID", S("3")}})
        .insert();
    open();
    EXPECT_FALSE(dm().Action_Anzeigen_Geraete()->isEnabled()) << "administrators only";
    asAdministrator();
    // The rights are read again after the change of role; the action is checked as enabled only
    // after this call.
    dm().BenutzerRechteLaden();
    ASSERT_TRUE(dm().Action_Anzeigen_Geraete()->isEnabled());
    bool opened = false;
    show<TFORM_AZN_GERAETE>(dm().Action_Anzeigen_Geraete(), [&](TFORM_AZN_GERAETE& dialog) {
        opened = true;
        EXPECT_EQ(dm().Geraete().recordCount(), 0) << "location 3's device is not listed at location 1";
        dialog.Button_Neu()->click();
        ASSERT_TRUE(dialog.Bearbeitung());
        EXPECT_FALSE(dialog.Panel_Liste()->isEnabled());
        // One character over the limit of 50: the message appears and the text is cut back to the
        // first 50.
        type(dialog.DBEdit_Bezeichnung(), QString(51, u'x'));
        EXPECT_TRUE(dialogs.wasShown(S("Bezeichnung kann maximal 50 Zeichen lang sein.")));
        EXPECT_EQ(dialog.DBEdit_Bezeichnung()->text(), QString(50, u'x'));
        type(dialog.DBEdit_Bezeichnung(), S("Pulsuhr"));
        // Clears the message about the length, so that the list compared below holds just the one
        // from saving.
        dialogs.clear();
        // The name is filled in and the serial number is not, so the refusal lists the serial
        // number alone and the dialog stays in editing.
        EXPECT_FALSE(dialog.Speichern());
        EXPECT_EQ(
            dialogs.texts(),
            std::vector<QString>{S("Die Angaben sind unvollständig!\n\rBitte überprüfen:\n\r\n\r Seriennummer\n\r")});
        EXPECT_TRUE(dialog.Bearbeitung());
        type(dialog.DBEdit_SerienNr(), S("SN-7"));
        EXPECT_TRUE(dialog.Speichern());
        EXPECT_FALSE(dialog.Bearbeitung());
        // Saved without a change: nothing is written.
        dialog.Button_Bearbeiten()->click();
        // Read after the click on "Bearbeiten", so that statements sent on entering the editing
        // state do not count against the save.
        const qint64 before = DbConnection::statementCount();
        EXPECT_TRUE(dialog.Speichern());
        EXPECT_EQ(DbConnection::statementCount(), before);
        dialog.Button_Schliessen()->click();
    });
    EXPECT_TRUE(opened);
    // CONCAT_WS leaves out NULL values, so a missing serial number would show as a shorter text,
    // "GE00000005|Pulsuhr|1", and fail the comparison.
    EXPECT_EQ(column("SELECT CONCAT_WS('|', Geraete_ID, Geraete_Bezeichnung, Geraete_SerienNr, Bezug_ID) FROM "
                     "tab_azn_geraete WHERE Bezug_ID = '1'"),
              S("GE00000005|Pulsuhr|SN-7|1"));
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM systab_sperrtabelle")), 0) << "the reserved id was given back";
}

TEST_F(TimesheetDialogsTest, DefaultsApplyAtTheirLocation)
{
    // "Muster" begins both surnames, Muster and Mustermann, so typing it still leaves two
    // customers; "Erika" then leaves one, which the label shows as chosen.
    Rows(db()).customer("KN00000002", "Max", "Mustermann").insert();
    open();
    show<TFORM_AZN_CONFIG_USER>(dm().Action_Anzeigen_Config_Benutzer(), [this](TFORM_AZN_CONFIG_USER& dialog) {
        EXPECT_EQ(dialog.Label_Benutzer()->text(), S("anna"));
        EXPECT_FALSE(dialog.Button_Speichern()->isVisible());
        dialog.Button_Bearbeiten()->click();
        ASSERT_TRUE(dialog.Bearbeitung());
        EXPECT_FALSE(dialog.Button_Schliessen()->isEnabled());
        type(dialog.Edit_BereichSuchen(), S("Spo"));
        type(dialog.Edit_KundeSuchen(), S("Mu"));
        EXPECT_EQ(dm().Kunden().recordCount(), 2) << "two characters: the location's customers, no name filter";
        type(dialog.Edit_KundeSuchen(), S("Muster"));
        EXPECT_EQ(dm().Kunden().recordCount(), 2);
        type(dialog.Edit_KundeSuchen(), S("Erika"));
        EXPECT_EQ(dialog.Label_Kunde()->text(), S("Muster, Erika"));
        EXPECT_EQ(dialog.Label_Bereich()->text(), S("Sport"));
        dialog.Button_Speichern()->click();
        EXPECT_FALSE(dialog.Bearbeitung());
        dialog.Button_Bearbeiten()->click();
        const qint64 before = DbConnection::statementCount();
        dialog.Button_Speichern()->click();
        EXPECT_EQ(DbConnection::statementCount(), before) << "no change, nothing written";
        dialog.Button_Schliessen()->click();
    });
    // The user, the default area, the default customer and the location at which that customer
    // applies, in this order.
    EXPECT_EQ(column("SELECT CONCAT_WS('|', Benutzer_ID, Standard_Bereich_ID, Standard_Kunden_ID, KundenStandort_ID) "
                     "FROM tab_azn_configuser"),
              S("7|BE00000001|KN00000001|1"));
    // A new entry takes them, the customer only at its location.
    for (const int standort : {1, 2}) {
        // Moves the stored default to location 1 and then 2, while the new entry is made at
        // location 1 both times. The table is changed past the data module, so its settings must
        // be loaded again before the action.
        db().execute(S("UPDATE tab_azn_configuser SET KundenStandort_ID = %1").arg(standort));
        dm().BenutzerKonfigLaden();
        PresetModal<TFORM_AZN>([this, standort](TFORM_AZN& editor) {
            const Dataset& e = dm().ZorvDevADODataSet_AZN();
            EXPECT_EQ(e.fieldByName(S("Bereich_ID")).asString(), S("BE00000001"));
            // The area is taken over in both passes. The customer is taken at location 1; with the
            // default bound to location 2 the field holds "0" instead.
            EXPECT_EQ(e.fieldByName(S("Kunden_ID")).asString(), standort == 1 ? S("KN00000001") : S("0"));
            return editor.result();
        });
        dm().Action_AZN_Neu()->trigger();
    }
}

TEST_F(TimesheetDialogsTest, TheOwnSearchLooksIntoOneTextOnce)
{
    // "Kurs" stands in entries 1 and 3, but 3 belongs to another employee. Of Anna's two entries
    // only 1 has the word, so a result of one row proves both conditions at once.
    entry(1, 1, "2024-06-03", 800, 900).set("Taetigkeit", S("Kurs Rücken")).insert();
    entry(1, 2, "2024-06-04", 800, 900).set("Taetigkeit", S("Büro")).insert();
    entry(1, 3, "2024-06-05", 800, 900, "MA00000002").set("Taetigkeit", S("Kurs Knie")).insert();
    open();
    show<TFORM_AZN_ZUSATZFILTER>(dm().Action_Anzeigen_Suche(), [](TFORM_AZN_ZUSATZFILTER& dialog) {
        // A text in one search field locks the other; emptying it unlocks the other again. That is
        // why the word is typed, removed and typed once more before the search starts.
        type(dialog.Edit_Taetigkeit(), S("Kurs"));
        EXPECT_FALSE(dialog.Edit_Bemerkung()->isEnabled());
        type(dialog.Edit_Taetigkeit(), {});
        EXPECT_TRUE(dialog.Edit_Bemerkung()->isEnabled());
        type(dialog.Edit_Taetigkeit(), S("Kurs"));
        dialog.Button_SucheStarten()->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    });
    Dataset& e = dm().ZorvDevADODataSet_AZN();
    EXPECT_TRUE(frame->ToolButton_Filter()->isChecked());
    ASSERT_EQ(e.recordCount(), 1) << "Anna's entries with a course, not Bert's";
    EXPECT_EQ(e.fieldByName(S("AZN_ID")).asInteger(), 1);
    // Loading the grid again drops the search text but keeps the employee: entries 1 and 2 return,
    // entry 3 does not.
    frame->GridAktualisieren();
    EXPECT_EQ(e.recordCount(), 2) << "the next load leaves the text out";
}

TEST_F(TimesheetDialogsTest, TheMonthEndsOnItsRealLastDay)
{
    // Sets every existing activity to 1, so that the pause added next, with 0, is the one activity
    // that is not billed.
    db().execute(S("UPDATE tab_azn_leistungen SET Abzurechnen = 1"));
    Rows(db())
        .row("tab_azn_leistungen")
        .set({{"Leistungs_ID", S("LE00000002")}, {"Leistungs_Bezeichnung", S("Pause")}, {"Abzurechnen", 0}})
        .insert();
    // On 29 February the user's entries run 08:00-10:00 at location 1 and 09:00-11:00 at location
    // 2. Together they cover 08:00-11:00, three hours, and the pause 10:00-10:30 is taken off,
    // which gives 02:30. The other employee's four hours do not count.
    entry(1, 1, "2024-02-29", 800, 1000).insert();
    entry(2, 1, "2024-02-29", 900, 1100).insert();
    entry(1, 2, "2024-02-29", 1000, 1030).set("Leistungs_ID", S("LE00000002")).insert();
    entry(1, 3, "2024-03-01", 800, 900).insert();
    entry(1, 4, "2024-02-29", 800, 1200, "MA00000002").insert();
    // A pair around the end of April: the 30th belongs to the month and 1 May does not, so April
    // 2025 shows 01:00 and not 02:00.
    entry(1, 5, "2025-04-30", 800, 900).insert();
    entry(1, 6, "2025-05-01", 800, 900).insert();
    open();
    bool shown = false;
    PresetModal<TFORM_AZN_Monatsuebersicht>([&shown](TFORM_AZN_Monatsuebersicht& dialog) {
        shown = true;
        // Without an employee filter the user's own entries, of every location.
        const struct {
            int year;
            int month;
            const char* total;
        } months[] = {{2024, 2, "02:30"}, {2025, 4, "01:00"}, {2024, 3, "01:00"}, {2024, 6, "00:00"}};
        for (const auto& m : months) {
            dialog.SetMonat(m.year, m.month);
            dialog.Anzeigen();
            EXPECT_EQ(dialog.Label_Monatsarbeitszeit()->text(), S(m.total)) << m.year << '-' << m.month;
        }
        dialog.SetMonat(2024, 2);
        // After SetMonat() the click on the mode button is enough to build the new rows;
        // Anzeigen() is not called here.
        dialog.Button_Modus()->click();
        EXPECT_EQ(dialog.Button_Modus()->text(), S("Grafik"));
        // This view adds up plain durations: two group entries of two hours make 04:00, and with
        // the half hour of pause the sum is 04:30. The overlap is counted twice and the pause is
        // included, unlike the 02:30 above.
        const QList<QStringList> expected = {
            {{}, {}, {}},
            {S("2 X"), S(" Gruppe"), S("04:00")},
            {S("1 X"), S(" Pause"), S("00:30")},
            {{}, {}, S("--------")},
            {{}, S(" Summe aller 3 Einträge inkl. Überschneidungen und Pausen"), S("04:30")}};
        EXPECT_EQ(dialog.Bild().zeilen, expected);
        // "In die Zwischenablage": the dialog as shown, without that button.
        QApplication::clipboard()->clear();
        // The clipboard was emptied first, so the picture read next can only come from this click.
        // Both pictures are brought to the same format, as QImage compares formats too.
        dialog.Button_Zwischenablage()->click();
        const QImage copied = QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
        // The copied picture leaves the button out, so it is hidden for the grab and shown again
        // afterwards.
        dialog.Button_Zwischenablage()->hide();
        // This `shown` is the picture and hides the flag of the same name, which was already set
        // at the start of the handler.
        const QImage shown = dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
        dialog.Button_Zwischenablage()->show();
        EXPECT_FALSE(copied.isNull());
        EXPECT_TRUE(copied == shown);
        return int(QDialog::Rejected);
    });
    frame->findChild<QToolButton*>(S("ToolButton_Monat"))->click();
    EXPECT_TRUE(shown);
}

TEST_F(TimesheetDialogsTest, EveryDayOfTheMonthShowsItsWholeHead)
{
    open();
    bool shown = false;
    PresetModal<TFORM_AZN_Monatsuebersicht>([&shown](TFORM_AZN_Monatsuebersicht& dialog) {
        shown = true;
        dialog.SetMonat(2024, 7); // from Monday 01.07., every weekday
        dialog.Anzeigen();
        const auto* grid = dialog.findChild<AznMonatsGitter*>(S("StringGrid_Monat"));
        const QFontMetrics fm(grid->font());
        // Measures each row's first text in the grid's own font against the width of its cell, so
        // a head that would be cut off fails with its text in the message.
        for (int zeile = 0; zeile < int(dialog.Bild().zeilen.size()); ++zeile) {
            const QString kopf = dialog.Bild().zeilen[zeile].value(0);
            EXPECT_LE(fm.horizontalAdvance(kopf), grid->Zelle(zeile, 0).width()) << kopf.toStdString();
        }
        // Row 0 comes before the days, so the first of the month stands in row 1.
        EXPECT_EQ(dialog.Bild().zeilen[1].value(0), S("01. MO"));
        return int(QDialog::Rejected);
    });
    frame->findChild<QToolButton*>(S("ToolButton_Monat"))->click();
    EXPECT_TRUE(shown);
}

} // namespace
