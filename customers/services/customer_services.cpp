/*
 * Holds the places where other parts of the program plug into the customer area: a signature
 * service, a card opener and the list of card tabs. They are plain shared state without locking.
 */
#include "customers/services/customer_services.h"

#include "customers/card/customer_card.h"
#include "shell/mainwindow/main_window_services.h"

namespace {

AttendanceSignatureService* g_signatures = nullptr;

std::function<void(const QString&)>& Opener()
{
    static std::function<void(const QString&)> opener;
    return opener;
}

} // namespace

AttendanceSignatureService* AttendanceSignatures()
{
    return g_signatures;
}

void SetAttendanceSignatureService(AttendanceSignatureService* service)
{
    // Only the pointer is kept; the service must outlive its use here, or be replaced by nullptr
    // first.
    g_signatures = service;
}

void OpenKundeCard(const QString& kundenId)
{
    if (Opener())
        Opener()(kundenId);
    else
        (void)ShowKundeCard(kundenId);
}

void SetKundeCardOpener(std::function<void(const QString& kundenId)> opener)
{
    // An empty function brings back ShowKundeCard as the default.
    Opener() = std::move(opener);
}

std::vector<CustomerCardTab*>& CustomerCardTabs()
{
    static std::vector<CustomerCardTab*> tabs;
    return tabs;
}

TZorvDevCardReader* InsuranceCardReader()
{
    // A terminal takes one opening: a second reader of ours would be refused by its driver.
    MainWindowServices* window = MainWindow();
    return window ? window->ZorvDevCTAPIReader_KVK() : nullptr;
}
