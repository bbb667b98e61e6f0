/*
 * Keeps one row of heart-group data in a Dataset and turns it to and from its stored text. Load
 * fills the row and makes it the baseline, Text posts what was edited and builds the text, and
 * Cancel goes back to the baseline. The m_loading flag separates the class's own changes from a
 * user's edit, which the constructor's state handler watches for.
 */
#include "prescriptions/reha/heart_group_panel.h"

#include "data/core/scope_guard.h"
#include "data/dataset/dataset.h"
#include "prescriptions/record/heart_group_data.h"

namespace {

// The order must match the pointers in NumberOf: index 3 is "MHG" here and data.mhg there, and
// Load and Text pair them by index.
const char* const kNumbers[] = {"EFR", "MBL", "MPL", "MHG", "DB1", "DB2"};

double* NumberOf(HeartGroupData& data, int index)
{
    double* numbers[] = {&data.efr, &data.mbl, &data.mpl, &data.mhg, &data.db1, &data.db2};
    return numbers[index];
}

} // namespace

TRezeptHeartGroup::TRezeptHeartGroup(QObject* parent) : QObject(parent), m_data(new Dataset(this))
{
    m_data->setObjectName(QStringLiteral("ClientDataSet_Herzgruppe"));
    m_data->addField(QStringLiteral("BFD"), FieldType::Date);
    for (const char* name : kNumbers)
        m_data->addField(QLatin1String(name), FieldType::Float);
    m_data->addField(QStringLiteral("ABR"), FieldType::String, 200);
    m_data->addField(QStringLiteral("MED"), FieldType::String, 200);
    // Entering Edit raises edited() once; further edits stay quiet until Load, Cancel or Committed
    // clears m_modified.
    connect(m_data, &Dataset::stateChanged, this, [this] {
        if (m_loading || m_data->state() != DatasetState::Edit || m_modified)
            return;
        m_modified = true;
        Q_EMIT edited();
    });
}

void TRezeptHeartGroup::Load(const QString& text)
{
    ScopedValue<bool> loading(m_loading, true);
    HeartGroupData data = HeartGroupData::fromText(text);
    m_data->close();
    m_data->createDataSet();
    m_data->append();
    // An invalid date is not written, so BFD stays as append() left it.
    if (data.bfd.isValid())
        m_data->fieldByName(QStringLiteral("BFD")).setValue(data.bfd);
    for (int i = 0; i < 6; ++i)
        m_data->fieldByName(QLatin1String(kNumbers[i])).setValue(*NumberOf(data, i));
    m_data->fieldByName(QStringLiteral("ABR")).setValue(data.abr);
    m_data->fieldByName(QStringLiteral("MED")).setValue(data.med);
    m_data->post();
    // Makes the loaded row the baseline, so that cancelUpdates() in Cancel returns to it instead
    // of undoing the append.
    m_data->mergeChangeLog();
    m_loaded = true;
    m_modified = false;
}

QString TRezeptHeartGroup::Text()
{
    if (!m_loaded)
        return {};
    // Brings input still held in the linked editors into the row before the state is tested.
    m_data->updateRecord();
    if (m_data->state() == DatasetState::Edit)
        m_data->post();
    HeartGroupData data;
    data.bfd = m_data->fieldByName(QStringLiteral("BFD")).asDate();
    for (int i = 0; i < 6; ++i)
        *NumberOf(data, i) = m_data->fieldByName(QLatin1String(kNumbers[i])).asFloat();
    data.abr = m_data->fieldByName(QStringLiteral("ABR")).asString();
    data.med = m_data->fieldByName(QStringLiteral("MED")).asString();
    return data.toText();
}

void TRezeptHeartGroup::Cancel()
{
    if (!m_loaded)
        return;
    ScopedValue<bool> loading(m_loading, true);
    // A pending edit goes first; cancelUpdates() then takes back what Text has already posted.
    if (m_data->state() == DatasetState::Edit)
        m_data->cancel();
    m_data->cancelUpdates();
    m_modified = false;
}
