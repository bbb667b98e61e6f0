/*
 * Reads the rows of a statement into memory and serves their values, old values and edits through
 * typed fields. open() and refresh() both go through loadRows(), which makes fields from the
 * columns if none are defined and packs each row into one block addressed by the fields' slots.
 * The visible rows are a separate list of pointers, m_view, which has to be rebuilt or cleared
 * whenever the rows are replaced. Reads and writes of a field end in currentValue() and
 * setCurrentValue(), which first look for a row being calculated and then turn to the current one.
 * Signals are held back while controls are disabled, and enableControls() makes up for them with
 * one full reset.
 */
#include "data/dataset/dataset.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/money.h"
#include "data/core/scope_guard.h"
#include "data/core/sql_literals.h"
#include "data/dataset/dataset_rows.h"
#include "data/dataset/dataset_sort.h"
#include "data/dataset/filter_expression.h"

namespace {
// MySQL type codes of TEXT/BLOB columns as QMYSQL reports them.
bool isLongTextType(int mysqlType)
{
    return mysqlType == 249 || mysqlType == 250 || mysqlType == 251 || mysqlType == 252;
}

FieldType fieldTypeOf(const QSqlField& f)
{
    switch (f.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return FieldType::Integer;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return FieldType::LargeInt;
    case QMetaType::Double:
    case QMetaType::Float:
        // DECIMAL columns of two places hold amounts (MySQL codes 0 and 246).
        if ((f.typeID() == 0 || f.typeID() == 246) && f.precision() == 2)
            return FieldType::Bcd;
        return FieldType::Float;
    case QMetaType::QDate:
        return FieldType::Date;
    case QMetaType::QTime:
        return FieldType::Time;
    case QMetaType::QDateTime:
        return FieldType::DateTime;
    case QMetaType::Bool:
        return FieldType::Boolean;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    default:
        // Types not listed above are kept as text; the column's type code decides between Memo and
        // String.
        return isLongTextType(f.typeID()) ? FieldType::Memo : FieldType::String;
    }
}

// The command's rows, one at a time as they come where asked and the command has no parameters.
QSqlQuery runDatasetCommand(DbConnection& conn, const QString& sql, const QVariantList& params, bool rowByRow)
{
    return rowByRow && params.isEmpty() ? conn.runRowByRow(sql) : conn.run(sql, params, true);
}

int fieldSizeOf(const QSqlField& f, FieldType type)
{
    if (type != FieldType::String)
        return 0;
    // A reported length of 200 bytes becomes a size of 50 characters, while 30, not divisible by
    // 4, is kept as it is. A negative length becomes 0.
    const int length = f.length();
    // Lengths arrive in bytes of the utf8mb4 character set.
    return length > 0 && length % 4 == 0 ? length / 4 : std::max(length, 0);
}

// The value is already in the form rows store for the field type (the common case when
// reading): NormalizeFieldValue would hand it back unchanged.
bool hasStorageType(FieldType type, const QVariant& v)
{
    const void* data = v.constData();
    switch (type) {
    case FieldType::Integer:
        return v.typeId() == QMetaType::Int;
    case FieldType::LargeInt:
        return v.typeId() == QMetaType::LongLong;
    case FieldType::Float:
        return v.typeId() == QMetaType::Double;
    case FieldType::Currency:
    case FieldType::Bcd:
        return IsMoneyValue(v);
    case FieldType::String:
    case FieldType::WideString:
    case FieldType::Memo:
        return v.typeId() == QMetaType::QString;
    case FieldType::Date:
        return v.typeId() == QMetaType::QDate && static_cast<const QDate*>(data)->isValid();
    case FieldType::DateTime:
        return v.typeId() == QMetaType::QDateTime && static_cast<const QDateTime*>(data)->isValid();
    // Types without a case here, such as Boolean, Time and Blob, answer false and so go through
    // NormalizeFieldValue().
    default:
        return false;
    }
}

QString keyText(const QVariant& v, bool caseInsensitive)
{
    // A control character stands for NULL, so that a NULL key does not match an empty string.
    if (IsNullValue(v))
        return QStringLiteral("\x1e");
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(Qt::ISODate);
    case QMetaType::Double: {
        const double d = v.toDouble();
        // Whole doubles are written like integers, so 5.0 gives "5" and matches an integer key 5.
        // The limit of 1e15 keeps the cast exact and well inside qint64.
        if (d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', 15);
    }
    default:
        return caseInsensitive ? v.toString().toLower() : v.toString();
    }
}
} // namespace

QString JoinKeyValues(const QVariantList& values, bool caseInsensitive)
{
    QString key;
    // The separator after each value keeps neighbouring values apart: "ab", "c" and "a", "bc"
    // would otherwise join to the same key.
    for (const QVariant& v : values) {
        key += keyText(v, caseInsensitive);
        key += QChar(0x1f);
    }
    return key;
}

Dataset::Dataset(QObject* parent) : QObject(parent) {}

Dataset::~Dataset() = default;

// ---------------------------------------------------------------- structure

Field& Dataset::addField(const FieldDef& def)
{
    // Rows are stored as blocks of m_slotCount values, so a new slot would not fit the rows
    // already held.
    if (active())
        throw DataError(QStringLiteral("Felder können einer geöffneten Datenmenge nicht hinzugefügt werden."));
    if (findField(def.name))
        throw DataError(QStringLiteral("Feld '%1' ist bereits vorhanden.").arg(def.name));
    // Lookup fields are worked out on each read and own no storage, hence slot -1. Data and
    // calculated fields take the next free slot, so a field's slot can be lower than its index.
    const int slot = def.kind == FieldKind::Lookup ? -1 : m_slotCount++;
    m_fields.push_back(std::make_unique<Field>(this, static_cast<int>(m_fields.size()), slot, def));
    return *m_fields.back();
}

Field& Dataset::addField(const QString& name, FieldType type, int size, FieldKind kind)
{
    FieldDef def;
    def.name = name;
    def.type = type;
    def.size = size;
    def.kind = kind;
    return addField(def);
}

void Dataset::clearFields()
{
    // Closing first frees the rows, whose values are laid out by the slots of the fields removed
    // here.
    close();
    m_fields.clear();
    m_slotCount = 0;
}

Field* Dataset::findField(const QString& name) const
{
    for (const auto& f : m_fields) {
        if (f->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    }
    return nullptr;
}

Field& Dataset::fieldByName(const QString& name) const
{
    Field* f = findField(name);
    if (!f)
        throw DataError(messageOwner() + QStringLiteral("Feld '%1' nicht gefunden").arg(name));
    return *f;
}

QList<Field*> Dataset::fields() const
{
    QList<Field*> list;
    list.reserve(static_cast<qsizetype>(m_fields.size()));
    for (const auto& f : m_fields)
        list << f.get();
    return list;
}

QStringList Dataset::fieldNames() const
{
    QStringList names;
    for (const auto& f : m_fields)
        names << f->fieldName();
    return names;
}

std::vector<Field*> Dataset::resolveFields(const QString& names) const
{
    std::vector<Field*> result;
    // The names are separated by semicolons, and blanks around them are ignored. An unknown name
    // throws from fieldByName().
    for (const QString& name : names.split(u';', Qt::SkipEmptyParts))
        result.push_back(&fieldByName(name.trimmed()));
    return result;
}

// ---------------------------------------------------------------- source

DbConnection* Dataset::connection() const
{
    return m_connection ? m_connection : DbConnection::main();
}

void Dataset::setCommandText(const QString& sql)
{
    m_commandText = sql;
}

QString Dataset::messageOwner() const
{
    return objectName().isEmpty() ? QString() : objectName() + QStringLiteral(": ");
}

void Dataset::checkActive() const
{
    if (!active())
        throw DataError(messageOwner() + QStringLiteral("Operation bei geschlossener Datenmenge nicht ausführbar"));
}

void Dataset::checkEditing() const
{
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert)
        throw DataError(messageOwner() + QStringLiteral("Datenmenge nicht im Bearbeitungs- oder Einfügemodus"));
}

void Dataset::setState(DatasetState state)
{
    if (m_state == state)
        return;
    m_state = state;
    // A change made while controls are disabled is not lost to listeners, because enableControls()
    // emits stateChanged again.
    if (!controlsDisabled())
        Q_EMIT stateChanged();
}

// ---------------------------------------------------------------- open and close

void Dataset::loadRows()
{
    // Replaces the fields' columns and the rows, but leaves m_view, the cursor and the final state
    // to the caller. open() and refresh() therefore rebuild the view straight afterwards.
    DbConnection* conn = connection();
    if (!conn)
        throw DataError(QStringLiteral("Keine Datenbankverbindung vorhanden."));
    QSqlQuery query = runDatasetCommand(*conn, m_commandText, m_params, m_rowByRow);
    // DECIMAL (and DOUBLE) values as the server's text, so that amounts never pass through double.
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    const QSqlRecord record = query.record();

    // Data fields defined beforehand restrict what is read. Calculated and lookup fields alone do
    // not count, so the columns are then still turned into fields.
    bool hasDataFields = false;
    for (const auto& f : m_fields)
        hasDataFields = hasDataFields || f->isDataField();
    if (!hasDataFields) {
        // Fields from the columns, in front of any calculated and lookup fields.
        std::vector<std::unique_ptr<Field>> defined = std::move(m_fields);
        // Slots are numbered afresh because the columns come first. With columns A and B and a
        // calculated C, A and B get slots 0 and 1, and C moves from 0 to 2.
        m_fields.clear();
        m_slotCount = 0;
        for (int i = 0; i < record.count(); ++i) {
            const QSqlField sf = record.field(i);
            FieldDef def;
            def.name = sf.name();
            def.type = fieldTypeOf(sf);
            def.size = fieldSizeOf(sf, def.type);
            addField(def);
        }
        for (auto& f : defined) {
            f->m_index = static_cast<int>(m_fields.size());
            f->m_slot = f->fieldKind() == FieldKind::Lookup ? -1 : m_slotCount++;
            m_fields.push_back(std::move(f));
        }
        m_autoFields = true;
    }

    struct Column {
        int column;
        int slot;
        FieldType type;
    };
    std::vector<Column> columns;
    for (const auto& f : m_fields) {
        if (!f->isDataField())
            continue;
        // Columns are matched by name, so their order in the statement does not matter. A missing
        // one throws before m_rows is touched.
        const int c = record.indexOf(f->fieldName());
        if (c < 0)
            throw DataError(QStringLiteral("Feld '%1' nicht gefunden").arg(f->fieldName()));
        columns.push_back({c, f->slot(), f->dataType()});
    }

    const bool calc = OnCalcFields && std::any_of(m_fields.begin(), m_fields.end(), [](const auto& f) {
                          return f->fieldKind() == FieldKind::Calculated;
                      });
    // From here on m_view may point to freed rows, so nothing may read it until the caller has
    // rebuilt or cleared it.
    m_rows.clear();
    m_deleted.clear();
    // Values go straight from the query into one block per row; slots without a column
    // (calculated fields) start as NULL.
    std::vector<int> columnOfSlot(static_cast<size_t>(m_slotCount), -1);
    std::vector<FieldType> typeOfSlot(static_cast<size_t>(m_slotCount), FieldType::String);
    for (const Column& c : columns) {
        columnOfSlot[static_cast<size_t>(c.slot)] = c.column;
        typeOfSlot[static_cast<size_t>(c.slot)] = c.type;
    }
    // The size is -1 when the driver cannot tell it in advance, so it serves as a hint for
    // reserving and not as the loop limit.
    const int size = query.size();
    if (size > 0)
        m_rows.reserve(static_cast<size_t>(size));
    PackedRowValues::Builder builder;
    try {
        while (query.next()) {
            auto row = std::make_unique<Row>();
            row->id = m_nextRowId++;
            for (size_t slot = 0; slot < columnOfSlot.size(); ++slot) {
                if (columnOfSlot[slot] < 0) {
                    builder.addNull();
                    continue;
                }
                const QVariant v = query.value(columnOfSlot[slot]);
                if (hasStorageType(typeOfSlot[slot], v))
                    builder.add(v);
                else
                    builder.add(NormalizeFieldValue(typeOfSlot[slot], v));
            }
            row->values = builder.take(m_slotCount);
            m_rows.push_back(std::move(row));
        }
        // Rows read one at a time (under a read limit) may stop halfway.
        conn->checkReadComplete(query, m_commandText);
    } catch (...) {
        // A read that stopped halfway keeps none of its rows, nor the fields made for them.
        if (active()) {
            // An open dataset, as during refresh(), is closed completely, with its hooks. During
            // open() the state is still Inactive, where close() would return at once, so the rows
            // and column fields are dropped directly.
            close();
        } else {
            m_rows.clear();
            dropColumnFields();
        }
        throw;
    }
    // Calculation is a second pass over the finished rows, so a read that fails never reaches the
    // hook.
    if (calc) {
        // The hooks see an open dataset while they calculate, also during the open itself.
        const ScopedValue open(m_state, m_state == DatasetState::Inactive ? DatasetState::Browse : m_state);
        for (auto& row : m_rows)
            computeCalcFields(row.get());
    }
}

void Dataset::appendReadRows(const std::vector<QVariantList>& rows)
{
    checkActive();
    // A pending edit is posted or cancelled first, because showOpenedRows() sets the state to
    // Browse and moves the cursor.
    checkBrowseMode();
    // The value of each slot: the i-th data field takes the i-th value.
    std::vector<const Field*> ofSlot(static_cast<size_t>(m_slotCount), nullptr);
    std::vector<qsizetype> valueOfSlot(ofSlot.size(), -1);
    qsizetype dataFields = 0;
    for (const auto& f : m_fields) {
        if (f->isDataField()) {
            ofSlot[static_cast<size_t>(f->slot())] = f.get();
            // Counts data fields in field order. With data A, calculated B and data C in slots 0,
            // 1 and 2, the value positions are 0, -1 and 1, so B starts as NULL.
            valueOfSlot[static_cast<size_t>(f->slot())] = dataFields++;
        }
    }
    // Every row is made before the first one is added.
    std::vector<std::unique_ptr<Row>> added;
    added.reserve(rows.size());
    PackedRowValues::Builder builder;
    for (const QVariantList& values : rows) {
        // Throwing here leaves the dataset as it was, since the new rows are still in a list of
        // their own.
        if (values.size() != dataFields)
            throw DataError(messageOwner() +
                            QStringLiteral("Datensatz mit %1 Werten für %2 Felder").arg(values.size()).arg(dataFields));
        for (size_t slot = 0; slot < ofSlot.size(); ++slot) {
            if (!ofSlot[slot]) {
                builder.addNull();
                continue;
            }
            const QVariant& v = values[valueOfSlot[slot]];
            const FieldType type = ofSlot[slot]->dataType();
            builder.add(hasStorageType(type, v) ? v : NormalizeFieldValue(type, v));
        }
        auto row = std::make_unique<Row>();
        row->values = builder.take(m_slotCount);
        added.push_back(std::move(row));
    }
    for (auto& row : added) {
        row->id = m_nextRowId++;
        computeCalcFields(row.get());
        m_rows.push_back(std::move(row));
    }
    showOpenedRows();
}

void Dataset::open()
{
    if (active())
        return;
    if (BeforeOpen)
        BeforeOpen(*this);
    // Without a statement the dataset is an empty list in memory. createDataSet() runs AfterOpen
    // itself, so returning here keeps the hook from running twice.
    if (m_commandText.isEmpty()) {
        createDataSet();
        return;
    }
    // The state is still Inactive while the rows load, which addField() requires for making the
    // column fields. AfterOpen comes after showOpenedRows(), so the hook sees a finished view with
    // the cursor on the first row.
    loadRows();
    showOpenedRows();
    if (AfterOpen)
        AfterOpen(*this);
    // An empty result has no record to scroll to.
    if (AfterScroll && !m_view.empty())
        AfterScroll(*this);
}

void Dataset::showOpenedRows()
{
    // The new version makes lookup indexes built on the earlier rows out of date. State, view and
    // cursor are all set before the first signal, so listeners find them consistent.
    ++m_version;
    m_state = DatasetState::Browse;
    rebuildView();
    m_cursor = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    if (!controlsDisabled()) {
        Q_EMIT stateChanged();
        Q_EMIT currentChanged();
    }
}

void Dataset::createDataSet()
{
    // close() also removes fields made from columns, so a dataset that had no others fails the
    // check that follows.
    if (active())
        close();
    if (m_fields.empty())
        throw DataError(QStringLiteral("Keine Felddefinitionen vorhanden"));
    m_rows.clear();
    m_deleted.clear();
    ++m_version;
    m_state = DatasetState::Browse;
    rebuildView();
    m_cursor = -1;
    m_bof = m_eof = true;
    if (!controlsDisabled()) {
        Q_EMIT stateChanged();
        Q_EMIT currentChanged();
    }
    if (AfterOpen)
        AfterOpen(*this);
}

void Dataset::close()
{
    if (!active())
        return;
    // The hook runs while the dataset is still fully open, so throwing from it leaves everything
    // unchanged. A pending edit is not posted by close(); it is dropped with the rows unless the
    // hook deals with it.
    if (BeforeClose)
        BeforeClose(*this);
    // Views are told before the rows are freed, so that they can let go of what they show.
    if (!controlsDisabled())
        Q_EMIT viewAboutToReset();
    m_state = DatasetState::Inactive;
    m_rows.clear();
    m_deleted.clear();
    m_view.clear();
    m_cursor = -1;
    m_bof = m_eof = true;
    m_insertRow = nullptr;
    m_modified = false;
    m_editBackup.clear();
    ++m_version;
    // The index holds plain pointers to rows and must not outlive them.
    m_lookupIndex.clear();
    dropColumnFields();
    if (!controlsDisabled()) {
        Q_EMIT viewReset();
        Q_EMIT stateChanged();
        Q_EMIT currentChanged();
    }
    if (AfterClose)
        AfterClose(*this);
}

void Dataset::dropColumnFields()
{
    // Fields made from columns are destroyed, so pointers to them must not be kept across a close.
    // Those that stay are renumbered: with columns A and B in slots 0 and 1, a calculated C in
    // slot 2 moves to slot 0.
    if (!m_autoFields)
        return;
    std::vector<std::unique_ptr<Field>> kept;
    m_slotCount = 0;
    for (auto& f : m_fields) {
        if (f->isDataField())
            continue;
        f->m_index = static_cast<int>(kept.size());
        f->m_slot = f->fieldKind() == FieldKind::Lookup ? -1 : m_slotCount++;
        kept.push_back(std::move(f));
    }
    m_fields = std::move(kept);
    m_autoFields = false;
}

void Dataset::refresh()
{
    checkActive();
    checkBrowseMode();
    // Reading anew would throw away changes still waiting for applyUpdates().
    if (m_updateMode == UpdateMode::Cached && changeCount() > 0)
        throw DataError(messageOwner() +
                        QStringLiteral("Die Daten können nicht neu gelesen werden, solange Änderungen "
                                       "nicht gespeichert sind. Bitte erst speichern oder verwerfen."));
    if (m_commandText.isEmpty())
        return;
    // Return to the same record by its key, or to the same position.
    QVariantList keyValues;
    std::vector<Field*> keys;
    if (!m_keyFields.isEmpty() && m_cursor >= 0) {
        // These pointers stay usable after the reload, because loadRows() keeps data fields that
        // are already there.
        keys = resolveFields(m_keyFields.join(u';'));
        for (Field* f : keys)
            keyValues << f->value();
    }
    const int oldRecNo = recNo();
    if (!controlsDisabled())
        Q_EMIT viewAboutToReset();
    try {
        // Holds back signals during the reload, including those of a close() after a failed read.
        // The count drops again before the code below emits, so viewAboutToReset gets its matching
        // viewReset.
        ScopedCount silent(m_disableCount);
        loadRows();
        ++m_version;
        rebuildView();
    } catch (...) {
        // The rows may already be gone, so the pointers in the view have to go before the error is
        // passed on.
        m_view.clear();
        m_cursor = -1;
        m_bof = m_eof = true;
        if (!controlsDisabled())
            Q_EMIT viewReset();
        throw;
    }
    // The old position is the fallback if no key matches: record 5 of a list that now has 3 rows
    // gives min(4, 2) = 2, the last row. With no earlier record, recNo() is -1 and the first row
    // is taken.
    m_cursor = m_view.empty() ? -1 : std::clamp(oldRecNo - 1, 0, static_cast<int>(m_view.size()) - 1);
    m_bof = m_eof = m_view.empty();
    if (!keyValues.isEmpty()) {
        const QString key = JoinKeyValues(keyValues, false);
        for (int i = 0; i < static_cast<int>(m_view.size()); ++i) {
            QVariantList values;
            for (Field* f : keys)
                values << valueOf(m_view[i], *f);
            // The first row with an equal key wins. Comparing the joined texts also works for
            // several key fields and for NULL parts.
            if (JoinKeyValues(values, false) == key) {
                m_cursor = i;
                break;
            }
        }
    }
    if (!controlsDisabled()) {
        Q_EMIT viewReset();
        Q_EMIT currentChanged();
    }
    if (AfterScroll)
        AfterScroll(*this);
}

// ---------------------------------------------------------------- values

QVariant Dataset::valueOf(const Row* row, const Field& field) const
{
    if (!row)
        return {};
    // Lookup values are fetched anew on every read, so they follow changes in the lookup dataset.
    if (field.fieldKind() == FieldKind::Lookup)
        return lookupValue(row, field);
    const int slot = field.slot();
    return slot >= 0 ? row->values.get(slot) : QVariant();
}

QVariant Dataset::lookupValue(const Row* row, const Field& field) const
{
    const FieldDef& def = field.definition();
    if (!def.lookupDataset)
        return {};
    QVariantList keys;
    // The key values come from the same row as the field, not from the cursor, so lookups also
    // work for rows shown by position.
    for (const QString& name : def.keyFields.split(u';', Qt::SkipEmptyParts))
        keys << valueOf(row, fieldByName(name.trimmed()));
    return def.lookupDataset->lookup(def.lookupKeyFields, keys, def.lookupResultField);
}

QVariant Dataset::currentValue(const Field& field) const
{
    // The row being calculated comes first, then the one a filter is testing, then the current
    // one. Hooks can thus use the ordinary field accessors without moving the cursor.
    const Row* row = m_calcRow ? m_calcRow : (m_filterRow ? m_filterRow : currentRow());
    return valueOf(row, field);
}

QVariant Dataset::rowValue(int viewRow, const Field& field) const
{
    if (viewRow < 0 || viewRow >= static_cast<int>(m_view.size()))
        return {};
    return valueOf(m_view[viewRow], field);
}

QString Dataset::rowDisplayText(int viewRow, const Field& field) const
{
    return field.displayTextOf(rowValue(viewRow, field));
}

void Dataset::setCurrentValue(Field& field, const QVariant& value)
{
    // Inside OnCalcFields the value goes straight into the row being filled. It needs no edit
    // state, is not marked as assigned and sends no signals, and any field that is not calculated
    // is refused.
    if (m_calcRow) {
        if (field.fieldKind() != FieldKind::Calculated)
            throw DataError(QStringLiteral("Feld '%1' kann nicht geändert werden").arg(field.fieldName()));
        m_calcRow->values.set(field.slot(), field.convert(value));
        return;
    }
    checkActive();
    checkEditing();
    if (field.readOnly())
        throw DataError(QStringLiteral("Feld '%1' kann nicht geändert werden").arg(field.displayLabel()));
    // Conversion and validation come before the row is touched, so an exception from either leaves
    // the old value in place.
    const QVariant converted = field.convert(value);
    if (field.OnValidate)
        field.OnValidate(field, converted);
    Row* row = currentRow();
    if (!row)
        throw DataError(QStringLiteral("Kein aktueller Datensatz"));
    row->values.set(field.slot(), converted);
    // The change record is made at the first assignment, with one flag per slot. A flag is set
    // even if the new value equals the old one.
    if (!row->change) {
        row->change = std::make_unique<RowChange>();
        row->change->assigned.assign(m_slotCount, false);
    }
    row->change->assigned[field.slot()] = true;
    m_modified = true;
    ++m_version;
    // Calculated fields are brought up to date before anyone is notified, so listeners and
    // OnChange see values that fit together. OnChange runs even while controls are disabled.
    computeCalcFields(row);
    if (!controlsDisabled()) {
        Q_EMIT fieldChanged(&field);
        Q_EMIT rowChanged(m_cursor);
    }
    if (field.OnChange)
        field.OnChange(field);
}

QVariant Dataset::originalValue(const Field& field) const
{
    const Row* row = m_calcRow ? m_calcRow : (m_filterRow ? m_filterRow : currentRow());
    if (!row || field.slot() < 0)
        return valueOf(row, field);
    // A new row has no earlier values, so its original is NULL whatever has been assigned since.
    if (row->status == UpdateStatus::Inserted || (row == m_insertRow))
        return {};
    // The originals kept with the change take precedence; the edit backup serves a row whose
    // change holds none yet. If neither exists, the present value is the original.
    if (row->change && !row->change->original.empty())
        return row->change->original.get(field.slot());
    if (row == currentRow() && m_state == DatasetState::Edit && !m_editBackup.empty())
        return m_editBackup.get(field.slot());
    return valueOf(row, field);
}

bool Dataset::assigned(const Field& field) const
{
    const Row* row = m_calcRow ? m_calcRow : (m_filterRow ? m_filterRow : currentRow());
    if (!row || !row->change || field.slot() < 0)
        return false;
    return row->change->assigned[field.slot()];
}

void Dataset::computeCalcFields(Row* row)
{
    if (!OnCalcFields || !row)
        return;
    bool any = false;
    for (const auto& f : m_fields) {
        if (f->fieldKind() == FieldKind::Calculated) {
            // Reset to NULL first, so that a field the hook leaves out does not keep the result of
            // an earlier calculation.
            row->values.set(f->slot(), QVariant());
            any = true;
        }
    }
    if (!any)
        return;
    // While m_calcRow is set, the field accessors work on this row. The scope object puts the
    // previous value back, also when the hook throws.
    ScopedValue filling(m_calcRow, row);
    OnCalcFields(*this);
}

// ---------------------------------------------------------------- controls

void Dataset::disableControls()
{
    ++m_disableCount;
}

void Dataset::enableControls()
{
    // Calls may be nested, and a surplus enableControls() is ignored so that the count cannot
    // become negative.
    if (m_disableCount == 0)
        return;
    // Only the outermost call notifies. Single changes made meanwhile are not replayed, so views
    // are told to reset and read everything again.
    if (--m_disableCount == 0) {
        Q_EMIT viewAboutToReset();
        Q_EMIT viewReset();
        Q_EMIT stateChanged();
        Q_EMIT currentChanged();
    }
}
