/*
 * Hands out the attendance library's concrete check-in engine, remarks dialog and signature dialog
 * behind the shell's interfaces, from one shared services object.
 */
#include "attendance/checkin/checkin_services.h"

#include "attendance/checkin/check_in_out.h"
#include "attendance/checkin/signature_capture_dialog.h"
#include "attendance/remarks/remarks_service.h"

std::unique_ptr<CheckInEngine> AttendanceLibraryServices::CreateCheckInEngine(QObject*)
{
    // The caller owns the engine; a Qt parent would free it a second time.
    return std::make_unique<TCheckInOut>(nullptr);
}

void AttendanceLibraryServices::ShowKundenBemerkungen(QWidget* owner, const QString& kundenId, int standortId)
{
    (void)AttendanceRemarks().ShowKundenBemerkungen(kundenId, standortId, false, owner);
}

std::unique_ptr<SignatureCaptureDialog> AttendanceLibraryServices::CreateSignatureCaptureDialog(QWidget* owner)
{
    return std::make_unique<TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT>(owner);
}

AttendanceLibraryServices& AttendanceServicesOfLibrary()
{
    // Built on the first call and kept to the end of the program, so the reference handed out
    // stays valid.
    static AttendanceLibraryServices services;
    return services;
}
