// A list screen over 100,000 customers of one location: the search text goes through the
// statement builder, the server filters with LIKE on the three name columns, the list opens,
// counts and paints its first page. Needs the server of scripts/db-server (docs/performance.md).
#include <QLineEdit>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>
#include <memory>

#include "components/grid/db_grid.h"
#include "data/core/db_connection.h"
#include "data/core/sql_literals.h"
#include "data/dataset/ado_components.h"
#include "shell/lists/dyn_frame_sql.h"
#include "shell/lists/frame_list_ctrl.h"
#include "support/bench_main.h"
#include "support/own_database.h"
#include "support/plain_query.h"

namespace {
// Has to stay a multiple of 1,000, the batch size of fillTables, or the row count never matches
// and every start fills the tables again.
constexpr int RowCount = 100000;
// Places get the numbers 1 to 2,000, and customers draw their Ort_ID from the same range, so each
// customer's town exists.
constexpr int PlaceCount = 2000;
// The data is reused as long as the row count fits, so a changed generator shows only under a new
// database name.
const QString Database = QStringLiteral("movanta_bench_lists_v2");

QString S_(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QString pick(QRandomGenerator& rng, const QStringList& list)
{
    return list[static_cast<int>(rng.bounded(static_cast<quint32>(list.size())))];
}

// Surnames from a root and an ending, many with umlauts, a third of them double names.
void fillTables(DbConnection& db)
{
    // Only empties the tables, which must already exist. Customers go first because their rows
    // refer to places through Ort_ID.
    db.execute(QStringLiteral("DELETE FROM tab_kunden"));
    db.execute(QStringLiteral("DELETE FROM tab_orte"));
    // Splits at every single space. Where a list runs over several literals, each but the last
    // must end with a space, or two words fuse into one; a double space would add an empty word.
    const auto words = [](const char* text) { return S_(text).split(u' '); };
    const QStringList first = words("Anna Jürgen Birgit Klaus Sören Ute Thomas Özlem Maria Hans-Peter Gisela Lukas "
                                    "Renate Dieter Ayşe Jörg Heike Günther");
    const QStringList roots = words("Bäck Bär Baum Berg Blüm Böhm Brück Busch Dörr Eich Feld Förs Fröh Fuchs Gärt Gräf "
                                    "Grün Hahn Häus Heck Höf Holz Hüb Jäg Kell Kirch Köhl König Kräm Krüg Kühn Lang "
                                    "Lind Löw Maur Möll Mühl Müll Neu Öhl Pohl Rös Roth Schäf Schmid Schön Süß Zöll");
    const QStringList endings = words("er ler ner mann müller bach berg dorf feld hardt hausen höfer huber inger "
                                      "kämper lein maier mayr reiter ried schmidt stein tal wald weger wirth e z");
    const QStringList streets = words("Hauptstraße Bahnhofstraße Mühlenweg Lindenweg Schloßallee Gartenstraße");
    const QStringList towns = words("Köln Bonn Düsseldorf Münster Aachen Essen Lüdenscheid Gütersloh");
    QRandomGenerator rng(4711);
    QStringList places;
    for (int i = 0; i < PlaceCount; ++i)
        places << QStringLiteral("(%1,%2,%3,1)")
                      .arg(i + 1)
                      .arg(sqlfString(QString::number(10000 + rng.bounded(89999))), sqlfString(pick(rng, towns)));
    db.execute(QStringLiteral("INSERT INTO tab_orte (Ort_ID, PLZ, Ort, Staat_ID) VALUES ") + places.join(u','));
    const auto surname = [&]() -> QString { return pick(rng, roots) + pick(rng, endings); };
    for (int start = 0; start < RowCount; start += 1000) {
        QStringList values;
        for (int i = start; i < start + 1000; ++i) {
            const QString nach = rng.bounded(3) == 0 ? QString(surname() + u'-' + surname()) : surname();
            // The test for 23 wins where both apply: row 851 (23 times 37) gets "von", not "Dr.".
            const QString zusatz = i % 23 == 0 ? S_("von") : (i % 37 == 0 ? S_("Dr.") : QString());
            // The values follow the column list of the INSERT below, starting with location 1.
            // Customer numbers begin at KN00000001, and every 20th row is marked as archived,
            // 5,000 in all.
            values << QStringLiteral("(1,%1,%2,%3,%4,%5,%6,%7)")
                          .arg(sqlfString(QStringLiteral("KN%1").arg(i + 1, 8, 10, QLatin1Char('0'))),
                               sqlfString(pick(rng, first)), sqlfString(nach), sqlfString(zusatz),
                               sqlfString(pick(rng, streets) + u' ' + QString::number(1 + rng.bounded(120))),
                               QString::number(1 + rng.bounded(PlaceCount)), QString::number(i % 20 == 0 ? 1 : 0));
        }
        db.execute(QStringLiteral("INSERT INTO tab_kunden (StandortID, Kunden_ID, Name_1, Name_2, Namenszusatz, "
                                  "Strasse, Ort_ID, IstArchiv) VALUES ") +
                   values.join(u','));
    }
}

std::unique_ptr<DbConnection> setUpDatabase()
{
    auto db = OpenOwnBenchDatabase(Database, QStringLiteral("tab_kunden"));
    DbConnection::setMain(db.get());
    // Catches an empty table as well as a half-finished fill; fillTables deletes first, so a
    // refill cannot collide with rows already there.
    if (db->scalar(QStringLiteral("SELECT COUNT(*) FROM tab_kunden")).toInt() != RowCount)
        fillTables(*db);
    return db;
}

// The customer list as the business area builds it: key, name, street and town; the search
// looks in the three name columns of "Kunde".
class CustomerList : public TFRAME_DEFAULT_LIST_ZorvDevCtrl {
public:
    CustomerList() : TFRAME_DEFAULT_LIST_ZorvDevCtrl(nullptr)
    {
        // Created with the frame as its owner, so nothing here deletes it.
        query = new TZorvDevADODataSet(this);
        query->setLockType(LockType::ReadOnly);
        ZorvDevDbGrid_Masterdata()->SetDataSource(query);
        ListSql()->SelectFields() = QStringList{
            QStringLiteral("tab_kunden.Kunden_ID"),
            QStringLiteral("CWS (, )[tab_kunden.Name_2,tab_kunden.Name_1,tab_kunden.Namenszusatz] AS Kunde"),
            QStringLiteral("tab_kunden.Strasse"),
            QStringLiteral("CWS ( )[tab_orte.PLZ,tab_orte.Ort] AS Ort"),
        };
        // "Kunde" is the alias given in the list above, whose brackets name the three columns to
        // search. Alias and search field have to be renamed together.
        SearchSql()->SelectFields() = QStringList{QStringLiteral("Kunde")};
    }
    // Assembles the statement, opens it and then shows the count, which needs the opened query.
    // The join supplies the tab_orte columns selected in the constructor; as a LEFT JOIN it would
    // also keep customers without a town. The added line starts with AND because it continues a
    // condition. Every generated customer belongs to location 1, so it removes no rows here.
    void Action_SearchExecute() override
    {
        BuildSearchLines(QStringLiteral("tab_kunden"), QStringLiteral("LEFT JOIN tab_orte USING(Ort_ID)"))
            << QStringLiteral("AND tab_kunden.StandortID=1");
        OpenSqlLines(query);
        ShowRecordCount(query);
    }
    TZorvDevADODataSet* query;
};

// Search, count and the first page, as the user sees it after Enter; the floor is the same
// statements through the exec path, every value read, nothing shown.
void BM_SearchCountAndShow(benchmark::State& state, const char* text)
{
    // Frame, layout and search text are prepared once outside the loop; only the search itself
    // repeats.
    CustomerList list;
    list.AfterConstruction();
    list.resize(1200, 800);
    list.show();
    list.Edit_Suchen()->setText(S_(text));
    StatementFloor floor(state);
    int rows = 0;
    for (auto _ : state) {
        {
            // Records the statements run while it lives. The inner braces end it after the
            // painting, before floor.measure() uses what was recorded.
            const auto recording = floor.record();
            list.Action_Search()->trigger();
            list.grab();
        }
        // Read before the query is closed below, while the rows are still there.
        rows = list.query->recordCount();
        state.PauseTiming();
        list.query->close();
        state.ResumeTiming();
        floor.measure();
    }
    state.counters["rows"] = rows;
}
// The ending "müller" is one of 28, so nearly 5,000 of the 100,000 customers carry it.
BENCHMARK_CAPTURE(BM_SearchCountAndShow, surname_part, "müller")->Unit(benchmark::kMillisecond)->Iterations(10);
// One pair out of 48 roots and 28 endings, 1,344 in all. With a third of the names doubled, some
// 133,000 surnames are drawn, which leaves about 100 hits.
BENCHMARK_CAPTURE(BM_SearchCountAndShow, rare, "köhlmayr")->Unit(benchmark::kMillisecond)->Iterations(10);
// One of 18 first names, so about 5,500 hits, found in a different column than the surnames.
BENCHMARK_CAPTURE(BM_SearchCountAndShow, first_name, "sören")->Unit(benchmark::kMillisecond)->Iterations(10);
// Occurs in many endings and in first names such as Dieter, so the result is far larger; hence
// only five rounds.
BENCHMARK_CAPTURE(BM_SearchCountAndShow, two_letters, "er")->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace

int main(int argc, char** argv)
{
    std::unique_ptr<DbConnection> db;
    return RunBenchmarks(
        argc, argv, [&db] { db = setUpDatabase(); },
        [&db] {
            // Cleared before the connection is destroyed, so the main connection never dangles.
            DbConnection::setMain(nullptr);
            db.reset();
        });
}
