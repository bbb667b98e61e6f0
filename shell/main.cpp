#include <QApplication>

#include "attendance/attendance_library.h"
#include "customers/customers_library.h"
#include "masterdata/masterdata_library.h"
#include "prescriptions/prescriptions_library.h"
#include "shell/admin/admin_library.h"
#include "shell/news/news_frame.h"
#include "shell/startup/startup.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    RegisterAdministrationFrames();
    RegisterNewsFrame();
    // The business libraries register their frames before the start.
    RegisterMasterdataLibrary();
    RegisterCustomersLibrary();
    RegisterPrescriptionsLibrary();
    RegisterAttendanceLibrary();
    return StartMovanta(app);
}
