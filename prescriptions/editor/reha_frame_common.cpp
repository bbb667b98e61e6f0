/*
 * Helpers for two kinds of prescription frames: they produce the object names of the numbered
 * check boxes, switch between the two approval groups, and tie the bit boxes to the current value
 * of a field.
 */
#include "prescriptions/editor/reha_frame_common.h"

#include <QCheckBox>

#include "data/dataset/check_box_links.h"
#include "data/dataset/field_link.h"

namespace {

// Counts from 0, so a count of 2 yields the names ending in 0 and 1; the position in the list is
// also the bit number.
QStringList Numbered(const QString& prefix, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << prefix + QString::number(i);
    return names;
}

} // namespace

QStringList RehasportSportBoxNames()
{
    return Numbered(QStringLiteral("DBCheckBox_Sportart_"), 6);
}

QStringList FunktionstrainingArtBoxNames()
{
    return Numbered(QStringLiteral("DBCheckBox_FT_Art_"), 2);
}

QStringList FunktionstrainingIllnessBoxNames()
{
    return Numbered(QStringLiteral("DBCheckBox_FT_Sonderfall_"), 7);
}

void ShowApprovalOfKind(QWidget* rehasport, QWidget* funktionstraining, bool isRehasport)
{
    rehasport->setVisible(isRehasport);
    rehasport->setEnabled(isRehasport);
    funktionstraining->setVisible(!isRehasport);
    funktionstraining->setEnabled(!isRehasport);
}

void RebindBitBoxes(QWidget* owner, const Field* field, const QStringList& names)
{
    // The values of the boxes must be renewed before the links refresh, since a refresh compares
    // the field with them. Names without a check box, or boxes without a link, are skipped in the
    // second step.
    BindBitCheckBoxes(owner, field ? field->asInteger() : 0, 1, names);
    for (const QString& name : names) {
        if (auto* box = owner->findChild<QCheckBox*>(name); box && box->findChild<FieldLink*>())
            box->findChild<FieldLink*>()->refresh();
    }
}
