#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include "data/dataset/dataset.h"

// Dataset chores of the business screens: required fields, locating by several keys,
// reopening, the service of a visit, letter salutations, open prescriptions and contracts.

// True when every named field has a value; otherwise lists the missing ones in an error box.
// False as well for a missing or closed dataset.
bool CheckRequiredFields(Dataset* dataset, const QStringList& fieldNames);

// Locates by the named key fields; a different number of names and values is an error box.
bool LocateRecord(Dataset* dataset, const QStringList& keyFields, LocateOptions options, const QVariantList& values);

// Closes and reopens the query; answers whether it is open (false for no query).
[[nodiscard]] bool ReopenQuery(Dataset* query);

// False when the visit being edited has no service (Leistung 0) where one is required.
bool CheckVisitHasService(Dataset* visits, bool message);

// AnredeBrief, Nachname and Vorname from Anrede_ID and Kunde ("Name, Vorname"), and Standort_ID;
// for the dataset's OnCalcFields, or a record being edited.
[[nodiscard]] bool FillLetterSalutation(Dataset* dataset, int standort);

// True while the prescription (RR, FR, ER, PR) or contract (VG) is not yet finished.
bool IsServiceOpen(const QString& rkvId, int standort, bool message);
