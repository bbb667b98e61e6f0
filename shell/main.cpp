#include <QApplication>

#include "attendance/attendance_library.h"
#include "customers/customers_library.h"
#include "prescriptions/prescriptions_library.h"
#include "shell/startup/startup.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The business libraries register their frames before the start.
    RegisterCustomersLibrary();
    RegisterPrescriptionsLibrary();
    RegisterAttendanceLibrary();
    return StartMovanta(app);
}
