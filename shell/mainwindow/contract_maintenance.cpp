/*
 * Keeps one process-wide pointer without owning it; it is null until one is installed.
 */
#include "shell/mainwindow/contract_maintenance.h"

namespace {
ContractMaintenance* g_checks = nullptr;
} // namespace

void SetContractMaintenance(ContractMaintenance* checks)
{
    g_checks = checks;
}

ContractMaintenance* InstalledContractMaintenance()
{
    return g_checks;
}
