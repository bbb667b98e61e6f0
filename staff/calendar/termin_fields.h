#pragma once

#include <QStringList>

class Dataset;

// Declares the appointment columns of the list and the dialog with their types: the driver hands
// times of day over as text, which these fields turn back into times ("hh:nn").
void AddTerminFields(Dataset& dataset, const QStringList& columns);
