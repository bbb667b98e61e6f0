#pragma once

class QWidget;
class TFRAME_DEFAULT_ADMIN_ZorvDevCtrl;

// Puts the screen's content onto the administration base's page.
void SetUpAdminPage(TFRAME_DEFAULT_ADMIN_ZorvDevCtrl& frame, QWidget* content);
