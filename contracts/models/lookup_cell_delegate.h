#pragma once

#include <QString>
#include <QStyledItemDelegate>

class Dataset;
class QAbstractItemModel;

// A grid column of a key field (a cost reason, an interval code) shown and chosen by the text of
// its list: the cell shows the list's text and edits with a drop-down whose choice goes into the
// key field of the grid's current row.
class LookupCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    LookupCellDelegate(Dataset* rows, const QString& keyField, QAbstractItemModel* list, int keyColumn, int listColumn,
                       QObject* parent);

    QString displayText(const QVariant& value, const QLocale& locale) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    int listRowOf(const QVariant& key) const;

    Dataset* m_rows;
    QString m_keyField;
    QAbstractItemModel* m_list;
    int m_keyColumn;
    int m_listColumn;
};
