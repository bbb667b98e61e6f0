/*
 * Brings up one card per user: it looks for an open frame under a name built from the user number,
 * lets the frame manager show or create it, and then loads the user unless unsaved input would be
 * lost.
 */
#include "shell/admin/user_card_opener.h"

#include "shell/admin/user_card_frame.h"
#include "shell/frames/frame_manager.h"
#include "shell/window/main_window_services.h"

bool ShowUserCard(const QString& benutzerId)
{
    const QString id = benutzerId.trimmed();
    MainWindowServices* window = MainWindow();
    if (id.isEmpty() || !window || !window->CurrentFrameManager())
        return false;
    TZorvDevFrameManager* manager = window->CurrentFrameManager();
    // The trimmed number is the key: " 12 " gives "FRAME_User_12", so a second call finds the same
    // card.
    const QString name = QStringLiteral("FRAME_User_") + id;
    auto* open = qobject_cast<TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl*>(manager->FindFrame(name));
    TFRAME_DEFAULT* frame = open;
    // Without an open card, frame goes in null and the shown one is picked up from it below.
    if (!manager->ShowFrame(frame, name, TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::StaticClassName(),
                            QStringLiteral("Benutzerdaten ") + id, {3, 2}, window->TreeView_AktiveVorgaenge(),
                            window->ActiveFramesRoot(), -1, nullptr, true))
        return false;
    auto* card = qobject_cast<TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl*>(frame);
    if (!card)
        return false;
    // A card with unsaved input only comes to the front; its input stays.
    if (!open || !card->HasChanges())
        card->LoadUser(id);
    return true;
}
