#include "billing/confirmation/confirmation_qr.h"

namespace {
ConfirmationQr* g_installedQr = nullptr;
} // namespace

ConfirmationQr* InstalledConfirmationQr()
{
    return g_installedQr;
}

void InstallConfirmationQr(ConfirmationQr* qr)
{
    g_installedQr = qr;
}
