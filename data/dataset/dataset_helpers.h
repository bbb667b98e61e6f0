#pragma once

#include <QDateTime>
#include <QString>

#include "data/core/money.h"

class Dataset;
class Field;

// Chores on fields, rows and record keys shared by the screens.

// The amount an integer field of cents holds; throws DataError("kein gültiges Integerfeld")
// for a missing or non-integer field.
Money CentsFieldToValue(const Field* field);
QString DateFieldToText(const Field* field);
QDateTime DateFieldValue(const Field* field);
int IntFieldValue(const Field* field);

// Something typed waits to be saved: edit or insert state.
bool IsEditing(const Dataset& dataset);
// Cancels the edit and answers false when nothing really differs from the old values.
bool IsRecordModified(Dataset* dataset);
// What closing the record would lose: for a new record only what was set after it was set up
// (its defaults are nothing to lose), otherwise IsRecordModified.
bool HasUnsavedInput(Dataset* dataset);
void ToggleAllFlags(Dataset* dataset, Field* field);
// Throw DataError "Zu viele Gridzeilen in "<name>"" when a row has no bit below 32.
[[nodiscard]] bool GridChecksToMask(Field* flagField, Field* maskField);
[[nodiscard]] bool MaskToGridChecks(Field* flagField, Field* maskField);
// Throws DataError "Ungültiger Key: "<key>"" for a malformed prescription or contract key.
void ValidateRecordKey(const QString& key);
