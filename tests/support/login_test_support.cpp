/*
 * Prepares what login tests need: the client library's socket, stored connection profiles, an
 * active window and replaceable login services. The socket is set during static initialisation,
 * before any test opens a connection. TestLoginServices counts the calls it receives and returns
 * results that the test has set beforehand, while DropProgramModules clears up after a connect.
 */
#include "support/login_test_support.h"

#include <QApplication>
#include <QTest>

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

#include "data/core/registry.h"
#include "data/session/connection_profiles.h"
#include "data/session/global_lookup.h"
#include "data/session/main_data_module.h"
#include "support/test_database.h"

namespace {
// Before main(): the client library reads the default socket once, at its first use.
const bool g_socketSet = [] {
    // An unset or empty variable leaves the client library's own setting alone; otherwise the
    // value replaces an existing MYSQL_UNIX_PORT.
    const QByteArray socket = qgetenv("MOVANTA_TEST_SOCKET");
    if (!socket.isEmpty())
        setenv("MYSQL_UNIX_PORT", socket.constData(), 1);
    return true;
}();

void reportProgress(int contracts, const ContractProgress& progress)
{
    if (!progress)
        return;
    // The callback can end the run through stop. For 3 contracts it gets 0, 1, 2 and 3; if it sets
    // stop at 1, then 2 and 3 are not reported.
    bool stop = false;
    progress(contracts, 0, stop);
    for (int i = 1; i <= contracts && !stop; ++i)
        progress(contracts, i, stop);
}
} // namespace

void ClearWorkstationSettings()
{
    DeleteRegKey(QStringLiteral("DBConnections"));
    DeleteRegKey(QStringLiteral("StandortID"));
}

void StoreTestProfile(const QString& name, const QString& database, bool isDefault, const QString& host)
{
    const ConnectionParams server = TestServerParams(database);
    TDBConnectionDataArray profiles;
    ReadConnectionProfiles(profiles);
    // Removing the same name first keeps a repeated call from storing the profile twice; profiles
    // with other names stay.
    std::erase_if(profiles, [&](const auto& p) { return p->ProfileName == name; });
    profiles.push_back(
        std::make_unique<TDBConnectionData>(QStringLiteral("MySQL ODBC 5.1 Driver"), name, QStringLiteral("Testserver"),
                                            host.isEmpty() ? QStringLiteral("localhost") : host, QStringLiteral("3306"),
                                            database, server.user, server.password, isDefault));
    ASSERT_TRUE(SaveConnectionProfiles(profiles));
}

QString TestPassword()
{
    return QStringLiteral("Geheim-42");
}

void DropProgramModules(DbConnection* mainConnection)
{
    // The pointers take over the instances so that they can be deleted in a fixed order, the
    // lookup module before the data module. The main connection is set last, once both are gone.
    std::unique_ptr<TDM_GlobalLookup> lookup(TDM_GlobalLookup::instance());
    std::unique_ptr<TDM> dm(TDM::instance());
    lookup.reset();
    dm.reset();
    DbConnection::setMain(mainConnection);
}

bool ShowActive(QWidget& widget)
{
    widget.show();
    widget.activateWindow();
    QApplication::setActiveWindow(&widget);
    return QTest::qWaitForWindowActive(&widget);
}

bool TestLoginServices::CheckVertraegeEndetMitVO(const ContractProgress& progress)
{
    ++endetMitVoRuns;
    // Called after the count and before any progress, so the hook already sees this run in
    // endetMitVoRuns.
    if (duringChecks)
        duringChecks();
    reportProgress(contracts, progress);
    return endetMitVoResult;
}

bool TestLoginServices::CheckVertraegeLaufzeit(const ContractProgress& progress)
{
    ++laufzeitRuns;
    reportProgress(contracts, progress);
    return laufzeitResult;
}

bool TestLoginServices::runFunctionalTrainingRecount(const QDate& date)
{
    ++recountRuns;
    recountDate = date;
    return recountResult;
}

void TestLoginServices::UpdateMainCaption()
{
    ++captionUpdates;
    // Unlike the overridden checks, this still does the base class's work after counting.
    DefaultLoginServices::UpdateMainCaption();
}
