/*
 * Builds the contract screens' date field, with calendar popup and day.month.year display, owned
 * by the given parent.
 */
#include "contracts/date_picker.h"

#include <QDateEdit>

QDateEdit* ContractsDatePicker(QWidget* parent, const char* objectName)
{
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(QLatin1String(objectName));
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    return picker;
}
