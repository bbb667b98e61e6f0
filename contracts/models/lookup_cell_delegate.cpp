/*
 * Translates between the key held in a dataset field and the text a list model shows for it.
 * Painting and opening the editor both find the list row by the same search over the keys. A
 * choice goes the other way: the key of the picked list row is written to the dataset field, past
 * the view's own model. The index passed by the view is ignored, so the edited cell must lie in
 * the dataset's current row.
 */
#include "contracts/models/lookup_cell_delegate.h"

#include <QAbstractItemModel>
#include <QComboBox>

#include "data/dataset/dataset.h"
#include "data/dataset/dataset_helpers.h"

LookupCellDelegate::LookupCellDelegate(Dataset* rows, const QString& keyField, QAbstractItemModel* list, int keyColumn,
                                       int listColumn, QObject* parent)
    : QStyledItemDelegate(parent), m_rows(rows), m_keyField(keyField), m_list(list), m_keyColumn(keyColumn),
      m_listColumn(listColumn)
{
}

// Compares keys as text, so a numeric 3 matches an entry "3"; the first match wins.
int LookupCellDelegate::listRowOf(const QVariant& key) const
{
    for (int row = 0; row < m_list->rowCount(); ++row) {
        if (m_list->index(row, m_keyColumn).data(Qt::EditRole).toString() == key.toString())
            return row;
    }
    return -1;
}

QString LookupCellDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    const int row = listRowOf(value);
    return row < 0 ? QStyledItemDelegate::displayText(value, locale)
                   : m_list->index(row, m_listColumn).data(Qt::DisplayRole).toString();
}

QWidget* LookupCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* box = new QComboBox(parent);
    box->setModel(m_list);
    box->setModelColumn(m_listColumn);
    return box;
}

void LookupCellDelegate::setEditorData(QWidget* editor, const QModelIndex&) const
{
    auto* box = static_cast<QComboBox*>(editor);
    // An unknown key gives -1, which opens the box with nothing selected.
    box->setCurrentIndex(listRowOf(m_rows->fieldByName(m_keyField).value()));
}

void LookupCellDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const
{
    const int row = static_cast<QComboBox*>(editor)->currentIndex();
    if (row < 0)
        return;
    const QVariant key = m_list->index(row, m_keyColumn).data(Qt::EditRole);
    if (!IsEditing(*m_rows))
        m_rows->edit();
    m_rows->fieldByName(m_keyField).setValue(key);
}
