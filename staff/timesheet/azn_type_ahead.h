#pragma once

#include <QString>

#include <vector>

class Dataset;

// The case-folded texts one field of a read-only list holds, kept per row: a type-ahead over
// 100,000 customers decodes and folds each value once, not on every keystroke. Rows are told by
// their ids (Dataset::rowId), which a list read again renews, so nothing stale is compared.
class AznSuchTexte {
public:
    explicit AznSuchTexte(int fieldIndex) : m_field(fieldIndex) {}

    // The text of the row the dataset's accessors read now.
    const QString& text(const Dataset& dataset);
    // Folds every row's text now (an unfiltered list), so that no keystroke waits for it.
    void fill(Dataset& dataset);

private:
    int m_field;
    QString m_single; // a row older than the ones kept
    quint64 m_base = 0;
    std::vector<QString> m_texts;
};
