#include "customers/record/row_defaults.h"

#include "data/dataset/dataset.h"

void BlankNullTexts(Dataset& rows)
{
    if (rows.state() != DatasetState::Edit && rows.state() != DatasetState::Insert)
        return;
    for (Field* field : rows.fields()) {
        const bool text = field->dataType() == FieldType::String || field->dataType() == FieldType::WideString;
        if (field->isDataField() && text && field->isNull())
            field->setValue(QString());
    }
}
