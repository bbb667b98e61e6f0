#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <utility>

class Dataset;
class QCheckBox;

// Small chores of the editor frames that derive from the frame base.

// Each colour channel half-way to white: how visit lists show rows that are not the frame's own.
QColor Lightened(const QColor& color);

// A part of a frame's own form goes into a container the frame base leaves open.
void PlaceInContainer(QWidget* part, QWidget* container);

// A control of the frame base by its name (frames outside the base's folder see no form class).
template <class T> T* BasePart(QWidget* frame, const char* name)
{
    return frame->findChild<T*>(QLatin1String(name));
}

// Each box writes its code into the field when ticked and 0 when unticked.
void BindCodeBoxes(Dataset& rezept, const QString& field, const QList<std::pair<QCheckBox*, int>>& boxes);
