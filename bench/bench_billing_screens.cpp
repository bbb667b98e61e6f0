// The three billing screens opened through the navigation of the program's main window on the
// large provider of support/large_provider.h, logged in at Mitte as the administrator the morning
// after the provider's day: "Automatische Bereitstellung" (the candidates of every payer),
// "Abrechnung von Verordnungen" (the prepared cases of every IK) and "Bisherige Abrechnungen"
// (the runs and the first run's cases). Each iteration opens the screen until the main window has
// painted it and closes it again; the time is the opening. Besides the mean: fastest_ms (the
// fastest opening), first_ms (the first, which finds the fewest of its pages in memory), the rows
// listed, the statements and their floor (support/plain_query.h), and as its label a checksum of
// every listed value that stays the same while the lists do. Needs the server of scripts/db-server
// (see docs/performance.md).
#include <QAction>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <limits>
#include <memory>

#include "billing/billing_library.h"
#include "data/core/db_connection.h"
#include "data/dataset/dataset.h"
#include "data/session/helper_class.h"
#include "data/session/password_hash.h"
#include "support/bench_main.h"
#include "support/large_provider.h"
#include "support/login_test_support.h"
#include "support/plain_query.h"
#include "support/preset_dialogs.h"
#include "support/shell/desk_window.h"

namespace {

// The administrator the desk logs in with; not one of the provider's own rows.
constexpr int kBenchUser = 1;

struct Desk {
    QTemporaryDir settings;
    PresetDialogs dialogs;
    std::unique_ptr<MasterdataDesk> desk;

    TFORM_HF& window() { return desk->window(); }
    DbConnection& db() { return desk->connection(); }
};

std::unique_ptr<Desk> g_desk;

// The user sees the screen once the events it posted are handled: frames laid out, shown and
// freed, and what changed painted.
void Settle()
{
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents();
    }
}

void OpenDesk()
{
    const QString database = LargeProvider::Ensure();
    auto desk = std::make_unique<Desk>();
    qputenv("MOVANTA_CONFIG_FILE", desk->settings.filePath(QStringLiteral("Movanta.ini")).toLocal8Bit());
    desk->desk = std::make_unique<MasterdataDesk>(database);
    DbConnection& db = desk->db();
    db.execute(QStringLiteral("INSERT INTO systab_benutzer (Benutzer_ID, Benutzername, Passwort, Vorname, Nachname, "
                              "Benutzergruppen_ID, IstAdmin, Supervisor, gesperrt, gueltig_von, Mitarbeiter_ID) "
                              "VALUES (?, 'admin', ?, 'System', 'Administrator', 1, 1, 1, 0, '2020-01-01', '0')"),
               {kBenchUser, HashPassword(TestPassword())});
    // The morning after the day of the provider: its provisions are due.
    db.execute(QStringLiteral("SET timestamp = UNIX_TIMESTAMP('%1 08:00:00')")
                   .arg(LargeProvider::Day().addDays(1).toString(Qt::ISODate)));
    (void)desk->window().helper().ServerNow(true);
    if (!desk->desk->logIn(QStringLiteral("admin")))
        throw DataError(QStringLiteral("Anmeldung abgelehnt"));
    desk->window().resize(1600, 1000);
    desk->window().show();
    Settle();
    g_desk = std::move(desk);
}

// The record locks of the desk's user; other users' stay.
void DropDeskLocks()
{
    g_desk->db().execute(QStringLiteral("DELETE FROM systab_sperrtabelle WHERE Benutzer_ID=?"), {kBenchUser});
}

void CloseDesk()
{
    if (!g_desk)
        return;
    DropDeskLocks();
    DbConnection& db = g_desk->db();
    db.execute(QStringLiteral("DELETE FROM systab_benutzer WHERE Benutzer_ID=?"), {kBenchUser});
    g_desk.reset();
}

// A checksum of every value of the rows, in their order.
QByteArray RowsDigest(Dataset& rows)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (int row = 0; row < rows.recordCount(); ++row) {
        for (int i = 0; i < rows.fieldCount(); ++i) {
            hash.addData(rows.rowValue(row, rows.field(i)).toString().toUtf8());
            hash.addData(QByteArrayView("\t"));
        }
        hash.addData(QByteArrayView("\n"));
    }
    return hash.result().toHex().left(12);
}

// Opens the screen through its navigation action, measures each opening and closes it behind; the
// rows are those of its datasets (by name), the first one listed and the one below it, if any.
void OpenScreen(benchmark::State& state, const char* action, const QString& frameName, const QString& listName,
                const QString& belowName = {})
{
    Desk& desk = *g_desk;
    QAction* open = desk.window().action(action);
    if (!open) {
        state.SkipWithError("kein Navigationseintrag");
        return;
    }
    StatementFloor floor(state);
    double fastest = std::numeric_limits<double>::max();
    double first = 0;
    int rows = 0;
    int more = 0;
    QByteArray digest;
    for (auto _ : state) {
        QElapsedTimer timer;
        {
            const auto recording = floor.record();
            timer.start();
            open->trigger();
            Settle();
        }
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000.0);
        fastest = std::min(fastest, ms);
        if (first == 0)
            first = ms;
        TFRAME_DEFAULT* frame = desk.desk->manager().FindFrame(frameName);
        Dataset* list = frame ? frame->findChild<Dataset*>(listName) : nullptr;
        Dataset* below = frame && !belowName.isEmpty() ? frame->findChild<Dataset*>(belowName) : nullptr;
        if (!frame || !frame->isVisible() || !list || !list->active()) {
            state.SkipWithError("Maske nicht geöffnet");
            return;
        }
        rows = list->recordCount();
        digest = RowsDigest(*list);
        more = below && below->active() ? below->recordCount() : 0;
        if (below && below->active())
            digest += ' ' + RowsDigest(*below);
        state.PauseTiming();
        frame->Button_Close()->click();
        Settle();
        FreeClosedMasterdataFrames();
        DropDeskLocks();
        state.ResumeTiming();
        // The statements run again take the screen's lock again, which no closing gives back.
        floor.measure(DropDeskLocks);
    }
    state.counters["fastest_ms"] = fastest;
    state.counters["first_ms"] = first;
    state.counters["rows"] = rows;
    state.counters["rows_below"] = more;
    state.SetLabel("rows " + digest.toStdString());
    state.counters["statements"] = floor.statements();
}

void BM_OpenAutomaticProvision(benchmark::State& state)
{
    OpenScreen(state, "Action_LoadFrame_AutoBreitstellungAR", QStringLiteral("FRAME_AutoBereistellungAR"),
               QStringLiteral("ADOQuery_Bereitstellung"));
}
BENCHMARK(BM_OpenAutomaticProvision)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenPreparedCases(benchmark::State& state)
{
    OpenScreen(state, "Action_Load_Frame_AbrechnungVerordnungen", QStringLiteral("FRAME_Verordnungsabrechnungen"),
               QStringLiteral("ADOQuery_RezepteAR"));
}
BENCHMARK(BM_OpenPreparedCases)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The runs, and the cases of the first run below them.
void BM_OpenPastRuns(benchmark::State& state)
{
    OpenScreen(state, "Action_Load_Frame_VerordnungenRechnungsnummern",
               QStringLiteral("FRAME_VerordnungenRechnungsnummern"), QStringLiteral("ADOQuery_Liste"),
               QStringLiteral("ADOQuery_ListItem"));
}
BENCHMARK(BM_OpenPastRuns)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

// The frames of the billing library, as the program registers them.
void RegisterDeskFrames()
{
    RegisterBillingLibrary();
}

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, OpenDesk, CloseDesk);
}
