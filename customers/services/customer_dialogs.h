#pragma once

#include "shell/navigation/business_services.h"

// The customers library's dialogs as the main window calls them: the document dialog; the
// customer deletion is the installed CustomerErasureService (asking for a deletion nobody
// installed says so).
class TCustomerAreaDialogs : public CustomerDialogs {
public:
    void AddDokument(QWidget* owner, const DokumentAddContext& context) override;
    void DeleteKunde(QWidget* owner, const QString& kundenId, int standortId) override;
};

// The one instance the program installs.
TCustomerAreaDialogs& CustomerAreaDialogs();
