#include <QApplication>

#include "customers/customers_library.h"
#include "shell/admin/admin_library.h"
#include "shell/startup/startup.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    RegisterAdministrationFrames();
    // The business libraries register their frames before the start.
    RegisterCustomersLibrary();
    return StartMovanta(app);
}
