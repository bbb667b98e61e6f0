/*
 * Brings a customer's card on screen, either through a registered opener or directly through the
 * frame manager. Frames are found by a name built from the customer id, so a second request shows
 * the existing card.
 */
#include "customers/card/card_opener.h"

#include <utility>

#include "customers/card/customer_card.h"
#include "customers/record/customer_record.h"
#include "shell/frames/frame_manager.h"
#include "shell/navigation/file_drops.h"
#include "shell/window/main_window_services.h"

namespace {

std::function<void(const QString&)>& Opener()
{
    static std::function<void(const QString&)> opener;
    return opener;
}

} // namespace

// A registered opener must not call back into this function, or it would call itself without end;
// ShowKundeCard is the direct way.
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

TFRAME_Kundenstammdaten_ZorvDevCtrl* ShowKundeCard(const QString& kundenId)
{
    MainWindowServices* window = MainWindow();
    TZorvDevFrameManager* manager = window ? window->CurrentFrameManager() : nullptr;
    if (!manager)
        return nullptr;
    // Every id that counts as new becomes "0", so new customers share one frame name.
    const QString id = IsNewKundeId(kundenId) ? QStringLiteral("0") : kundenId;
    TFRAME_DEFAULT* frame = manager->FindFrame(QStringLiteral("FRAME_KundenstammdatenEx_") + id);
    const bool existed = frame != nullptr;
    if (!manager->ShowFrame(frame, QStringLiteral("FRAME_KundenstammdatenEx_") + id,
                            TFRAME_Kundenstammdaten_ZorvDevCtrl::StaticClassName(), QStringLiteral("Kunde -"), {3, 2},
                            window->TreeView_AktiveVorgaenge(), window->ActiveFramesRoot(), -1, nullptr, true))
        return nullptr;
    auto* card = qobject_cast<TFRAME_Kundenstammdaten_ZorvDevCtrl*>(frame);
    // An existing card is not loaded again, which keeps its unsaved input.
    if (card && !existed)
        card->LoadKunde(id);
    AcceptDroppedFiles(card);
    if (card)
        manager->BringFrameToFront(card);
    window->CountActiveFrames();
    return card;
}
