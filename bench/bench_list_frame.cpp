// A list screen over 100,000 customers of one location: the search text goes through the
// statement builder, the server filters with LIKE on the three name columns, the list opens,
// counts and paints its first page. Needs the server of scripts/db-server (docs/performance.md).
#include <QApplication>
#include <QLineEdit>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

#include "components/grid/db_grid.h"
#include "data/core/db_connection.h"
#include "data/core/sql_literals.h"
#include "data/core/sql_script.h"
#include "data/dataset/ado_components.h"
#include "shell/lists/dyn_frame_sql.h"
#include "shell/lists/frame_list_ctrl.h"
#include "support/test_database.h"
#include "support/test_environment.h"

namespace {
constexpr int RowCount = 100000;
constexpr int PlaceCount = 2000;
const QString Database = QStringLiteral("movanta_bench_lists");

QString S_(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QString pick(QRandomGenerator& rng, const QStringList& list)
{
    return list[static_cast<int>(rng.bounded(static_cast<quint32>(list.size())))];
}

// Surnames from a root and an ending as in a long customer list, a third of them double names.
void fillTables(DbConnection& db)
{
    db.execute(QStringLiteral("DELETE FROM tab_kunden"));
    db.execute(QStringLiteral("DELETE FROM tab_orte"));
    const QStringList first = {S_("Anna"),   S_("Jürgen"), S_("Birgit"), S_("Klaus"),      S_("Sören"),  S_("Ute"),
                               S_("Thomas"), S_("Özlem"),  S_("Maria"),  S_("Hans-Peter"), S_("Gisela"), S_("Lukas")};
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
    const QStringList streets = {S_("Hauptstraße"), S_("Bahnhofstraße"), S_("Am Mühlenbach"), S_("Lindenweg"),
                                 S_("Schloßallee"), S_("Gartenstraße"),  S_("Kirchplatz"),    S_("Rosenweg")};
    const QStringList towns = {S_("Köln"),  S_("Bonn"),        S_("Düsseldorf"), S_("Münster"),        S_("Aachen"),
                               S_("Essen"), S_("Lüdenscheid"), S_("Gütersloh"),  S_("Mönchengladbach")};
    QRandomGenerator rng(4711);
    QStringList places;
    for (int i = 0; i < PlaceCount; ++i)
        places << QStringLiteral("(%1,%2,%3,1)")
                      .arg(i + 1)
                      .arg(sqlfString(QString::number(10000 + rng.bounded(89999))), sqlfString(pick(rng, towns)));
    db.execute(QStringLiteral("INSERT INTO tab_orte (Ort_ID, PLZ, Ort, Staat_ID) VALUES ") + places.join(u','));
    const auto surname = [&] { return pick(rng, roots) + pick(rng, endings); };
    for (int start = 0; start < RowCount; start += 1000) {
        QStringList values;
        for (int i = start; i < start + 1000; ++i) {
            const QString nach = rng.bounded(3) == 0 ? QString(surname() + u'-' + surname()) : surname();
            const QString zusatz = i % 23 == 0 ? S_("von") : (i % 37 == 0 ? S_("Dr.") : QString());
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
    {
        DbConnection admin(QStringLiteral("bench_admin"));
        admin.open(TestServerParams());
        admin.execute(QStringLiteral("CREATE DATABASE IF NOT EXISTS ") + Database +
                      QStringLiteral(" CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci"));
    }
    auto db = std::make_unique<DbConnection>(QStringLiteral("bench_main"));
    db->open(TestServerParams(Database));
    DbConnection::setMain(db.get());
    const QVariant tables = db->scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE "
                                                      "table_schema = DATABASE() AND table_name = 'tab_kunden'"));
    if (tables.toInt() == 0)
        RunSqlScriptFile(*db, SourceDir() + QStringLiteral("/db/schema.sql"));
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
        query = new TZorvDevADODataSet(this);
        query->setLockType(LockType::ReadOnly);
        ZorvDevDbGrid_Masterdata()->SetDataSource(query);
        ListSql()->SelectFields() = QStringList{
            QStringLiteral("tab_kunden.Kunden_ID"),
            QStringLiteral("CWS (, )[tab_kunden.Name_2,tab_kunden.Name_1,tab_kunden.Namenszusatz] AS Kunde"),
            QStringLiteral("tab_kunden.Strasse"),
            QStringLiteral("CWS ( )[tab_orte.PLZ,tab_orte.Ort] AS Ort"),
        };
        SearchSql()->SelectFields() = QStringList{QStringLiteral("Kunde")};
    }
    void Action_SearchExecute() override
    {
        SqlLines() =
            ListSql()
                ->BuildSelectSQL(&SearchSql()->SelectFields(), Edit_Suchen()->text(), QStringLiteral("tab_kunden"),
                                 QStringLiteral("LEFT JOIN tab_orte USING(Ort_ID)"), false)
                .split(QStringLiteral("\r\n"));
        SqlLines() << QStringLiteral("AND tab_kunden.StandortID=1");
        OpenQuerySQL(query, SqlLines().join(QStringLiteral("\r\n")));
        ShowRecordCount(query);
    }
    TZorvDevADODataSet* query;
};

// Search, count and the first page, as the user sees it after Enter.
void BM_SearchCountAndShow(benchmark::State& state, const char* text)
{
    CustomerList list;
    list.AfterConstruction();
    list.resize(1200, 800);
    list.show();
    list.Edit_Suchen()->setText(S_(text));
    int rows = 0;
    for (auto _ : state) {
        list.Action_Search()->trigger();
        list.grab();
        rows = list.query->recordCount();
        state.PauseTiming();
        list.query->close();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK_CAPTURE(BM_SearchCountAndShow, surname_part, "müller")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_SearchCountAndShow, rare, "köhlmayr")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_SearchCountAndShow, first_name, "sören")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_SearchCountAndShow, two_letters, "er")->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::unique_ptr<DbConnection> db;
    try {
        db = setUpDatabase();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Keine Datenbank: %s\n", e.what());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DbConnection::setMain(nullptr);
    return 0;
}
