// "Umsätze aus Verordnungen" of "Übersicht Controlling" on the large provider of
// support/large_provider.h, as the user opens it: the frame made, its default period set (the first
// of the last month to today, the provider's day), the evaluation picked in the drop-down, the rows
// in the grid. Once over May 2025, once over the default period; each prints its fastest run. The
// floor is the screen's statements run alone (support/plain_query.h). Before the runs the provider
// is checked: the fees as generated, and the turnover of both periods equal, row by row, to the
// visits grouped as the screen read them before the month counts; each run checks the rows shown,
// and after the runs fees and month rows are as they were. Needs the server of scripts/db-server
// (see docs/performance.md).
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "contracts/controlling/controlling_frame.h"
#include "contracts/controlling/controlling_sql.h"
#include "data/core/db_connection.h"
#include "data/core/money.h"
#include "data/core/scope_guard.h"
#include "shell/window/main_window_services.h"
#include "support/bench_main.h"
#include "support/drop_downs.h"
#include "support/large_provider.h"
#include "support/plain_query.h"
#include "support/preset_dialogs.h"
#include "support/shell/test_main_window.h"
#include "support/visit_month_checks.h"

namespace {

const QDate May(2025, 5, 1);

struct Period {
    QDate von;
    QDate bis;
    int rows = 0;
    double atn = 0;
    double betrag = 0;
};

struct Office {
    std::unique_ptr<TestMainWindow> window;
    std::unique_ptr<PresetDialogs> dialogs;
    Period month;
    Period screen;
    QString monthRows;
};
Office* g_office = nullptr;

[[noreturn]] void fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

// The fees as the generator made them: a benchmark that changes them must put them back.
void checkFees(DbConnection& db)
{
    const QStringList fees = SortedRows(db, QStringLiteral("SELECT RehaKatNr,RehaPosNr,GueltigAb,WertInCent FROM "
                                                           "tab_hmk_rehakatalog"));
    const QStringList generated{QStringLiteral("1|604503|2024-01-01|1200"), QStringLiteral("1|604503|2025-05-01|1250"),
                                QStringLiteral("1|604510|2020-01-01|750"),  QStringLiteral("1|604510|2025-05-03|790"),
                                QStringLiteral("1|704505|2024-01-01|2100"), QStringLiteral("1|704505|2025-05-01|2200")};
    if (fees != generated)
        fail(QStringLiteral("Die Gebühren des großen Anbieters wurden verändert:\n") + fees.join(u'\n'));
}

// What the benchmark reads of the month rows, to see that it leaves them as it found them.
QString monthRowsSum(DbConnection& db)
{
    return SortedRows(db, QStringLiteral("SELECT COUNT(*),SUM(BisTag31),COUNT(Kunden_ID),SUM(RehaKatNr) FROM "
                                         "tab_besuchsverlauf_monate"))
        .join(u'\n');
}

// The period's turnover equal to the visits grouped, row by row; its rows and sums kept to check
// each run against.
Period checkedTurnover(DbConnection& db, const QDate& von, const QDate& bis)
{
    std::fprintf(stderr, "Vergleiche die Umsätze vom %s bis %s mit den gruppierten Besuchen ...\n",
                 qPrintable(von.toString(Qt::ISODate)), qPrintable(bis.toString(Qt::ISODate)));
    const QStringList counted = SortedRows(db, SqlControlling(ControllingAbfrage::Umsaetze, von, bis));
    const QStringList grouped = SortedRows(db, SqlTurnoverOfVisits(von, bis));
    if (counted != grouped)
        fail(QStringLiteral("Die Umsätze vom %1 bis %2 weichen von den gruppierten Besuchen ab: %3 gegen %4 Zeilen")
                 .arg(von.toString(Qt::ISODate), bis.toString(Qt::ISODate))
                 .arg(counted.size())
                 .arg(grouped.size()));
    Period period{von, bis, int(counted.size())};
    for (const QString& row : counted) {
        period.betrag += row.section(u'|', 4, 4).toDouble();
        period.atn += row.section(u'|', 5, 5).toDouble();
    }
    return period;
}

// The rows the screen shows are the period's as checked; false after an error.
bool checkShown(benchmark::State& state, TFRAME_CONTROLLING& frame, const Period& period)
{
    Dataset& rows = frame.ADOQuery_Controlling();
    double atn = 0;
    qint64 cents = 0;
    for (int row = 0; row < rows.recordCount(); ++row) {
        atn += rows.rowValue(row, rows.fieldByName(QStringLiteral("ATN"))).toDouble();
        cents +=
            MoneyFromVariant(rows.rowValue(row, rows.fieldByName(QStringLiteral("Betrag")))).value_or(Money()).cents();
    }
    const double betrag = double(cents) / 100;
    state.counters["rows"] = rows.recordCount();
    state.counters["visits"] = atn;
    if (rows.recordCount() == period.rows && qRound64(atn) == qRound64(period.atn) &&
        qRound64(betrag * 100) == qRound64(period.betrag * 100))
        return true;
    const QString shown = QStringLiteral("the screen shows %1 rows, %2 visits, %3 EUR; checked were %4, %5, %6")
                              .arg(rows.recordCount())
                              .arg(atn)
                              .arg(betrag, 0, 'f', 2)
                              .arg(period.rows)
                              .arg(period.atn)
                              .arg(period.betrag, 0, 'f', 2);
    static std::string message;
    message = shown.toStdString();
    state.SkipWithError(message.c_str());
    return false;
}

// The screen opened and the evaluation picked, as a user does; the frame goes behind each
// iteration, untimed.
void openTurnover(benchmark::State& state, const Period& period, bool defaultPeriod)
{
    StatementFloor floor(state);
    double fastestMs = 0;
    for (auto _ : state) {
        std::unique_ptr<TFRAME_CONTROLLING> frame;
        floor.run([&] {
            QElapsedTimer timer;
            timer.start();
            ScopeGuard timed([&] {
                const double ms = double(timer.nsecsElapsed()) / 1e6;
                fastestMs = fastestMs == 0 ? ms : std::min(fastestMs, ms);
            });
            frame = std::make_unique<TFRAME_CONTROLLING>(nullptr);
            frame->resize(1300, 800);
            frame->AfterConstruction();
            if (!defaultPeriod)
                frame->SetZeitraum(period.von, period.bis);
            frame->show();
            // The mouse comes from elsewhere, as it does to a screen just opened.
            QTest::mouseMove(frame.get(), QPoint(1, 1));
            if (!PickFromDropDown(frame->ComboBox_Abfrage(), ControllingAbfrageText(ControllingAbfrage::Umsaetze)))
                std::fprintf(stderr, "Der Eintrag fehlt in der Liste der Abfragen.\n");
            QCoreApplication::processEvents();
        });
        state.PauseTiming();
        if (!checkShown(state, *frame, period))
            break;
        frame.reset();
        state.ResumeTiming();
    }
    state.counters["statements"] = floor.statements();
    state.counters["fastest_ms"] = fastestMs;
    std::fprintf(stderr, "%s bis %s: %d Zeilen, schnellster Lauf %.0f ms\n",
                 qPrintable(period.von.toString(Qt::ISODate)), qPrintable(period.bis.toString(Qt::ISODate)),
                 period.rows, fastestMs);
}

void BM_ControllingTurnoverOfMay(benchmark::State& state)
{
    openTurnover(state, g_office->month, false);
}
BENCHMARK(BM_ControllingTurnoverOfMay)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The first of the last month to today: May and twelve days of June.
void BM_ControllingTurnoverOfTheDefaultPeriod(benchmark::State& state)
{
    openTurnover(state, g_office->screen, true);
}
BENCHMARK(BM_ControllingTurnoverOfTheDefaultPeriod)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    std::unique_ptr<Office> office;
    return RunBenchmarks(
        argc, argv,
        [&office] {
            const QString database = LargeProvider::Ensure();
            office = std::make_unique<Office>();
            office->window = std::make_unique<TestMainWindow>(1, QStringLiteral("admin"));
            office->window->user.IstAdmin = true;
            office->window->connectTo(database);
            DbConnection& db = office->window->dm->connection();
            // The afternoon of the provider's day: the screen's period ends on it.
            db.execute(QStringLiteral("SET timestamp = UNIX_TIMESTAMP('%1 15:00:00')")
                           .arg(LargeProvider::Day().toString(Qt::ISODate)));
            (void)office->window->helper->ServerNow(true);
            SetMainWindow(office->window.get());
            office->dialogs = std::make_unique<PresetDialogs>();
            checkFees(db);
            office->month = checkedTurnover(db, May, May.addMonths(1).addDays(-1));
            office->screen = checkedTurnover(db, May, LargeProvider::Day());
            office->monthRows = monthRowsSum(db);
            g_office = office.get();
        },
        [&office] {
            g_office = nullptr;
            try {
                checkFees(office->window->dm->connection());
                if (monthRowsSum(office->window->dm->connection()) != office->monthRows)
                    fail(QStringLiteral("Die Monatszeilen des großen Anbieters wurden verändert."));
            } catch (const std::exception& e) {
                std::fprintf(stderr, "%s\n", e.what());
            }
            SetMainWindow(nullptr);
            office.reset();
        });
}
