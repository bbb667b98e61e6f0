#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

#include "data/dataset/dataset_row_values.h"
#include "data/dataset/field.h"

class DbConnection;
class FilterExpression;

enum class DatasetState { Inactive, Browse, Edit, Insert };
enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };
enum class UpdateKind { Modify, Insert, Delete };

// How posted changes reach the database.
enum class UpdateMode {
    None,      // rows live in memory only (lists built in code, read-only queries)
    Immediate, // every post and delete is written at once
    Cached,    // changes collect until applyUpdates()
};

struct Bookmark {
    quint64 id = 0;
    bool isValid() const { return id != 0; }
    bool operator==(const Bookmark&) const = default;
};

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;
};

struct SortKey {
    QString field;
    bool descending = false;
};

// The dataset of every list, grid and editor: rows with typed fields, old and new values,
// browse/edit/insert states with post and cancel, bookmarks, locate, client-side filter and
// sorting, and write-back through the statement builders.
class Dataset : public QObject {
    Q_OBJECT
public:
    explicit Dataset(QObject* parent = nullptr);
    ~Dataset() override;

    // ---- structure
    // Fields defined before open: data fields restrict and type the columns read;
    // calculated and lookup fields are added beside the columns.
    Field& addField(const FieldDef& def);
    Field& addField(const QString& name, FieldType type, int size = 0, FieldKind kind = FieldKind::Data);
    void clearFields();
    int fieldCount() const { return static_cast<int>(m_fields.size()); }
    Field& field(int index) const { return *m_fields.at(index); }
    Field* findField(const QString& name) const;
    Field& fieldByName(const QString& name) const; // throws DataError
    QList<Field*> fields() const;
    QStringList fieldNames() const;

    // ---- source
    void setConnection(DbConnection* connection) { m_connection = connection; }
    DbConnection* connection() const;
    void setCommandText(const QString& sql);
    const QString& commandText() const { return m_commandText; }
    void setParamValues(const QVariantList& values) { m_params = values; }
    // The rows come from the server one at a time while the dataset fills (a command without
    // parameters), so that a long list is converted while the server still sends it. No
    // calculated field may read the database meanwhile.
    void setRowByRow(bool on) { m_rowByRow = on; }

    // ---- open and close
    void open();          // runs the command, or creates an empty in-memory set without one
    void createDataSet(); // empty in-memory set from the field definitions
    void close();
    // Opens this dataset as a clone of an open source: the source's fields and the rows it
    // holds now (posted values, calculated ones included), with a cursor, filter and sort of its
    // own. The clone is read-only and keeps its rows when the source is read again; a clone made
    // again picks up the new rows.
    void cloneCursor(const Dataset& source);
    bool active() const { return m_state != DatasetState::Inactive; }
    void setActive(bool on) { on ? open() : close(); }
    // Reads the rows again and returns to the same record (by the update key when set);
    // refuses (DataError) while cached changes wait for applyUpdates().
    void refresh();
    // Adds rows after the last one as if they had been read with the others, for lists that
    // join rows computed in code to rows read: one value per data field, in the order of the
    // fields; calculated fields are computed and nothing waits to be written back. The view is
    // built once for all of them and the cursor goes to the first row. Throws DataError for a
    // row with another number of values.
    void appendReadRows(const std::vector<QVariantList>& rows);

    // ---- navigation over the visible (filtered, sorted) rows
    int recordCount() const { return static_cast<int>(m_view.size()); }
    bool isEmpty() const { return m_view.empty(); }
    int recNo() const { return m_cursor < 0 ? -1 : m_cursor + 1; }
    void setRecNo(int recNo);
    void first();
    void last();
    void next();
    void prior();
    int moveBy(int distance);
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    Bookmark bookmark() const;
    // The id of the row the field accessors read now: inside a filter predicate or OnCalcFields the
    // row looked at, else the current row; 0 without one. A row keeps its id until the dataset is
    // read again, which gives every row a new one (so work kept per id can tell stale rows).
    quint64 rowId() const;
    bool bookmarkValid(const Bookmark& bookmark) const;
    void gotoBookmark(const Bookmark& bookmark);
    bool locate(const QString& keyFields, const QVariantList& values, LocateOptions options = {});
    bool locate(const QString& keyField, const QVariant& value, LocateOptions options = {});
    // The result fields' values of the first row with the key values, without moving.
    QVariant lookup(const QString& keyFields, const QVariantList& values, const QString& resultField) const;

    // ---- editing
    DatasetState state() const { return m_state; }
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool on) { m_readOnly = on; }
    void edit();
    void insert(); // before the current row
    void append(); // after the last row
    void post();
    void cancel();
    void deleteRecord();
    // Ends a pending edit as moving to another record does: posts it when something was
    // assigned, cancels it otherwise (a new row nobody filled in is dropped).
    void checkBrowseMode();
    // Asks data-aware editors to move their values into the record.
    void updateRecord();
    bool modified() const { return m_modified; }
    UpdateStatus updateStatus() const;

    // ---- write-back
    void setUpdateTable(const QString& table, const QString& keyFields, const QStringList& updateFields = {});
    const QString& updateTable() const { return m_updateTable; }
    void setUpdateMode(UpdateMode mode) { m_updateMode = mode; }
    UpdateMode updateMode() const { return m_updateMode; }
    int changeCount() const;
    void applyUpdates();   // writes every change in one transaction; forgets them at its commit
    void cancelUpdates();  // back to the values read
    void mergeChangeLog(); // treat the current values as read

    // ---- filter and sort
    void setFilterText(const QString& expression); // throws DataError on a malformed expression
    const QString& filterText() const { return m_filterText; }
    void setFilterFunction(std::function<bool(const Dataset&)> predicate);
    // Filters of datasets read by a statement always compare text without case; lists built
    // in code do so only when asked.
    void setFilterCaseInsensitive(bool on);
    void setFiltered(bool on);
    bool filtered() const { return m_filtered; }
    // "Name;Vorname" or with " DESC" after a name.
    void setIndexFieldNames(const QString& fields);
    void setSortKeys(const QList<SortKey>& keys);
    const QList<SortKey>& sortKeys() const { return m_sortKeys; }

    // ---- controls
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

    // ---- rows by position (for item models; do not move the cursor)
    QVariant rowValue(int viewRow, const Field& field) const;
    QString rowDisplayText(int viewRow, const Field& field) const;
    int currentViewRow() const { return m_cursor; }

    // ---- hooks; a hook throws AbortOperation (Abort()) to stop the operation
    using Hook = std::function<void(Dataset&)>;
    Hook BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    Hook BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    Hook BeforePost, AfterPost, BeforeCancel, AfterCancel;
    Hook BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    Hook OnNewRecord, OnCalcFields;
    // Writes one change itself; answers true when it did (the default write is skipped).
    std::function<bool(Dataset&, UpdateKind)> BeforeUpdateRecord;

    // Internal: the field accessors read and write through these.
    QVariant currentValue(const Field& field) const;
    void setCurrentValue(Field& field, const QVariant& value);
    QVariant originalValue(const Field& field) const;
    bool assigned(const Field& field) const;

protected:
    // Runs after a successful post, before the AfterPost hook.
    virtual void internalAfterPost();

Q_SIGNALS:
    void stateChanged();
    void currentChanged();           // moved to another record
    void fieldChanged(Field* field); // a value of the current record changed
    void updateRecordRequested();    // editors: write your values now
    void viewAboutToReset();
    void viewReset();
    void rowAboutToBeInserted(int viewRow);
    void rowInserted(int viewRow);
    void rowAboutToBeRemoved(int viewRow);
    void rowRemoved(int viewRow);
    void rowAboutToMove(int from, int to);
    void rowMoved(int from, int to);
    void rowChanged(int viewRow);

private:
    struct Row;
    struct RowChange;

    QString messageOwner() const;
    void checkActive() const;
    // Browsing the rows just read or copied, on the first one.
    void showOpenedRows();
    void insertRecord(bool atEnd);
    void dropInsertRow();
    void checkEditing() const;
    void setState(DatasetState state);
    void doScroll(int newCursor);
    void rebuildView();
    bool rowVisible(Row* row) const;
    bool filterIgnoresCase() const;
    void sortView();
    bool rowLess(const Row* a, const Row* b) const;
    int findViewIndex(const Row* row) const;
    void computeCalcFields(Row* row);
    void writeChange(Row* row, UpdateKind kind);
    void writeRow(UpdateKind kind);
    QVariant valueOf(const Row* row, const Field& field) const;
    QVariant lookupValue(const Row* row, const Field& field) const;
    void placeAfterPost(Row* row);
    void notifyViewReset();
    Row* currentRow() const;
    void loadRows();
    // The fields made from the columns of the last read go; calculated and lookup fields stay.
    void dropColumnFields();
    std::vector<Field*> resolveFields(const QString& names) const;

    std::vector<std::unique_ptr<Field>> m_fields;
    std::vector<std::unique_ptr<Row>> m_rows;
    std::vector<std::unique_ptr<Row>> m_deleted; // deleted rows waiting for applyUpdates
    std::vector<Row*> m_view;
    int m_cursor = -1;
    bool m_eof = true;
    bool m_bof = true;
    int m_slotCount = 0;
    quint64 m_nextRowId = 1;

    DatasetState m_state = DatasetState::Inactive;
    bool m_readOnly = false;
    bool m_modified = false;
    PackedRowValues m_editBackup;
    std::vector<bool> m_editAssignedBefore; // assignments of earlier unwritten posts
    Row* m_insertRow = nullptr;
    Row* m_calcRow = nullptr; // the row the calc hook is filling
    bool m_autoFields = false;
    bool m_rowByRow = false;

    DbConnection* m_connection = nullptr;
    QString m_commandText;
    QVariantList m_params;

    QString m_updateTable;
    QStringList m_keyFields;
    QStringList m_updateFields;
    UpdateMode m_updateMode = UpdateMode::None;

    QString m_filterText;
    std::unique_ptr<FilterExpression> m_filterExpr;
    std::function<bool(const Dataset&)> m_filterFunction;
    bool m_filterCaseInsensitive = false;
    bool m_filtered = false;
    Row* m_filterRow = nullptr; // the row a filter predicate is looking at
    QList<SortKey> m_sortKeys;

    int m_disableCount = 0;
    quint64 m_version = 0; // bumped on every change; invalidates lookup indexes
    mutable QHash<QString, QHash<QString, const Row*>> m_lookupIndex;
    mutable quint64 m_lookupVersion = 0;
};

// Joins key values to one text for indexes and comparisons.
QString JoinKeyValues(const QVariantList& values, bool caseInsensitive);
