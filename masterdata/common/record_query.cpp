/*
 * Prepares a dataset before it is opened; with UpdateMode::Immediate a post is not collected for a
 * later batch.
 */
#include "masterdata/common/record_query.h"

#include "data/dataset/dataset.h"

void SetUpRecordQuery(Dataset& query, QObject* owner, const QString& name, const QString& table,
                      const QString& keyField, const QStringList& updateFields)
{
    query.setObjectName(name);
    query.setParent(owner);
    query.setUpdateTable(table, keyField, updateFields);
    query.setUpdateMode(UpdateMode::Immediate);
}
