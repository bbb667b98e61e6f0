/*
 * Keeps one pointer for each kind of service, which other code installs and the shell looks up.
 * Each setter writes, and its Installed counterpart reads, the pointer that slot() holds for that
 * type. Nothing is owned or deleted here, and a pointer is null until set, so callers test it
 * first, as startDevices does.
 */
#include "shell/navigation/business_services.h"

namespace {
// One installed service of a kind.
template <class T> T*& slot()
{
    // Each type gets its own static; returning it by reference lets the setters assign to it.
    static T* service = nullptr;
    return service;
}
} // namespace

void SetMasterdataDialogs(MasterdataDialogs* dialogs)
{
    slot<MasterdataDialogs>() = dialogs;
}

MasterdataDialogs* InstalledMasterdataDialogs()
{
    return slot<MasterdataDialogs>();
}

void SetCustomerDialogs(CustomerDialogs* dialogs)
{
    slot<CustomerDialogs>() = dialogs;
}

CustomerDialogs* InstalledCustomerDialogs()
{
    return slot<CustomerDialogs>();
}

void SetAttendanceServices(AttendanceServices* services)
{
    slot<AttendanceServices>() = services;
}

AttendanceServices* InstalledAttendanceServices()
{
    return slot<AttendanceServices>();
}

void SetStaffServices(StaffServices* services)
{
    slot<StaffServices>() = services;
}

StaffServices* InstalledStaffServices()
{
    return slot<StaffServices>();
}

void SetObjectRightsEditor(ObjectRightsEditor* editor)
{
    slot<ObjectRightsEditor>() = editor;
}

ObjectRightsEditor* InstalledObjectRightsEditor()
{
    return slot<ObjectRightsEditor>();
}

void SetUserCards(UserCards* cards)
{
    slot<UserCards>() = cards;
}

UserCards* InstalledUserCards()
{
    return slot<UserCards>();
}
