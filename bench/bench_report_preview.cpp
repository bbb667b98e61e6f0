// The report preview in the program's main window on the large provider of
// support/large_provider.h: the customer list at Mitte searched for "Ort 1" (4,000 customers),
// Ctrl+P, "Kundenliste" and "Vorschau" (75 pages), the preview shown and closed again, 200 times.
// The floor is the bare drawing of the same pages: the texts of each prepared page drawn by
// QPainter at their places onto a page-sized image, in the default font, without bands,
// expressions, formats or frames. Needs the server of scripts/db-server (see docs/performance.md).
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <benchmark/benchmark.h>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>
#include <unistd.h>

#include "customers/customers_library.h"
#include "customers/list/customer_list.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/dataset/ado_components.h"
#include "data/session/global_lookup.h"
#include "data/session/password_hash.h"
#include "masterdata/masterdata_library.h"
#include "reports/engine/prepared_report.h"
#include "reports/ui/print_reports_dialog.h"
#include "reports/ui/report_preview.h"
#include "support/bench_main.h"
#include "support/large_provider.h"
#include "support/login_test_support.h"
#include "support/preset_dialogs.h"
#include "support/shell/desk_window.h"
#include "support/test_database.h"
#include "support/waiting.h"

void RegisterDeskFrames()
{
    RegisterMasterdataLibrary();
    RegisterCustomersLibrary();
}

namespace {

constexpr int Previews = 200;
const QString Desk = QStringLiteral("vorschau");

struct PreviewDesk {
    PresetDialogs messages; // a message instead of the preview ends the run with its text
    std::unique_ptr<MasterdataDesk> desk;
    std::unique_ptr<TDM_GlobalLookup> lookup;
    TFRAME_Kundenuebersicht* list = nullptr;
};
std::unique_ptr<PreviewDesk> g_desk; // made and dropped while the application stands

constexpr int DeskUser = 900;
QString g_database; // the provider the desk's user was added to

// The provider has no users: the desk's supervisor is added for the run and goes after it (the
// program deletes no users).
void addDeskUser(const QString& database)
{
    DbConnection db(QStringLiteral("bench_preview_user"));
    db.open(TestServerParams(database));
    db.execute(QStringLiteral("INSERT IGNORE INTO systab_benutzer (Benutzer_ID, Benutzername, Passwort, Vorname, "
                              "Nachname, Benutzergruppen_ID, IstAdmin, Supervisor, gesperrt, gueltig_von) VALUES "
                              "(?, ?, ?, 'Vorschau', 'Empfang', 0, 1, 1, 0, '2020-01-01')"),
               {DeskUser, Desk, HashPassword(TestPassword())});
    g_database = database;
}

void dropDeskUser()
{
    if (g_database.isEmpty())
        return;
    DbConnection db(QStringLiteral("bench_preview_user"));
    db.open(TestServerParams(g_database));
    db.execute(QStringLiteral("DELETE FROM systab_sperrtabelle WHERE Benutzer_ID=?"), {DeskUser});
    db.execute(QStringLiteral("DELETE FROM systab_benutzer WHERE Benutzer_ID=?"), {DeskUser});
}

std::unique_ptr<PreviewDesk> setUp()
{
    const QString database = LargeProvider::Ensure();
    addDeskUser(database);
    auto desk = std::make_unique<PreviewDesk>();
    desk->desk = std::make_unique<MasterdataDesk>(database);
    if (!desk->desk->logIn(Desk))
        throw DataError(QStringLiteral("Anmeldung abgelehnt"));
    desk->lookup = std::make_unique<TDM_GlobalLookup>(nullptr, true);
    if (!desk->lookup->LoadAll())
        throw DataError(desk->lookup->lastError());
    TFORM_HF& window = desk->desk->window();
    window.resize(1280, 800);
    window.showMainWindow();
    if (!ShowSettled(window))
        throw DataError(QStringLiteral("Hauptfenster nicht sichtbar"));
    window.action("Action_Load_Kundenuebersicht")->trigger();
    desk->list = qobject_cast<TFRAME_Kundenuebersicht*>(desk->desk->manager().CurrentFrame());
    if (!desk->list)
        throw DataError(QStringLiteral("Kundenübersicht nicht geöffnet"));
    desk->list->Edit_Suchen()->setText(QStringLiteral("Ort 1"));
    desk->list->Action_Search()->trigger();
    return desk;
}

// The texts of the pages at their places, one page-sized image drawn after the other.
void DrawPageTexts(const PreparedReport& prepared)
{
    if (prepared.pages.empty())
        return;
    QImage image(prepared.pages.front().size.toSize(), QImage::Format_ARGB32_Premultiplied);
    for (const PreparedPage& page : prepared.pages) {
        image.fill(Qt::white);
        QPainter painter(&image);
        for (const ReportPrimitive& p : page.primitives) {
            if (p.kind == PrimitiveKind::Text)
                painter.drawText(p.rect, static_cast<int>(p.alignment), p.text);
        }
    }
}

// What the user does once a modal window is up: in the report list "Kundenliste" and
// "Vorschau", in the preview (once it is painted) the floor on its pages, then "Schließen".
class PreviewVisit : public QObject {
public:
    explicit PreviewVisit(Floor& floor) : m_floor(floor)
    {
        m_clock.start();
        m_poll.setInterval(0);
        connect(&m_poll, &QTimer::timeout, this, &PreviewVisit::act);
        m_poll.start();
    }
    int pages = 0;
    qint64 shownAfterNs = 0;

private:
    void act()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* reports = qobject_cast<TForm_Print_Reports_Dlg*>(modal); reports && !m_chosen) {
            m_chosen = true;
            auto* rows = reports->findChild<QTreeWidget*>(QStringLiteral("ListView_Reports"));
            const QList<QTreeWidgetItem*> found = rows->findItems(QStringLiteral("Kundenliste"), Qt::MatchExactly);
            if (found.isEmpty()) {
                reports->reject();
                return;
            }
            rows->setCurrentItem(found.first());
            // Clicked after this call: the preview runs inside the click, and a timer does not
            // fire again while its own call is running.
            QMetaObject::invokeMethod(reports->findChild<QPushButton*>(QStringLiteral("BitBtn_Preview")),
                                      &QPushButton::click, Qt::QueuedConnection);
        } else if (auto* preview = qobject_cast<ReportPreviewDialog*>(modal)) {
            m_poll.stop();
            preview->repaint();
            shownAfterNs = m_clock.nsecsElapsed();
            pages = preview->prepared().pageCount();
            m_floor.measure([preview] { DrawPageTexts(preview->prepared()); });
            preview->accept();
        }
    }

    Floor& m_floor;
    QTimer m_poll;
    QElapsedTimer m_clock;
    bool m_chosen = false;
};

qint64 residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    qint64 size = 0;
    qint64 resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

qint64 heapBytes()
{
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<qint64>(heap.uordblks + heap.hblkhd);
}

constexpr double MiB = 1024.0 * 1024.0;

// Ctrl+P in the main window up to the preview closed again. The counters give the time until the
// preview was painted, the pages, and the resident set and the heap in use after the first
// preview and after 50, 100, 150 and 200.
void BM_KundenlistePreview(benchmark::State& state)
{
    TFORM_HF& window = g_desk->desk->window();
    QAction* print = window.action("Action_Print_Preview");
    int done = 0;
    int pages = 0;
    double shownMs = 0;
    Floor floor(state);
    for (auto _ : state) {
        PreviewVisit visit(floor);
        print->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (visit.pages == 0) {
            const auto& shown = g_desk->messages.shown();
            state.SkipWithError(shown.empty() ? "Die Vorschau wurde nicht gezeigt" : qPrintable(shown.back().text));
            break;
        }
        pages = visit.pages;
        shownMs += static_cast<double>(visit.shownAfterNs) / 1e6;
        ++done;
        state.PauseTiming();
        if (done == 1 || done % 50 == 0) {
            const std::string at = std::to_string(done);
            state.counters["rss_MiB_" + at] = static_cast<double>(residentBytes()) / MiB;
            state.counters["heap_MiB_" + at] = static_cast<double>(heapBytes()) / MiB;
        }
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
    state.counters["rows"] = g_desk->list->ADOQuery_Kunden().recordCount();
    state.counters["shown_ms"] = done ? shownMs / done : 0;
}
BENCHMARK(BM_KundenlistePreview)->Unit(benchmark::kMillisecond)->Iterations(Previews);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(
        argc, argv, [] { g_desk = setUp(); },
        [] {
            g_desk.reset();
            dropDeskUser();
        });
}
