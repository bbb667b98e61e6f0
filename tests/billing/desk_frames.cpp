/*
 * Passes the registration of the desk's frames on to the billing library.
 */
#include "billing/billing_library.h"
#include "support/shell/desk_window.h"

void RegisterDeskFrames()
{
    RegisterBillingLibrary();
}
