/*
 * Lightens colours, places widgets and binds check boxes for editor frames.
 */
#include "prescriptions/common/frame_parts.h"

#include <QCheckBox>
#include <QLayout>

#include "data/dataset/field_link.h"

QColor Lightened(const QColor& color)
{
    // A channel of 101 becomes (101 + 255) / 2 = 178.
    return QColor((color.red() + 255) / 2, (color.green() + 255) / 2, (color.blue() + 255) / 2);
}

void PlaceInContainer(QWidget* part, QWidget* container)
{
    container->layout()->addWidget(part);
    part->show();
}

void BindCodeBoxes(Dataset& rezept, const QString& field, const QList<std::pair<QCheckBox*, int>>& boxes)
{
    // The box is also passed as parent, tying the link's life to it.
    for (const auto& [box, code] : boxes)
        (new FieldLink(box, &rezept, field, box))->setCheckValues(code, 0);
}
