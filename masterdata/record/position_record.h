#pragma once

#include <QString>

class DbConnection;

// A billing position of a category of the remedies catalogue (tab_hmk_abrechnungskatalog, keyed
// by category and position number).
void DeleteCategoryPosition(DbConnection& db, const QString& akId, int positionsnummer);
