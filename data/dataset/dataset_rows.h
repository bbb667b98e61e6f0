#pragma once

// The rows a dataset keeps (shared by the dataset's own sources only).

#include <memory>
#include <vector>

#include "data/dataset/dataset.h"
#include "data/dataset/dataset_row_values.h"

struct Dataset::RowChange {
    PackedRowValues original; // empty for inserted rows
    std::vector<bool> assigned;
};

struct Dataset::Row {
    PackedRowValues values;
    std::unique_ptr<RowChange> change;
    UpdateStatus status = UpdateStatus::Unmodified;
    quint64 id = 0;
};
