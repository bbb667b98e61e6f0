/*
 * Plugs the administration into the shell: it registers the user frames, hands over the objects
 * through which other code opens the rights editor and a user card, and connects the action that
 * opens a location.
 */
#include "shell/admin/admin_library.h"

#include <QAction>
#include <QWidget>

#include "shell/admin/load_standort_dialog.h"
#include "shell/admin/object_rights_dialog.h"
#include "shell/admin/user_card_frame.h"
#include "shell/admin/user_card_opener.h"
#include "shell/admin/user_list_frame.h"
#include "shell/frames/frame_registry.h"
#include "shell/frames/screen_boundary.h"
#include "shell/navigation/business_services.h"

namespace {
// The rights editor behind the administrators' "Dialog Rechteverwaltung laden".
class RightsEditor : public ObjectRightsEditor {
public:
    bool EditObjectRights(QWidget* owner) override { return TFORM_DLG_OBJEKTRECHTE::Execute(owner); }
};

class AdminUserCards : public UserCards {
public:
    // The leading :: reaches the free function; without it the method would call itself.
    bool ShowUserCard(const QString& benutzerId) override { return ::ShowUserCard(benutzerId); }
};
} // namespace

void RegisterAdministrationFrames()
{
    RegisterFrameClass<TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl_Users>();
    RegisterFrameClass<TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl>();
    // Static, because only its address is handed over and it has to outlive this call.
    static RightsEditor rightsEditor;
    SetObjectRightsEditor(&rightsEditor);
    static AdminUserCards userCards;
    SetUserCards(&userCards);
}

void ConnectOpenStandortAction(QAction* action, SessionHost& window, QWidget* dialogParent)
{
    if (!action)
        return;
    // dialogParent is the context object, so the connection ends with it; window is held by
    // reference and must live as long.
    QObject::connect(action, &QAction::triggered, dialogParent, [&window, dialogParent] {
        RunAtScreenBoundary([&window, dialogParent] { ShowLoadStandortDialog(window, dialogParent); });
    });
    action->setEnabled(true);
    action->setVisible(true);
}
