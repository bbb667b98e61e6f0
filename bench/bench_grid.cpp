// Loading, showing and sorting 100,000 customer-like rows: the grid is the window onto
// every list of the program. Needs the server of scripts/db-server (see docs/performance.md).
#include <QFile>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <malloc.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "components/grid/db_grid.h"
#include "components/grid/grid_sort_text.h"
#include "data/core/db_connection.h"
#include "data/dataset/dataset.h"
#include "support/bench_main.h"
#include "support/own_database.h"
#include "support/plain_query.h"

namespace {
// The fill loop inserts whole batches of 1,000, so this has to be a multiple of 1,000. With
// 100,500 it would write 101,000 rows, the count check in setUpDatabase would fail on every start
// and the table would be rebuilt each time.
constexpr int RowCount = 100000;
const QString Database = QStringLiteral("movanta_bench_grid");
// setUpDatabase reuses a table that has this name and the right row count. Changed columns or
// values therefore go unnoticed unless the table's name changes with them, in every statement that
// uses it.
const QString Select = QStringLiteral("SELECT * FROM tab_bench_kunden_v3 ORDER BY Kunden_ID");

// Borrowed: main owns the connection, setUpDatabase sets this pointer, and columnValues runs its
// query on it.
DbConnection* g_db = nullptr;

QString S_(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Size of the table's values in bytes, set once by setUpDatabase. BM_Memory divides by it, so it
// has to be set before that benchmark runs.
qint64 g_rawBytes = 0;

// Bytes in use on the heap (small blocks and mapped ones).
qint64 heapInUse()
{
    // Blocks that malloc maps directly are counted in hblkhd and not in uordblks, so large buffers
    // would be missed without the sum. The fields of mallinfo2 are size_t; those of the older
    // mallinfo are int and wrap on big heaps.
    const struct mallinfo2 info = mallinfo2();
    return static_cast<qint64>(info.uordblks + info.hblkhd);
}

// Resident set of the process: what the machine really gives it, freed-but-kept heap included.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    // The fields are counted in pages, the second being the resident set, hence the multiplication
    // by the page size. An unreadable or short file gives 0.
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

// Takes one number from the generator per call. The upper bound is exclusive, so the index stays
// within the list, but the list must not be empty: there is no valid index to return then.
QString pick(QRandomGenerator& rng, const QStringList& list)
{
    return list[static_cast<int>(rng.bounded(static_cast<quint32>(list.size())))];
}

QString quoted(QString text)
{
    // Backslashes are doubled before quotes are escaped. The other way round, the backslash just
    // put before a quote would be doubled too, and the quote would end the literal early: a'b has
    // to become 'a\'b'.
    text.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    text.replace(QLatin1String("'"), QLatin1String("\\'"));
    return u'\'' + text + u'\'';
}

// Builds the table from nothing and fills it with 100 INSERT statements of 1,000 rows each. The
// INSERT names no columns, so the 19 values of a row must stay in the order of this CREATE TABLE.
void createTable(DbConnection& db)
{
    db.execute(QStringLiteral("DROP TABLE IF EXISTS tab_bench_kunden_v2, tab_bench_kunden_v3"));
    db.execute(QStringLiteral(
        "CREATE TABLE tab_bench_kunden_v3 ("
        " Kunden_ID VARCHAR(10) NOT NULL PRIMARY KEY, Standort_ID INT NOT NULL, Anrede VARCHAR(10),"
        " Titel VARCHAR(20), Vorname VARCHAR(40), Nachname VARCHAR(40), Strasse VARCHAR(60), PLZ VARCHAR(5),"
        " Ort VARCHAR(40), Geburtsdatum DATE, Telefon VARCHAR(30), Mobil VARCHAR(30), EMail VARCHAR(80),"
        " Eintritt DATE, Letzter_Besuch DATETIME, Beitrag DECIMAL(10,2), Besuche INT, Aktiv TINYINT,"
        " Bemerkung TEXT) CHARACTER SET utf8mb4"));
    const QStringList first = {S_("Anna"),   S_("Jürgen"), S_("Birgit"), S_("Klaus"),      S_("Sören"),  S_("Ute"),
                               S_("Thomas"), S_("Özlem"),  S_("Maria"),  S_("Hans-Peter"), S_("Gisela"), S_("Lukas")};
    // Surnames from a root and an ending, many with umlauts, a third of them double names:
    // some 36,000 different names over 100,000 rows, as a long customer list has.
    const QStringList roots = {
        S_("Bäck"),  S_("Bär"),   S_("Baum"),   S_("Berg"), S_("Blüm"), S_("Böhm"),  S_("Brück"), S_("Brünn"),
        S_("Busch"), S_("Dörr"),  S_("Eich"),   S_("Feld"), S_("Förs"), S_("Fröh"),  S_("Fuchs"), S_("Gärt"),
        S_("Glöck"), S_("Gräf"),  S_("Grün"),   S_("Güld"), S_("Hahn"), S_("Häus"),  S_("Heck"),  S_("Höf"),
        S_("Holz"),  S_("Hüb"),   S_("Jäg"),    S_("Kälb"), S_("Kell"), S_("Kirch"), S_("Köhl"),  S_("König"),
        S_("Kräm"),  S_("Krüg"),  S_("Kühn"),   S_("Lang"), S_("Lehm"), S_("Lind"),  S_("Löw"),   S_("Mäd"),
        S_("Maur"),  S_("Möll"),  S_("Mühl"),   S_("Müll"), S_("Neu"),  S_("Nöth"),  S_("Öhl"),   S_("Ött"),
        S_("Pfäl"),  S_("Pohl"),  S_("Rös"),    S_("Roth"), S_("Rück"), S_("Sänd"),  S_("Schäf"), S_("Schmid"),
        S_("Schön"), S_("Schrö"), S_("Schütz"), S_("Sei"),  S_("Spät"), S_("Stöck"), S_("Süß"),   S_("Thäl"),
        S_("Vög"),   S_("Wäch"),  S_("Wag"),    S_("Weiß"), S_("Wend"), S_("Wörl"),  S_("Würz"),  S_("Zöll")};
    const QStringList endings = {S_("er"),     S_("ler"),    S_("ner"),    S_("mann"),     S_("müller"),  S_("bach"),
                                 S_("berg"),   S_("brecht"), S_("dorf"),   S_("feld"),     S_("hardt"),   S_("hausen"),
                                 S_("höfer"),  S_("huber"),  S_("inger"),  S_("isch"),     S_("kämper"),  S_("länder"),
                                 S_("le"),     S_("lein"),   S_("linger"), S_("maier"),    S_("mayr"),    S_("nagel"),
                                 S_("reiter"), S_("rich"),   S_("ried"),   S_("schläger"), S_("schmidt"), S_("städter"),
                                 S_("stein"),  S_("tal"),    S_("wald"),   S_("weger"),    S_("wirth"),   S_("e"),
                                 S_("z"),      S_("zahn"),   S_("ziger"),  S_("zöller")};
    // 72 roots and 40 endings give up to 2,880 single surnames; the double names made below bring
    // the variety. The explicit QString return type matters where QT_USE_QSTRINGBUILDER makes +
    // yield an expression object instead of a string.
    const auto surname = [&roots, &endings](QRandomGenerator& rng) -> QString {
        return pick(rng, roots) + pick(rng, endings);
    };
    const QStringList streets = {S_("Hauptstraße"), S_("Bahnhofstraße"), S_("Am Mühlenbach"), S_("Lindenweg"),
                                 S_("Schloßallee"), S_("Gartenstraße"),  S_("Kirchplatz"),    S_("Rosenweg")};
    const QStringList towns = {S_("Köln"),  S_("Bonn"),        S_("Düsseldorf"), S_("Münster"),        S_("Aachen"),
                               S_("Essen"), S_("Lüdenscheid"), S_("Gütersloh"),  S_("Mönchengladbach")};
    // The two empty entries become NULL below, so about a third of the rows have no remark.
    const QStringList remarks = {QString(),
                                 QString(),
                                 S_("Rückenschule dienstags"),
                                 S_("Bitte vor dem Kurs anrufen, Termin wurde verschoben."),
                                 S_("Verordnung liegt vor; Zuzahlung befreit"),
                                 S_("Knie-OP 2019, keine Sprünge")};
    // The fixed seed gives every fill the same sequence of random numbers, so rebuilt tables stay
    // comparable.
    QRandomGenerator rng(4711);
    // Birth dates run from 1940-01-01 over 25,000 days, to 2008-06-11 at the latest. With 100,000
    // rows each date occurs about four times, so the date sort meets many equal values.
    const QDate base(1940, 1, 1);
    // One statement per 1,000 rows saves 99,900 round trips against single inserts and still keeps
    // each statement's text moderate.
    for (int start = 0; start < RowCount; start += 1000) {
        QStringList values;
        for (int i = start; i < start + 1000; ++i) {
            const QString vor = pick(rng, first);
            const QString nach = rng.bounded(3) == 0 ? QString(surname(rng) + u'-' + surname(rng)) : surname(rng);
            const QDate born = base.addDays(rng.bounded(25000));
            const QDate joined = QDate(2005, 1, 1).addDays(rng.bounded(7000));
            const QDateTime visit(QDate(2020, 1, 1).addDays(rng.bounded(2000)), QTime(8 + int(rng.bounded(12)), 0));
            const QString remark = pick(rng, remarks);
            QStringList row;
            // The number is padded to eight digits: i = 42 gives KD00000042, which just fills
            // VARCHAR(10). The padding also makes text order equal numeric order, so ORDER BY
            // Kunden_ID returns the rows as generated. The e-mail address contains i and is
            // therefore unique even where names repeat. Fixed remainders of i decide the NULLs in
            // Titel and Mobil: every 17th row has a title, every third no mobile number.
            row << quoted(QStringLiteral("KD%1").arg(i, 8, 10, QLatin1Char('0'))) << QString::number(1 + i % 3)
                << quoted(i % 2 ? S_("Herr") : S_("Frau")) << (i % 17 == 0 ? quoted(S_("Dr.")) : S_("NULL"))
                << quoted(vor) << quoted(nach)
                << quoted(pick(rng, streets) + u' ' + QString::number(1 + rng.bounded(120)))
                << quoted(QString::number(10000 + rng.bounded(89999))) << quoted(pick(rng, towns))
                << quoted(born.toString(Qt::ISODate)) << quoted(QStringLiteral("0221 %1").arg(rng.bounded(9999999)))
                << (i % 3 ? quoted(QStringLiteral("0171 %1").arg(rng.bounded(9999999))) : S_("NULL"))
                << quoted(vor.toLower() + u'.' + nach.toLower() + u'.' + QString::number(i) +
                          QStringLiteral("@example.de"))
                << quoted(joined.toString(Qt::ISODate)) << quoted(visit.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")))
                << QString::number(rng.bounded(10000) / 100.0, 'f', 2) << QString::number(rng.bounded(300))
                << QString::number(i % 5 ? 1 : 0) << (remark.isEmpty() ? S_("NULL") : quoted(remark));
            values << u'(' + row.join(u',') + u')';
        }
        db.execute(QStringLiteral("INSERT INTO tab_bench_kunden_v3 VALUES ") + values.join(u','));
    }
}

// Hands the open connection to the caller, who must keep it alive while g_db and the main
// connection point to it.
std::unique_ptr<DbConnection> setUpDatabase()
{
    std::unique_ptr<DbConnection> db = OpenOwnBenchDatabase(Database);
    // The datasets below are given no connection of their own, so the main one has to be in place
    // before a benchmark opens them.
    DbConnection::setMain(db.get());
    g_db = db.get();
    // The existence test comes first because COUNT(*) on a missing table would be an error. A fill
    // that broke off leaves a different count and leads to a rebuild.
    if (!HasBenchTable(*db, QStringLiteral("tab_bench_kunden_v3")) ||
        db->scalar(QStringLiteral("SELECT COUNT(*) FROM tab_bench_kunden_v3")).toInt() != RowCount)
        createTable(*db);

    // What the server sends: every value's length in its text form, NULL as nothing.
    QSqlQuery columns = db->run(QStringLiteral("SELECT * FROM tab_bench_kunden_v3 LIMIT 0"));
    QStringList lengths;
    // LENGTH counts bytes, not characters: Köln counts as 5. Without COALESCE a single NULL would
    // turn the whole row's sum into NULL, and SUM would leave that row out.
    for (int i = 0; i < columns.record().count(); ++i)
        lengths << QStringLiteral("COALESCE(LENGTH(%1),0)").arg(columns.record().fieldName(i));
    g_rawBytes =
        db->scalar(QStringLiteral("SELECT SUM(") + lengths.join(u'+') + QStringLiteral(") FROM tab_bench_kunden_v3"))
            .toLongLong();
    return db;
}

// (a) The floor of loading: the same statement through the exec path, every value read.
void plainQuery(benchmark::State& state)
{
    if (ReadEveryValue(Select) != RowCount)
        state.SkipWithError("unexpected row count");
}

// (b) The same rows into a dataset.
void BM_DatasetOpen(benchmark::State& state)
{
    Floor floor(state);
    for (auto _ : state) {
        floor.measure([&state] { plainQuery(state); });
        Dataset ds;
        ds.setCommandText(Select);
        ds.open();
        if (ds.recordCount() != RowCount)
            state.SkipWithError("unexpected row count");
        // Closing the dataset is kept out of the measured time; only the destruction of the
        // already closed object falls back into it.
        state.PauseTiming();
        ds.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DatasetOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

// A grid bound to a still closed dataset; the benchmarks open ds themselves to time the loading.
// ds is declared before grid so that the grid is destroyed first, while its data source still
// exists.
struct GridFixture {
    Dataset ds;
    std::unique_ptr<TZorvDevDbGrid> grid;

    GridFixture()
    {
        ds.setCommandText(Select);
        grid = std::make_unique<TZorvDevDbGrid>();
        grid->resize(1200, 700);
        grid->SetDesigner(ZorvDevDbGridDesigner_Global());
        grid->SetSortByTitleClick(true);
        grid->SetSortLayout(TZorvDevSortLayout::slSymbolAndIndex);
        grid->SetDataSource(&ds);
        // The grid only reports the new sort text; this handler passes it on to the dataset. It
        // captures this, so a fixture must stay at its address, and the connection ends with the
        // grid that sends the signal.
        QObject::connect(grid.get(), &TZorvDevDbGrid::GridSortChanged,
                         [this](const QString& text) { ApplyGridSortText(ds, text); });
        grid->show();
    }
    // grab() renders the widget within the call, so the painting falls into the measured time
    // without an event loop running.
    void paint() { grid->grab(); }
    // Sorts the way a user does, with a real mouse click on the header. The dataset must be open
    // with at least one row, since scrollTo needs a valid index in row 0.
    void clickTitle(const QString& field)
    {
        QHeaderView* h = grid->horizontalHeader();
        const int col = grid->Columns().IndexOf(grid->Columns().FindByField(field));
        h->setOffset(0);
        grid->scrollTo(grid->model()->index(0, col));
        // Computed only after scrolling, because the section's viewport position depends on the
        // scroll offset. The middle of the section keeps clear of the resize handles at its edges:
        // a section at 300 with width 120 is clicked at 360.
        const QPoint at(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
};

// (b) + (c) Open with the grid bound, model reset and the first paint.
void BM_GridLoadAndShow(benchmark::State& state)
{
    // Built once outside the loop, so making the grid is not timed. Each round closes the dataset
    // at its end, so the next open loads everything again.
    GridFixture f;
    Floor floor(state);
    for (auto _ : state) {
        floor.measure([&state] { plainQuery(state); });
        f.ds.open();
        f.paint();
        state.PauseTiming();
        f.ds.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GridLoadAndShow)->Unit(benchmark::kMillisecond)->Iterations(5);

// The floor of sorting: the column's values in a std::vector, in the order of loading, sorted by
// std::sort (texts by their UTF-16 code units, dates as dates).
template <typename T> std::vector<T> columnValues(const QString& field)
{
    std::vector<T> values;
    values.reserve(RowCount);
    // The field goes into the statement as a column name, unquoted. The order is the same as in
    // Select, so the floor sorts from the same starting order as the dataset's first sort.
    QSqlQuery query = g_db->run(QStringLiteral("SELECT %1 FROM tab_bench_kunden_v3 ORDER BY Kunden_ID").arg(field));
    while (query.next())
        values.push_back(query.value(0).value<T>());
    return values;
}

// (d) Sorting by a title click: sort text to the dataset, the grid's reset and repaint.
template <typename T> void sortBy(benchmark::State& state, const QString& field)
{
    // Read before the fixture exists and before the loop, so that the floor holds sorting alone
    // and no query.
    const std::vector<T> values = columnValues<T>(field);
    GridFixture f;
    f.ds.open();
    f.paint();
    Floor floor(state);
    for (auto _ : state) {
        f.clickTitle(field); // ascending, then descending, then ascending ...
        f.paint();
        floor.measure([&values] {
            // Each round sorts a fresh copy; sorting values in place would give std::sort an
            // already ordered vector from the second round on. The copying counts towards the
            // floor.
            std::vector<T> sorted = values;
            std::sort(sorted.begin(), sorted.end());
            benchmark::DoNotOptimize(sorted.data());
        });
    }
    // Guards against a click that missed the header, which would otherwise yield a fast but
    // meaningless time.
    if (!f.grid->GetSortText().startsWith(field))
        state.SkipWithError("the click did not sort");
}

void BM_SortStringColumn(benchmark::State& state)
{
    sortBy<QString>(state, QStringLiteral("Nachname"));
}
// An even number of rounds measures ascending and descending equally often, three times each.
BENCHMARK(BM_SortStringColumn)->Unit(benchmark::kMillisecond)->Iterations(6);

void BM_SortDateColumn(benchmark::State& state)
{
    sortBy<QDate>(state, QStringLiteral("Geburtsdatum"));
}
BENCHMARK(BM_SortDateColumn)->Unit(benchmark::kMillisecond)->Iterations(6);

// The worst case for texts: every value differs.
void BM_SortUniqueStringColumn(benchmark::State& state)
{
    sortBy<QString>(state, QStringLiteral("EMail"));
}
BENCHMARK(BM_SortUniqueStringColumn)->Unit(benchmark::kMillisecond)->Iterations(6);

// (e) Memory of the loaded dataset and the grid showing it against the raw data size: heap
// bytes in use and the resident set of the process, right after loading and again after
// sorting by two text columns (the sort's worker threads leave their heap arenas behind).
void BM_Memory(benchmark::State& state)
{
    // Writes two counters per figure, in units of 1,000,000 bytes and as a multiple of the raw
    // data. With 20,000,000 raw bytes, 60,000,000 bytes give 60 MB and a ratio of 3.
    const auto report = [&state](const char* name, qint64 bytes) {
        state.counters[std::string(name) + "_MB"] = static_cast<double>(bytes) / 1e6;
        state.counters[std::string(name) + "_ratio"] = static_cast<double>(bytes) / static_cast<double>(g_rawBytes);
    };
    for (auto _ : state) {
        // Gives free heap pages back to the system first. Otherwise memory left by earlier
        // benchmarks would sit in the starting value, be reused by the load and hide part of the
        // growth.
        malloc_trim(0);
        const qint64 heapBefore = heapInUse();
        const qint64 rssBefore = residentBytes();
        // Made after both starting values were taken, so the grid's own memory counts as well as
        // the rows.
        auto f = std::make_unique<GridFixture>();
        f->ds.open();
        f->paint();
        report("heap", heapInUse() - heapBefore);
        report("rss", residentBytes() - rssBefore);
        f->clickTitle(QStringLiteral("Nachname"));
        f->paint();
        f->clickTitle(QStringLiteral("EMail"));
        f->paint();
        if (!f->grid->GetSortText().startsWith(QStringLiteral("EMail")))
            state.SkipWithError("the click did not sort");
        // Still measured against the values from before the load, so these figures include dataset
        // and grid and not only what sorting added.
        report("heap_sorted", heapInUse() - heapBefore);
        report("rss_sorted", residentBytes() - rssBefore);
        state.counters["raw_MB"] = static_cast<double>(g_rawBytes) / 1e6;
    }
}
// One round is enough: the counters are assigned, not summed, so a further round would only
// overwrite them.
BENCHMARK(BM_Memory)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace

int main(int argc, char** argv)
{
    // Lives in main because both lambdas use it by reference: the first fills it, the second
    // releases it.
    std::unique_ptr<DbConnection> db;
    return RunBenchmarks(
        argc, argv,
        [&db] {
            db = setUpDatabase();
            std::fprintf(stderr, "raw data: %lld bytes in %d rows\n", static_cast<long long>(g_rawBytes), RowCount);
        },
        [&db] {
            // The main connection is cleared before the object goes, so it never points to a
            // destroyed connection.
            DbConnection::setMain(nullptr);
            db.reset();
        });
}
