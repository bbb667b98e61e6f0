/*
 * Passes each way of opening a customer's remarks on to the dialog's single free function,
 * choosing only the mode, the new-remark flag and the selection; the leading :: is what reaches
 * that function instead of the member of the same name.
 */
#include "attendance/remarks/remarks_service.h"

#include "attendance/remarks/remarks_dialog.h"

bool AttendanceRemarksService::ShowKundenBemerkungen(const QString& kundenId, int standort, bool newRemark,
                                                     QWidget* parent)
{
    // Mode 0 reports nothing about open remarks, so this flag is dropped.
    bool openRemarks = false;
    return ::ShowKundenBemerkungenEx(kundenId, standort, 0, openRemarks, parent, newRemark);
}

bool AttendanceRemarksService::ShowKundenBemerkungenEx(const QString& kundenId, int standort, int mode,
                                                       bool& openRemarks, QWidget* parent)
{
    return ::ShowKundenBemerkungenEx(kundenId, standort, mode, openRemarks, parent);
}

bool AttendanceRemarksService::ShowKundenBemerkung(const QString& kundenId, int standort, int erfasserId,
                                                   const QDateTime& erfassDatum, QWidget* parent)
{
    bool openRemarks = false;
    const RemarkSelection select{erfasserId, erfassDatum};
    return ::ShowKundenBemerkungenEx(kundenId, standort, 0, openRemarks, parent, false, &select);
}

AttendanceRemarksService& AttendanceRemarks()
{
    static AttendanceRemarksService service;
    return service;
}
