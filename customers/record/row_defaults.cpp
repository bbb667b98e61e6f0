#include "customers/record/row_defaults.h"

#include "data/dataset/dataset.h"

void BlankNullTexts(Dataset& rows)
{
    const bool inserting = rows.state() == DatasetState::Insert;
    if (!inserting && rows.state() != DatasetState::Edit)
        return;
    for (Field* field : rows.fields()) {
        const bool text = field->dataType() == FieldType::String || field->dataType() == FieldType::WideString;
        // An update writes only what changed: a NULL nobody touched stays out of it, or a stale
        // record would write '' over another workstation's value.
        if (field->isDataField() && text && field->isNull() && (inserting || field->hasNewValue()))
            field->setValue(QString());
    }
}
