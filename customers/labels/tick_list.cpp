#include "customers/labels/tick_list.h"

#include "data/core/db_error.h"
#include "data/dataset/dataset.h"

void KeepTicksUntilApplied(Dataset& list, std::function<void(DbConnection& db, Dataset& row, bool ticked)> write)
{
    list.setUpdateMode(UpdateMode::Cached);
    list.BeforeUpdateRecord = [write = std::move(write)](Dataset& row, UpdateKind kind) {
        if (kind != UpdateKind::Modify)
            return true; // rows are never added or removed here
        const Field& sel = row.fieldByName(QStringLiteral("SEL"));
        const bool ticked = sel.asInteger() != 0;
        if (ticked == (sel.oldValue().toInt() != 0))
            return true;
        DbConnection* db = row.connection();
        if (!db)
            throw DataError(QStringLiteral("Keine Datenbankverbindung vorhanden."));
        write(*db, row, ticked);
        return true;
    };
}

void ToggleTick(Dataset& list, const QList<std::pair<QString, QVariant>>& workingFields)
{
    Field& sel = list.fieldByName(QStringLiteral("SEL"));
    list.edit();
    sel.setValue(sel.asInteger() == 0 ? 1 : 0);
    for (const auto& [name, value] : workingFields)
        list.fieldByName(name).setValue(value);
    list.post();
}
