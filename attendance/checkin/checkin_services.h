#pragma once

#include "shell/navigation/business_services.h"

// What the main window calls of the attendance library beyond its frames: the check-in engine,
// the remarks dialog and the participant signature dialog.
class AttendanceLibraryServices : public AttendanceServices {
public:
    std::unique_ptr<CheckInEngine> CreateCheckInEngine(QObject* owner) override;
    void ShowKundenBemerkungen(QWidget* owner, const QString& kundenId, int standortId) override;
    std::unique_ptr<SignatureCaptureDialog> CreateSignatureCaptureDialog(QWidget* owner) override;
};

// The one instance the library installs.
AttendanceLibraryServices& AttendanceServicesOfLibrary();
