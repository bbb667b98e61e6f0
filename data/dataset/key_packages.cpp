/*
 * Cuts the key values of a dataset into packages and renders a package as SQL text. The
 * constructor does the whole walk and copies locations and keys, so the later methods no longer
 * touch the dataset. An index outside 0 to Count() - 1 still gives SQL text, one that selects
 * nothing.
 */
#include "data/dataset/key_packages.h"

#include "data/core/scope_guard.h"
#include "data/core/sql_literals.h"
#include "data/dataset/dataset.h"

TKeyPackages::TKeyPackages(Dataset& dataset, const QString& keyFieldName, const QString& sqlKeyColumn,
                           bool standortIdColumn, int packageSize)
    : m_keyFieldName(keyFieldName), m_sqlKeyColumn(sqlKeyColumn),
      m_locationColumn(standortIdColumn ? QStringLiteral("StandortID") : QStringLiteral("Standort_ID"))
{
    if (!dataset.active())
        return;
    Field& keyField = dataset.fieldByName(keyFieldName);
    Field& locationField = dataset.fieldByName(m_locationColumn);

    const QList<SortKey> oldSort = dataset.sortKeys();
    dataset.checkBrowseMode();
    const Bookmark oldPosition = dataset.bookmark();
    dataset.disableControls();
    // Sort, position and controls come back however the walk ends.
    ScopeGuard restore([&dataset, &oldSort, oldPosition] {
        // No exception may leave the clean-up, and enableControls() below must run even when
        // restoring fails, to pair with disableControls().
        try {
            dataset.setSortKeys(oldSort);
            if (dataset.bookmarkValid(oldPosition))
                dataset.gotoBookmark(oldPosition);
        } catch (...) {
        }
        dataset.enableControls();
    });

    // The loop compares a record with the newest package alone, so equal locations must stand
    // together.
    dataset.setIndexFieldNames(m_locationColumn);
    TKeyPackage* current = nullptr;
    for (dataset.first(); !dataset.eof(); dataset.next()) {
        const int location = locationField.asInteger();
        // With packageSize 2, locations 3, 3, 3, 5 give packages of 2, 1 and 1 keys. A size of 0
        // or less gives each key its own package.
        if (!current || current->locationId != location || current->keys.size() >= packageSize) {
            m_packages.push_back(TKeyPackage{location, {}});
            // push_back may move the elements, so the pointer is taken anew.
            current = &m_packages.back();
        }
        current->keys << keyField.asString();
    }
}

bool TKeyPackages::hasKeys(int index) const
{
    return index >= 0 && index < Count() && !m_packages[index].keys.isEmpty();
}

QString TKeyPackages::GetSqlCondition(int index, const QString& alias) const
{
    if (!hasKeys(index))
        return QStringLiteral("0");
    const QString prefix = alias.isEmpty() ? QString() : alias + u'.';
    const QString keyColumn = m_sqlKeyColumn.isEmpty() ? m_keyFieldName : m_sqlKeyColumn;
    return prefix + m_locationColumn + u'=' + QString::number(m_packages[index].locationId) + QStringLiteral(" AND ") +
           prefix + keyColumn + GetInList(index);
}

QString TKeyPackages::GetInList(int index) const
{
    // An empty IN() would be a syntax error; NULL matches nothing.
    if (!hasKeys(index))
        return QStringLiteral(" IN(NULL)");
    QStringList quoted;
    quoted.reserve(m_packages[index].keys.size());
    for (const QString& key : m_packages[index].keys)
        quoted << sqlfString(key);
    return QStringLiteral(" IN(") + quoted.join(u',') + u')';
}
