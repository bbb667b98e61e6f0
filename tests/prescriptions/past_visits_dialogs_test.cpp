// Past attendances entered by keyboard and by calendar, written to the real server.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "components/calendar/month_calendar_collection.h"
#include "components/grid/db_grid.h"
#include "components/panels/tabs_control.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"
#include "data/session/helper_class.h"
#include "prescriptions/dialogs/rehaverlauf_edit_dialog.h"
#include "prescriptions/dialogs/simulverlauf_dialog.h"
#include "prescriptions/editor/rezept_frame_2011.h"
#include "prescriptions_test_support.h"
#include "support/date_typing.h"
#include "support/rows.h"
#include "support/stage_desk.h"

namespace {

// RR00000001 of the fixture: issued 06.05.2024, billed up to 20.05.2024, 50 units, two a week;
// listed visits BV1 13.05., BV2 15.05. (both billed), BV4 27.05., BV5 Sunday 09.06., BV6 10.06.
class PastVisits : public PrescriptionTest {
protected:
    TFORM_DLG_REHAVERLAUF_EDIT::Limits limits()
    {
        TFORM_DLG_REHAVERLAUF_EDIT::Limits l;
        l.rezeptId = S("RR00000001");
        l.standort = 1;
        l.maximum = 50;
        l.issueDate = QDate(2024, 5, 6);
        l.perWeek = 2;
        l.billedUntil = QDate(2024, 5, 20);
        return l;
    }
    // "BV00000004|27.05.2024 17:00|Rücken" per visit of RR00000001 that counts.
    QStringList stored()
    {
        QStringList out;
        const SqlRows rows = db().select(S("SELECT Verlauf_ID, Datum, Bemerkung FROM tab_besuchsverlauf WHERE RKV_ID = "
                                           "'RR00000001' AND Leistung&126 ORDER BY Datum, Verlauf_ID"));
        for (size_t i = 0; i < rows.rows.size(); ++i)
            out << rows.value(i, S("Verlauf_ID")).toString() + u'|' +
                       rows.value(i, S("Datum")).toDateTime().toString(S("dd.MM.yyyy hh:mm")) + u'|' +
                       rows.value(i, S("Bemerkung")).toString();
        return out;
    }
    static void type(TFORM_DLG_REHAVERLAUF_EDIT& dialog, const char* date, const char* remark = "")
    {
        dialog.DBEdit_Datum()->setText(S(date));
        dialog.DBEdit_Bemerkung()->setText(S(remark));
        Q_EMIT dialog.DBEdit_Datum()->textEdited(dialog.DBEdit_Datum()->text());
    }
    static bool select(TFORM_DLG_REHAVERLAUF_EDIT& dialog, const char* verlaufId)
    {
        return dialog.ClientDataSet_Besuchsverlauf().locate(S("Verlauf_ID"), S(verlaufId));
    }
    static QStringList listed(Dataset& list, const char* dateField)
    {
        QStringList out;
        for (int row = 0; row < list.recordCount(); ++row)
            out << list.rowValue(row, list.fieldByName(S(dateField))).toDate().toString(S("dd.MM.")) + u'|' +
                       list.rowValue(row, list.fieldByName(S("WT"))).toString();
        return out;
    }
    void triggerFailingInsert(const char* condition)
    {
        exec(S("CREATE TRIGGER tab_besuchsverlauf_test BEFORE INSERT ON tab_besuchsverlauf FOR EACH ROW "
               "IF %1 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Testfehler beim Eintragen'; END IF")
                 .arg(S(condition)));
    }
    void TearDown() override
    {
        db().execute(S("DROP TRIGGER IF EXISTS tab_besuchsverlauf_test"));
        PrescriptionTest::TearDown();
    }
};

TEST_F(PastVisits, KeyboardEntryWritesNewAndDeletedVisitsTogether)
{
    window->user.IstAdmin = true;
    TFORM_DLG_REHAVERLAUF_EDIT dialog;
    dialog.Prepare(limits());
    EXPECT_EQ(listed(dialog.ClientDataSet_Besuchsverlauf(), "DateOfDatum"),
              (QStringList{S("13.05.|Mo"), S("15.05.|Mi"), S("27.05.|Mo"), S("09.06.|So"), S("10.06.|Mo")}));
    // Billed rows cannot be chosen for editing.
    ASSERT_TRUE(select(dialog, "BV00000001"));
    EXPECT_FALSE(dialog.DBEdit_Datum()->isEnabled());
    ASSERT_TRUE(select(dialog, "BV00000006"));
    EXPECT_TRUE(dialog.DBEdit_Datum()->isEnabled());
    EXPECT_EQ(dialog.DBEdit_Datum()->text(), S("10.06.24"));

    ASSERT_TRUE(dialog.SetInsertMode());
    type(dialog, "20.05.24");
    EXPECT_FALSE(dialog.KeepEntry());
    EXPECT_TRUE(dialogs->wasShown(S("Datum ungültig: Zeitraum ist bereits abgerechnet")));
    type(dialog, "12.06.24", "Nachtrag");
    ASSERT_TRUE(dialog.KeepEntry());
    // Thursday after Monday and Wednesday: the week is full.
    type(dialog, "13.06.24");
    EXPECT_FALSE(dialog.KeepEntry());
    EXPECT_TRUE(dialogs->wasShown(S("Datum ungültig: Anzahl Teilnahmen pro Woche überschritten")));
    type(dialog, "04.06.24");
    ASSERT_TRUE(dialog.KeepEntry());

    ASSERT_TRUE(dialog.SetEditMode()); // the refused entry is dropped
    ASSERT_TRUE(select(dialog, "BV00000004"));
    dialogs->answer(DlgButton::Yes);
    dialog.DeleteCurrent();
    // The Sunday visit moves to Saturday, keeping its time.
    ASSERT_TRUE(select(dialog, "BV00000005"));
    type(dialog, "08.06.24", "Samstagskurs");
    ASSERT_TRUE(dialog.KeepEntry());
    EXPECT_TRUE(dialog.Button_Uebernehmen()->isEnabled());
    EXPECT_EQ(stored().size(), 5) << "nothing is written before saving";

    const qint64 before = DbConnection::statementCount();
    ASSERT_TRUE(dialog.SaveChanges());
    // Each write is a transaction of its own with the month count of its visits and the
    // prescription's visit summary: the delete and the move six statements each (begin, the visit
    // read and locked, the write, the summary, the count, commit), each new visit four (begin, the
    // summary with the month count, the visit, commit) under one hold of the numbering lock (2);
    // the list read again (1).
    EXPECT_LE(DbConnection::statementCount() - before, 23);
    EXPECT_EQ(stored(), (QStringList{S("BV00000001|13.05.2024 17:00|"), S("BV00000002|15.05.2024 17:00|"),
                                     S("BV00000007|04.06.2024 00:00|"), S("BV00000005|08.06.2024 10:00|Samstagskurs"),
                                     S("BV00000006|10.06.2024 17:00|"), S("BV00000008|12.06.2024 00:00|Nachtrag")}));
    EXPECT_TRUE(dialog.Saved());
    EXPECT_FALSE(dialog.Button_Uebernehmen()->isEnabled());
    EXPECT_TRUE(select(dialog, "BV00000007")) << "the list shows the stored ids";
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_besuchsverlauf WHERE Verlauf_ID = 'BV00000004'")), 0);
}

TEST_F(PastVisits, ClosingWithNoDiscardsAndOnlyAdministratorsDeleteStoredVisits)
{
    TFORM_DLG_REHAVERLAUF_EDIT dialog;
    dialog.Prepare(limits());
    // The dialog sees the keys first: Insert adds, Enter keeps and starts the next, Esc leaves it.
    QTest::keyClick(dialog.DBGrid_Besuchsverlauf(), Qt::Key_Insert);
    ASSERT_EQ(dialog.CurrentMode(), TFORM_DLG_REHAVERLAUF_EDIT::Mode::Insert);
    dialog.DBEdit_Datum()->setText(S("12.06.24"));
    QTest::keyClick(dialog.DBEdit_Datum(), Qt::Key_Return);
    EXPECT_EQ(dialog.ClientDataSet_Besuchsverlauf().recordCount(), 6);
    EXPECT_TRUE(dialog.DBEdit_Datum()->text().remove(u'.').trimmed().isEmpty()) << "the next entry is empty";
    QTest::keyClick(dialog.DBEdit_Datum(), Qt::Key_Escape);
    ASSERT_EQ(dialog.CurrentMode(), TFORM_DLG_REHAVERLAUF_EDIT::Mode::Edit);
    EXPECT_TRUE(dialog.HasUnsavedChanges()) << "Esc left the entry, not the list";

    // Entries before the issue date only after the warning.
    dialogs->answer(DlgButton::Cancel);
    dialog.CheckBox_VorAusstellungsdatum()->click();
    EXPECT_TRUE(dialogs->wasShown(S("Einträge vor dem Ausstellungsdatum elauben?")));
    EXPECT_FALSE(dialog.CheckBox_VorAusstellungsdatum()->isChecked());

    // Not an administrator: the stored visit stays, the entry typed here may go.
    ASSERT_TRUE(select(dialog, "BV00000004"));
    dialog.DeleteCurrent();
    EXPECT_TRUE(dialogs->wasShown(S("Sie haben nicht die nötigen Rechte um diesen Besuch zu löschen!")));
    EXPECT_TRUE(select(dialog, "BV00000004"));
    window->user.IstAdmin = true;
    dialogs->answer(DlgButton::Yes);
    dialog.DeleteCurrent();
    EXPECT_FALSE(select(dialog, "BV00000004"));

    dialogs->answer(DlgButton::No);
    EXPECT_TRUE(dialog.CloseDialog());
    EXPECT_TRUE(dialogs->wasShown(S("Änderungen übernehmen?")));
    EXPECT_FALSE(dialog.Saved());
    EXPECT_EQ(stored().size(), 5);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(PastVisits, FunctionalTrainingMaximumAndTheEntryFromTheFrame)
{
    // 03.06.2024 to 02.06.2025 at two a week: 52 whole weeks.
    TFORM_DLG_REHAVERLAUF_EDIT training;
    auto l = limits();
    l.rezeptId = S("FR00000002");
    training.Prepare(l);
    EXPECT_EQ(training.Maximum(), 104);

    auto* frame = open<TFRAME_Rezept_REHA_FUNKTION_2011>(S("RR00000001"));
    ASSERT_NE(frame, nullptr);
    auto* keyboard = frame->findChild<QToolButton*>(S("ToolButton_Tastaturerfassung"));
    ASSERT_TRUE(keyboard && keyboard->isEnabled());

    // Another workstation works on the visits: the entry is refused and leaves its lock alone.
    TZorvHelperClass other(window->dm.get());
    other.setStandortSource([] { return 1; });
    Rows(db()).user(7, "nord", "Nina", "Nord").insert();
    ASSERT_TRUE(other.LockRecord(S("tab_besuchsverlauf"), S("RR00000001"), false, 7, 1));
    bool opened = false;
    PresetModal<TFORM_DLG_REHAVERLAUF_EDIT>([&](TFORM_DLG_REHAVERLAUF_EDIT&) {
        opened = true;
        return 0;
    });
    frame->KeyboardEntry();
    EXPECT_FALSE(opened);
    EXPECT_TRUE(dialogs->wasShown(S("Der Benutzer Nina Nord bearbeitet derzeit den Datensatz.")));
    ASSERT_TRUE(other.UnlockRecord(S("tab_besuchsverlauf"), S("RR00000001"), false, 7, 1));

    // Free: the dialog runs under the lock, which is given back afterwards.
    int locks = -1;
    PresetModal<TFORM_DLG_REHAVERLAUF_EDIT>([&](TFORM_DLG_REHAVERLAUF_EDIT& dialog) {
        locks = count(S("SELECT COUNT(*) FROM systab_sperrtabelle WHERE Tabellennamen = 'tab_besuchsverlauf' AND "
                        "ID_in_Tabellen = 'RR00000001' AND Benutzer_ID = 5"));
        EXPECT_EQ(dialog.Maximum(), 50);
        return 0;
    });
    frame->KeyboardEntry();
    EXPECT_EQ(locks, 1);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM systab_sperrtabelle")), 0);
}

TEST_F(PastVisits, CalendarEntryChecksPicksAndKeepsFailedRowsUnsaved)
{
    TFORM_DLG_SIMULVERLAUF dialog;
    ASSERT_TRUE(dialog.LoadPrescription(S("1"), S("RR00000001")));
    EXPECT_EQ(dialog.PanelText(0), S("ausgestellt: 06.05.2024"));
    EXPECT_EQ(dialog.PanelText(1), S("gültig: 13.05.2024 - 12.11.2025"));
    EXPECT_EQ(dialog.PanelText(2), S("LAR: 20.05.2024"));
    EXPECT_EQ(dialog.PanelText(4), S("VRE: 45 / 50"));
    EXPECT_EQ(dialog.Calendars()->FirstDate(), QDate(2024, 6, 10)) << "the last visit's month";

    EXPECT_TRUE(dialog.AddDay(S("11.06.2024")));
    EXPECT_FALSE(dialog.AddDay(S("12.06.2024")));
    EXPECT_TRUE(dialogs->wasShown(S("Maximale Anzahl Teilnahmen in KW 24/2024 wird überschritten")));
    EXPECT_FALSE(dialog.AddDay(S("20.05.2024")));
    EXPECT_TRUE(dialog.AddDay(S("21.05.2024")));
    EXPECT_TRUE(dialog.AddDay(S("04.06.2024")));
    EXPECT_EQ(dialog.PanelText(4), S("VRE: 42 / 50"));
    // A click in the calendars picks a day as well.
    Q_EMIT dialog.Calendars()->OnChange(S("28.05.2024"));
    EXPECT_EQ(dialog.ClientDataSet_Verlauf().recordCount(), 9);

    // Billed rows stay; a stored visit needs the delete right; a picked day goes freely.
    Dataset& list = dialog.ClientDataSet_Verlauf();
    ASSERT_TRUE(list.locate(S("Verlauf_ID"), S("BV00000001")));
    dialog.DeleteSelected();
    EXPECT_TRUE(dialogs->wasShown(S("Teilnahmen im abgerechneten Zeitraum können nicht gelöscht werden!")));
    ASSERT_TRUE(list.locate(S("Verlauf_ID"), S("BV00000004")));
    dialog.DeleteSelected();
    EXPECT_TRUE(dialogs->wasShown(S("Sie haben nicht die nötigen Rechte um diesen Besuch zu löschen!")));
    EXPECT_TRUE(list.locate(S("Verlauf_ID"), S("BV00000004")));
    ASSERT_TRUE(list.locate(S("DateofDatum"), QDate(2024, 5, 28)));
    dialogs->answer(DlgButton::Yes);
    dialog.DeleteSelected();
    EXPECT_EQ(list.recordCount(), 8);

    // The pick of 04.06. fails on the server: the others are written, it stays unsaved.
    triggerFailingInsert("NEW.Datum = '2024-06-04'");
    EXPECT_FALSE(dialog.SaveList());
    EXPECT_TRUE(dialogs->wasShown(S("Testfehler beim Eintragen")));
    EXPECT_TRUE(dialog.Saved());
    EXPECT_EQ(stored().filter(S("2024 00:00")),
              (QStringList{S("BV00000007|21.05.2024 00:00|"), S("BV00000008|11.06.2024 00:00|")}));
    ASSERT_TRUE(list.locate(S("DateofDatum"), QDate(2024, 6, 4)));
    EXPECT_EQ(list.fieldByName(S("SRC")).asString(), S("0"));
    EXPECT_TRUE(dialog.HasUnsavedChanges());
    dialogs->answer(DlgButton::Abort);
    EXPECT_FALSE(dialog.CloseDialog());
    EXPECT_TRUE(dialogs->wasShown(S("Änderungen speichern?")));

    // Once the server takes it, nothing is left to ask about.
    exec(S("DROP TRIGGER tab_besuchsverlauf_test"));
    EXPECT_TRUE(dialog.SaveList());
    EXPECT_FALSE(dialog.HasUnsavedChanges());
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_besuchsverlauf WHERE RKV_ID = 'RR00000001' AND Datum = '2024-06-04'")),
              1);
    EXPECT_TRUE(dialog.CloseDialog());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(PastVisits, CalendarEntryDeletesStoredVisitsOnlyWithTheRightAndRefusesTheCorrectedPeriod)
{
    window->user.LoeschBesuche = true;
    TFORM_DLG_SIMULVERLAUF dialog;
    ASSERT_TRUE(dialog.LoadPrescription(S("1"), S("RR00000001")));
    Dataset& list = dialog.ClientDataSet_Verlauf();
    ASSERT_TRUE(list.locate(S("Verlauf_ID"), S("BV00000004")));
    dialogs->answer(DlgButton::Yes);
    dialog.DeleteSelected();
    ASSERT_TRUE(list.locate(S("Verlauf_ID"), S("BV00000006")));
    list.edit();
    list.fieldByName(S("Bemerkung")).setValue(S("mit Gerät"));
    list.post();
    EXPECT_EQ(stored().size(), 5);
    EXPECT_TRUE(dialog.SaveList());
    EXPECT_EQ(stored(),
              (QStringList{S("BV00000001|13.05.2024 17:00|"), S("BV00000002|15.05.2024 17:00|"),
                           S("BV00000005|09.06.2024 10:00|Sonntagskurs"), S("BV00000006|10.06.2024 17:00|mit Gerät")}));

    // Provided again on 03.06.2024 after a correction: days up to it are refused.
    TFORM_DLG_SIMULVERLAUF corrected;
    ASSERT_TRUE(corrected.LoadPrescription(S("1"), S("RR00000003")));
    EXPECT_EQ(corrected.PanelText(2), QString()) << "nothing billed yet";
    EXPECT_FALSE(corrected.AddDay(S("03.06.2024")));
    EXPECT_TRUE(dialogs->wasShown(S("03.06.2024 liegt im korrigierten und zur Abrechnung bereitgestellten Zeitraum")));
    EXPECT_TRUE(corrected.AddDay(S("04.06.2024")));

    TFORM_DLG_SIMULVERLAUF missing;
    EXPECT_FALSE(missing.LoadPrescription(S("2"), S("RR00000001")));
}

// The calendar is open with the period billed up to 20.05. when desk B, a process of its own, closes
// a billing up to 31.05.: the day 28.05. picked before is not written, and the user is asked to
// refresh.
TEST_F(PastVisits, CalendarEntryWritesNoDayAnotherDeskBilledMeanwhile)
{
    TFORM_DLG_SIMULVERLAUF dialog;
    ASSERT_TRUE(dialog.LoadPrescription(S("1"), S("RR00000001")));
    ASSERT_TRUE(dialog.AddDay(S("28.05.2024")));
    const QStringList before = stored();
    const QString units = S("SELECT BesuchteEinheiten FROM tab_rezepte WHERE Rezept_ID = 'RR00000001'");
    const int unitsBefore = count(units);
    ASSERT_TRUE(AllWorkstationsSucceeded({RunStageDesk(
        databaseName(),
        {S("provide RR00000001 1 TA 2024-06-01"),
         S("sql UPDATE tab_rezepte_ar SET Stufe = 'TA', AR_Bis = '2024-05-31', AR_Datum = '2024-06-01 09:00:00', "
           "BN = '05000010' WHERE Rezept_ID = 'RR00000001' AND Stufe = 'bereitTA'"),
         S("sql UPDATE tab_rezepte SET AbgerechnetBis = '2024-05-31', Bereitgestellt = 0 WHERE "
           "Rezept_ID = 'RR00000001' AND StandortID = 1")})}));

    EXPECT_FALSE(dialog.SaveList());
    EXPECT_TRUE(dialogs->wasShown(S("Der Tag 28.05.2024 liegt inzwischen in einem bereits abgerechneten Zeitraum "
                                    "(abgerechnet bis 31.05.2024). Es wurde nichts gespeichert. Bitte aktualisieren "
                                    "Sie die Anzeige.")));
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(count(units), unitsBefore) << "the summary keeps its count";
    EXPECT_TRUE(dialog.HasUnsavedChanges());
}

TEST_F(PastVisits, QuickEntryAsksForTheApprovalFirst)
{
    auto* incomplete = open<TFRAME_Rezept_REHA_FUNKTION_2011>(S("RR00000004"));
    ASSERT_NE(incomplete, nullptr);
    bool opened = false;
    PresetModal<TFORM_DLG_SIMULVERLAUF>([&](TFORM_DLG_SIMULVERLAUF&) {
        opened = true;
        return 0;
    });
    incomplete->QuickEntry();
    EXPECT_FALSE(opened);
    ASSERT_FALSE(dialogs->shown().empty());
    EXPECT_EQ(dialogs->shown().back().text,
              S("Prüfen bzw. ergänzen Sie folgende Angaben:\r\n\r\ngültig vom\r\ngültig längstens bis\r\n"
                "Genehmigungsdatum"));
    EXPECT_EQ(incomplete->TabSet_Rezept()->TabItems().value(incomplete->TabSet_Rezept()->TabIndex()),
              S("Kostenübernahme"));

    auto* complete = open<TFRAME_Rezept_REHA_FUNKTION_2011>(S("RR00000001"));
    PresetModal<TFORM_DLG_SIMULVERLAUF>([&](TFORM_DLG_SIMULVERLAUF& dialog) {
        opened = true;
        EXPECT_TRUE(dialog.AddDay(S("11.06.2024")));
        EXPECT_TRUE(dialog.SaveList());
        return 1;
    });
    complete->QuickEntry();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(complete->RezeptverlaufLoaded());
    EXPECT_TRUE(complete->ClientDataSet_Rezeptverlauf().locate(S("Verlauf_ID"), S("BV00000007")));
}

// The day of a visit typed with its whole year into the masked field is the day stored (the field
// takes two-digit years too: below 70 they are 20YY).
TEST_F(PastVisits, TheVisitDayIsStoredAsTyped)
{
    TFORM_DLG_REHAVERLAUF_EDIT dialog;
    dialog.Prepare(limits());
    ASSERT_TRUE(dialog.SetInsertMode());
    ASSERT_TRUE(TypeIntoDateBox(dialog.DBEdit_Datum(), S("12.06.2024")));
    QTest::keyClick(dialog.DBEdit_Datum(), Qt::Key_Return); // keeps the entry
    ASSERT_TRUE(dialog.SaveChanges());
    EXPECT_EQ(stored().filter(S("|12.06.2024 00:00|")).size(), 1) << stored().join(u' ').toStdString();
    EXPECT_TRUE(dialogs->shown().empty());
}

} // namespace
