/*
 * Two combo boxes are kept in step with the fields RehaKatNr and RehaPosNr of the open
 * prescription. Load runs in a fixed order: the categories, then the positions of the stored
 * category, then Validate, which compares the stored values with both lists and so needs them
 * filled. A choice in a box is written to the field; the owning frame reports the field's change
 * back through FieldChanged, which refills or reselects the position box. The frame also decides
 * whether the row is open, editable and muted, so this class keeps only the two lists.
 */
#include "prescriptions/editor/reha_billed_service.h"

#include <QComboBox>

#include <algorithm>

#include "data/core/db_connection.h"
#include "data/core/scope_guard.h"
#include "data/domain/prescription_kinds.h"
#include "prescriptions/editor/rezept_frame_default.h"
#include "prescriptions/editor/rezept_frame_sql.h"
#include "shell/session/session_context.h"

TRehaBilledService::TRehaBilledService(TFRAME_Rezept_DEFAULT& frame, QComboBox* categories, QComboBox* positions)
    : QObject(&frame), m_frame(frame), m_categoryBox(categories), m_positionBox(positions)
{
    // The activated signal comes from a user's choice and not from setCurrentIndex, so filling the
    // boxes by code does not write to the prescription.
    connect(m_categoryBox, &QComboBox::activated, this, &TRehaBilledService::CategoryChosen);
    connect(m_positionBox, &QComboBox::activated, this, &TRehaBilledService::PositionChosen);
}

Field* TRehaBilledService::RezeptField(const QString& name) const
{
    // A closed dataset and an unknown name both give null, so each caller tests the pointer before
    // using it.
    Dataset& rezept = m_frame.ADOQuery_Rezept();
    return rezept.active() ? rezept.findField(name) : nullptr;
}

void TRehaBilledService::Load()
{
    LoadCategories();
    LoadPositions();
    Validate();
}

void TRehaBilledService::FieldChanged(const Field* field)
{
    if (!field)
        return;
    // Another category needs a new query for its positions. Another position only has to be
    // selected anew in the list already held.
    if (field->fieldName() == QLatin1String("RehaKatNr"))
        LoadPositions();
    else if (field->fieldName() == QLatin1String("RehaPosNr"))
        FillPositionBox();
}

void TRehaBilledService::LoadCategories()
{
    if (m_categoriesLoaded)
        return;
    m_categoriesLoaded = true;
    m_categories.clear();
    const SqlRows rows = Session().connection().select(SqlRehaCategories());
    for (const QVariantList& row : rows.rows)
        m_categories.append({row.at(0).toInt(), row.at(1).toString()});
    const QSignalBlocker blocker(m_categoryBox);
    m_categoryBox->clear();
    for (const auto& [number, name] : std::as_const(m_categories))
        m_categoryBox->addItem(QStringLiteral("%1 - %2").arg(number).arg(name), number);
}

void TRehaBilledService::LoadPositions()
{
    m_positions.clear();
    const Field* category = RezeptField(QStringLiteral("RehaKatNr"));
    // A missing field or a closed prescription counts as category 0, which leaves the position
    // list empty without a query.
    const int number = category && m_frame.RezeptOpen() ? category->asInteger() : 0;
    {
        const QSignalBlocker blocker(m_categoryBox);
        // findData returns -1 for a number that is not in the list, and index -1 shows the box
        // without a selection.
        m_categoryBox->setCurrentIndex(m_categoryBox->findData(number));
    }
    if (number != 0) {
        const QString prefix = m_frame.RezeptArtID() == raRehasport ? QStringLiteral("6") : QStringLiteral("7");
        const SqlRows rows = Session().connection().select(SqlRehaPositions(number, prefix));
        for (const QVariantList& row : rows.rows)
            m_positions.append({row.at(0).toString(), row.at(1).toString()});
    }
    FillPositionBox();
}

void TRehaBilledService::FillPositionBox()
{
    const QSignalBlocker blocker(m_positionBox);
    m_positionBox->clear();
    for (const auto& [position, text] : std::as_const(m_positions))
        m_positionBox->addItem(position + QStringLiteral(" - ") + text, position);
    const Field* position = RezeptField(QStringLiteral("RehaPosNr"));
    // The box was just cleared, so the stored position must be selected again; a position the list
    // does not hold gives -1 and an empty display.
    m_positionBox->setCurrentIndex(position && m_frame.RezeptOpen() ? m_positionBox->findData(position->asString())
                                                                    : -1);
}

void TRehaBilledService::Validate()
{
    if (!m_frame.RezeptOpen())
        return;
    Field* category = RezeptField(QStringLiteral("RehaKatNr"));
    Field* position = RezeptField(QStringLiteral("RehaPosNr"));
    if (!category || !position || category->readOnly())
        return;
    const bool knownCategory = std::any_of(m_categories.begin(), m_categories.end(),
                                           [&](const auto& c) { return c.first == category->asInteger(); });
    const bool knownPosition = std::any_of(m_positions.begin(), m_positions.end(),
                                           [&](const auto& p) { return p.first == position->asString(); });
    // Category 0 and an empty position mean that nothing is chosen, so they do not count as stale.
    // If the list holds 10 and 11, a stored 12 is stale and a stored 0 is not.
    const bool staleCategory = !knownCategory && category->asInteger() != 0;
    const bool stalePosition = !knownPosition && !position->asString().isEmpty();
    if (!staleCategory && !stalePosition)
        return;
    // Corrections of stored values that no longer exist are no change of the user's.
    const bool muted = m_frame.NotificationsMuted();
    // The earlier state is put back at the end instead of plain false, so a caller that had
    // already muted the frame stays muted. The guard does this on every way out, an exception
    // included.
    m_frame.SetNotificationsMuted(true);
    ScopeGuard unmute([this, muted] { m_frame.SetNotificationsMuted(muted); });
    // The row goes into edit only once a stale value is certain; a prescription whose values are
    // all known is left untouched.
    if (!m_frame.RezeptEditing())
        m_frame.ADOQuery_Rezept().edit();
    if (staleCategory)
        category->setValue(0);
    if (stalePosition)
        position->clear();
}

void TRehaBilledService::CategoryChosen(int index)
{
    Field* category = RezeptField(QStringLiteral("RehaKatNr"));
    if (!category || category->readOnly() || index < 0)
        return;
    const int number = m_categoryBox->itemData(index).toInt();
    // Picking the category already stored must not put the row into edit.
    if (category->asInteger() == number)
        return;
    if (!m_frame.RezeptEditing())
        m_frame.ADOQuery_Rezept().edit();
    category->setValue(number); // reloads the positions
    // The new category has its own position list by now, so a position left over from the former
    // category is no longer found in it and is emptied here.
    Validate();
}

void TRehaBilledService::PositionChosen(int index)
{
    Field* position = RezeptField(QStringLiteral("RehaPosNr"));
    if (!position || position->readOnly() || index < 0)
        return;
    const QString value = m_positionBox->itemData(index).toString();
    // As with the category, picking the stored position again starts no edit.
    if (position->asString() == value)
        return;
    if (!m_frame.RezeptEditing())
        m_frame.ADOQuery_Rezept().edit();
    position->setValue(value);
}
