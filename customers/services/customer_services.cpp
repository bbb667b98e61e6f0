#include "customers/services/customer_services.h"

#include <QCoreApplication>
#include <QPointer>

#include "components/cardreader/card_reader.h"
#include "customers/card/customer_card.h"
#include "data/session/ctapi_settings.h"

namespace {

AttendanceSignatureService* g_signatures = nullptr;
QPointer<TZorvDevCardReader> g_reader;
bool g_readerLooked = false;

// The reader of the workstation settings, made once and kept for the program's run.
TZorvDevCardReader* ReaderFromSettings()
{
    TCTAPISettings settings;
    if (!LoadCTAPISettings(settings))
        return nullptr;
    for (const TZorvDevEinstellungen& entry : settings) {
        if (!entry.active || entry.readerName.compare(QLatin1String("KVK"), Qt::CaseInsensitive) != 0)
            continue;
        auto* reader = new TZorvDevCardReader(QCoreApplication::instance());
        reader->setCTDll(entry.dllName);
        reader->setCTPort(static_cast<quint16>(entry.portNr));
        reader->setCTTerminal(static_cast<quint16>(entry.terminalNr.toUInt()));
        return reader;
    }
    return nullptr;
}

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
    Opener() = std::move(opener);
}

std::vector<CustomerCardTab*>& CustomerCardTabs()
{
    static std::vector<CustomerCardTab*> tabs;
    return tabs;
}

TZorvDevCardReader* InsuranceCardReader()
{
    if (!g_reader && !g_readerLooked) {
        g_readerLooked = true;
        g_reader = ReaderFromSettings();
    }
    return g_reader;
}

void SetInsuranceCardReader(TZorvDevCardReader* reader)
{
    g_reader = reader;
    g_readerLooked = true;
}
