// The working-time records on the large provider of support/large_provider.h: 225,000 entries of
// 30 employees over five years among 100,000 customers. Each benchmark's floor is its own
// statements run alone (support/plain_query.h). Needs the server of scripts/db-server (see
// docs/performance.md).
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QToolButton>

#include <benchmark/benchmark.h>
#include <memory>

#include "data/core/db_connection.h"
#include "data/dataset/dataset.h"
#include "shell/frames/frame_registry.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"
#include "staff/record/timesheet_record.h"
#include "staff/staff_library.h"
#include "staff/timesheet/azn_frame.h"
#include "staff/timesheet/azn_month_dialog.h"
#include "staff/timesheet/dm_azn.h"
#include "staff/timesheet/timesheet_rules.h"
#include "support/bench_main.h"
#include "support/large_provider.h"
#include "support/plain_query.h"
#include "support/shell/test_main_window.h"
#include "support/test_database.h"

namespace {

std::unique_ptr<TestMainWindow> g_window;

std::unique_ptr<TFRAME_AZN_HF> openFrame()
{
    std::unique_ptr<TFRAME_DEFAULT> frame = FrameRegistry::instance().create(TFRAME_AZN_HF::StaticClassName(), nullptr);
    return std::unique_ptr<TFRAME_AZN_HF>(qobject_cast<TFRAME_AZN_HF*>(frame.release()));
}

void setUp()
{
    const QString database = LargeProvider::Ensure();
    g_window = std::make_unique<TestMainWindow>(1, QStringLiteral("admin"));
    g_window->connectTo(database);
    g_window->dm->connection().execute(QStringLiteral("SET timestamp = UNIX_TIMESTAMP('%1 10:00:00')")
                                           .arg(LargeProvider::Day().toString(Qt::ISODate)));
    (void)g_window->helper->ServerNow(true);
    SetMainWindow(g_window.get());
    RegisterStaffLibrary();
}

// Opening the frame: the pick lists, the copies of the filter pick lists and the first page with
// its customers' names; the 100,000 customers wait for their first use (next benchmark).
void BM_OpenWithAllPickLists(benchmark::State& state)
{
    StatementFloor floor(state);
    int customers = 0;
    for (auto _ : state) {
        std::unique_ptr<TFRAME_AZN_HF> frame;
        floor.run([&frame] { frame = openFrame(); });
        customers = frame->Module()->Kunden().recordCount();
    }
    state.counters["customers"] = customers;
    state.counters["statements"] = floor.statements();
}
BENCHMARK(BM_OpenWithAllPickLists)->Unit(benchmark::kMillisecond)->Iterations(5);

// The customer list on its first use (the customer filter entered, the editor opened): 100,000
// customers and the filter's copy of them.
void BM_CustomerListOnFirstUse(benchmark::State& state)
{
    StatementFloor floor(state);
    int customers = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TFRAME_AZN_HF> frame = openFrame();
        state.ResumeTiming();
        floor.run([&frame] { frame->Module()->KundenLaden(); });
        customers = frame->Module()->Kunden().recordCount();
        state.PauseTiming();
        frame.reset();
        state.ResumeTiming();
    }
    state.counters["customers"] = customers;
    state.counters["statements"] = floor.statements();
}
BENCHMARK(BM_CustomerListOnFirstUse)->Unit(benchmark::kMillisecond)->Iterations(3);

// The first page of all entries (filter panel hidden): one statement with its count.
void BM_FirstUnfilteredPage(benchmark::State& state)
{
    std::unique_ptr<TFRAME_AZN_HF> frame = openFrame();
    StatementFloor floor(state);
    for (auto _ : state)
        floor.run([&frame] { frame->GridAktualisierenAnfangSetzen(); });
    Dataset& list = frame->Module()->ZorvDevADODataSet_AZN();
    state.counters["total"] = static_cast<double>(list.fieldByName(QStringLiteral("Gesamt")).value().toLongLong());
    state.counters["statements"] = floor.statements();
}
BENCHMARK(BM_FirstUnfilteredPage)->Unit(benchmark::kMillisecond)->Iterations(20);

// One employee's month, a page of 100.
void BM_OneEmployeesMonth(benchmark::State& state)
{
    std::unique_ptr<TFRAME_AZN_HF> frame = openFrame();
    frame->ComboBox_Anzahl()->setCurrentText(QStringLiteral("100"));
    frame->SetFilterPanelShown(true);
    const QDate day = LargeProvider::Day();
    frame->SetZeitraum(QDate(day.year(), day.month(), 1), QDate(day.year(), day.month(), 1).addMonths(1).addDays(-1));
    frame->SetMitarbeiterFilter(QStringLiteral("MA00001007"));
    StatementFloor floor(state);
    for (auto _ : state)
        floor.run([&frame] { frame->GridAktualisierenAnfangSetzen(); });
    state.counters["rows"] = frame->Module()->ZorvDevADODataSet_AZN().recordCount();
    state.counters["statements"] = floor.statements();
}
BENCHMARK(BM_OneEmployeesMonth)->Unit(benchmark::kMillisecond)->Iterations(20);

// A keystroke in the customer search of the filter: the copy of 100,000 customers filtered in
// memory, no statement.
void BM_TypeAheadKeystroke(benchmark::State& state)
{
    std::unique_ptr<TFRAME_AZN_HF> frame = openFrame();
    frame->SetFilterPanelShown(true);
    frame->Module()->KundenLaden(); // as entering the search edit does
    QLineEdit* search = frame->Edit_KundeSuchen();
    const QString texts[] = {QStringLiteral("Mül"), QStringLiteral("Müller-4"), QStringLiteral("Müller-42"),
                             QStringLiteral("KN00004242")};
    int i = 0;
    for (auto _ : state) {
        const QString text = texts[i++ % 4];
        search->setText(text);
        Q_EMIT search->textEdited(text);
    }
    state.counters["matches"] = frame->Module()->ZorvDevADODataSet_KundeClone().recordCount();
}
BENCHMARK(BM_TypeAheadKeystroke)->Unit(benchmark::kMillisecond)->Iterations(20);

// One employee's year as the printed sheet reads it: the list with "Alle anzeigen" (every row's
// lookups and calculated fields read), then the counted minutes of each of its twelve months as the
// month overview computes them. Argument 0: "Aktuelles Jahr" up to the provider's day (12 June),
// 1: "Letztes Jahr", a whole year.
void BM_YearListAndMonthMinutes(benchmark::State& state)
{
    const bool letztes = state.range(0) == 1;
    std::unique_ptr<TFRAME_AZN_HF> frame = openFrame();
    frame->ComboBox_Anzahl()->setCurrentIndex(0);
    frame->SetFilterPanelShown(true);
    const int year = LargeProvider::Day().year() - (letztes ? 1 : 0);
    frame->SetZeitraum(QDate(year, 1, 1), QDate(year, 12, 31));
    const QString mitarbeiter = QStringLiteral("MA00001007");
    frame->SetMitarbeiterFilter(mitarbeiter);
    Dataset& list = frame->Module()->ZorvDevADODataSet_AZN();
    const QStringList shown = {QStringLiteral("Kunde_Calc"),  QStringLiteral("Leistung"),
                               QStringLiteral("Mitarbeiter"), QStringLiteral("Beginn"),
                               QStringLiteral("Ende"),        QStringLiteral("Dauer"),
                               QStringLiteral("Wochentag"),   QStringLiteral("LeistungUndTN")};
    StatementFloor floor(state);
    QString gesamt;
    for (auto _ : state) {
        floor.run([&] {
            frame->GridAktualisierenAnfangSetzen();
            for (int row = 0; row < list.recordCount(); ++row) {
                for (const QString& name : shown)
                    benchmark::DoNotOptimize(list.rowDisplayText(row, list.fieldByName(name)));
            }
            for (int month = 1; month <= 12; ++month)
                gesamt = AznMonatsGrafik(year, month,
                                         AznMonatsEintraege(Session().connection(), mitarbeiter, year, month), false)
                             .gesamt;
        });
    }
    benchmark::DoNotOptimize(gesamt);
    state.counters["rows"] = list.recordCount();
    state.counters["statements"] = floor.statements();
}
BENCHMARK(BM_YearListAndMonthMinutes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// One month of the month overview drawn: its entries read, the bars computed and the dialog
// painted into an image.
void BM_OneMonthDrawn(benchmark::State& state)
{
    std::unique_ptr<TFRAME_AZN_HF> frame = openFrame();
    TFORM_AZN_Monatsuebersicht dialog(*frame->Module(), QStringLiteral("MA00001007"));
    const QDate day = LargeProvider::Day().addMonths(-1);
    dialog.SetMonat(day.year(), day.month());
    QImage image(dialog.size(), QImage::Format_ARGB32_Premultiplied);
    StatementFloor floor(state);
    for (auto _ : state) {
        floor.run([&] {
            dialog.Anzeigen();
            dialog.render(&image);
        });
    }
    state.counters["entries"] = dialog.Bild().balken.size();
    state.counters["statements"] = floor.statements();
}
BENCHMARK(BM_OneMonthDrawn)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, setUp, [] {
        SetMainWindow(nullptr);
        g_window.reset();
    });
}
