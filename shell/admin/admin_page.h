#pragma once

class QWidget;
class TFRAME_DEFAULT_ADMIN_ZorvDevCtrl;

// Puts the screen's content onto the administration base's page: the page takes all the height,
// the tool bar below keeps its own.
void SetUpAdminPage(TFRAME_DEFAULT_ADMIN_ZorvDevCtrl& frame, QWidget* content);
