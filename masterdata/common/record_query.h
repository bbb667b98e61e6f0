#pragma once

#include <QString>
#include <QStringList>

#include "data/dataset/dataset_helpers.h"

class Dataset;
class QObject;

// The query of a record screen: named (openers and rights find it by name), owned by the screen
// and written back at every post to the table by its key (only the update fields, when given).
void SetUpRecordQuery(Dataset& query, QObject* owner, const QString& name, const QString& table,
                      const QString& keyField, const QStringList& updateFields = {});
