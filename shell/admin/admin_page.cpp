/*
 * Lays the content edge to edge on the frame's default panel, whose new layout makes it a child.
 */
#include "shell/admin/admin_page.h"

#include <QVBoxLayout>

#include "components/panels/panel_control.h"
#include "shell/frames/frame_admin.h"

void SetUpAdminPage(TFRAME_DEFAULT_ADMIN_ZorvDevCtrl& frame, QWidget* content)
{
    auto* pageLayout = new QVBoxLayout(frame.ZorvDevPCPanel_Default());
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(content);
}
