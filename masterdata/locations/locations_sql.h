#pragma once

#include <QString>
#include <QStringList>

class TZorvDevDynFrameSQL;

// The statements of the locations' list and a location's frame. The location's row is written
// through its dataset by the key.

// The list's columns for the list statement builder, and the list (with each location's current
// address and its place) searched for the text, by number.
QStringList LocationListFields();
QString SqlLocationList(TZorvDevDynFrameSQL& builder, const QStringList& searchFields, const QString& text);
// The location's row (none below 1).
QStringList SqlLocation(int standortId);
// The users who may work at the location, supervisors too, by login name.
QStringList SqlLocationUsers(int standortId);
// The number a new location gets: column Neu.
QString SqlNextLocationId();
