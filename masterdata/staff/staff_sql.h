#pragma once

#include <QString>
#include <QStringList>

class TZorvDevDynFrameSQL;

// The statements of the staff list and the staff member's form. The form writes its row through
// its dataset by the key.

// The list's columns and archive column for the list statement builder, and the list searched
// for the text (archived members too with `archiveSearch`), by name.
QStringList StaffListFields();
QStringList StaffListArchiveFields();
QString SqlStaffList(TZorvDevDynFrameSQL& builder, const QStringList& searchFields, const QString& text,
                     bool archiveSearch);
// The pick lists of salutations and titles, by name.
QString SqlSalutations();
QString SqlTitles();
// The current row of the staff member.
QStringList SqlStaffMember(const QString& mitarbeiterId);
// The member's contacts with the name of their kind.
QStringList SqlStaffContacts(const QString& mitarbeiterId);
