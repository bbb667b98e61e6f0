// The staff calendar on the demo provider in the main window: the page "Termine" lists the demo
// calendars, and ticked they show single appointments, series and their exceptions. With
// MOVANTA_WRITE_SCREENSHOTS=1 the pictures (week, month, the settings, the appointment dialog and the
// series question) are kept in docs/ (docs/staff-calendar.md shows them).
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "components/calendar/db_date_time_picker.h"
#include "components/panels/drop_down_panel.h"
#include "components/scheduler/scheduler.h"
#include "components/scheduler/scheduler_dialogs.h"
#include "components/scheduler/scheduler_item.h"
#include "staff/calendar/calendar_frame.h"
#include "staff/calendar/calendar_settings_dialog.h"
#include "staff/calendar/calendar_tree.h"
#include "staff/calendar/termin_dialog.h"
#include "support/preset_dialogs.h"
#include "support/qstring_print.h"
#include "support/shell/desk_window.h"
#include "support/text.h"

namespace {

class CalendarScreenshots : public MasterdataScreenshotTest {
protected:
    // The frame as the workplace page "Termine" opens it.
    TFRAME_Kalender_MA* openCalendar()
    {
        auto* termine = desk->window().findChild<QPushButton*>(S("Button_Termine"));
        if (!termine)
            return nullptr;
        desk->window().ShowWorkplaceTasks();
        termine->click();
        return qobject_cast<TFRAME_Kalender_MA*>(desk->manager().FindFrame(S("FRAME_Termine_MA")));
    }

    PresetDialogs dialogs;
};

TEST_F(CalendarScreenshots, WeekAndMonthOfTheDemoCalendars)
{
    TFRAME_Kalender_MA* frame = openCalendar();
    ASSERT_TRUE(frame);
    QTreeWidget* tree = desk->window().TreeView_Arbeitsplatz_Termine();
    EXPECT_GE(tree->topLevelItemCount(), 5) << "owners of the demo calendars";
    EXPECT_TRUE(frame->ZorvDevScheduler_MA()->Termine().empty()) << "nothing chosen at first";

    ASSERT_TRUE(frame->SetAllCalendarsChecked(true));
    bool series = false;
    bool moved = false;
    for (const TZorvDevSchedulerItem* item : frame->ZorvDevScheduler_MA()->Termine()) {
        series = series || (item->TerminData()->SourceID == S("ST") && !item->IsSerieEx());
        moved = moved || item->IsSerieEx();
    }
    EXPECT_TRUE(series);
    EXPECT_TRUE(moved) << "this week's team meeting is moved";
    frame->ZorvDevScheduler_MA()->ScrollToHour(7);
    keep(window(), "staff-calendar-week.png");

    frame->SetViewMode(smMonth);
    EXPECT_GT(frame->ZorvDevScheduler_MA()->Termine().size(), 10u);
    frame->ZorvDevScheduler_MA()->ScrollToHour(8);
    frame->ZorvDevDropDownPanel_TerminListe()->Expand();
    keep(window(), "staff-calendar-month.png");

    // The settings of the management's calendar, shared with the reception for reading.
    bool shown = false;
    PresetModal<TFORM_KALENDER_EDIT>([this, &shown](TFORM_KALENDER_EDIT& dialog) {
        QComboBox* owners = dialog.ComboBox_Mitarbeiter();
        owners->setCurrentIndex(owners->findData(S("MA00000004")));
        EXPECT_EQ(dialog.Calendars().size(), 1u);
        dialog.PageControl_Kalender()->setCurrentIndex(1);
        EXPECT_EQ(dialog.Grants().size(), 2u);
        keep(withDialog(dialog), "staff-calendar-settings.png");
        shown = true;
        return int(QDialog::Rejected);
    });
    frame->Action_Kalender_Einstellungen()->trigger();
    PresetModal<TFORM_KALENDER_EDIT>({});
    EXPECT_TRUE(shown);
}

TEST_F(CalendarScreenshots, TheAppointmentDialogAndTheSeriesQuestion)
{
    TFRAME_Kalender_MA* frame = openCalendar();
    ASSERT_TRUE(frame);
    ASSERT_TRUE(frame->SetAllCalendarsChecked(true));
    frame->ZorvDevScheduler_MA()->ScrollToHour(8);
    QStringList captions;
    PresetModal<TFORM_DLG_Termin>([&](TFORM_DLG_Termin& dialog) {
        captions << dialog.windowTitle();
        if (captions.size() == 1 && dialog.Employees().size() > 1) {
            // The administrator has no calendar of his own: he picks an employee's.
            dialog.SelectEmployee(dialog.Employees().at(1).id);
            dialog.DBDateTimePicker_Von()->setTime(QTime(9, 0));
            dialog.DBDateTimePicker_Bis()->setTime(QTime(10, 0));
        }
        keep(withDialog(dialog), captions.size() == 1 ? "staff-calendar-new.png" : "staff-calendar-occurrence.png");
        return int(QDialog::Rejected);
    });
    frame->ToolButton_New()->click();
    // A later occurrence of a series that was not changed.
    TZorvDevSchedulerItem* occurrence = nullptr;
    for (TZorvDevSchedulerItem* item : frame->ZorvDevScheduler_MA()->Termine()) {
        const TZorvDevTerminData& data = *item->TerminData();
        if (!occurrence && data.SourceID == S("ST") && data.SeriePos > 0 && !item->IsSerieEx())
            occurrence = item;
    }
    ASSERT_TRUE(occurrence);
    frame->ZorvDevScheduler_MA()->OnTerminDblClick(occurrence);
    PresetModal<TFORM_DLG_Termin>({});
    EXPECT_EQ(captions,
              (QStringList{S("Neuer Termin..."), S("Termin bearbeiten... (Dieser Termin ist Teil einer Serie)")}));
    EXPECT_TRUE(dialogs.texts().empty());

    SerienTerminBox question(0, &desk->window());
    keep(withDialog(question), "staff-calendar-series-question.png");
}

} // namespace
