#include "data/dataset/field_link.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>

#include <algorithm>

#include "data/core/db_error.h"
#include "data/core/scope_guard.h"
#include "data/core/typed_dates.h"

namespace {
// The most characters a text field takes (its column's width); 0 when no limit is known.
int typedTextLimit(const Field* f)
{
    if (!f || !f->isDataField())
        return 0;
    switch (f->dataType()) {
    case FieldType::String:
    case FieldType::WideString:
    case FieldType::Memo:
        return f->size();
    default:
        return 0;
    }
}

// The server counts characters, not UTF-16 units: an emoji is one.
qsizetype characterCount(const QString& text)
{
    return text.size() - std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLowSurrogate(); });
}

// Text longer than its column fails at the server; say so before, with the field and its limit.
void refuseOverlongText(const Field* f, const QVariant& value)
{
    const int limit = typedTextLimit(f);
    if (limit <= 0 || value.typeId() != QMetaType::QString)
        return;
    const qsizetype length = characterCount(value.toString());
    if (length > limit) {
        throw DataError(QStringLiteral("Der Text im Feld „%1“ ist zu lang: höchstens %2 Zeichen (jetzt %3).")
                            .arg(f->displayLabel())
                            .arg(limit)
                            .arg(length));
    }
}
bool isDateField(const Field* f)
{
    return f && (f->dataType() == FieldType::Date || f->dataType() == FieldType::DateTime);
}

// A date typed into a text box is read whole, TT.MM.JJJJ: a shorter year is no date here, so
// nothing reaches the field that the user did not type. Other text the field reads itself, or
// names as no date of its own.
QVariant typedDate(const Field* f, const QString& text)
{
    const TypedDate read = ReadTypedDate(text);
    switch (read.kind) {
    case TypedDate::Kind::Empty:
        return {};
    case TypedDate::Kind::Incomplete:
        throw DataError(TypedDateMessage(text, read));
    case TypedDate::Kind::Complete:
        if (f->dataType() == FieldType::DateTime)
            return QDateTime(read.date, read.time.isValid() ? read.time : QTime(0, 0));
        return read.date;
    case TypedDate::Kind::Impossible:
        break;
    }
    return text;
}
} // namespace

FieldLink::FieldLink(QWidget* editor, Dataset* dataset, const QString& fieldName, QObject* parent)
    : QObject(parent ? parent : editor), m_editor(editor)
{
    // Before the link shows a first value under the field's limit.
    if (auto* e = qobject_cast<QLineEdit*>(editor))
        m_editorMaxLength = e->maxLength();
    m_link.OnDataChange = [this] { refresh(); };
    m_link.OnUpdateData = [this] { commit(); };
    m_link.setFieldName(fieldName);
    m_link.setDataSource(dataset);
    connect(dataset, &Dataset::stateChanged, this, &FieldLink::updateReadOnly);

    if (auto* e = qobject_cast<QLineEdit*>(editor)) {
        connect(e, &QLineEdit::textEdited, this, &FieldLink::userEdited);
    } else if (auto* e = qobject_cast<QPlainTextEdit*>(editor)) {
        connect(e, &QPlainTextEdit::textChanged, this, &FieldLink::userEdited);
    } else if (auto* e = qobject_cast<QTextEdit*>(editor)) {
        connect(e, &QTextEdit::textChanged, this, &FieldLink::userEdited);
    } else if (auto* e = qobject_cast<QCheckBox*>(editor)) {
        connect(e, &QCheckBox::toggled, this, [this] {
            userEdited();
            commit(); // a click is a complete change
        });
    } else if (auto* e = qobject_cast<QComboBox*>(editor)) {
        connect(e, &QComboBox::currentIndexChanged, this, [this] {
            userEdited();
            commit();
        });
        if (e->isEditable())
            connect(e, &QComboBox::editTextChanged, this, &FieldLink::userEdited);
    } else if (auto* e = qobject_cast<QSpinBox*>(editor)) {
        connect(e, &QSpinBox::valueChanged, this, &FieldLink::userEdited);
    } else if (auto* e = qobject_cast<QDoubleSpinBox*>(editor)) {
        connect(e, &QDoubleSpinBox::valueChanged, this, &FieldLink::userEdited);
    } else if (auto* e = qobject_cast<QDateTimeEdit*>(editor)) {
        connect(e, &QDateTimeEdit::dateTimeChanged, this, &FieldLink::userEdited);
    }
    editor->installEventFilter(this);
    updateReadOnly();
    refresh();
}

FieldLink::~FieldLink() = default;

void FieldLink::setCheckValues(const QVariant& checked, const QVariant& unchecked)
{
    m_checkedValue = checked;
    m_uncheckedValue = unchecked;
    refresh();
}

void FieldLink::setListSource(QAbstractItemModel* model, int keyColumn, int listColumn)
{
    if (m_listModel)
        disconnect(m_listModel, nullptr, this, nullptr);
    m_listModel = model;
    if (model) {
        // Connected after the box's own handlers, so the "after" signals reach us once the box
        // has settled on its new row.
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &FieldLink::listChanging);
        connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, &FieldLink::listChanging);
        connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, &FieldLink::listChanging);
        connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, &FieldLink::listChanging);
    }
    m_keyColumn = keyColumn;
    m_listColumn = listColumn;
    if (auto* box = qobject_cast<QComboBox*>(m_editor.data())) {
        ScopedValue updating(m_updating, true);
        box->setModel(model);
        box->setModelColumn(listColumn);
    }
    if (model) {
        connect(model, &QAbstractItemModel::modelReset, this, &FieldLink::listChanged);
        connect(model, &QAbstractItemModel::rowsInserted, this, &FieldLink::listChanged);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &FieldLink::listChanged);
        connect(model, &QAbstractItemModel::layoutChanged, this, &FieldLink::listChanged);
        connect(model, &QAbstractItemModel::columnsInserted, this, &FieldLink::showListColumn);
    }
    refresh();
}

void FieldLink::showListColumn()
{
    // The box's list ignores a column its model does not have yet (a list read after the link):
    // it would draw the keys in a strip with no room for a row.
    auto* box = qobject_cast<QComboBox*>(m_editor.data());
    if (!box || !m_listModel || m_listColumn >= m_listModel->columnCount())
        return;
    const auto* list = qobject_cast<const QListView*>(box->view());
    if (list && list->modelColumn() == m_listColumn)
        return;
    ScopedValue updating(m_updating, true);
    box->setModelColumn(m_listColumn);
}

void FieldLink::listChanging()
{
    m_listChanging = true;
}

void FieldLink::listChanged()
{
    m_listChanging = false;
    showListColumn();
    refresh();
}

void FieldLink::userEdited()
{
    if (m_updating || m_listChanging)
        return;
    Field* f = field();
    if (!f || f->readOnly())
        return;
    try {
        if (m_link.edit())
            m_link.setModified(true);
    } catch (const DataError&) {
        refresh();
    } catch (const AbortOperation&) {
        refresh();
    }
}

void FieldLink::commit()
{
    if (!m_link.modified() || m_updating || !m_link.editing())
        return;
    QVariant value = editorValue();
    // Refused before the field takes it: the editor keeps the text and stays modified.
    refuseOverlongText(field(), value);
    if (qobject_cast<QLineEdit*>(m_editor.data()) && isDateField(field()))
        value = typedDate(field(), value.toString());
    ScopedValue updating(m_updating, true);
    m_link.write(value);
}

void FieldLink::refresh()
{
    if (m_updating || !m_editor)
        return;
    m_link.setModified(false);
    Field* f = field();
    {
        ScopedValue updating(m_updating, true);
        setEditorValue(f && !m_link.dataSource()->isEmpty() ? f->value() : QVariant());
    }
    updateReadOnly();
}

void FieldLink::updateReadOnly()
{
    if (!m_editor)
        return;
    Field* f = field();
    const bool readOnly = !f || f->readOnly() || m_link.dataSource()->readOnly();
    if (auto* e = qobject_cast<QLineEdit*>(m_editor.data()))
        e->setReadOnly(readOnly);
    else if (auto* e = qobject_cast<QPlainTextEdit*>(m_editor.data()))
        e->setReadOnly(readOnly);
    else if (auto* e = qobject_cast<QTextEdit*>(m_editor.data()))
        e->setReadOnly(readOnly);
    else if (auto* e = qobject_cast<QAbstractSpinBox*>(m_editor.data()))
        e->setReadOnly(readOnly);
}

int FieldLink::lineEditLimit(const QString& shown) const
{
    const int limit = typedTextLimit(field());
    if (limit <= 0)
        return m_editorMaxLength;
    // A longer value (one the program set) is still shown whole; typing cannot make it longer.
    return std::min(m_editorMaxLength, std::max(limit, static_cast<int>(shown.size())));
}

QVariant FieldLink::editorValue() const
{
    QWidget* w = m_editor.data();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        return e->toPlainText();
    if (auto* e = qobject_cast<QTextEdit*>(w))
        return e->toPlainText();
    if (auto* e = qobject_cast<QCheckBox*>(w)) {
        if (m_checkedValue.isValid() || m_uncheckedValue.isValid())
            return e->isChecked() ? m_checkedValue : m_uncheckedValue;
        return e->isChecked() ? 1 : 0;
    }
    if (auto* e = qobject_cast<QComboBox*>(w)) {
        if (m_listModel) {
            const int row = e->currentIndex();
            if (row < 0)
                return {};
            return m_listModel->data(m_listModel->index(row, m_keyColumn), Qt::EditRole);
        }
        return e->currentText();
    }
    if (auto* e = qobject_cast<QSpinBox*>(w))
        return e->value();
    if (auto* e = qobject_cast<QDoubleSpinBox*>(w))
        return e->value();
    if (auto* e = qobject_cast<QDateEdit*>(w))
        return e->date();
    if (auto* e = qobject_cast<QTimeEdit*>(w))
        return e->time();
    if (auto* e = qobject_cast<QDateTimeEdit*>(w))
        return e->dateTime();
    return {};
}

void FieldLink::setEditorValue(const QVariant& value)
{
    QWidget* w = m_editor.data();
    Field* f = field();
    const QString text = f ? f->displayTextOf(value) : QString();
    const bool null = IsNullValue(value);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // Editors show the plain value, not a display mask.
        const QString shown = null ? QString() : (f && f->dataType() == FieldType::String ? value.toString() : text);
        // The limit of the new field grows before the text arrives and shrinks after it: no text
        // is cut on the way.
        const int limit = lineEditLimit(shown);
        if (limit > e->maxLength())
            e->setMaxLength(limit);
        e->setText(shown);
        e->setMaxLength(limit);
    } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
        e->setPlainText(null ? QString() : value.toString());
    } else if (auto* e = qobject_cast<QTextEdit*>(w)) {
        e->setPlainText(null ? QString() : value.toString());
    } else if (auto* e = qobject_cast<QCheckBox*>(w)) {
        if (m_checkedValue.isValid())
            e->setChecked(!null && FieldValuesEqual(f ? f->convert(m_checkedValue) : m_checkedValue, value));
        else
            e->setChecked(!null && value.toBool());
    } else if (auto* e = qobject_cast<QComboBox*>(w)) {
        if (m_listModel) {
            int found = -1;
            for (int r = 0; r < m_listModel->rowCount() && !null; ++r) {
                if (FieldValuesEqual(m_listModel->data(m_listModel->index(r, m_keyColumn), Qt::EditRole).toString(),
                                     value.toString())) {
                    found = r;
                    break;
                }
            }
            e->setCurrentIndex(found);
        } else if (e->isEditable()) {
            e->setEditText(null ? QString() : value.toString());
        } else {
            e->setCurrentIndex(null ? -1 : e->findText(value.toString()));
        }
    } else if (auto* e = qobject_cast<QSpinBox*>(w)) {
        e->setValue(null ? 0 : value.toInt());
    } else if (auto* e = qobject_cast<QDoubleSpinBox*>(w)) {
        e->setValue(null ? 0.0 : value.toDouble());
    } else if (auto* e = qobject_cast<QDateEdit*>(w)) {
        e->setDate(null ? e->minimumDate() : value.toDate());
    } else if (auto* e = qobject_cast<QTimeEdit*>(w)) {
        e->setTime(null ? QTime(0, 0) : value.toTime());
    } else if (auto* e = qobject_cast<QDateTimeEdit*>(w)) {
        e->setDateTime(null ? e->minimumDateTime() : value.toDateTime());
    } else if (auto* e = qobject_cast<QLabel*>(w)) {
        e->setText(text);
    }
}

bool FieldLink::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor && event->type() == QEvent::FocusOut && m_link.modified()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        try {
            commit();
        } catch (const DataError& e) {
            // The value stays in the editor (still marked modified); the post reports it. A typed
            // date that is no date keeps the user in the box at once, once the focus has moved on.
            if (qobject_cast<QLineEdit*>(m_editor.data()) && isDateField(field()) && reason != Qt::PopupFocusReason &&
                reason != Qt::ActiveWindowFocusReason)
                KeepUserInBox(static_cast<QLineEdit*>(m_editor.data()), e.message(), true);
        }
    }
    return QObject::eventFilter(watched, event);
}
