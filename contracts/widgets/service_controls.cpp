/*
 * Both functions read the current service row and push its state into the widgets; without an
 * open, non-empty dataset they leave the widgets as they are.
 */
#include "contracts/widgets/service_controls.h"

#include <QCheckBox>

#include "data/dataset/check_box_links.h"
#include "data/dataset/dataset.h"
#include "data/dataset/dataset_helpers.h"
#include "data/dataset/field_link.h"

void ShowWochentage(QWidget* owner, Dataset& leistungen, const QStringList& boxes, const std::vector<FieldLink*>& links,
                    int enableMask)
{
    if (!leistungen.active() || leistungen.isEmpty())
        return;
    const int days = leistungen.fieldByName(QStringLiteral("Wochentage")).asInteger();
    BindBitCheckBoxes(owner, days, 1, boxes);
    for (FieldLink* link : links)
        link->refresh();
    // Box 0 is skipped and keeps its enabled state. With an `enableMask` of 1, days = 5 (bits 0
    // and 2) enables the others and days = 4 locks them.
    for (int i = 1; i < boxes.size(); ++i)
        owner->findChild<QCheckBox*>(boxes[i])->setEnabled((days & enableMask) != 0);
}

void ApplyDpzRule(Dataset& leistungen, QWidget* anzahl)
{
    if (!leistungen.active() || leistungen.isEmpty())
        return;
    const bool flatrate =
        leistungen.fieldByName(QStringLiteral("DPZ_Art")).asString().toUpper() == QLatin1String("FLATRATE");
    Field& dpz = leistungen.fieldByName(QStringLiteral("DPZ"));
    if (IsEditing(leistungen)) {
        if (flatrate)
            dpz.setValue(0);
        else if (dpz.asInteger() == 0)
            dpz.setValue(1);
    }
    // The lock follows the unit even outside editing, when DPZ stays as stored.
    anzahl->setEnabled(!flatrate);
}
