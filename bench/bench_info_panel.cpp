// A long day at a busy desk: 2,000 check-in hints posted to the info panel of the program's own
// main window (logged in at Mitte on the demo provider), each delivered and painted before the
// next, as the check-in engine posts them (`AddKundeHinweis`; every tenth an alert of a refused
// card). Per hint the wall and process CPU time; the figures compare the first 100 hints (the
// stack filling) with the last 100, and hints 101 to 1,000 (the stack full) with 1,001 to 2,000,
// beside the widgets the program holds after 100 and after 2,000. The floor of a hint is the same
// notice posted to the empty stack of a second panel, delivered and painted, and taken away again
// untimed. Needs the server of scripts/db-server (see docs/performance.md).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <numeric>
#include <sys/resource.h>
#include <vector>

#include "components/dropinfos/drop_infos_control.h"
#include "components/dropinfos/info_panel_msg.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/sql_script.h"
#include "data/session/password_hash.h"
#include "data/session/standorte.h"
#include "shell/infopanel/info_panel.h"
#include "shell/infopanel/info_panel_services.h"
#include "support/bench_database.h"
#include "support/bench_main.h"
#include "support/login_test_support.h"
#include "support/shell/desk_window.h"
#include "support/test_environment.h"
#include "support/waiting.h"

// The panel needs no frame of a business library.
void RegisterDeskFrames() {}

namespace {

constexpr int kHints = 2000;
constexpr int kCompared = 100;
const QString kDatabase = QStringLiteral("movanta_bench_info_panel");

std::unique_ptr<MasterdataDesk> g_desk;

double ProcessCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double LoadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').value(0).toDouble() : -1;
}

// The hint of the n-th check-in of the day, as the engine hands it to the main window.
CheckInCustomerHint Hint(int n)
{
    return {QStringLiteral("Mustermann-Lüdenscheid, Erika %1").arg(n),
            BenchId("KN", n),
            1,
            QDateTime(QDate(2025, 3, 3), QTime(7, 0)).addSecs(15 * n),
            {{QStringLiteral("Bitte neue Versichertenkarte vorlegen lassen, die alte ist abgelaufen."), 4},
             {QStringLiteral("Kurs: Rehasport Wirbelsäule, Raum 2"), 2},
             {QStringLiteral("Noch 3 Einheiten auf der Verordnung"), 0}}};
}

void PostHint(TFORM_HF& window, int n)
{
    if (n % 10 == 0)
        window.AddInfoPanelAlert(QStringLiteral("Ungültiger Vorgang um  07:%1").arg(n % 60, 2, 10, QLatin1Char('0')),
                                 QStringLiteral("Keine gültige KV- oder Kundenkarte!"));
    else
        window.AddKundeHinweis(Hint(n));
}

// What the event loop does with a posted notice: the notice, the painting, the freed widgets.
void Deliver()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

double Mean(const std::vector<double>& values, size_t from, size_t count)
{
    return std::accumulate(values.begin() + long(from), values.begin() + long(from + count), 0.0) /
           static_cast<double>(count);
}

// The location's panel made anew, so that each repetition starts its day with an empty stack.
void FreshPanel(TFORM_HF& window)
{
    if (TZorvDevStandort* mitte = window.standorte().Current())
        delete mitte->findChild<TInfoPanelHolder*>(QStringLiteral("Form_InfoPanel"), Qt::FindDirectChildrenOnly);
    Deliver();
}

void BM_LongDayOfHints(benchmark::State& state)
{
    TFORM_HF& window = g_desk->window();
    FreshPanel(window);
    const double loadBefore = LoadAverage();
    // The floor's panel: the same window, its stack kept empty.
    TFORM_INFOPANEL bare;
    bare.PositionPanel();
    TZorvDevDropInfosControl* bareStack = bare.ScrollBox_Info();
    std::vector<double> wallMs;
    std::vector<double> cpuMs;
    double widgetsAfterFirst = 0;
    Floor floor(state);
    int n = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        ++n;
        const double cpu = ProcessCpuMs();
        clock.start();
        PostHint(window, n);
        Deliver();
        wallMs.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        cpuMs.push_back(ProcessCpuMs() - cpu);
        floor.measure(
            [&] {
                auto message = std::make_unique<TInfoPanelMsg>(kInfoCustomerHint);
                const CheckInCustomerHint hint = Hint(n);
                message->SetCaption(QStringLiteral("Hinweis - ") + hint.kundenname);
                message->SetTime(hint.checkInZeit);
                for (const auto& [text, priority] : hint.lines)
                    message->AddLine(text, priority);
                message->SortByPriority();
                PostInfoPanelMsg(bareStack, std::move(message));
                Deliver();
            },
            [&] {
                (void)bareStack->RemoveInfo(bareStack->Item(0));
                Deliver();
            });
        if (n == kCompared) {
            state.PauseTiming();
            widgetsAfterFirst = static_cast<double>(QApplication::allWidgets().size());
            state.ResumeTiming();
        }
    }
    TFORM_INFOPANEL* panel = window.GetInfoPanel();
    if (n != kHints || !panel) {
        state.SkipWithError("Der Tag brachte nicht alle Hinweise");
        return;
    }
    const double firstMs = Mean(wallMs, 0, kCompared);
    const double lastMs = Mean(wallMs, kHints - kCompared, kCompared);
    state.counters["first100_ms"] = firstMs;
    state.counters["last100_ms"] = lastMs;
    state.counters["last_over_first"] = lastMs / firstMs;
    // The goal: once the stack is full, a hint in the afternoon costs what it cost in the morning
    // (hints 101 to 1,000 against 1,001 to 2,000: a hundred alone moves with the machine's load).
    const double morningMs = Mean(wallMs, kCompared, kHints / 2 - kCompared);
    const double afternoonMs = Mean(wallMs, kHints / 2, kHints / 2);
    state.counters["morning_ms"] = morningMs;
    state.counters["afternoon_ms"] = afternoonMs;
    state.counters["afternoon_over_morning"] = afternoonMs / morningMs;
    state.counters["first100_cpu_ms"] = Mean(cpuMs, 0, kCompared);
    state.counters["last100_cpu_ms"] = Mean(cpuMs, kHints - kCompared, kCompared);
    state.counters["widgets_100"] = widgetsAfterFirst;
    state.counters["widgets_2000"] = static_cast<double>(QApplication::allWidgets().size());
    state.counters["notices"] = panel->ScrollBox_Info()->ItemCount();
    state.counters["load"] = (loadBefore + LoadAverage()) / 2;
}
BENCHMARK(BM_LongDayOfHints)->Unit(benchmark::kMillisecond)->Iterations(kHints);

// The demo provider, its users logging in with the tests' password.
void FillDemo(DbConnection& db)
{
    RunSqlScriptFile(db, SourceDir() + QStringLiteral("/db/demo.sql"));
    const QDir parts(SourceDir() + QStringLiteral("/db/demo.d"));
    for (const QString& part : parts.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        RunSqlScriptFile(db, parts.filePath(part));
    db.execute(QStringLiteral("UPDATE systab_benutzer SET Passwort=?"), {HashPassword(TestPassword())});
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform says for every notice that it cannot raise the panel.
    static const QtMessageHandler standard = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (text != QLatin1String("This plugin does not support raise()"))
            standard(type, context, text);
    });
    return RunBenchmarksOnDatabase(argc, argv, kDatabase, 1, FillDemo, [](DbConnection* db) {
        if (!db) {
            g_desk.reset();
            return;
        }
        g_desk = std::make_unique<MasterdataDesk>(kDatabase);
        if (!g_desk->logIn(QStringLiteral("admin")))
            throw DataError(QStringLiteral("Anmeldung abgelehnt"));
        g_desk->window().resize(1280, 800);
        g_desk->window().showMainWindow();
        if (!ShowSettled(g_desk->window()))
            throw DataError(QStringLiteral("Hauptfenster nicht sichtbar"));
    });
}
