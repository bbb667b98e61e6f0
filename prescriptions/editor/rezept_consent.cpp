#include "prescriptions/editor/rezept_consent.h"

#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"
#include "prescriptions/record/prescription_consent_rows.h"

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
    m_consent->close();
    if (!featureOn)
        return;
    const SqlRows rows = ReadPrescriptionConsent(rezeptId, standort);
    if (rows.rows.size() > 1) {
        ShowError(QStringLiteral("Fehler beim Laden der Signaturdaten - zuviele Zeilen!"));
        return;
    }
    m_consent->createDataSet();
    m_consent->append();
    const QDate start = rows.isEmpty() ? QDate() : rows.value(0, QStringLiteral("gueltigAb")).toDate();
    m_consent->fieldByName(QStringLiteral("Erteilt")).setValue(start.isValid() ? 1 : 0);
    if (start.isValid()) {
        m_consent->fieldByName(QStringLiteral("GueltigAb")).setValue(start);
        m_consent->fieldByName(QStringLiteral("GueltigBis")).setValue(rows.value(0, QStringLiteral("gueltigBis")));
    }
    m_consent->fieldByName(QStringLiteral("Rezept_ID")).setValue(rezeptId);
    m_consent->fieldByName(QStringLiteral("Standort_ID")).setValue(standort);
    m_consent->post();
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
    return m_consent->state() == DatasetState::Edit || m_consent->changeCount() > 0;
}

void TRezeptConsent::Save(const QDate& rezeptGueltigAb, const QDate& today)
{
    if (!Modified())
        return;
    Field& start = m_consent->fieldByName(QStringLiteral("GueltigAb"));
    if (m_consent->state() == DatasetState::Edit) {
        m_consent->updateRecord();
        if (m_consent->fieldByName(QStringLiteral("Erteilt")).asInteger() == 1 && start.isNull())
            start.setValue(rezeptGueltigAb.isValid() ? rezeptGueltigAb : today);
        m_consent->post();
    }
    if (m_consent->fieldByName(QStringLiteral("Erteilt")).asInteger() != 1) {
        DeletePrescriptionConsent(m_rezeptId, m_standort);
        return;
    }
    const Field& end = m_consent->fieldByName(QStringLiteral("GueltigBis"));
    ReplacePrescriptionConsent(m_rezeptId, m_standort, start.isNull() ? QDate() : start.asDate(),
                               end.isNull() ? QDate() : end.asDate());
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
    if (m_consent->state() == DatasetState::Edit)
        m_consent->cancel();
    m_consent->cancelUpdates();
}
