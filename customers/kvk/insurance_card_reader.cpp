/*
 * Gives access to the main window's card reader and checks the expiry date of the card it read
 * last.
 */
#include "customers/kvk/insurance_card_reader.h"

#include "components/cardreader/card_reader.h"
#include "customers/record/kvk_rules.h"
#include "data/core/dialogs.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"

TZorvDevCardReader* InsuranceCardReader()
{
    // A terminal takes one opening: a second reader of ours would be refused by its driver.
    MainWindowServices* window = MainWindow();
    return window ? window->ZorvDevCTAPIReader_KVK() : nullptr;
}

bool KvkCardValidOrIgnored()
{
    TZorvDevCardReader* reader = InsuranceCardReader();
    if (!reader)
        return true;
    // KVKData is what the last read left, so ReadCard has to come first. The server's date
    // decides, not the workstation's clock.
    if (IsKVKValid(reader->KVKData.GueltigBis, Session().serverDate()))
        return true;
    return Dialogs().message(DlgType::Error, QString(),
                             QStringLiteral("Das Gültigkeitsdatum der KV-Karte ist überschritten!"),
                             DlgButton::Abort | DlgButton::Ignore) == DlgButton::Ignore;
}
