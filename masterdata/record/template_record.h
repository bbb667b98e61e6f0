#pragma once

#include <QString>

#include "data/dataset/dataset.h"

class DbConnection;

// A template of the remedies catalogue (tab_hmk_vorlage, keyed by HML_ID): position number,
// wording and its provider groups as the bits of Leistungserbringer.

// Another template than `hmlId` has the position number.
bool TemplateNumberTaken(DbConnection& db, const QString& positionsnummer, const QString& hmlId);
// Writes a row of the template dataset (its groups as flag columns K1 … K9): a new row whole, a
// changed one only in what changed, so that another user's change of the rest stays.
void WriteTemplateRow(DbConnection& db, const Dataset& row, UpdateKind kind);
