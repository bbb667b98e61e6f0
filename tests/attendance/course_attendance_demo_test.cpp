// The course attendance, the diabetes values, the statistics and the day list's course panel on
// the demo provider, drawn offscreen. With MOVANTA_WRITE_SCREENSHOTS=1 each picture is kept in
// docs/.
#include <QApplication>
#include <QScrollBar>

#include <gtest/gtest.h>

#include "attendance/courses/course_attendance_frame.h"
#include "attendance/courses/course_move_dialog.h"
#include "attendance/courses/course_screens.h"
#include "attendance/courses/diabetes_dialog.h"
#include "attendance/courses/participant_list_dialog.h"
#include "attendance/daylist/daylist_course_panel.h"
#include "attendance/statistics/course_statistics_frame.h"
#include "attendance/statistics/course_statistics_pivot.h"
#include "attendance/statistics/frozen_columns_view.h"
#include "components/snapline/snap_line.h"
#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"
#include "data/session/global_lookup.h"
#include "daylist_test_support.h"
#include "support/test_environment.h"
#include "support/text.h"

namespace {

// The demo data is loaded once for the suite and the lookup anew for each test, so whatever a test
// saves stays in the data for tests added after it.
class CourseAttendanceDemo : public AttendanceTest {
public:
    // This static function hides the base one of the same name and googletest calls just this one,
    // so the base set-up has to be called by hand, before the demo scripts are loaded.
    static void SetUpTestSuite()
    {
        AttendanceTest::SetUpTestSuite();
        loadDemoOn(Today(), {S("45-daylist.sql"), S("46-course-attendance.sql")});
    }

protected:
    void SetUp() override
    {
        AttendanceTest::SetUp();
        lookup = std::make_unique<TDM_GlobalLookup>(nullptr, true);
        // A fatal failure here makes googletest skip the test body, so the frames are not built on
        // a half-filled lookup. TearDown still runs.
        ASSERT_TRUE(lookup->LoadAll()) << lookup->lastError().toStdString();
    }
    void TearDown() override
    {
        // Released before the base class tears down, the reverse of the order in SetUp.
        lookup.reset();
        AttendanceTest::TearDown();
    }

    // The course date looked at lies one day before the day the demo is loaded for. Dates are
    // taken relative to Today(), so the expectations hold on whatever day the test runs.
    static QDate yesterday() { return Today().addDays(-1); }

    std::unique_ptr<TDM_GlobalLookup> lookup;
};

// Walks through the screens in one go: attendance, diabetes values, statistics, day list and its
// two dialogs. The attendance saved in the first part is in the database for the later ones.
TEST_F(CourseAttendanceDemo, TheDiabetesGroupWeekTheStatisticsAndTheCoursePanel)
{
    // ---- the attendance of the demo week
    TFRAME_Kursanwesenheit attendance(nullptr);
    attendance.AfterConstruction();
    attendance.resize(1180, 640);
    attendance.show();
    // Week, course and date are chosen in this order, because the course dates depend on the first
    // two and the participants on the current row of the dates.
    attendance.SetWeek(yesterday());
    attendance.ChooseCourse(S("KL00004601"));
    ASSERT_TRUE(attendance.ADOQuery_Kurstermine_KW().locate(S("Serien_ID"), S("TM00004601")));
    EXPECT_EQ(DatasetTexts(attendance.ClientDataSet_Kursanwesenheit(), S("Kunde|AW|Bemerkung")),
              (QStringList{S("Becker Klaus|K|"), S("Braun Wolfgang|U|"), S("Hoffmann Ingrid|A|"), S("Krüger Renate|?|"),
                           S("Zimmermann Ursula|E|Arzttermin")}));
    ASSERT_TRUE(attendance.ClientDataSet_Kursanwesenheit().locate(S("Kunde"), S("Krüger Renate")));
    // SetAttendance works on marked rows, so the row located above is marked first; the picture is
    // taken in between and shows the marking.
    attendance.ToggleMark();
    EXPECT_TRUE(KeepWidgetPicture(attendance, S("courses-attendance.png"), QSize(1180, 640)));
    attendance.SetAttendance(2);
    attendance.Save();
    // Krüger Renate stood at "?", an assignment with a loose visit. Saving A links that visit to
    // the series, which is the one detail row counted here.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_besuchsverlauf_details WHERE Verlauf_ID='BV00004805'")), 1);

    // ---- the diabetes values of that date
    TFORM_DLG_DIABETIKERKURS diabetes;
    ASSERT_TRUE(diabetes.Prepare(1, S("TM00004601"), S("Diabetes-Sport"), QDateTime(yesterday(), QTime(10, 0))));
    // The same five participants as in the attendance list above, but named "Becker, Klaus" with a
    // comma, so a name copied from one list is not found by locate in the other.
    EXPECT_EQ(diabetes.ClientDataSet_Diabetesgruppe().recordCount(), 5);
    EXPECT_EQ(diabetes.ClientDataSet_Diabetesgruppe().fieldByName(S("Kunde")).asString(), S("Becker, Klaus"));
    ASSERT_TRUE(diabetes.ClientDataSet_Diabetesgruppe().locate(S("Kunde"), S("Hoffmann, Ingrid")));
    EXPECT_FALSE(diabetes.ClientDataSet_Diabetesgruppe().fieldByName(S("BZ_1")).isNull());
    EXPECT_TRUE(KeepWidgetPicture(diabetes, S("courses-diabetes.png"), QSize(860, 520)));

    // ---- the statistics of the twenty weeks
    TFRAME_Kursstatistik statistics(nullptr);
    statistics.AfterConstruction();
    statistics.resize(1180, 560);
    statistics.show();
    statistics.SetQuery(TFRAME_Kursstatistik::AttendanceInPeriod);
    // 19 weeks back, with both ends included, gives 20 weekly dates. With the two columns in front
    // of the dates that makes the 22 columns expected below.
    statistics.SetPeriod(yesterday().addDays(-7 * 19), yesterday());
    statistics.SetSeries(S("TM00004601"));
    const CourseStatisticsModel& model = statistics.Model();
    EXPECT_EQ(model.rowCount(), 7) << "the count row and six participants";
    EXPECT_EQ(model.columnCount(), 22);
    QStringList names;
    // Row 0 is the count row, so the participants start at row 1.
    for (int row = 1; row < model.rowCount(); ++row)
        names << model.index(row, 0).data().toString();
    EXPECT_EQ(names, (QStringList{S("Becker, Klaus"), S("Braun, Wolfgang"), S("Hoffmann, Ingrid"), S("Krüger, Renate"),
                                  S("Schäfer, Dieter"), S("Zimmermann, Ursula")}));
    // Row 5 is Schäfer, Dieter, the fifth name. Column 2 + 17 is the 18th date, 17 weeks after the
    // start of the period and so two weeks before yesterday.
    EXPECT_EQ(model.index(5, 2 + 17).data().toString(), S("A")) << "the stand-in on his one day";
    // Scrolled to the right end so that the picture shows the latest dates.
    statistics.Table()->horizontalScrollBar()->setValue(statistics.Table()->horizontalScrollBar()->maximum());
    EXPECT_TRUE(KeepWidgetPicture(statistics, S("courses-statistics.png"), QSize(1180, 560)));

    // ---- the day list of today with its course panel
    auto list = std::make_unique<TFRAME_TAGESLISTE>(nullptr);
    list->AfterConstruction();
    list->resize(1280, 720);
    list->show();
    list->CoursePanel()->ZorvDevSnapLineKurstermine()->Snap();
    const QStringList panel = DatasetTexts(list->CoursePanel()->ClientDataSet_Kurse(), S("txt"));
    EXPECT_TRUE(panel.contains(S("Z 02 | A 01 | S 01"))) << panel.join(u'\n').toStdString();
    // Besides placing the cursor for the picture, this row supplies the VIDs handed to DropRow at
    // the end, so the cursor has to stay here.
    ASSERT_TRUE(list->ClientDataSet_Tagesliste().locate(S("Kunde"), S("Lehmann, Sophie")));
    EXPECT_TRUE(KeepWidgetPicture(*list, S("courses-daylist-panel.png"), QSize(1280, 720)));

    // The participant list and the assignment dialog as the panel shows them.
    PresetAnyModal([](QDialog& dialog) {
        // One handler serves both dialogs opened below and tells them apart by their type.
        if (auto* participants = qobject_cast<TForm_DLG_Kuzu*>(&dialog)) {
            EXPECT_EQ(participants->StatusText(2), S("Springer 1"));
            EXPECT_TRUE(KeepWidgetPicture(dialog, S("courses-participant-list.png"), QSize(420, 340)));
        } else if (auto* move = qobject_cast<TForm_DLG_KuZu_Leistung*>(&dialog)) {
            move->SetPeriod(TForm_DLG_KuZu_Leistung::ChosenPeriod);
            move->TickService(0);
            EXPECT_TRUE(KeepWidgetPicture(dialog, S("courses-move-dialog.png"), QSize(480, 330)));
        }
        // Each dialog ends as if cancelled.
        return int(QDialog::Rejected);
    });
    Dataset& courses = list->CoursePanel()->ClientDataSet_Kurse();
    // Both calls below refer to this course: ShowParticipants is given no row, and DropRow gets
    // its number.
    ASSERT_TRUE(courses.locate(S("txt"), S("Z 02 | A 01 | S 01")));
    list->CoursePanel()->ShowParticipants();
    // recNo counts from 1, the target row from 0, hence the minus one.
    list->CoursePanel()->DropRow(list->ClientDataSet_Tagesliste().fieldByName(S("VIDs")).asString(),
                                 S("Lehmann, Sophie"), courses.recNo() - 1, false);
}

} // namespace
