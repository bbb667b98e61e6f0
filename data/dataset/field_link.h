#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "data/dataset/dataset.h"
#include "data/dataset/field_data_link.h"

class QAbstractItemModel;

// Binds an editor widget to a field: shows the current record's value, starts editing
// when the user changes the widget, and hands its value to the field when the dataset
// asks (before a post) or the widget loses the focus.
// Supported: QLineEdit, QPlainTextEdit, QTextEdit, QCheckBox, QComboBox, QSpinBox,
// QDoubleSpinBox, QDateEdit/QTimeEdit/QDateTimeEdit and QLabel (display only).
// Text fields of a known size (the column's width) bound a line edit's length; any other
// editor whose text is longer than the field is refused when its value is handed over, and
// keeps its text. A line edit on a date field takes a date typed whole (TT.MM.JJJJ); other text
// keeps the user in the box with a message and refuses the post.
class FieldLink : public QObject {
    Q_OBJECT
public:
    FieldLink(QWidget* editor, Dataset* dataset, const QString& fieldName, QObject* parent = nullptr);
    ~FieldLink() override;

    QWidget* editor() const { return m_editor; }
    Dataset* dataset() const { return m_link.dataSource(); }
    Field* field() const { return m_link.field(); }

    // Check boxes: the field values for checked and unchecked (empty: the Boolean 1/0).
    void setCheckValues(const QVariant& checked, const QVariant& unchecked);
    const QVariant& checkedValue() const { return m_checkedValue; }
    const QVariant& uncheckedValue() const { return m_uncheckedValue; }
    // Combo boxes: pick from a list model; the field stores keyColumn, the box shows listColumn.
    // A list that is read again, grows or shrinks changes nothing in the field: the box shows the
    // field's value again (the box's own pick of a first row is no choice of the user).
    void setListSource(QAbstractItemModel* model, int keyColumn, int listColumn);

    // Shows the field's value (the dataset calls this on every record change).
    void refresh();
    // Writes the widget's value into the field when the user changed it.
    void commit();
    bool modified() const { return m_link.modified(); }

private:
    void userEdited();
    void listChanging();
    void listChanged();
    void showListColumn();
    QVariant editorValue() const;
    void setEditorValue(const QVariant& value);
    void updateReadOnly();
    // The line edit's length limit while it shows `shown`.
    int lineEditLimit(const QString& shown) const;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QPointer<QWidget> m_editor;
    FieldDataLink m_link;
    QVariant m_checkedValue;
    QVariant m_uncheckedValue;
    QPointer<QAbstractItemModel> m_listModel;
    int m_keyColumn = 0;
    int m_listColumn = 0;
    int m_editorMaxLength = 0; // the line edit's own limit, before the field's size
    bool m_updating = false;
    bool m_listChanging = false;
};
