#pragma once

#include "components/calendar/db_date_time_picker.h"

class Dataset;

// A date picker of the contract editor on a date field, which may be empty.
inline void SetUpEditorDatePicker(TZorvDevDbDateTimePicker* picker, Dataset* dataset, const char* field)
{
    picker->SetFormat(QStringLiteral("dd.MM.yyyy"));
    picker->SetNullAllowed(true);
    picker->SetConfirmDelete(false);
    picker->SetDataField(QLatin1String(field));
    picker->SetDataSource(dataset);
}
