/*
 * Turns the sort text into an ordered list of keys, the leftmost first, and hands the whole list
 * to the dataset in one call.
 */
#include "components/grid/grid_sort_text.h"

#include "data/dataset/dataset.h"

void ApplyGridSortText(Dataset& dataset, const QString& sortText)
{
    QList<SortKey> keys;
    for (const QString& part : sortText.split(u',', Qt::SkipEmptyParts)) {
        QString entry = part.trimmed();
        bool descending = false;
        // Splitting at the last blank lets a field name hold blanks: "Order No DESC" sorts "Order
        // No" descending.
        const qsizetype blank = entry.lastIndexOf(u' ');
        if (blank > 0) {
            const QString direction = entry.mid(blank + 1);
            if (direction.compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0) {
                descending = true;
                entry.truncate(blank);
            } else if (direction.compare(QLatin1String("ASC"), Qt::CaseInsensitive) == 0) {
                entry.truncate(blank);
            }
        }
        keys << SortKey{entry.trimmed(), descending};
    }
    dataset.setSortKeys(keys);
}
