#pragma once

#include "shell/navigation/business_services.h"

// The master-data dialogs as the main window calls them: the remedies catalogue's template
// ("Action_Show_Form_HMK_New") and the places dialog ("Orteverwaltung", Ctrl+O).
class TMasterdataDialogs : public MasterdataDialogs {
public:
    void EditHmkLeistung(QWidget* owner, const QString& hmlId) override;
    // True when a place was written.
    bool EditOrte(QWidget* owner) override;
};

// The one instance the program installs.
TMasterdataDialogs& TheMasterdataDialogs();
