#include "support/test_database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "data/core/sql_script.h"
#include "support/test_environment.h"

std::unique_ptr<DbConnection> DbTest::s_connection;
QString DbTest::s_database;

ConnectionParams TestServerParams(const QString& database)
{
    ConnectionParams p;
    p.unixSocket = qEnvironmentVariable("MOVANTA_TEST_SOCKET");
    p.host = qEnvironmentVariable("MOVANTA_TEST_HOST", QStringLiteral("localhost"));
    p.port = qEnvironmentVariableIntValue("MOVANTA_TEST_PORT");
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
    suite.replace(QRegularExpression(QStringLiteral("[^a-z0-9]")), QStringLiteral("_"));
    s_database = QStringLiteral("mvt_%1_%2").arg(suite.left(40)).arg(QCoreApplication::applicationPid());

    {
        DbConnection admin(QStringLiteral("mvt_admin"));
        admin.open(TestServerParams());
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + s_database);
        admin.execute(QStringLiteral("CREATE DATABASE ") + s_database +
                      QStringLiteral(" CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci"));
    }
    s_connection = std::make_unique<DbConnection>(QStringLiteral("mvt_main"));
    s_connection->open(TestServerParams(s_database));
    const QDir dbDir(SourceDir() + QStringLiteral("/db"));
    RunSqlScriptFile(*s_connection, dbDir.filePath(QStringLiteral("schema.sql")));
    RunSqlScriptFile(*s_connection, dbDir.filePath(QStringLiteral("reference.sql")));
    DbConnection::setMain(s_connection.get());
}

void DbTest::TearDownTestSuite()
{
    if (DbConnection::main() == s_connection.get())
        DbConnection::setMain(nullptr);
    s_connection.reset();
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
    for (const QString& table : tables)
        s_connection->execute(QStringLiteral("DELETE FROM ") + table);
}

void DbTest::loadScript(const QString& fileName)
{
    RunSqlScriptFile(*s_connection, SourceDir() + QStringLiteral("/db/") + fileName);
}
