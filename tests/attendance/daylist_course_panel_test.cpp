// The day list's course panel on the server: which series a day shows, the counters and colours,
// the participant list, and moving a customer into another course by dropping the row.
#include <QCheckBox>
#include <QComboBox>

#include <gtest/gtest.h>

#include "attendance/courses/course_move_dialog.h"
#include "attendance/courses/participant_list_dialog.h"
#include "attendance/daylist/daylist_course_panel.h"
#include "attendance/daylist/daylist_courses.h"
#include "attendance/daylist/daylist_sql.h"
#include "components/grid/db_grid.h"
#include "components/snapline/snap_line.h"
#include "course_attendance_test_support.h"
#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"
#include "support/rows.h"
#include "support/text.h"

namespace {

class CoursePanel : public CourseAttendanceTest {
protected:
    void SetUp() override
    {
        CourseAttendanceTest::SetUp();
        // Every fourth Thursday from 15.01.; a course that ended yesterday.
        Rows(db()).course("KL00000004", "Ausgelaufen", "2026-01-01").until("2026-03-11").insert();
        Rows(db()).series("TM00000006", "KL00000001", "2026-01-15").times(1140, 1185).interval(4).insert();
        Rows(db()).series("TM00000007", "KL00000004", "2026-01-08").times(600, 645).insert();
    }

    QStringList seriesOn(const QDate& day, const QString& courseNumbers = {})
    {
        const SqlRows rows = db().select(SqlCoursesOfDay(1, day, courseNumbers));
        QStringList ids;
        for (size_t row = 0; row < rows.rows.size(); ++row)
            ids << rows.value(row, S("Serien_ID")).toString();
        return ids;
    }

    QStringList assignments(const QString& rkvId)
    {
        const SqlRows rows = db().select(S("SELECT CONCAT_WS('|',Serien_ID,GueltigAb,IFNULL(GueltigBis,'offen')) "
                                           "FROM tab_kurse_zuordnungen WHERE RKV_ID='%1' ORDER BY Serien_ID,GueltigAb")
                                             .arg(rkvId));
        QStringList result;
        for (const QVariantList& row : rows.rows)
            result << row.value(0).toString();
        return result;
    }

    std::unique_ptr<TFRAME_TAGESLISTE> openWithPanel()
    {
        auto list = open();
        list->resize(1200, 700);
        list->show();
        list->CoursePanel()->ZorvDevSnapLineKurstermine()->Snap();
        EXPECT_TRUE(list->CoursePanel()->Expanded());
        return list;
    }
};

TEST_F(CoursePanel, SeriesOfADay)
{
    EXPECT_EQ(seriesOn(QDate(2026, 3, 9)), (QStringList{S("TM00000003")})) << "weekly on Mondays";
    EXPECT_TRUE(seriesOn(QDate(2026, 3, 10)).isEmpty()) << "daily series never";
    EXPECT_EQ(seriesOn(QDate(2026, 1, 15)),
              (QStringList{S("TM00000001"), S("TM00000007"), S("TM00000002"), S("TM00000006")}));
    EXPECT_EQ(seriesOn(QDate(2026, 1, 22)), (QStringList{S("TM00000001"), S("TM00000007"), S("TM00000002")}));
    for (const QDate& day : {QDate(2026, 2, 12), QDate(2026, 4, 9)})
        EXPECT_TRUE(seriesOn(day).contains(S("TM00000006"))) << day.toString(Qt::ISODate).toStdString();
    for (const QDate& day : {QDate(2026, 1, 29), QDate(2026, 2, 5), QDate(2026, 2, 19), QDate(2026, 4, 2)})
        EXPECT_FALSE(seriesOn(day).contains(S("TM00000006"))) << day.toString(Qt::ISODate).toStdString();
    // The course ended yesterday: its series is gone today.
    EXPECT_EQ(seriesOn(Today()), (QStringList{S("TM00000001"), S("TM00000002"), S("TM00000006")}));
    // The provider's courses only; a provider without courses has none.
    EXPECT_EQ(seriesOn(QDate(2026, 3, 9), S("2")), (QStringList{S("TM00000003")}));
    EXPECT_TRUE(seriesOn(QDate(2026, 3, 9), S("1")).isEmpty());
    EXPECT_TRUE(seriesOn(Today(), S("0")).isEmpty());
}

TEST_F(CoursePanel, CountersColoursAndParticipantList)
{
    // Anna came to the early course; her contract was added to it for today and came as well.
    courseVisit(S("BV00000021"), S("RR00000001"), S("09:00:00"), 2, S("TM00000001"));
    courseVisit(S("BV00000022"), S("VG00000004"), S("09:00:00"), 2, S("TM00000001"));
    Rows(db()).assignment("VG00000004", "TM00000001", "2026-03-12", "2026-03-12").insert();
    auto list = open();
    EXPECT_FALSE(list->CoursePanel()->Expanded()) << "the panel starts folded";
    EXPECT_FALSE(list->CoursePanel()->ClientDataSet_Kurse().active());
    list->CoursePanel()->ZorvDevSnapLineKurstermine()->Snap();
    ASSERT_TRUE(list->CoursePanel()->Expanded());
    Dataset& rows = list->CoursePanel()->ClientDataSet_Kurse();
    EXPECT_EQ(DatasetTexts(rows, S("txt|Color")),
              (QStringList{S("Rückenfit|13158600"), S("09:00 - 09:45|13158600"), S("Z 04 | A 02 | S 01|13158600"),
                           S("Rückenfit|16765102"), S("10:30 - 11:15|16765102"), S("Z 00 | A 00 | S 00|16765102"),
                           S("Rückenfit|8911466"), S("19:00 - 19:45|8911466"), S("Z 00 | A 00 | S 00|8911466")}));
    EXPECT_EQ(list->CoursePanel()->ZorvDevDbGrid_Kurstermine()->Columns().Items(0)->Title().Caption,
              S("Kurstermine heute"));
    EXPECT_EQ(list->CoursePanel()->SelectedSeries(), S("TM00000001"));

    // The participant list of the selected series.
    QStringList shown;
    PresetAnyModal([&shown](QDialog& dialog) {
        auto* participants = qobject_cast<TForm_DLG_Kuzu*>(&dialog);
        EXPECT_TRUE(participants);
        if (participants) {
            shown = DatasetTexts(participants->ADOQuery_Teilnehmer(), S("Kunde|AnzeigeBis|AW"));
            shown << participants->StatusText(0) << participants->StatusText(1) << participants->StatusText(2);
        }
        return int(QDialog::Accepted);
    });
    list->CoursePanel()->ShowParticipants();
    // Prescriptions and contracts; the physiotherapy prescription is counted above, not listed.
    EXPECT_EQ(shown, (QStringList{S("Schmidt, Peter|offen|0"), S("Müller, Anna|nur Heute|1"), S("Müller, Anna|offen|2"),
                                  S("Zugewiesen 3"), S("Anwesend 2"), S("Springer 1")}))
        << shown.join(u'\n').toStdString();

    // A past day: every series has begun; no drag starts there.
    EXPECT_TRUE(list->CoursePanel()->DragAllowed(QPoint(10, 40)));
    EXPECT_FALSE(list->CoursePanel()->DragAllowed(QPoint(10, 12))) << "the title row";
    list->ShowDay(Today().addDays(-7));
    EXPECT_FALSE(list->CoursePanel()->DragAllowed(QPoint(10, 40)));
    EXPECT_EQ(list->CoursePanel()->ZorvDevDbGrid_Kurstermine()->Columns().Items(0)->Title().Caption,
              S("Kurstermine (nur Ansicht)"));
    EXPECT_EQ(DatasetTexts(rows, S("Color")).value(0), S("13158600")) << "every series has begun";
    EXPECT_EQ(DatasetTexts(rows, S("Color")).value(3), S("14211288"));

    // With the provider filter on a provider mapped to no course.
    Rows(db()).globalValue("KursZuDienstleister", "2=7").insert();
    list->LoadCourseProviderMap();
    list->ShowDay(Today());
    list->FillProviderList();
    list->CheckBox_Dienstleister()->setChecked(true);
    list->ComboBox_Dienstleister()->setCurrentIndex(list->ComboBox_Dienstleister()->findData(1));
    list->RequestRefresh(true);
    EXPECT_EQ(DatasetTexts(rows, S("txt")), (QStringList{S("Keine Kurse"), S("an diesem"), S("Tag")}));
}

// Rows the list appends bring what their visits add to the courses of the day: the panel shows
// what it would read, at the time of the check-in, without reading. A provider's list reads it.
TEST_F(CoursePanel, AppendedRowsCountTheirVisitsAsTheCoursesReadAgain)
{
    Rows(db()).assignment("VG00000004", "TM00000001", "2026-03-12", "2026-03-12").insert();
    Rows(db()).assignment("PR00000003", "TM00000002", "2026-01-08").insert();
    auto list = openWithPanel();
    Dataset& panel = list->CoursePanel()->ClientDataSet_Kurse();
    // Anna and, for today only, her contract in the early course; Lena in the late one; Peter
    // there too, but the late course is none of his.
    courseVisit(S("BV00000021"), S("RR00000001"), S("09:00:00"), 2, S("TM00000001"));
    courseVisit(S("BV00000022"), S("VG00000004"), S("09:00:00"), 2, S("TM00000001"));
    courseVisit(S("BV00000023"), S("PR00000003"), S("09:55:00"), 2, S("TM00000002"));
    courseVisit(S("BV00000024"), S("FR00000002"), S("09:56:00"), 2, S("TM00000002"));
    const QDateTime checkIn(Today(), QTime(10, 31));
    const qint64 before = DbConnection::statementCount();
    list->NotifyCheckIn(S("KN00000002"), 1, checkIn);
    EXPECT_EQ(DbConnection::statementCount() - before, 1) << "the new rows, whose day-list rows are written";
    const QStringList counted = DatasetTexts(panel, S("txt|Color"));
    EXPECT_EQ(counted,
              (QStringList{S("Rückenfit|13158600"), S("09:00 - 09:45|13158600"), S("Z 04 | A 02 | S 01|13158600"),
                           S("Rückenfit|14211288"), S("10:30 - 11:15|14211288"), S("Z 01 | A 01 | S 00|14211288"),
                           S("Rückenfit|8911466"), S("19:00 - 19:45|8911466"), S("Z 00 | A 00 | S 00|8911466")}));
    list->CoursePanel()->LoadCourseDates(checkIn);
    EXPECT_EQ(DatasetTexts(panel, S("txt|Color")), counted);

    // Functional training only: Anna's next visit is not in the list, but in the course.
    list->CheckBox_Dienstleister()->click();
    ASSERT_EQ(list->ComboBox_Dienstleister()->currentData().toInt(), 2);
    courseVisit(S("BV00000025"), S("RR00000001"), S("10:40:00"), 2, S("TM00000001"));
    list->NotifyCheckIn(S("KN00000001"), 1, checkIn);
    EXPECT_EQ(DatasetTexts(panel, S("txt")).value(2), S("Z 04 | A 03 | S 01"));
}

TEST_F(CoursePanel, OnlyTodayMovesTheVisitAndCutsTodayOut)
{
    // An assignment that begins today keeps the days after it.
    Rows(db()).assignment("RR00000001", "TM00000006", "2026-03-12").insert();
    auto list = openWithPanel();
    ASSERT_TRUE(select(*list, S("Müller, Anna")));
    const QString vids = list->ClientDataSet_Tagesliste().fieldByName(S("VIDs")).asString();
    EXPECT_EQ(vids, S("'BV00000011','BV00000012'")) << "prescription and contract at one time";

    int runs = 0;
    PresetAnyModal([&](QDialog& dialog) {
        ++runs;
        auto* move = qobject_cast<TForm_DLG_KuZu_Leistung*>(&dialog);
        EXPECT_TRUE(move);
        if (!move)
            return int(QDialog::Rejected);
        EXPECT_EQ(move->windowTitle(), S("Einem Kurs zuordnen"));
        EXPECT_EQ(move->ServiceCount(), 2);
        EXPECT_EQ(move->ServiceText(1), S("Gesundheitsstudio"));
        EXPECT_FALSE(move->OkEnabled());
        EXPECT_FALSE(move->Confirm());
        EXPECT_TRUE(dialogs->wasShown(S("Bitte erst eine Zuordnung vornehmen!")));
        move->SetPeriod(TForm_DLG_KuZu_Leistung::OnlyToday);
        EXPECT_FALSE(move->Confirm());
        EXPECT_TRUE(dialogs->wasShown(S("Bitte erst eine Leistung auswählen!")));
        move->TickService(1);
        move->TickService(0);
        EXPECT_TRUE(move->OkEnabled());
        EXPECT_TRUE(move->Confirm()) << "the second tick took the first one's place";
        return move->result();
    });
    list->CoursePanel()->DropRow(vids, S("Müller, Anna"), 3, false);
    EXPECT_EQ(runs, 1) << "two visits: the dialog always comes";
    EXPECT_EQ(assignments(S("RR00000001")),
              (QStringList{S("TM00000001|2026-01-08|2026-03-11"), S("TM00000001|2026-03-13|offen"),
                           S("TM00000002|2026-03-12|2026-03-12"), S("TM00000006|2026-03-13|offen")}));
    EXPECT_EQ(text(S("SELECT CONCAT(v.Datum,'|',d.Serien_ID) FROM tab_besuchsverlauf v INNER JOIN "
                     "tab_besuchsverlauf_details d ON d.Verlauf_ID=v.Verlauf_ID AND d.Standort_ID=v.StandortID "
                     "WHERE v.Verlauf_ID='BV00000011'")),
              S("2026-03-12 10:30:00|TM00000002"));
    // Both lists were read again: the counters of the target course and Anna at her new time.
    ASSERT_TRUE(list->CoursePanel()->SelectSeries(S("TM00000002")));
    Dataset& rows = list->CoursePanel()->ClientDataSet_Kurse();
    rows.next();
    rows.next();
    EXPECT_EQ(rows.fieldByName(S("txt")).asString(), S("Z 01 | A 01 | S 01"));
    EXPECT_TRUE(rows.locate(S("Serien_ID;RowCnt"), {S("TM00000002"), 0}));
    EXPECT_EQ(list->ClientDataSet_Tagesliste().fieldByName(S("Kunde")).asString(), S("Müller, Anna"))
        << "back on the row of the same visits";
}

TEST_F(CoursePanel, SingleVisitWithoutDialogAndAFailureThatWritesNothing)
{
    Rows(db()).assignment("FR00000002", "TM00000002", "2026-03-19").insert();
    auto list = openWithPanel();
    const QString later = S("'BV00000015'");

    // With Ctrl the dialog comes for one visit too; a period clashing with an assignment of the
    // target series fails and leaves everything as it was.
    PresetAnyModal([](QDialog& dialog) {
        auto* move = qobject_cast<TForm_DLG_KuZu_Leistung*>(&dialog);
        if (!move)
            return int(QDialog::Rejected);
        move->SetPeriod(TForm_DLG_KuZu_Leistung::ChosenPeriod);
        move->SetChosenDates(QDate(2026, 3, 20), QDate(2026, 3, 19));
        EXPECT_FALSE(move->Confirm());
        move->SetChosenDates(QDate(2026, 3, 19), QDate());
        move->TickService(0);
        EXPECT_TRUE(move->Confirm());
        return move->result();
    });
    list->CoursePanel()->DropRow(later, S("Schmidt, Peter"), 3, true);
    EXPECT_TRUE(dialogs->wasShown(S("Bitte einen gültigen Zeitraum auswählen!")));
    EXPECT_TRUE(dialogs->wasShown(S("Die Kurszuordnung wurde nicht gespeichert, es wurde nichts geändert:")));
    EXPECT_EQ(assignments(S("FR00000002")),
              (QStringList{S("TM00000001|2026-01-08|offen"), S("TM00000002|2026-03-19|offen")}));
    EXPECT_EQ(text(S("SELECT CAST(Datum AS CHAR) FROM tab_besuchsverlauf WHERE Verlauf_ID='BV00000015'")),
              S("2026-03-12 09:45:00"));

    // Without Ctrl a single visit moves for today alone, without asking.
    PresetAnyModal([](QDialog&) {
        ADD_FAILURE() << "no dialog for a single visit";
        return int(QDialog::Rejected);
    });
    list->CoursePanel()->DropRow(later, S("Schmidt, Peter"), 3, false);
    EXPECT_EQ(assignments(S("FR00000002")),
              (QStringList{S("TM00000001|2026-01-08|2026-03-11"), S("TM00000001|2026-03-13|offen"),
                           S("TM00000002|2026-03-12|2026-03-12"), S("TM00000002|2026-03-19|offen")}));
    EXPECT_EQ(text(S("SELECT CAST(Datum AS CHAR) FROM tab_besuchsverlauf WHERE Verlauf_ID='BV00000015'")),
              S("2026-03-12 10:30:00"));
}

} // namespace
