// The front desk in the program's own main window on the large provider of support/ (100,000
// customers), logged in at Mitte and started as the program starts (the news page opened with its
// address, unless MOVANTA_BENCH_NEWS=0): a customer card opened from the customer list and
// closed again, each until the main window has painted what changed; and member-card check-ins
// with the day list and its course panel in front. Besides the wall time: the time of the
// statements and the CPU time of the whole process (every thread, the drawing threads of a
// software OpenGL among them) per step. Offscreen unless QT_QPA_PLATFORM says otherwise; under an
// X server without a graphics driver (Xvfb, LIBGL_ALWAYS_SOFTWARE=1) with QT_QPA_PLATFORM=xcb the
// figures include what the windows cost to draw. The floor of a card cycle and of a check-in is
// its statements run alone (for a check-in on the day set back before and after them), its median
// beside the median of the steps. Needs the server of scripts/db-server (see docs/performance.md).
#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "attendance/daylist/daylist_course_panel.h"
#include "attendance/daylist/daylist_frame.h"
#include "components/snapline/snap_line.h"
#include "customers/card/customer_card.h"
#include "customers/list/customer_list.h"
#include "data/core/db_connection.h"
#include "data/core/registry.h"
#include "data/dataset/ado_components.h"
#include "data/domain/visit_writers.h"
#include "data/session/global_lookup.h"
#include "data/session/helper_class.h"
#include "data/session/main_data_module.h"
#include "data/session/password_hash.h"
#include "shell/devices/check_in_engine.h"
#include "shell/program_frames.h"
#include "shell/settings/workstation_settings.h"
#include "support/bench_database.h"
#include "support/bench_main.h"
#include "support/large_provider.h"
#include "support/login_test_support.h"
#include "support/loopback_server.h"
#include "support/plain_query.h"
#include "support/preset_dialogs.h"
#include "support/shell/desk_window.h"
#include "support/test_database.h"

namespace {

double ProcessCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Times the statements between the exec path and the observer of the main data module.
class StatementClock : public StatementObserver {
public:
    explicit StatementClock(DbConnection& connection) : m_connection(connection), m_next(connection.observer())
    {
        connection.setObserver(this);
    }
    ~StatementClock() override { m_connection.setObserver(m_next); }
    void statementStarted() override
    {
        if (m_next)
            m_next->statementStarted();
        m_timer.start();
    }
    void statementFinished() override
    {
        m_ns += m_timer.nsecsElapsed();
        if (m_next)
            m_next->statementFinished();
    }
    double totalMs() const { return static_cast<double>(m_ns) / 1e6; }

private:
    DbConnection& m_connection;
    StatementObserver* m_next;
    QElapsedTimer m_timer;
    qint64 m_ns = 0;
};

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// What one step costs: wall time, statements and CPU, each kept per step.
class StepFigures {
public:
    explicit StepFigures(StatementClock& statements) : m_statements(statements) {}
    template <class Step> void measure(Step step)
    {
        const double sql = m_statements.totalMs();
        const double cpu = ProcessCpuMs();
        QElapsedTimer timer;
        timer.start();
        step();
        m_wall.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        m_cpu.push_back(ProcessCpuMs() - cpu);
        m_sql.push_back(m_statements.totalMs() - sql);
    }
    double wallMs() const { return m_wall.empty() ? 0 : m_wall.back(); }
    // Medians under the name: "<name>_ms", "<name>_sql_ms", "<name>_cpu_ms".
    void report(benchmark::State& state, const std::string& name)
    {
        state.counters[name + "_ms"] = Median(m_wall);
        state.counters[name + "_sql_ms"] = Median(m_sql);
        state.counters[name + "_cpu_ms"] = Median(m_cpu);
    }

private:
    StatementClock& m_statements;
    std::vector<double> m_wall, m_cpu, m_sql;
};

// The user sees the step once the events it posted are handled: frames laid out, shown and freed,
// and what changed painted.
void Settle()
{
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents();
    }
}

// The workstation: its own settings file, the news page on a local web server, the main window
// logged in and shown.
struct Desk {
    QTemporaryDir settings;
    LoopbackServer newsServer;
    PresetDialogs dialogs;
    std::unique_ptr<MasterdataDesk> desk;
    std::unique_ptr<TDM_GlobalLookup> lookup;
    std::unique_ptr<StatementClock> statements;

    TFORM_HF& window() { return desk->window(); }
    DbConnection& db() { return desk->connection(); }
    template <class T> T* frame(const QString& name) { return qobject_cast<T*>(desk->manager().FindFrame(name)); }
};

std::unique_ptr<Desk> g_desk;

// The large provider with what the card reads besides (a details row per customer, an anamnesis
// for every fourth) and the desk's administrator: a copy, so that the provider stays as the
// other benchmarks know it.
QString CardDatabase()
{
    const QString provider = LargeProvider::Ensure();
    const QString database = QStringLiteral("movanta_bench_card_cycle");
    EnsureBenchDatabase(database, 1, [&provider](DbConnection& db) {
        const SqlRows tables = db.select(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE "
                                                        "table_schema=? AND table_type='BASE TABLE'"),
                                         {provider});
        for (const QVariantList& table : tables.rows) {
            const QString name = table.at(0).toString();
            if (name.startsWith(QLatin1String("bench_")))
                continue;
            db.execute(QStringLiteral("DELETE FROM ") + name);
            db.execute(QStringLiteral("INSERT INTO %1 SELECT * FROM %2.%1").arg(name, provider));
        }
        db.execute(QStringLiteral("INSERT INTO tab_kunden_details (Kunden_ID, StandortID, Anamnese) SELECT Kunden_ID, "
                                  "StandortID, IF(RIGHT(Kunden_ID,1) IN ('0','4','8'),'Knie links, seit 2019',NULL) "
                                  "FROM tab_kunden"));
        db.execute(QStringLiteral("INSERT INTO systab_benutzer (Benutzer_ID, Benutzername, Passwort, Vorname, "
                                  "Nachname, Benutzergruppen_ID, IstAdmin, Supervisor, gesperrt, gueltig_von, "
                                  "Mitarbeiter_ID) VALUES (1, 'admin', ?, 'System', 'Administrator', 1, 1, 1, 0, "
                                  "'2020-01-01', '0')"),
                   {HashPassword(TestPassword())});
    });
    return database;
}

void OpenDesk()
{
    const QString database = CardDatabase();
    auto desk = std::make_unique<Desk>();
    qputenv("MOVANTA_CONFIG_FILE", desk->settings.filePath(QStringLiteral("Movanta.ini")).toLocal8Bit());
    desk->desk = std::make_unique<MasterdataDesk>(database);
    // The day of the provider's day list, on the program's connection.
    desk->db().execute(QStringLiteral("SET timestamp = UNIX_TIMESTAMP('%1 19:50:00')")
                           .arg(LargeProvider::Day().toString(Qt::ISODate)));
    (void)desk->window().helper().ServerNow(true);
    if (!desk->desk->logIn(QStringLiteral("admin")))
        throw DataError(QStringLiteral("Anmeldung abgelehnt"));
    // As after the login dialog: the keep-alive runs and the server's time is taken from it.
    TDM::instance()->Timer_AutoSelect().start();
    desk->lookup = std::make_unique<TDM_GlobalLookup>(nullptr, true);
    if (!desk->lookup->LoadAll())
        throw DataError(desk->lookup->lastError());
    if (qEnvironmentVariable("MOVANTA_BENCH_NEWS") != QLatin1String("0")) {
        desk->newsServer.set(
            QStringLiteral("/news/start.html"),
            {200, "<html><body><h1>Neuigkeiten</h1><p>Version 0.1</p></body></html>", -1, "text/html"});
        const QString news = desk->newsServer.url().toString() + QStringLiteral("/news");
        if (!WriteRegKey(QLatin1String(kNewsAddress.subKey), QLatin1String(kNewsAddress.name),
                         news + QStringLiteral("/start.html")) ||
            !WriteRegKey(QLatin1String(kNewsAllowedAddresses.subKey), QLatin1String(kNewsAllowedAddresses.name), news))
            throw DataError(QStringLiteral("Einstellungen nicht geschrieben"));
    }
    desk->window().resize(1600, 1000);
    desk->window().show();
    Settle();
    desk->statements = std::make_unique<StatementClock>(desk->db());
    g_desk = std::move(desk);
}

// The customer list with the 2,500 "Müller-..." of Mitte; nullptr when it did not open.
TFRAME_Kundenuebersicht* CustomerList(Desk& desk)
{
    desk.window().action("Action_Load_Kundenuebersicht")->trigger();
    auto* list = desk.frame<TFRAME_Kundenuebersicht>(QStringLiteral("FRAME_Kundenuebersicht"));
    if (!list)
        return nullptr;
    list->Edit_Suchen()->setText(QStringLiteral("Müller-"));
    list->Action_Search()->trigger();
    Settle();
    return list;
}

// Opens the card of the list's row (double click), then closes it with its close button.
void BM_CardCycle(benchmark::State& state)
{
    Desk& desk = *g_desk;
    TFRAME_Kundenuebersicht* shown = CustomerList(desk);
    if (!shown || shown->ADOQuery_Kunden().recordCount() == 0) {
        state.SkipWithError("Kundenliste leer");
        return;
    }
    TFRAME_Kundenuebersicht& list = *shown;
    Dataset& rows = list.ADOQuery_Kunden();
    auto* load = list.findChild<QAction*>(QStringLiteral("Action_LoadSelectedKN"));
    StepFigures open(*desk.statements), close(*desk.statements), cycle(*desk.statements);
    StatementFloor floor(state);
    std::vector<double> cycles;
    int row = 0;
    for (auto _ : state) {
        rows.setRecNo(1 + row++ % std::min(rows.recordCount(), 200));
        const QString id = rows.fieldByName(QStringLiteral("Kunden_ID")).asString();
        TFRAME_Kundenstammdaten_ZorvDevCtrl* card = nullptr;
        cycle.measure([&] {
            // The statements of the open and the close, for the floor.
            const auto recording = floor.record();
            open.measure([&] {
                load->trigger();
                Settle();
            });
            card = desk.frame<TFRAME_Kundenstammdaten_ZorvDevCtrl>(QStringLiteral("FRAME_KundenstammdatenEx_") + id);
            if (!card || !card->isVisible() || !card->ADOQuery_Kunde_Stammdaten().active() || card->KundenID() != id) {
                state.SkipWithError("Kundenkarte nicht geöffnet");
                return;
            }
            close.measure([&] {
                card->Button_Close()->click();
                Settle();
            });
        });
        cycles.push_back(open.wallMs() + close.wallMs());
        state.SetIterationTime(cycles.back() / 1000.0);
        if (!list.isVisible() || desk.frame<TFRAME_DEFAULT>(QStringLiteral("FRAME_KundenstammdatenEx_") + id))
            state.SkipWithError("Kundenkarte nicht geschlossen");
        floor.measure();
    }
    floor.floor().reportAgainstMedian(Median(cycles));
    open.report(state, "open");
    close.report(state, "close");
    cycle.report(state, "cycle");
}
BENCHMARK(BM_CardCycle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// Customers of Mitte with one open rehabilitation-sport prescription, each in a course of the day
// for the run; each check-in is taken back before the next.
void BM_CheckIn(benchmark::State& state)
{
    Desk& desk = *g_desk;
    DbConnection& db = desk.db();
    desk.window().action("Action_ShowHideTagesListe")->trigger();
    auto* dayList = desk.frame<TFRAME_TAGESLISTE>(TFRAME_TAGESLISTE::FrameName());
    CheckInEngine* engine = desk.window().CheckIn();
    if (!dayList || !dayList->isVisible() || !engine) {
        state.SkipWithError("keine Tagesliste");
        return;
    }
    if (!dayList->CoursePanel()->Expanded())
        dayList->CoursePanel()->ZorvDevSnapLineKurstermine()->Snap();
    const QString series = db.scalar(QStringLiteral("SELECT MIN(Serien_ID) FROM tab_kurs_serien WHERE Standort_ID=1 "
                                                    "AND DAYOFWEEK(GueltigAb)=DAYOFWEEK(CURDATE())"))
                               .toString();
    // Visit ids are numbered per location: Mitte's new ones lie below other locations' ids.
    const QString lastVisit =
        db.scalar(QStringLiteral("SELECT MAX(Verlauf_ID) FROM tab_besuchsverlauf WHERE StandortID=1")).toString();
    const SqlRows customers = db.select(QStringLiteral(
        "SELECT r.Kunden_ID, r.Rezept_ID FROM tab_rezepte r WHERE r.StandortID=1 AND r.RezeptArtID=1 AND "
        "r.istFertig=0 AND r.Rezept_ID>'RR00040000' AND NOT EXISTS (SELECT 1 FROM tab_rezepte o WHERE "
        "o.Kunden_ID=r.Kunden_ID AND o.Rezept_ID<>r.Rezept_ID) AND NOT EXISTS (SELECT 1 FROM tab_rezepte_pt p "
        "WHERE p.Kunden_ID=r.Kunden_ID) AND NOT EXISTS (SELECT 1 FROM tab_vertraege c WHERE "
        "c.Kunden_ID=r.Kunden_ID) ORDER BY r.Rezept_ID LIMIT 40"));
    if (customers.isEmpty() || series.isEmpty()) {
        state.SkipWithError("keine Kunden für den Kurs des Tages");
        return;
    }
    for (const QVariantList& row : customers.rows)
        db.execute(QStringLiteral("INSERT IGNORE INTO tab_kurse_zuordnungen (RKV_ID, Standort_ID, Serien_ID, "
                                  "GueltigAb) VALUES (?, 1, ?, CURDATE())"),
                   {row.at(1), series});
    QStringList prescriptions;
    for (const QVariantList& row : customers.rows)
        prescriptions << row.at(1).toString();
    // The check-in's visits go through the program's delete, which counts them off their months and
    // refreshes their prescriptions' summaries; the month rows left at zero go too.
    const auto takeBack = [&] {
        QStringList ids;
        for (const QVariantList& row :
             db.select(QStringLiteral("SELECT Verlauf_ID FROM tab_besuchsverlauf WHERE StandortID=1 AND Verlauf_ID>?"),
                       {lastVisit})
                 .rows)
            ids << QLatin1Char('\'') + row.at(0).toString() + QLatin1Char('\'');
        if (!ids.isEmpty())
            (void)DeleteVisits(ids.join(u','), 1, dvVerlaufIdList);
        LargeProvider::DropEmptyVisitMonths(db, prescriptions);
    };
    dayList->LoadDayList(true);
    Settle();
    const auto freshDay = [&] {
        takeBack();
        dayList->LoadDayList(true);
        Settle();
    };
    StepFigures checkIn(*desk.statements);
    StatementFloor floor(state);
    std::vector<double> checkIns;
    std::vector<double> statements;
    size_t turn = 0;
    for (auto _ : state) {
        const int before = dayList->ClientDataSet_Tagesliste().recordCount();
        const qint64 counted = DbConnection::statementCount();
        checkIn.measure([&] {
            const auto recording = floor.record();
            engine->CheckInByCustomerNo(customers.rows.at(turn++ % customers.rows.size()).at(0).toString(), 0, {});
            Settle();
        });
        statements.push_back(static_cast<double>(DbConnection::statementCount() - counted));
        checkIns.push_back(checkIn.wallMs());
        state.SetIterationTime(checkIn.wallMs() / 1000.0);
        if (dayList->ClientDataSet_Tagesliste().recordCount() != before + 1)
            state.SkipWithError("nicht direkt eingecheckt");
        state.PauseTiming();
        takeBack();
        state.ResumeTiming();
        floor.measure(freshDay);
    }
    floor.floor().reportAgainstMedian(Median(checkIns));
    checkIn.report(state, "checkin");
    state.counters["checkin_statements"] = Median(statements);
    db.execute(QStringLiteral("DELETE FROM tab_kurse_zuordnungen WHERE Standort_ID=1 AND GueltigAb=CURDATE()"));
}
BENCHMARK(BM_CheckIn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace

// The frames of the program, as its main() registers them.
void RegisterDeskFrames()
{
    RegisterProgramFrames();
}

int main(int argc, char** argv)
{
    // The browser engine refuses its sandbox to the superuser (containers).
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return RunBenchmarks(argc, argv, OpenDesk, [] { g_desk.reset(); });
}
