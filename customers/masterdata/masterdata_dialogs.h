#pragma once

#include "shell/navigation/business_services.h"

// The customers library's dialogs as the main window calls them: the places dialog, the remedies
// catalogue's template and the document dialog; the customer deletion is the installed
// CustomerErasureService (asking for a deletion nobody installed says so).
class TMasterdataDialogs : public CustomerDialogs {
public:
    void EditHmkLeistung(QWidget* owner, const QString& hmlId) override;
    void AddDokument(QWidget* owner, const DokumentAddContext& context) override;
    void DeleteKunde(QWidget* owner, const QString& kundenId, int standortId) override;
    // "Orteverwaltung"; true when a place was written.
    bool EditOrte(QWidget* owner) override;
};

// The one instance the program installs.
TMasterdataDialogs& MasterdataDialogs();
