#pragma once

#include <QString>
#include <QStringList>

class DbConnection;
struct SessionContext;

// Labels ("Etiketten") of the records of an area, grouped into categories. Area 1 is the
// customers; area 0 stands for "no area chosen" and takes no labels or categories.

constexpr int kEtikettBereichKunden = 1;

// The German message for a new label or category name (empty: the name may be taken). Names
// are taken trimmed and need at least five characters.
QString EtikettNameProblem(const QString& name, bool kategorie);

// A new label of the area, written with a reserved Etk_ID; the reservation is released in any
// case. Throws DataError with the German message for an area of 0, a short name or a label of
// that name in the area. Answers the new id.
QString CreateEtikett(const SessionContext& context, int bereichId, const QString& name);
// The same for a category; the duplicate test looks at the categories of every area.
QString CreateEtkKategorie(const SessionContext& context, int bereichId, const QString& name);

// A label belongs to a category (ticked) or not.
void WriteEtikettKategorie(DbConnection& db, const QString& etkId, const QString& katId, bool ticked);
// A record carries a label at the location (ticked) or not.
void WriteEtikettZuordnung(DbConnection& db, int standort, const QString& fkId, const QString& etkId, bool ticked);

// The labels of the area (Etk_ID, Bezeichnung) by name.
QString SqlEtiketten(int bereichId);
// The labels of every customer-area category with SEL 1 where the customer carries them at the
// location, and the two empty write-back columns FK_ID_U and ETK_ID_U. A label without category
// is not listed.
QStringList SqlKundeEtiketten(const QString& kundenId, int standort);
// Every category with SEL = the links of the label to it and the empty working fields ETK_ID_U
// and KAT_ID_U, ordered by name.
QStringList SqlEtikettKategorien(const QString& etkId);
