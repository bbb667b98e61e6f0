#pragma once

#include <QDate>
#include <QString>
#include <QWidget>

#include <functional>

#include "data/session/login_services.h"

class DbConnection;

// The program connects through stored profiles (host and port); the test server listens on a
// socket only, which the client library takes for "localhost" from MYSQL_UNIX_PORT. Set before
// the first connection of the process (see the .cpp).

// Replaces every stored profile by one pointing to the test server's database.
void StoreTestProfile(const QString& name, const QString& database, bool isDefault, const QString& host = {});
void ClearWorkstationSettings();

// The password every test user gets.
QString TestPassword();

// Removes the program's data modules created by the connect routine and makes the connection
// the main one again.
void DropProgramModules(DbConnection* mainConnection);

// Shows the widget and waits until it is the active window.
bool ShowActive(QWidget& widget);

// The stand-in services with counters and adjustable results of the contract maintenance.
class TestLoginServices : public DefaultLoginServices {
public:
    bool CheckVertraegeEndetMitVO(const ContractProgress& progress) override;
    bool CheckVertraegeLaufzeit(const ContractProgress& progress) override;
    bool runFunctionalTrainingRecount(const QDate& date) override;
    bool LoadSignatureSettings() override { return signaturesOn; }
    void UpdateMainCaption() override;
    void enableMainWindow() override { ++mainWindowEnabled; }

    int endetMitVoRuns = 0;
    int laufzeitRuns = 0;
    int recountRuns = 0;
    int captionUpdates = 0;
    int mainWindowEnabled = 0;
    QDate recountDate;
    bool endetMitVoResult = true;
    bool laufzeitResult = true;
    bool recountResult = true;
    bool signaturesOn = false;
    int contracts = 0; // reported through the progress callback
    // Runs inside the first check (another workstation logging in meanwhile, or a failure).
    std::function<void()> duringChecks;
};
