/*
 * Creates a date box that belongs to `parent` and carries a Latin-1 object name by which findChild
 * can reach it.
 */
#include "contracts/widgets/date_picker.h"

#include <QDateEdit>

#include "components/calendar/date_box.h"

QDateEdit* ContractsDatePicker(QWidget* parent, const char* objectName)
{
    auto* picker = new TDateBox(parent);
    picker->setObjectName(QLatin1String(objectName));
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    return picker;
}
