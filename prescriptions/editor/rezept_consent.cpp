/*
 * One prescription's consent row is read into a dataset of a single record, edited there and
 * written back as one statement. An active dataset with exactly one record is the sign of a
 * successful load, and Modified, Save, Committed and Cancel all depend on it. Save leaves the
 * change log alone; Committed merges it once the surrounding transaction is through, so after a
 * rollback the consent still counts as modified. Cancel returns to the state of the last merge.
 */
#include "prescriptions/editor/rezept_consent.h"

#include <QStringList>

#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/core/sql_literals.h"
#include "data/dataset/dataset.h"

TRezeptConsent::TRezeptConsent(QObject* parent) : QObject(parent), m_consent(new Dataset(this))
{
    m_consent->setObjectName(QStringLiteral("ClientDataSet_Einverstaendnis"));
    m_consent->addField(QStringLiteral("Erteilt"), FieldType::Integer);
    m_consent->addField(QStringLiteral("GueltigAb"), FieldType::Date);
    m_consent->addField(QStringLiteral("GueltigBis"), FieldType::Date);
    m_consent->addField(QStringLiteral("Rezept_ID"), FieldType::String, 10);
    m_consent->addField(QStringLiteral("Standort_ID"), FieldType::Integer);
}

void TRezeptConsent::Load(const QString& rezeptId, int standort, bool featureOn)
{
    m_rezeptId = rezeptId;
    m_standort = standort;
    // Closing comes before every early return, so the consent of the previously loaded
    // prescription cannot remain visible or be saved under the new key.
    m_consent->close();
    if (!featureOn)
        return;
    const SqlRows rows = DbConnection::mainOrThrow().select(JoinSqlLines(
        {QStringLiteral("SELECT"), QStringLiteral("Rezept_ID"), QStringLiteral(",Standort_ID"),
         QStringLiteral(",gueltigAb"), QStringLiteral(",gueltigBis"), QStringLiteral("FROM tab_rezepte_dsig"),
         QStringLiteral("WHERE 1"), QStringLiteral("AND Rezept_ID = ") + sqlfString(rezeptId, true),
         QStringLiteral("AND Standort_ID = ") + sqlfInteger(standort)}));
    if (rows.rows.size() > 1) {
        ShowError(QStringLiteral("Fehler beim Laden der Signaturdaten - zuviele Zeilen!"));
        return;
    }
    // A record is made even when the table has no row, because the controls need one to edit. It
    // then has Erteilt 0 and empty dates.
    m_consent->createDataSet();
    m_consent->append();
    const QDate start = rows.isEmpty() ? QDate() : rows.value(0, QStringLiteral("gueltigAb")).toDate();
    // Erteilt is not a column of the table but is derived from the start date: a row without a
    // valid gueltigAb shows as not given, and its end date is not taken over.
    m_consent->fieldByName(QStringLiteral("Erteilt")).setValue(start.isValid() ? 1 : 0);
    if (start.isValid()) {
        m_consent->fieldByName(QStringLiteral("GueltigAb")).setValue(start);
        m_consent->fieldByName(QStringLiteral("GueltigBis")).setValue(rows.value(0, QStringLiteral("gueltigBis")));
    }
    m_consent->fieldByName(QStringLiteral("Rezept_ID")).setValue(rezeptId);
    m_consent->fieldByName(QStringLiteral("Standort_ID")).setValue(standort);
    m_consent->post();
    // Without this merge the record just appended would count as a change, and Modified would be
    // true right after loading.
    m_consent->mergeChangeLog();
}

bool TRezeptConsent::Loaded() const
{
    return m_consent->active() && m_consent->recordCount() == 1;
}

bool TRezeptConsent::Modified() const
{
    if (!Loaded())
        return false;
    // An edit that is not yet posted is missing from the change count, so the edit state is tested
    // as well.
    return m_consent->state() == DatasetState::Edit || m_consent->changeCount() > 0;
}

void TRezeptConsent::Save(const QDate& rezeptGueltigAb, const QDate& today)
{
    if (!Modified())
        return;
    Field& start = m_consent->fieldByName(QStringLiteral("GueltigAb"));
    if (m_consent->state() == DatasetState::Edit) {
        // Input still pending in the controls has to reach the record before Erteilt and the start
        // date are read.
        m_consent->updateRecord();
        // With Erteilt 1 and no start date, a prescription valid from 1 March gives 1 March; if it
        // has no valid start itself, today is used. This must happen before the post, while the
        // record can still be written.
        if (m_consent->fieldByName(QStringLiteral("Erteilt")).asInteger() == 1 && start.isNull())
            start.setValue(rezeptGueltigAb.isValid() ? rezeptGueltigAb : today);
        m_consent->post();
    }
    DbConnection& db = DbConnection::mainOrThrow();
    // Consent not given is stored as the absence of a row, so any dates still in the record are
    // dropped with it.
    if (m_consent->fieldByName(QStringLiteral("Erteilt")).asInteger() != 1) {
        db.execute(JoinSqlLines({QStringLiteral("DELETE FROM tab_rezepte_dsig"), QStringLiteral("WHERE 1"),
                                 QStringLiteral("AND Rezept_ID = ") + sqlfString(m_rezeptId, true),
                                 QStringLiteral("AND Standort_ID = ") + sqlfInteger(m_standort)}));
        return;
    }
    // Columns and values grow side by side and must keep the same order. A null date is left out
    // of both.
    QString columns = QStringLiteral("Rezept_ID,Standort_ID");
    QString values = sqlfString(m_rezeptId, true) + QLatin1Char(',') + sqlfInteger(m_standort);
    const Field& end = m_consent->fieldByName(QStringLiteral("GueltigBis"));
    if (!start.isNull()) {
        columns += QStringLiteral(",gueltigAb");
        values += QLatin1Char(',') + sqlfDate(true, start.asDate());
    }
    if (!end.isNull()) {
        columns += QStringLiteral(",gueltigBis");
        values += QLatin1Char(',') + sqlfDate(true, end.asDate());
    }
    // REPLACE covers the first consent and a changed one alike. It replaces the whole row instead
    // of updating columns, so a date left out here does not keep its old value.
    db.execute(JoinSqlLines({QStringLiteral("REPLACE INTO tab_rezepte_dsig"), QStringLiteral("(") + columns + u')',
                             QStringLiteral("VALUES"), QStringLiteral("(") + values + u')'}));
}

void TRezeptConsent::Committed()
{
    if (Loaded())
        m_consent->mergeChangeLog();
}

void TRezeptConsent::Cancel()
{
    if (!Loaded())
        return;
    // The open edit is ended first, then the changes already posted are undone; together they lead
    // back to the state of the last merge.
    if (m_consent->state() == DatasetState::Edit)
        m_consent->cancel();
    m_consent->cancelUpdates();
}
