/*
 * Builds the day list's rows in memory from a statement's result and writes room, locker and
 * check-out time back to the visits behind each row. The constructor sets up fields, lookups and
 * handlers; the location must be set before OpenLookups, whose statements carry it. The caller
 * fills the query, AppendRows copies it over, and the post of a copied or edited row leads to
 * writeRow. Two flags steer the handlers meanwhile: m_appending lets inserts through and leaves
 * phys alone, m_rowStored suppresses the write.
 */
#include "attendance/daylist/daylist_rows.h"

#include <algorithm>
#include <optional>

#include "attendance/daylist/daylist_rules.h"
#include "attendance/daylist/daylist_sql.h"
#include "data/core/db_error.h"
#include "data/core/scope_guard.h"
#include "data/dataset/dataset.h"
#include "data/domain/domain_sql.h"
#include "data/domain/visit_records.h"
#include "data/session/global_lookup.h"

namespace {

// A row the appending statement brings only for the details of the customer the list ends on.
bool detailsOnlyRow(const Dataset& rows, int row)
{
    // The column is optional: where the statement does not bring it, every row belongs to the
    // list.
    const Field* detailsOnly = rows.findField(QStringLiteral("DetailsOnly"));
    return detailsOnly && rows.rowValue(row, *detailsOnly).toInt() != 0;
}

} // namespace

DayListRows::DayListRows(QObject* parent)
    : QObject(parent), m_rows(new Dataset(this)), m_query(new Dataset(this)), m_rooms(new Dataset(this)),
      m_lockers(new Dataset(this)), m_models(new Dataset(this))
{
    setUpLookups();
    setUpRows();
}

void DayListRows::setUpLookups()
{
    m_rooms->setObjectName(QStringLiteral("ADOQuery_Umkleiden"));
    m_lockers->setObjectName(QStringLiteral("ADOQuery_Schraenke"));
    m_models->setObjectName(QStringLiteral("ADOQuery_Vertragsmodelle"));
    m_query->setObjectName(QStringLiteral("ADOQuery_Tagesliste"));
    for (Dataset* lookup : {m_rooms, m_lockers, m_models, m_query})
        lookup->setReadOnly(true);
}

// The location becomes part of the room and locker statements here, so one set later reaches these
// two lists only with a further call.
void DayListRows::OpenLookups()
{
    m_rooms->setCommandText(SqlChangingRooms(m_standort));
    m_rooms->open();
    m_lockers->setCommandText(SqlLockers(m_standort));
    m_lockers->open();
    m_models->setCommandText(SqlContractModelNames());
    m_models->open();
}

void DayListRows::setUpRows()
{
    Dataset& d = *m_rows;
    d.setObjectName(QStringLiteral("ClientDataSet_Tagesliste"));
    d.addField(QStringLiteral("phys"), FieldType::String, 1);
    d.addField(QStringLiteral("Anrede_ID"), FieldType::Integer);
    d.addField(QStringLiteral("Kunde"), FieldType::String, 100);
    d.addField(QStringLiteral("Kunden_ID"), FieldType::String, 10);
    d.addField(QStringLiteral("Beginn"), FieldType::Time).setDisplayFormat(QStringLiteral("hh:nn"));
    d.addField(QStringLiteral("Ende"), FieldType::Time).setDisplayFormat(QStringLiteral("hh:nn"));
    d.addField(QStringLiteral("Umkleide_ID"), FieldType::String, 20);
    d.addField(QStringLiteral("Schrank_ID"), FieldType::String, 20);
    d.addField(QStringLiteral("Bereich"), FieldType::String, 255);
    d.addField(QStringLiteral("VIDs"), FieldType::String, 2048);
    d.addField(QStringLiteral("DS"), FieldType::String, 13);
    // From here on the fields are derived: AppendRows copies data fields only, and OnCalcFields or
    // a lookup supplies these.
    d.addField(QStringLiteral("Standort_ID"), FieldType::Integer, 0, FieldKind::Calculated);
    d.addField(QStringLiteral("BereichAnz"), FieldType::String, 255, FieldKind::Calculated);
    d.addField(QStringLiteral("Ausgecheckt"), FieldType::Integer, 0, FieldKind::Calculated);
    d.addField(QStringLiteral("DS_Display"), FieldType::LargeInt, 0, FieldKind::Calculated);
    FieldDef room;
    room.name = QStringLiteral("Umkleideraum");
    room.size = 40;
    room.kind = FieldKind::Lookup;
    room.lookupDataset = m_rooms;
    room.keyFields = room.lookupKeyFields = QStringLiteral("Umkleide_ID");
    room.lookupResultField = QStringLiteral("Bezeichnung");
    d.addField(room);
    FieldDef salutation;
    salutation.name = QStringLiteral("Anrede");
    salutation.size = 30;
    salutation.kind = FieldKind::Lookup;
    if (TDM_GlobalLookup* lookup = TDM_GlobalLookup::instance())
        salutation.lookupDataset = &lookup->ADOQuery_Anreden();
    salutation.keyFields = salutation.lookupKeyFields = QStringLiteral("Anrede_ID");
    salutation.lookupResultField = QStringLiteral("Anrede");
    d.addField(salutation);
    // AppendRows clears this order during larger loads and restores it from its own copy of the
    // text, so both must name the same fields.
    d.setIndexFieldNames(QStringLiteral("Beginn;Kunde"));

    d.OnCalcFields = [this](Dataset& row) {
        row.fieldByName(QStringLiteral("Standort_ID")).setValue(m_standort);
        row.fieldByName(QStringLiteral("Ausgecheckt"))
            .setValue(DayListCheckedOut(row.fieldByName(QStringLiteral("Ende")).value()) ? 1 : 0);
        row.fieldByName(QStringLiteral("DS_Display"))
            .setValue(DayListSignatureImage(row.fieldByName(QStringLiteral("DS")).asString()));
        ContractModelName modelName;
        if (m_models->active()) {
            modelName = [this](int id) -> std::optional<QString> {
                const QString key = QStringLiteral("ID");
                // The id itself is looked up first to tell an unknown model (shown as ?) from a
                // known one whose AnzeigeTagesliste is empty, which drops the entry from the text.
                if (!m_models->lookup(key, {id}, key).isValid())
                    return std::nullopt;
                return m_models->lookup(key, {id}, QStringLiteral("AnzeigeTagesliste")).toString();
            };
        }
        row.fieldByName(QStringLiteral("BereichAnz"))
            .setValue(DayListServicesText(row.fieldByName(QStringLiteral("Bereich")).asString(), modelName));
    };
    // Rows come only from the statement: a new row of the user's is dropped at once.
    d.BeforeInsert = [this](Dataset&) {
        if (!m_appending)
            Abort();
    };
    d.BeforePost = [this](Dataset& row) {
        // Appended rows keep the phys the statement gave them; only later edits raise it.
        if (m_appending)
            return;
        Field& phys = row.fieldByName(QStringLiteral("phys"));
        // Counts up and stops at 2, so the text fits the field's single character: empty or 0
        // becomes 1, 1 becomes 2, and 2 stays.
        phys.setValue(QString::number(std::min(phys.asString().toInt() + 1, 2)));
    };
    d.setUpdateMode(UpdateMode::Immediate);
    // The update kind is not looked at, because an appended and an edited row are written by the
    // same statement.
    d.BeforeUpdateRecord = [this](Dataset& rows, UpdateKind) {
        writeRow(rows);
        return true;
    };
}

void DayListRows::writeRow(Dataset& rows)
{
    if (m_rowStored)
        return;
    // One statement for every visit of the row: room, locker and check-out time.
    const QStringList visits = ParseVisitIdList(rows.fieldByName(QStringLiteral("VIDs")).asString());
    const std::optional<QString> sql = SqlWriteDayListRow(
        visits, m_standort, rows.fieldByName(QStringLiteral("Umkleide_ID")).asString(),
        rows.fieldByName(QStringLiteral("Schrank_ID")).asString(), rows.fieldByName(QStringLiteral("Ende")).asTime());
    if (sql)
        ExecSql(*sql);
}

void DayListRows::AppendRows(QStringList& failures)
{
    Dataset& query = *m_query;
    // Resets itself however the method is left, so an exception cannot leave the list open to the
    // user's inserts.
    ScopedValue appending(m_appending, true);
    // A check-in brings one row, which its post puts in place; more rows are sorted once at the end.
    const QString sort = QStringLiteral("Beginn;Kunde");
    int newRows = 0;
    for (int row = 0; row < query.recordCount(); ++row)
        newRows += detailsOnlyRow(query, row) ? 0 : 1;
    const bool sortOnce = newRows > 1;
    if (sortOnce)
        m_rows->setIndexFieldNames(QString());
    // Declared after the appending flag and so destroyed before it: the order comes back while the
    // rows still count as being appended, also after an exception.
    const ScopeGuard restoreSort([this, sort, sortOnce] {
        if (sortOnce)
            m_rows->setIndexFieldNames(sort);
    });
    const Field* stored = query.findField(QStringLiteral("RowStored"));
    for (query.first(); !query.eof(); query.next()) {
        if (detailsOnlyRow(query, query.recNo() - 1))
            continue;
        m_rows->append();
        for (Field* field : m_rows->fields()) {
            if (field->isDataField())
                field->setValue(query.fieldByName(field->fieldName()).value());
        }
        // A row its check-in has written already (the arrival kept) is not written again.
        const ScopedValue alreadyStored(m_rowStored, stored && stored->asInteger() == 1);
        // A failing row costs only itself: its message is kept, the unfinished row is dropped and
        // the loop goes on with the next.
        try {
            m_rows->post();
        } catch (const DataError& e) {
            failures << e.message();
            m_rows->cancel();
        }
    }
}

QStringList DayListRows::AppendedAttendances() const
{
    QStringList attendances;
    // Without a Kurse column the loop does not run and the result is empty.
    const Field* kurse = m_query->findField(QStringLiteral("Kurse"));
    for (int row = 0; kurse && row < m_query->recordCount(); ++row) {
        if (!detailsOnlyRow(*m_query, row))
            attendances << m_query->rowValue(row, *kurse).toString();
    }
    return attendances;
}

QString DayListRows::ShownVisits()
{
    const bool filtered = m_rows->filtered();
    // The filter is lifted for the walk, so that rows hidden by a search are counted too, and set
    // again afterwards.
    if (filtered)
        m_rows->setFiltered(false);
    QStringList visits;
    const Field& vids = m_rows->fieldByName(QStringLiteral("VIDs"));
    for (int row = 0; row < m_rows->recordCount(); ++row) {
        const QString text = m_rows->rowValue(row, vids).toString();
        // An empty id text would leave a stray comma in the joined list; 'a','b' and 'c' give
        // 'a','b','c'.
        if (!text.isEmpty())
            visits << text;
    }
    if (filtered)
        m_rows->setFiltered(true);
    return visits.join(u',');
}
