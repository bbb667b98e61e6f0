#pragma once

#include <QString>
#include <QStringList>

class Dataset;

// The statements of the settings pages on the location's configuration row (systab_ini).

// The location's own configuration row: its first one.
QStringList SqlConfigRow(int standortId);
// Writes the changed columns of the row being edited, keyed by location and terminal; empty when
// nothing changed.
QString SqlConfigRowUpdate(const Dataset& row);
