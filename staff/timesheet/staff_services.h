#pragma once

#include "shell/navigation/business_services.h"

// "Arbeitszeitnachweis" for the main window: makes the working-time data module when there is
// none (owned by the main window) and shows its frame.
class StaffServicesOfLibrary : public StaffServices {
public:
    void ShowArbeitszeitnachweis(QWidget* owner) override;
};

StaffServicesOfLibrary& TheStaffServices();
