#pragma once

#include "data/dataset/dataset.h"
#include "data/dataset/field.h"
#include "data/session/global_lookup.h"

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

// The two lookups of a cost grid: the reason's name and the interval's text, by the row's
// interval field `intervallFeld`; none without the lookup module.
inline void AddKostenLookupFields(Dataset& kosten, const QString& intervallFeld)
{
    TDM_GlobalLookup* lookup = TDM_GlobalLookup::instance();
    if (!lookup)
        return;
    kosten.addField(ModelLookupField(QStringLiteral("Kosten_Grund_Bezeichnung"),
                                     &lookup->ADOQuery_Vertrag_KostenGruende(), QStringLiteral("Kosten_Grund"),
                                     QStringLiteral("Kosten_Grund"), QStringLiteral("Bezeichnung")));
    kosten.addField(ModelLookupField(QStringLiteral("Kosten_Intervall_Label"),
                                     &lookup->ClientDataSet_Vertrag_Zahlungsintervall(), intervallFeld,
                                     QStringLiteral("IntervallWertJetzt"), QStringLiteral("IntervallBez")));
}
