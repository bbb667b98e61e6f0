/*
 * Keeps one unowned pointer for the process; setting another replaces it without deleting.
 */
#include "shell/mainwindow/daily_contract_checks.h"

namespace {
DailyContractChecks* g_checks = nullptr;
} // namespace

void SetDailyContractChecks(DailyContractChecks* checks)
{
    g_checks = checks;
}

DailyContractChecks* InstalledDailyContractChecks()
{
    return g_checks;
}
