#pragma once

#include <QString>

class Dataset;
class DbConnection;

// Writes of the working-time areas: which services and which courses of a location an area offers.

// Links or unlinks a service; a link that exists already is kept.
void AznBereichLeistungSetzen(DbConnection& db, const QString& bereichId, const QString& leistungsId, bool verknuepft);
// Links or unlinks a course of the location.
void AznBereichProjektSetzen(DbConnection& db, const QString& bereichId, const QString& projektId, int standort,
                             bool verknuepft);
// Posts the new area of the dataset and links every standard service to it, in one transaction.
void AznBereichAnlegen(DbConnection& db, Dataset& bereiche);
