#pragma once

#include <QString>

// The baseline of a list: the statement through the exec path of the main connection, every
// value read, nothing kept or shown; answers the rows read.
int ReadEveryValue(const QString& statement);
