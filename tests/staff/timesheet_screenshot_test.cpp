// The working-time records on the demo provider in the main window: the way in through the main
// menu and the favourite, the list of both locations, the editor and the history. With
// MOVANTA_WRITE_SCREENSHOTS=1 each picture and the printed sheet are kept in docs/ (docs/timesheet.md
// shows them).
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimeEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"
#include "reports/engine/report_output.h"
#include "reports/run/frame_reports.h"
#include "reports/run/zorv_dev_report.h"
#include "staff/timesheet/azn_areas_dialog.h"
#include "staff/timesheet/azn_devices_dialog.h"
#include "staff/timesheet/azn_editor_dialog.h"
#include "staff/timesheet/azn_end_time_edit.h"
#include "staff/timesheet/azn_frame.h"
#include "staff/timesheet/azn_history_dialog.h"
#include "staff/timesheet/azn_month_dialog.h"
#include "staff/timesheet/azn_user_config_dialog.h"
#include "staff/timesheet/dm_azn.h"
#include "support/preset_dialogs.h"
#include "support/qstring_print.h"
#include "support/shell/desk_window.h"
#include "support/test_environment.h"
#include "support/text.h"

namespace {

class TimesheetScreenshots : public MasterdataScreenshotTest {
protected:
    // Records the message dialogs a test brings up and holds the answers preset for them.
    PresetDialogs dialogs;
};

// The steps share one frame and build on each other: the row the list stands on decides which
// entry the editor opens and which employee the month shows. Each PresetModal has to come before
// the action that opens its dialog, because the action returns only after the dialog has closed.
TEST_F(TimesheetScreenshots, FrameEditorAndHistory)
{
    QAction* show = desk->window().action("Action_Show_FRAME_AZN");
    ASSERT_TRUE(show && show->isVisible() && show->isEnabled());
    EXPECT_TRUE(desk->window().MVMenu()->actions().contains(show)) << "reached from the main menu";
    // The favourites are stored as text with the user, so the check looks for the action's name
    // inside it.
    EXPECT_TRUE(desk->connection()
                    .scalar(S("SELECT Fav_Data FROM systab_benutzer_fav WHERE Benutzer_ID = 1"))
                    .toString()
                    .contains(S("TAction=\"Action_Show_FRAME_AZN\"")));

    show->trigger();
    // The cast gives null when another kind of frame is in front, and the test stops there.
    auto* frame = qobject_cast<TFRAME_AZN_HF*>(desk->manager().CurrentFrame());
    ASSERT_TRUE(frame);
    TDM_AZN& dm = *frame->Module();
    Dataset& list = dm.ZorvDevADODataSet_AZN();
    // Sets keep each id once, so their sizes are the numbers of different employees and locations
    // in the list.
    QSet<QString> employees;
    QSet<int> locations;
    for (list.first(); !list.eof(); list.next()) {
        employees << list.fieldByName(S("Mitarbeiter_ID")).asString();
        locations << list.fieldByName(S("Standort_ID")).asInteger();
    }
    EXPECT_GE(employees.size(), 3);
    EXPECT_EQ(locations.size(), 2);
    // This entry carries a customer id without a customer record; the calculated field then shows
    // the placeholder with the id in brackets.
    ASSERT_TRUE(list.locate(S("Kunden_ID"), S("KN00009999")));
    EXPECT_EQ(list.fieldByName(S("Kunde_Calc")).asString(), S("Kunde noch nicht angelegt (KN00009999)"));
    list.first();
    keep(window(), "timesheet-frame.png");

    // Entry 2 of Mitte has a history.
    ASSERT_TRUE(list.locate(S("Standort_ID;AZN_ID"), QVariantList{1, 2}));
    // Preset ahead of the editor, whose own handler opens this viewer from inside.
    PresetModal<TFORM_AZN_VERLAUF>([this](TFORM_AZN_VERLAUF& viewer) {
        keep(withDialog(viewer), "timesheet-history.png");
        return 0;
    });
    // Stays false if the editor never opens, so the check after the trigger covers that as well.
    bool history = false;
    PresetModal<TFORM_AZN>([&](TFORM_AZN& editor) {
        EXPECT_FALSE(editor.ReadOnly());
        history = editor.VerlaufVorhanden();
        keep(withDialog(editor), "timesheet-editor.png");
        // Returns once the preset viewer has closed; the editor is then left without saving.
        editor.Button_Verlauf()->click();
        editor.Button_Abbrechen()->click();
        return 0;
    });
    // Works on the current row, which the locate above has set.
    dm.Action_AZN_Bearbeiten()->trigger();
    EXPECT_TRUE(history);

    // The administrator keeps the location's devices; every user has defaults.
    int devices = 0;
    // Counted while the dialog is open. The 0 from before would remain, and fail the check, if it
    // never came up.
    PresetModal<TFORM_AZN_GERAETE>([&](TFORM_AZN_GERAETE& dialog) {
        devices = dm.Geraete().recordCount();
        keep(withDialog(dialog), "timesheet-devices.png");
        return 0;
    });
    // Triggering a disabled QAction does nothing, so the state is checked first.
    ASSERT_TRUE(dm.Action_Anzeigen_Geraete()->isEnabled());
    dm.Action_Anzeigen_Geraete()->trigger();
    EXPECT_GE(devices, 1);
    QStringList services;
    PresetModal<TFORM_AZN_BEREICHLEISTUNGPROJEKT>([&](TFORM_AZN_BEREICHLEISTUNGPROJEKT& dialog) {
        // This name hides the dataset called list outside the lambda.
        const QListWidget* list = dialog.CheckListBox_Leistungen();
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->checkState() == Qt::Checked)
                services << list->item(i)->text();
        }
        keep(withDialog(dialog), "timesheet-areas.png");
        return 0;
    });
    ASSERT_TRUE(dm.Action_Anzeigen_BeLePr()->isEnabled());
    dm.Action_Anzeigen_BeLePr()->trigger();
    EXPECT_FALSE(services.isEmpty()) << "the first demo area offers services";
    QString bereich;
    PresetModal<TFORM_AZN_CONFIG_USER>([&](TFORM_AZN_CONFIG_USER& dialog) {
        bereich = dialog.Label_Bereich()->text();
        keep(withDialog(dialog), "timesheet-defaults.png");
        return 0;
    });
    dm.Action_Anzeigen_Config_Benutzer()->trigger();
    EXPECT_FALSE(bereich.isEmpty()) << "the demo administrator has a default area";

    // The month of the first listed employee, as bars and as statistics.
    list.first();
    // The filter is taken from the row the list stands on, and it still holds for the printed
    // sheet below.
    frame->SetMitarbeiterFilter(list.fieldByName(S("Mitarbeiter_ID")).asString());
    QString total;
    PresetModal<TFORM_AZN_Monatsuebersicht>([&](TFORM_AZN_Monatsuebersicht& dialog) {
        // The month is built first, then its total is read from the label.
        dialog.Anzeigen();
        total = dialog.Label_Monatsarbeitszeit()->text();
        keep(withDialog(dialog), "timesheet-month.png");
        // Switches the same open dialog from the bars to the statistics, so both pictures show one
        // month.
        dialog.Button_Modus()->click();
        keep(withDialog(dialog), "timesheet-month-statistics.png");
        return 0;
    });
    frame->findChild<QToolButton*>(S("ToolButton_Monat"))->click();
    EXPECT_NE(total, S("00:00")) << "the demo employee worked this month";

    // Ctrl+P lists the printed sheet; that employee's month as a PDF (docs/timesheet-arbeitszeitnachweis.pdf).
    frame->SetFilterPanelShown(true);
    frame->GridAktualisierenAnfangSetzen();
    ASSERT_TRUE(frame->CanPrint());
    ZorvDevReport* sheet = nullptr;
    for (ZorvDevReport* report : frame->Reports().Reports()) {
        // The list may hold null entries, which are passed over.
        if (report && report->ReportName == S("Arbeitszeitnachweis"))
            sheet = report;
    }
    ASSERT_TRUE(sheet);
    int pages = 0;
    // The handler belongs to the class, not to this report, and refers to the local page count. It
    // therefore has to be taken out again before the test ends.
    ZorvDevReport::SetPreviewHandler([&pages](ZorvDevReport&, const PreparedReport& prepared) {
        pages = prepared.pageCount();
        // The page count is checked on every run; the PDF is written only when pictures are kept.
        if (WritingScreenshots())
            WriteReportPdf(prepared, SourceDir() + S("/docs/timesheet-arbeitszeitnachweis.pdf"));
    });
    EXPECT_TRUE(sheet->Execute(ZorvDevReport::Preview));
    ZorvDevReport::SetPreviewHandler({});
    EXPECT_EQ(pages, 1);
    // The message is put together only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().front().toStdString();
}

// The demo's reception starts a new entry in its area and with no customer: saved as it came, the
// time is booked on nobody, and the editor asks for the customer.
TEST_F(TimesheetScreenshots, TheReceptionsNewEntryNamesNoCustomer)
{
    // The first desk is gone before the second is built. Assigning the new one directly would
    // construct it while the old one still lived.
    desk.reset();
    desk = std::make_unique<MasterdataDesk>(databaseName());
    ASSERT_TRUE(desk->logIn(S("empfang")));
    desk->window().action("Action_Show_FRAME_AZN")->trigger();
    auto* frame = qobject_cast<TFRAME_AZN_HF*>(desk->manager().CurrentFrame());
    ASSERT_TRUE(frame);
    TDM_AZN& dm = *frame->Module();
    // Compared again at the end, to show that the refused entry did not reach the table.
    const int before = desk->connection().scalar(S("SELECT COUNT(*) FROM tab_azn")).toInt();
    // Starts with a text the label does not show, so the later comparison with an empty string
    // fails if the editor never opened.
    QString kunde = S("nicht geöffnet");
    QString bereich;
    PresetModal<TFORM_AZN>([&](TFORM_AZN& editor) {
        kunde = editor.NameLabel(S("Kunde"))->text();
        bereich = editor.NameLabel(S("Bereich"))->text();
        editor.DateTimePicker_Beginn()->setTime(QTime(7, 30));
        editor.DateTimePicker_Ende()->setTime(QTime(9, 0));
        editor.QuickEdit(S("Leistung"))->setText(S("GS"));
        // setText does not emit textEdited, which Qt keeps for the user's typing, so the signal is
        // sent by hand.
        Q_EMIT editor.QuickEdit(S("Leistung"))->textEdited(S("GS"));
        editor.Button_SpeichernSchliessen()->click();
        // Set after the save click, so the Yes is there for a question raised by cancelling and
        // not for the message about the missing customer.
        dialogs.answer(DlgButton::Yes);
        editor.Button_Abbrechen()->click();
        return 0;
    });
    dm.Action_AZN_Neu()->trigger();
    EXPECT_EQ(kunde, QString());
    EXPECT_FALSE(bereich.isEmpty()) << "the reception's default area stays";
    // front() on an empty list is undefined, so the test stops here when no message came.
    ASSERT_FALSE(dialogs.texts().empty());
    // The blank line stands directly before the customer, so nothing else was listed as missing:
    // the times, the service and the default area were accepted.
    EXPECT_TRUE(dialogs.texts().front().endsWith(S("\n\n Kunde\n"))) << dialogs.texts().front().toStdString();
    EXPECT_EQ(desk->connection().scalar(S("SELECT COUNT(*) FROM tab_azn")).toInt(), before);
}

} // namespace
