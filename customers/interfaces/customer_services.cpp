/*
 * Holds the program-wide signature service, null until one is set, and the one shared list of card
 * tabs, empty at first.
 */
#include "customers/interfaces/customer_services.h"

namespace {

AttendanceSignatureService* g_signatures = nullptr;

} // namespace

AttendanceSignatureService* AttendanceSignatures()
{
    return g_signatures;
}

void SetAttendanceSignatureService(AttendanceSignatureService* service)
{
    g_signatures = service;
}

std::vector<CustomerCardTab*>& CustomerCardTabs()
{
    static std::vector<CustomerCardTab*> tabs;
    return tabs;
}
