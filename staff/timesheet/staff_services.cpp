/*
 * Shows the working-time records through the data module, reusing the current instance and
 * creating one under the given owner only when there is none.
 */
#include "staff/timesheet/staff_services.h"

#include <QAction>
#include <QWidget>

#include "staff/timesheet/dm_azn.h"

void StaffServicesOfLibrary::ShowArbeitszeitnachweis(QWidget* owner)
{
    TDM_AZN* dm = TDM_AZN::Instance();
    if (!dm)
        dm = new TDM_AZN(owner);
    dm->Action_Anzeigen_AZN()->trigger();
}

StaffServicesOfLibrary& TheStaffServices()
{
    static StaffServicesOfLibrary services;
    return services;
}
