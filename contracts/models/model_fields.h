#pragma once

#include "data/dataset/field.h"

class Dataset;

// A lookup field of a model list: the text of `result` in `list` for the row's key.
inline FieldDef ModelLookupField(const QString& name, Dataset* list, const QString& keyField, const QString& listKey,
                                 const QString& result)
{
    FieldDef def;
    def.name = name;
    def.type = FieldType::String;
    def.size = 45;
    def.kind = FieldKind::Lookup;
    def.lookupDataset = list;
    def.keyFields = keyField;
    def.lookupKeyFields = listKey;
    def.lookupResultField = result;
    return def;
}
