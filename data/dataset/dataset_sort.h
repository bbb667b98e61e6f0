#pragma once

#include <QVariant>

#include <cstdint>
#include <functional>
#include <vector>

#include "data/dataset/field.h"

// Ordering of dataset rows: NULL first, numbers and dates by value, texts in German order
// without regard to case.
int CompareSortValues(const QVariant& a, const QVariant& b, FieldType type);

struct SortKeySpec {
    FieldType type = FieldType::String;
    bool descending = false;
};

// The stable order of `count` rows under the keys, as CompareSortValues would give it;
// value(row, key) reads a row's value of a key; with concurrentReads it may be called from
// several threads at once. Each key is read once per row and turned into a number first
// (texts into their rank in German order), so that a hundred thousand rows sort in a
// few dozen milliseconds.
std::vector<std::uint32_t> SortOrder(size_t count, const std::vector<SortKeySpec>& keys,
                                     const std::function<QVariant(size_t row, size_t key)>& value,
                                     bool concurrentReads = false);
