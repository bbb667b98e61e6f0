#pragma once

#include <QDate>

#include "data/session/login_services.h"

// The daily contract maintenance that the login runs: the contracts library provides it and the
// program installs it at start-up. Without one nothing runs and nothing is recorded as done, so
// the first login with the contracts library in place runs it.
class ContractMaintenance {
public:
    virtual ~ContractMaintenance() = default;
    virtual bool CheckVertraegeEndetMitVO(const ContractProgress& progress) = 0;
    virtual bool CheckVertraegeLaufzeit(const ContractProgress& progress) = 0;
    virtual bool runFunctionalTrainingRecount(const QDate& date) = 0;
};

// Not owned; nullptr removes it.
void SetContractMaintenance(ContractMaintenance* checks);
ContractMaintenance* InstalledContractMaintenance();
