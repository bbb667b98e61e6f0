#pragma once

#include <QString>
#include <QVariant>

#include <memory>

class Dataset;

// A dataset filter as the screens write it:  Name LIKE '%MÜ%' AND (Standort_ID = 3 OR istArchiv <> 0)
// Operators = <> != < > <= >= [NOT] LIKE, [NOT] IN (...), IS [NOT] NULL, AND, OR, NOT, UPPER()/LOWER(),
// parentheses; '%' and '*' are wildcards in LIKE. NULL equals only NULL, so "Ort <> 'Bonn'" and
// "Ort NOT IN ('Bonn')" keep rows without an Ort.
class FilterExpression {
public:
    // Throws DataError with the position of the fault on malformed text.
    explicit FilterExpression(const QString& text);
    ~FilterExpression();

    // Evaluates against the dataset's current (or peeked) record.
    bool matches(const Dataset& dataset, bool caseInsensitive) const;

    struct Node;

private:
    std::unique_ptr<Node> m_root;
};
