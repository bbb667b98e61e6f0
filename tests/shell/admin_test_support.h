#pragma once

#include <QTreeWidget>

#include "shell/admin/user_list_frame.h"
#include "shell/frames/frame_manager.h"
#include "shell/mainwindow/main_window.h"

// Opens the user list at the current location as the navigation entry "Benutzerübersicht" does.
inline TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl_Users* OpenUserList(TFORM_HF& window)
{
    TFRAME_DEFAULT* frame = nullptr;
    window.CurrentFrameManager()->ShowFrame(
        frame, QStringLiteral("FRAME_Benutzerverwaltung"),
        TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl_Users::StaticClassName(), QStringLiteral("Benutzerverwaltung"), {3, 2},
        window.TreeView_AktiveVorgaenge(), window.ActiveFramesRoot(), -1, nullptr, true);
    return qobject_cast<TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl_Users*>(frame);
}
