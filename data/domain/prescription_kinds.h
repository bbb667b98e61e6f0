#pragma once

#include <QDate>
#include <QString>

// The kinds of prescriptions, their tables and ids. Kinds 1 and 2 ("RR", "FR") live in
// tab_rezepte and share one number range per location; kinds 3 and 5 ("PR", "ER") in
// tab_rezepte_pt. Kinds 4 and 6 are contracts in mixed lists and no prescription.

enum RezeptArt {
    raRehasport = 1,
    raFunktionstraining = 2,
    raPhysiotherapie = 3,
    raErgotherapie = 5,
};

bool IsPrescriptionKind(int rezeptArtId);
// Rehabilitation sport or functional training (tab_rezepte).
bool IsRehaKind(int rezeptArtId);
// Physiotherapy or occupational therapy (tab_rezepte_pt).
bool IsTherapyKind(int rezeptArtId);
// "tab_rezepte", "tab_rezepte_pt"; empty for anything else.
QString PrescriptionTable(int rezeptArtId);
// The creation column, spelt differently in the two tables: "Erfassungdatum", "Erfassungsdatum".
QString CreationColumn(int rezeptArtId);
// "RR", "FR", "PR", "ER"; empty for anything else.
QString KindPrefix(int rezeptArtId);
// The kind an id's prefix names; 0 for none.
int KindOfRezeptId(const QString& rezeptId);
// "Antrag auf Kostenübernahme", "Heilmittelverordnung 13", "Heilmittelverordnung 18".
QString EditorTitle(int rezeptArtId);
// The kind in messages: "die Verordnung " (1, 2) or "das Rezept " (3, 5); capitalised on request.
QString KindText(int rezeptArtId, bool capitalised);
// The kind's name as lists and lines say it: "Rehasport", "Funktionstraining", "Physiotherapie",
// "Ergotherapie"; empty for anything else.
QString ShortKindName(int rezeptArtId);
// The same in full, as forms and choices say it: "Rehabilitationssport" for kind 1.
QString FullKindName(int rezeptArtId);
// The short label in services texts: "R", "Fkt", "PT", "ER"; empty for anything else.
QString PrescriptionKindLabel(int rezeptArtId);
// SQL: the short name of the rehabilitation kind whose prefix starts the id column ("Rehasport"
// for "RR…", "Funktionstraining" for "FR…"), else the SQL `otherwise`.
QString SqlRehaKindNameOfId(const QString& idColumn, const QString& otherwise = QStringLiteral("NULL"));
// The kind of a service in mixed lists: the full name of a prescription kind, "Vertrag" for the
// contract kinds (0, 4, 6), "k.A." for anything else.
QString ServiceKindName(int kind);

// Form version of a rehabilitation prescription by its issue date: 1 up to 30.06.2011, 2 after.
int FormVersionForIssueDate(const QDate& ausstellungsdatum);

// istFertig
enum RezeptFertig {
    rfOffen = 0,
    rfFertig = 1,
    rfKundeGeloescht = 2, // finished because the customer was deleted
};

// A prescription frame without a loaded row reads this id and the location -1.
inline const QString kNoRezeptId = QStringLiteral("XXNoIDNoID");
