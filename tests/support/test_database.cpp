/*
 * Gives each test suite a database of its own by copying a template instead of running the scripts
 * again. SetUpTestSuite names the template after a hash of the scripts, has EnsureTemplate build
 * it under a server lock if it is not complete, and lets CopyTemplate recreate its tables in the
 * new database. The connection then becomes the program's main one, shared by the test cases
 * through static members. TearDownTestSuite closes it, checks the kept values over a fresh
 * connection and drops the database.
 */
#include "support/test_database.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>

#include "data/core/sql_script.h"
#include "data/domain/kept_state.h"
#include "support/test_environment.h"

// Static because the connection spans the whole suite, while googletest creates a new fixture
// object for each case. Data written by one case is still there in the next unless it is removed.
std::unique_ptr<DbConnection> DbTest::s_connection;
QString DbTest::s_database;

namespace {
// The order counts twice: the scripts run in this order, and their contents enter the template's
// hash in it.
const QStringList kTemplateScripts{QStringLiteral("schema.sql"), QStringLiteral("reference.sql")};
// Written last into a complete template: per table its CREATE statement and whether it has rows.
const QLatin1String kTemplateTables("mvt_template_tables");

QString SqlCreateDatabase(const QString& name)
{
    return QStringLiteral("CREATE DATABASE ") + name +
           QStringLiteral(" CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci");
}

// The database every suite copies: db/schema.sql and db/reference.sql loaded once per server.
// Its name carries a hash of the scripts, so an edited script makes a new one.
QString TemplateName()
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString& script : kTemplateScripts) {
        QFile file(SourceDir() + QStringLiteral("/db/") + script);
        if (!file.open(QIODevice::ReadOnly))
            throw DataError(QStringLiteral("Kann ") + file.fileName() + QStringLiteral(" nicht lesen"));
        // Only the contents are hashed, not names or file times, so touching a script without
        // changing it keeps the existing template in use.
        hash.addData(file.readAll());
    }
    return QStringLiteral("mvt_template_") + QString::fromLatin1(hash.result().toHex().left(16));
}

void BuildTemplate(DbConnection& admin, const QString& name)
{
    // A build that broke off leaves a database without the finished table list; it is removed so
    // the scripts start from nothing.
    admin.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + name);
    admin.execute(SqlCreateDatabase(name));
    DbConnection connection(QStringLiteral("mvt_template"));
    connection.open(TestServerParams(name));
    for (const QString& script : kTemplateScripts)
        RunSqlScriptFile(connection, SourceDir() + QStringLiteral("/db/") + script);

    // Copies hold tables only; anything else in the scripts has to fail here, not in a suite.
    const QVariant others = connection.scalar(
        QStringLiteral("SELECT (SELECT COUNT(*) FROM information_schema.views WHERE table_schema = DATABASE())"
                       " + (SELECT COUNT(*) FROM information_schema.triggers WHERE trigger_schema = DATABASE())"
                       " + (SELECT COUNT(*) FROM information_schema.routines WHERE routine_schema = DATABASE())"));
    if (others.toInt() != 0)
        throw DataError(
            QStringLiteral("Die Testvorlage kopiert nur Tabellen; db/ enthält Sichten, Trigger oder Routinen"));

    // The list is filled under a provisional name, because EnsureTemplate takes the existence of
    // the final name as proof that the template is complete.
    const QString building = kTemplateTables + QStringLiteral("_building");
    connection.execute(QStringLiteral("CREATE TABLE ") + building +
                       QStringLiteral(" (pos INT NOT NULL PRIMARY KEY, name VARCHAR(64) NOT NULL,"
                                      " create_sql MEDIUMTEXT NOT NULL, filled TINYINT NOT NULL)"));
    // The provisional list already exists in this database and has to be left out, or it would be
    // copied into the suites as well.
    const SqlRows tables = connection.select(
        QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = DATABASE()"
                       " AND table_name <> ? ORDER BY table_name"),
        {building});
    int pos = 0;
    for (const QVariantList& row : tables.rows) {
        const QString table = row.value(0).toString();
        // SHOW CREATE TABLE answers with the table name in column 0 and the statement in column 1.
        const QString create =
            connection.select(QStringLiteral("SHOW CREATE TABLE ") + table).rows.at(0).value(1).toString();
        // EXISTS stops at the first row, so a large table costs no full count; empty tables are
        // marked 0 and CopyTemplate skips their INSERT.
        const bool filled = connection.scalar(QStringLiteral("SELECT EXISTS(SELECT 1 FROM ") + table + u')').toBool();
        connection.execute(QStringLiteral("INSERT INTO ") + building + QStringLiteral(" VALUES (?, ?, ?, ?)"),
                           {pos++, table, create, filled ? 1 : 0});
    }
    // Must remain the last step: from here on other processes treat the template as finished and
    // copy from it.
    connection.execute(QStringLiteral("RENAME TABLE ") + building + QStringLiteral(" TO ") + kTemplateTables);
}

// Parallel test processes build the template once: the first takes the server lock, the
// others wait for it and find the template complete.
void EnsureTemplate(const QString& name)
{
    DbConnection admin(QStringLiteral("mvt_template_admin"));
    // Connects without naming a database, since the template may not exist yet.
    admin.open(TestServerParams());
    // GET_LOCK gives 1 when the lock is held, 0 after waiting 600 seconds and NULL on an error;
    // NULL reads as 0 here, so both failures throw. The lock carries the template's name, so
    // processes with different scripts do not wait for each other.
    if (admin.scalar(QStringLiteral("SELECT GET_LOCK(?, 600)"), {name}).toInt() != 1)
        throw DataError(QStringLiteral("Sperre der Testvorlage ") + name + QStringLiteral(" nicht erhalten"));
    // Runs on leaving the function, also when BuildTemplate throws. It is declared after admin and
    // so runs while that connection still exists, and it catches DbError because an exception
    // leaving a destructor would end the process.
    const auto release = qScopeGuard([&] {
        try {
            admin.execute(QStringLiteral("DO RELEASE_LOCK(?)"), {name});
        } catch (const DbError&) {
            // Closing the connection frees the lock as well.
        }
    });
    // Asked only once the lock is held: a process that waited while another one built the template
    // now counts 1 and skips the build.
    const bool complete = admin
                              .scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables"
                                                     " WHERE table_schema = ? AND table_name = ?"),
                                      {name, kTemplateTables})
                              .toInt() == 1;
    if (!complete)
        BuildTemplate(admin, name);
}

// Tables are created from the template's own statements (foreign keys included) and filled
// where the template has rows.
void CopyTemplate(DbConnection& target, const QString& name)
{
    // The template's tables are named with their database, because the current database of this
    // connection is the suite's own.
    const SqlRows tables = target.select(QStringLiteral("SELECT name, create_sql, filled FROM ") + name + u'.' +
                                         kTemplateTables + QStringLiteral(" ORDER BY pos"));
    // The tables come in name order, not in order of dependency, so a table may refer to one that
    // is created later. With the checks on, its CREATE or INSERT would fail.
    target.execute(QStringLiteral("SET SESSION foreign_key_checks = 0"));
    for (const QVariantList& row : tables.rows) {
        target.execute(row.value(1).toString());
        if (row.value(2).toInt() != 0) {
            const QString table = row.value(0).toString();
            // SELECT * fits without a column list because the target was just created from the
            // same statement and has the same column order.
            target.execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" SELECT * FROM ") + name + u'.' +
                           table);
        }
    }
    // The same connection goes on to serve the tests, which need foreign keys enforced again.
    target.execute(QStringLiteral("SET SESSION foreign_key_checks = 1"));
}
} // namespace

ConnectionParams TestServerParams(const QString& database)
{
    ConnectionParams p;
    p.unixSocket = qEnvironmentVariable("MOVANTA_TEST_SOCKET");
    p.host = qEnvironmentVariable("MOVANTA_TEST_HOST", QStringLiteral("localhost"));
    p.port = qEnvironmentVariableIntValue("MOVANTA_TEST_PORT");
    // The integer lookup gives 0 for a variable that is unset or not a number; both end up at
    // 3306, the usual MySQL port.
    if (p.port == 0)
        p.port = 3306;
    p.user = qEnvironmentVariable("MOVANTA_TEST_USER", QStringLiteral("root"));
    p.password = qEnvironmentVariable("MOVANTA_TEST_PASSWORD");
    p.database = database;
    return p;
}

void DbTest::SetUpTestSuite()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_suite();
    QString suite = QString::fromLatin1(info ? info->name() : "suite").toLower();
    // Leaves only characters that need no quoting in SQL: a suite "Billing/0" becomes "billing_0".
    suite.replace(QRegularExpression(QStringLiteral("[^a-z0-9]")), QStringLiteral("_"));
    // The process id keeps suites of parallel test processes apart.
    s_database = QStringLiteral("mvt_%1_%2").arg(suite.left(40)).arg(QCoreApplication::applicationPid());

    const QString templateName = TemplateName();
    EnsureTemplate(templateName);
    {
        DbConnection admin(QStringLiteral("mvt_admin"));
        admin.open(TestServerParams());
        // Process ids are reused, so a run that ended without its teardown may have left a
        // database of this name.
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + s_database);
        admin.execute(SqlCreateDatabase(s_database));
    }
    s_connection = std::make_unique<DbConnection>(QStringLiteral("mvt_main"));
    s_connection->open(TestServerParams(s_database));
    CopyTemplate(*s_connection, templateName);
    // Set only after the copy has succeeded, so program code does not meet a half-filled database
    // through main().
    DbConnection::setMain(s_connection.get());
}

void DbTest::TearDownTestSuite()
{
    // A test may have put another connection in place, which is then left alone. The pointer is
    // cleared before the reset below, as main() would otherwise refer to a destroyed object.
    if (DbConnection::main() == s_connection.get())
        DbConnection::setMain(nullptr);
    s_connection.reset();
    // What the suite and its workstation processes left: every kept value agrees with its rows.
    try {
        DbConnection check(QStringLiteral("mvt_kept_check"));
        check.open(TestServerParams(s_database));
        for (const KeptDifference& difference : KeptStateDifferences(check))
            ADD_FAILURE() << "Gespeicherter Wert weicht ab: " << difference.text().toStdString();
    } catch (const DataError& e) {
        // Turned into a test failure instead of being passed on, so the database is still dropped
        // below.
        ADD_FAILURE() << "Prüfung der gespeicherten Werte: " << e.message().toStdString();
    }
    DbConnection admin(QStringLiteral("mvt_admin"));
    admin.open(TestServerParams());
    admin.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + s_database);
}

std::unique_ptr<DbConnection> DbTest::openSecondConnection(const QString& name)
{
    auto connection = std::make_unique<DbConnection>(name);
    connection->open(TestServerParams(s_database));
    return connection;
}

void DbTest::truncate(const QStringList& tables)
{
    for (const QString& table : tables) {
        // Foreign keys are checked here, so the order of the list matters: tables whose rows refer
        // to others come first, unless the key cascades.
        s_connection->execute(QStringLiteral("DELETE FROM ") + table);
        // The visits' month counts go with them, as the visit writers keep both.
        if (table == QStringLiteral("tab_besuchsverlauf"))
            s_connection->execute(QStringLiteral("DELETE FROM tab_besuchsverlauf_monate"));
    }
}

void DbTest::loadScript(const QString& fileName)
{
    RunSqlScriptFile(*s_connection, SourceDir() + QStringLiteral("/db/") + fileName);
}

void DbTest::loadDemo()
{
    loadScript(QStringLiteral("demo.sql"));
    const QDir parts(SourceDir() + QStringLiteral("/db/demo.d"));
    // Sorted by name, so a numeric prefix on a part decides when it runs.
    for (const QString& part : parts.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        loadScript(QStringLiteral("demo.d/") + part);
}

void DbTest::loadDemoDay(const QStringList& parts)
{
    // Runs in the caller's order without sorting, so parts that build on each other must be listed
    // that way.
    for (const QString& part : parts)
        loadScript(QStringLiteral("demo-daily.d/") + part);
    const QDir day(SourceDir() + QStringLiteral("/db/demo-daily.d"));
    // Runs after the chosen parts so that the sums take in their rows; an empty list of parts
    // still runs these.
    for (const QString& sums : day.entryList({QStringLiteral("99-*.sql")}, QDir::Files, QDir::Name))
        loadScript(QStringLiteral("demo-daily.d/") + sums);
}
