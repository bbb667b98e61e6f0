#pragma once

#include <QString>
#include <QStringList>

// The statement a billing position of a category is read with; its delete is in
// masterdata/record/position_record.h.

// The position of the category ("0": of any category).
QStringList SqlCategoryPosition(int positionsnummer, const QString& akId);
