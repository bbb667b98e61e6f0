#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>

#include "data/core/money.h"

class Dataset;

// The kinds of fields the SQL literal routines and the screens distinguish.
enum class FieldType {
    Integer,    // also small, word and auto-increment columns
    LargeInt,   // 64-bit
    Float,      // double, for measurements; never money
    Currency,   // Money, shown with the euro sign
    String,     // VARCHAR/CHAR
    WideString, // text typed in code as wide string
    Memo,       // TEXT columns
    Date,
    Time,
    DateTime,
    Boolean,
    Blob,
    Bcd, // exact DECIMAL column: Money, shown without the sign
};

enum class FieldKind {
    Data,       // a column of the dataset's rows
    Calculated, // filled by the dataset's OnCalcFields hook
    Lookup,     // looked up in another dataset by key fields
};

struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;
    FieldKind kind = FieldKind::Data;
    bool required = false;
    QString displayLabel;
    // Lookup fields: keyFields of this dataset match lookupKeyFields of lookupDataset.
    Dataset* lookupDataset = nullptr;
    QString keyFields;
    QString lookupKeyFields;
    QString lookupResultField;
};

// One field of a dataset; reads and writes the dataset's current record.
class Field {
public:
    Field(Dataset* dataset, int index, int slot, const FieldDef& def);

    Dataset* dataSet() const { return m_dataset; }
    const QString& fieldName() const { return m_def.name; }
    FieldType dataType() const { return m_def.type; }
    FieldKind fieldKind() const { return m_def.kind; }
    bool isDataField() const { return m_def.kind == FieldKind::Data; }
    int size() const { return m_def.size; }
    int index() const { return m_index; }
    int slot() const { return m_slot; } // storage slot of the row, -1 for lookup fields
    const FieldDef& definition() const { return m_def; }

    QString displayLabel() const { return m_def.displayLabel.isEmpty() ? m_def.name : m_def.displayLabel; }
    void setDisplayLabel(const QString& label) { m_def.displayLabel = label; }
    bool required() const { return m_def.required; }
    void setRequired(bool on) { m_def.required = on; }
    bool readOnly() const { return m_readOnly || m_def.kind != FieldKind::Data; }
    void setReadOnly(bool on) { m_readOnly = on; }
    bool visible() const { return m_visible; }
    void setVisible(bool on) { m_visible = on; }
    int displayWidth() const { return m_displayWidth; }
    void setDisplayWidth(int width) { m_displayWidth = width; }
    // Masks as in format_mask.h; empty: the German defaults.
    const QString& displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString& mask) { m_displayFormat = mask; }

    // The current record's value; an invalid QVariant is NULL.
    QVariant value() const;
    void setValue(const QVariant& value);
    bool isNull() const;
    void clear() { setValue(QVariant()); }

    QString asString() const;
    int asInteger() const;
    qint64 asLargeInt() const;
    double asFloat() const; // throws DataError for an amount: money is no double
    Money asMoney() const;  // zero for NULL; throws DataError for a field without amounts
    bool asBoolean() const;
    QDateTime asDateTime() const; // invalid for NULL
    QDate asDate() const;
    QTime asTime() const;
    void setAsString(const QString& text);
    void setAsInteger(int v) { setValue(v); }
    void setAsFloat(double v) { setValue(v); }
    void setMoney(Money v) { setValue(MoneyValue(v)); }
    void setAsDateTime(const QDateTime& v) { setValue(v.isValid() ? QVariant(v) : QVariant()); }

    // The value before the changes not yet written (or before the current edit).
    QVariant oldValue() const;
    // The value assigned since the last write; invalid when nothing was assigned.
    QVariant newValue() const;
    bool hasNewValue() const;

    // The value as a grid or label shows it.
    QString displayText() const;
    QString displayTextOf(const QVariant& value) const;

    // Converts to this field's storage type; throws DataError on text that does not fit.
    QVariant convert(const QVariant& value) const;

    std::function<void(Field&)> OnChange;
    std::function<void(Field&, const QVariant& newValue)> OnValidate;

private:
    friend class Dataset;
    Dataset* m_dataset;
    int m_index;
    int m_slot;
    FieldDef m_def;
    bool m_readOnly = false;
    bool m_visible = true;
    int m_displayWidth = 0;
    QString m_displayFormat;
};

// NULL in a row: an invalid variant or one holding a null value.
inline bool IsNullValue(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// A text lookup field: keyFields of its dataset ("A;B") match lookupKeyFields of the list.
FieldDef LookupFieldDef(const QString& name, int size, Dataset* list, const QString& keyFields,
                        const QString& lookupKeyFields, const QString& resultField);

// Normalises a value read from the server or a caller into the form rows store.
QVariant NormalizeFieldValue(FieldType type, const QVariant& value);
bool FieldValuesEqual(const QVariant& a, const QVariant& b);
