// The course screens on a large provider: 100,000 customers, 300 course series at the location,
// 20,000 open rehabilitation-sport prescriptions assigned to them, and a group of 40 that met
// every week for a year. Each benchmark's floor is its own statements run alone (support/plain_query.h).
// Needs the server of scripts/db-server (see docs/performance.md).
#include <QApplication>

#include <benchmark/benchmark.h>
#include <memory>

#include "attendance/attendance_library.h"
#include "attendance/course_test_support.h"
#include "attendance/courses/course_assignment_dialog.h"
#include "attendance/courses/course_attendance_frame.h"
#include "attendance/courses/course_plan_frame.h"
#include "attendance/courses/course_sql.h"
#include "attendance/courses/participant_assignment_dialog.h"
#include "attendance/daylist/daylist_courses.h"
#include "attendance/daylist/daylist_sql.h"
#include "attendance/statistics/course_statistics_frame.h"
#include "attendance/statistics/course_statistics_pivot.h"
#include "components/scheduler/scheduler.h"
#include "data/core/db_connection.h"
#include "data/dataset/dataset.h"
#include "data/domain/visit_months.h"
#include "data/domain/visit_summary.h"
#include "data/domain/visit_writers.h"
#include "shell/frames/frame_registry.h"
#include "shell/window/main_window_services.h"
#include "support/bench_database.h"
#include "support/bench_main.h"
#include "support/large_provider.h"
#include "support/plain_query.h"
#include "support/test_database.h"
#include "support/test_environment.h"

namespace {

const QString Database = QStringLiteral("movanta_bench_courses");
constexpr int Version = 4; // a changed generator makes new rows
constexpr int Customers = 100000;
constexpr int Prescriptions = 20000; // open rehabilitation sport, all assigned to a series
constexpr int Courses = 150;         // two series each
constexpr int Group = 40;            // the weekly group of a year
constexpr int GroupWeeks = 53;       // 12.06.2024 to 11.06.2025
const QDate Today(2025, 6, 11);

void fillGroup(DbConnection& db);

void fill(DbConnection& db)
{
    db.execute(QStringLiteral("INSERT INTO tab_standorte (Standort_ID, BezeichnungKurz, Bezeichnung) VALUES "
                              "(1, 'Mitte', 'Movanta Mitte'), (2, 'Nord', 'Movanta Nord')"));
    db.execute(QStringLiteral("INSERT INTO tab_kursorte (Kursort_ID, Standort_ID, Bezeichnung) VALUES "
                              "(1, 1, 'Halle 1'), (2, 1, 'Halle 2'), (3, 1, 'Bewegungsbad'), (4, 1, 'Gerätepark')"));
    InsertBenchRows(
        db, QStringLiteral("INSERT INTO tab_mitarbeiter (Mitarbeiter_ID, Name_1, Name_2, KursleiterFlag) VALUES "), 12,
        [](int i) { return QStringLiteral("('%1', 'Trainer', 'Leitung %2', 1)").arg(BenchId("MA", i)).arg(i); });
    InsertBenchRows(db,
                    QStringLiteral("INSERT INTO tab_kunden (StandortID, Kunden_ID, Name_1, Name_2, IstAktiv) VALUES "),
                    Customers, [](int i) {
                        return QStringLiteral("(1, '%1', 'Vorname %2', 'Müller-%3', %4)")
                            .arg(BenchId("KN", i))
                            .arg(i)
                            .arg(i % 977)
                            .arg(i % 20 == 0 ? 0 : 1);
                    });
    // Rehabilitation sport for the first 20,000, functional training for the next 20,000.
    InsertBenchRows(db,
                    QStringLiteral("INSERT INTO tab_rezepte (Rezept_ID, StandortID, Kunden_ID, RezeptArtID, Anzahl, "
                                   "DurchfuehrungProWoche, GueltigAb, GueltigBis, istFertig) VALUES "),
                    2 * Prescriptions, [](int i) {
                        const bool reha = i <= Prescriptions;
                        return QStringLiteral("('%1', 1, '%2', %3, %4, 1, '2025-01-06', '2026-06-30', 0)")
                            .arg(BenchId(reha ? "RR" : "FR", i), BenchId("KN", i))
                            .arg(reha ? 1 : 2)
                            .arg(reha ? 50 : 40);
                    });
    InsertBenchRows(
        db, QStringLiteral("INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung) VALUES "),
        10 * Prescriptions, [](int i) {
            const int rezept = (i - 1) % Prescriptions + 1;
            return QStringLiteral("('%1', 1, '%2', '%3', %4)")
                .arg(BenchId("BV", i), BenchId("RR", rezept))
                .arg(QDateTime(QDate(2025, 1, 6).addDays((i - 1) / Prescriptions * 7), QTime(17, 0))
                         .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")))
                .arg(i % 9 == 0 ? 1 : 2);
        });
    InsertBenchRows(
        db,
        QStringLiteral("INSERT INTO tab_kurse (Kurs_ID, Standort_ID, Bezeichnung, GueltigAb, MaxTeilnehmer) VALUES "),
        Courses,
        [](int i) { return QStringLiteral("('%1', 1, 'Kurs %2', '2025-01-01', 15)").arg(BenchId("KL", i)).arg(i); });
    // Two series per course, on all days from 07:00 to 20:00; most weekly, some every two or
    // four weeks, a few daily.
    InsertBenchRows(
        db,
        QStringLiteral("INSERT INTO tab_kurs_serien (Serien_ID, Kurs_ID, Standort_ID, GueltigAb, Zeit_Start, "
                       "Zeit_Ende, SerieIntervall, Kursort_ID, Kursleiter_ID) VALUES "),
        2 * Courses, [](int i) {
            const int interval = i % 50 == 0 ? 1 : (i % 7 == 0 ? 3 : (i % 11 == 0 ? 4 : 2));
            const int start = 7 * 60 + (i * 37 % 13) * 60 + (i % 4) * 15;
            return QStringLiteral("('%1', '%2', 1, '%3', %4, %5, %6, %7, '%8')")
                .arg(BenchId("TM", i), BenchId("KL", (i + 1) / 2))
                .arg(QDate(2025, 1, 6).addDays(i % 7).toString(Qt::ISODate))
                .arg(start)
                .arg(start + 45)
                .arg(interval)
                .arg(i % 4 + 1)
                .arg(BenchId("MA", i % 12 + 1));
        });
    // Every prescription in a series (none in the daily ones), with an ended period before.
    InsertBenchRows(
        db,
        QStringLiteral("INSERT INTO tab_kurse_zuordnungen (RKV_ID, Standort_ID, Serien_ID, GueltigAb, GueltigBis) "
                       "VALUES "),
        2 * Prescriptions, [](int i) {
            const int rezept = (i - 1) / 2 + 1;
            int serie = rezept % (2 * Courses) + 1;
            if (serie % 50 == 0)
                ++serie;
            return i % 2 ? QStringLiteral("('%1', 1, '%2', '2025-01-06', '2025-03-31')")
                               .arg(BenchId("RR", rezept), BenchId("TM", serie))
                         : QStringLiteral("('%1', 1, '%2', '2025-04-01', NULL)")
                               .arg(BenchId("RR", rezept), BenchId("TM", serie));
        });
    fillGroup(db);
    // Written past the visit writers: the values kept beside the visits from all of them at once,
    // so that what the benchmarks write through the writers keeps them as the rows give them.
    db.execute(SqlRefreshAllVisitSummaries());
    db.execute(SqlFillVisitMonths());
    db.execute(SqlFillVisitMonthPrescriptions());
}

// A course with one weekly series on Wednesdays and 40 rehabilitation-sport prescriptions in it,
// each with a visit in the series on every date of a year (some ill, some excused).
void fillGroup(DbConnection& db)
{
    db.execute(QStringLiteral("INSERT INTO tab_kurse (Kurs_ID, Standort_ID, Bezeichnung, GueltigAb, MaxTeilnehmer) "
                              "VALUES ('KL00000201', 1, 'Diabetes-Sport', '2024-06-01', 40)"));
    db.execute(QStringLiteral("INSERT INTO tab_kurs_serien (Serien_ID, Kurs_ID, Standort_ID, GueltigAb, Zeit_Start, "
                              "Zeit_Ende, SerieIntervall) VALUES ('TM00000401', 'KL00000201', 1, '2024-06-12', 600, "
                              "660, 2)"));
    InsertBenchRows(db,
                    QStringLiteral("INSERT INTO tab_rezepte (Rezept_ID, StandortID, Kunden_ID, RezeptArtID, Anzahl, "
                                   "DurchfuehrungProWoche, GueltigAb, GueltigBis, istFertig) VALUES "),
                    Group, [](int i) {
                        return QStringLiteral("('%1', 1, '%2', 1, 120, 0, '2024-06-01', '2026-06-30', 0)")
                            .arg(BenchId("RR", 2 * Prescriptions + i), BenchId("KN", 2 * Prescriptions + i));
                    });
    InsertBenchRows(
        db, QStringLiteral("INSERT INTO tab_kurse_zuordnungen (RKV_ID, Standort_ID, Serien_ID, GueltigAb) VALUES "),
        Group, [](int i) {
            return QStringLiteral("('%1', 1, 'TM00000401', '2024-06-12')").arg(BenchId("RR", 2 * Prescriptions + i));
        });
    const int first = 10 * Prescriptions;
    const auto visit = [](int i) {
        const int week = (i - 1) / Group;
        const int member = (i - 1) % Group + 1;
        return std::pair{week, member};
    };
    InsertBenchRows(
        db, QStringLiteral("INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung) VALUES "),
        Group * GroupWeeks, [&](int i) {
            const auto [week, member] = visit(i);
            const int leistung = (week + member) % 11 == 0 ? 1 : ((week * 3 + member) % 13 == 0 ? 128 : 2);
            return QStringLiteral("('%1', 1, '%2', '%3 10:00:00', %4)")
                .arg(BenchId("BV", first + i), BenchId("RR", 2 * Prescriptions + member))
                .arg(QDate(2024, 6, 12).addDays(7 * week).toString(Qt::ISODate))
                .arg(leistung);
        });
    InsertBenchRows(
        db, QStringLiteral("INSERT INTO tab_besuchsverlauf_details (Verlauf_ID, Standort_ID, Serien_ID) VALUES "),
        Group * GroupWeeks,
        [&](int i) { return QStringLiteral("('%1', 1, 'TM00000401')").arg(BenchId("BV", first + i)); });
}

std::unique_ptr<TestMainWindow> setUp()
{
    EnsureBenchDatabase(Database, Version, fill);
    auto window = MakeCourseWindow();
    window->dm->connectTo(TestServerParams(Database));
    window->dm->connection().execute(QStringLiteral("SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci"));
    window->dm->connection().execute(QStringLiteral("SET timestamp = UNIX_TIMESTAMP('2025-06-11 10:00:00')"));
    window->standorte.OpenStandort(1, QStringLiteral("Mitte"), true);
    SetMainWindow(window.get());
    RegisterAttendanceLibrary();
    return window;
}

// The plan of a whole week: the dates of 300 series statement, 2,000 appointments laid out.
void BM_PlanWeekLaidOut(benchmark::State& state)
{
    std::unique_ptr<TFRAME_DEFAULT> frame =
        FrameRegistry::instance().create(TFRAME_KURSUEBERSICHT_ZORVDEVCtrl::StaticClassName(), nullptr);
    auto* plan = qobject_cast<TFRAME_KURSUEBERSICHT_ZORVDEVCtrl*>(frame.get());
    plan->resize(1400, 900);
    plan->show();
    plan->SetPeriod(smCompleteWeek);
    QApplication::processEvents();
    StatementFloor floor(state);
    int week = 0;
    for (auto _ : state) {
        floor.run([plan, &week] {
            plan->SetDate(Today.addDays(7 * (++week % 2)));
            benchmark::DoNotOptimize(plan->Scheduler()->Termine().size());
        });
    }
    state.counters["dates"] = static_cast<double>(plan->ADOQuery_Kurstermine().recordCount());
}
BENCHMARK(BM_PlanWeekLaidOut)->Unit(benchmark::kMillisecond)->Iterations(10);

// The participants of one date (the plan's panel) with remaining units, first visits, contacts
// and remarks.
void BM_ParticipantsOfADate(benchmark::State& state)
{
    Dataset participants;
    StatementFloor floor(state);
    int rows = 0;
    for (auto _ : state) {
        floor.run([&participants] {
            participants.close();
            participants.setCommandText(SqlTeilnehmerKursplan(1, QStringLiteral("TM00000002"), QDate(2025, 6, 10)));
            participants.open();
        });
        rows = participants.recordCount();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ParticipantsOfADate)->Unit(benchmark::kMillisecond)->Iterations(20);

// The customers with an open rehabilitation-sport prescription that has units left.
void BM_CustomersOfAKind(benchmark::State& state)
{
    TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN dialog;
    (void)dialog.LoadCourse(1, QStringLiteral("KL00000001"), QStringLiteral("TM00000001"),
                            TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN::lcRestrictCourse |
                                TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN::lcReloadCategories);
    StatementFloor floor(state);
    for (auto _ : state) {
        floor.run([&dialog] {
            dialog.SetCategory(0);
            dialog.SetCategory(1);
        });
    }
    state.counters["customers"] = dialog.ADOQuery_Kunden().recordCount();
}
BENCHMARK(BM_CustomersOfAKind)->Unit(benchmark::kMillisecond)->Iterations(10);

// The course assignment of a service: the dates of another week at the location.
void BM_ServiceDialogWeek(benchmark::State& state)
{
    TFORM_DLG_KURSZUWEISUNG dialog;
    (void)dialog.LoadRKV(QStringLiteral("RR00000001"), QStringLiteral("KN00000001"), QStringLiteral("1"),
                         QStringLiteral("1"));
    StatementFloor floor(state);
    int week = 0;
    for (auto _ : state)
        floor.run([&dialog, &week] { dialog.SetWeek(Today.addDays(7 * (++week % 2))); });
    state.counters["dates"] = dialog.ADOQuery_Kurstermine().recordCount();
}
BENCHMARK(BM_ServiceDialogWeek)->Unit(benchmark::kMillisecond)->Iterations(10);

// The course statistics of the group's series over twelve months: 40 participants, 53 dates.
void BM_StatisticsOfAYear(benchmark::State& state)
{
    TFRAME_Kursstatistik frame(nullptr);
    frame.AfterConstruction();
    frame.SetQuery(TFRAME_Kursstatistik::AttendanceInPeriod);
    frame.SetPeriod(QDate(2024, 6, 12), QDate(2025, 6, 11));
    StatementFloor floor(state);
    for (auto _ : state)
        floor.run([&frame] { frame.SetSeries(QStringLiteral("TM00000401")); });
    state.counters["participants"] = frame.Model().rowCount() - 1;
    state.counters["dates"] = frame.Model().columnCount() - CourseStatisticsModel::FixedColumns;
}
BENCHMARK(BM_StatisticsOfAYear)->Unit(benchmark::kMillisecond)->Iterations(10);

std::unique_ptr<TFRAME_Kursanwesenheit> attendanceOf(const QDate& day)
{
    auto frame = std::make_unique<TFRAME_Kursanwesenheit>(nullptr);
    frame->AfterConstruction();
    frame->FrameShown();
    frame->SetWeek(day);
    frame->ChooseCourse(QStringLiteral("KL00000201"));
    return frame;
}

// The participants of a course date in the course attendance: the 40 recorded visits of the
// group's last date, and the 40 assigned without a visit on the date after.
void BM_ParticipantsOfACourseDate(benchmark::State& state)
{
    auto frame = attendanceOf(QDate(2025, 6, state.range(0) ? 18 : 11));
    StatementFloor floor(state);
    for (auto _ : state)
        floor.run([&frame] { frame->LoadParticipants(); });
    state.counters["rows"] = frame->ClientDataSet_Kursanwesenheit().recordCount();
}
BENCHMARK(BM_ParticipantsOfACourseDate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

// Saving the attendance of 15 participants without a visit (15 new visits in the series), with
// the list read again; the visits are removed between the runs (those of the floor too).
void BM_SaveFifteenRows(benchmark::State& state)
{
    auto frame = attendanceOf(QDate(2025, 6, 18));
    Dataset& rows = frame->ClientDataSet_Kursanwesenheit();
    DbConnection& db = DbConnection::mainOrThrow();
    // Through the program's delete, which counts the visits off their months and refreshes their
    // prescriptions' summaries; month rows left at zero go too.
    const auto removeVisits = [&db] {
        QStringList ids;
        QStringList prescriptions;
        for (const QVariantList& row :
             db.select(QStringLiteral("SELECT Verlauf_ID, RKV_ID FROM tab_besuchsverlauf WHERE StandortID=1 AND "
                                      "Datum='2025-06-18 10:00:00'"))
                 .rows) {
            ids << QLatin1Char('\'') + row.at(0).toString() + QLatin1Char('\'');
            prescriptions << row.at(1).toString();
        }
        if (!ids.isEmpty())
            (void)DeleteVisits(ids.join(u','), 1, dvVerlaufIdList);
        LargeProvider::DropEmptyVisitMonths(db, prescriptions);
    };
    StatementFloor floor(state);
    for (auto _ : state) {
        state.PauseTiming();
        for (int row = 1; row <= 15; ++row) {
            rows.setRecNo(row);
            frame->ToggleMark();
        }
        frame->SetAttendance(2);
        state.ResumeTiming();
        {
            const auto recording = floor.record();
            frame->Save();
        }
        state.PauseTiming();
        removeVisits();
        frame->LoadParticipants();
        state.ResumeTiming();
        floor.measure(removeVisits);
    }
    state.counters["rows"] = rows.recordCount();
}
BENCHMARK(BM_SaveFifteenRows)->Unit(benchmark::kMillisecond)->Iterations(10);

// The day list's course panel of a day: the series of the day with their counters, as rows.
void BM_CoursePanelOfADay(benchmark::State& state)
{
    DbConnection& db = DbConnection::mainOrThrow();
    StatementFloor floor(state);
    int series = 0;
    for (auto _ : state) {
        floor.run([&db, &series] {
            const QList<CourseOfDay> courses = ReadCoursesOfDay(db.select(SqlCoursesOfDay(1, Today, QString())));
            benchmark::DoNotOptimize(CoursePanelRows(courses, Today, QDateTime(Today, QTime(10, 0))).size());
            series = static_cast<int>(courses.size());
        });
    }
    state.counters["series"] = series;
}
BENCHMARK(BM_CoursePanelOfADay)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    std::unique_ptr<TestMainWindow> window;
    return RunBenchmarks(
        argc, argv, [&window] { window = setUp(); },
        [&window] {
            SetMainWindow(nullptr);
            window.reset();
        });
}
