#pragma once

#include <QString>

// The statements the prescription editors read their lists with: doctors and their practice
// sites, the provider IKs, the attendance list, the rehabilitation catalogue and the remedy
// catalogue. The row itself is read and written in prescriptions/record/prescription_store.h.

// Doctors not archived with their practice sites: every doctor by name (`all`), else the one of
// the id; `placeholder` names every site "999999999".
QString SqlDoctorChoices(const QString& arztId, bool all, bool placeholder);
// Betriebsstaette_ID, Arzt_ID, BSNR of the doctor's practice sites.
QString SqlDoctorSites(const QString& arztId);
// IK_lfd, Standort_ID, RezeptArtID, IK_Nummer, Beschreibung of the provider IKs of the location
// for the kind.
QString SqlProviderIks(int standort, int rezeptArtId);

// The attendance list of a prescription: two pseudo rows (Source "VD": the issue date and the
// creation) and the visits without an absence bit (Source "RD"); with `signatures` the column DS
// (the signed visit's id, "0" unsigned, "-1" a pseudo row) and DS_Display ("1", "-1" or empty).
QString SqlRezeptverlauf(int rezeptArtId, const QString& rezeptId, int standort, bool signatures);

// RehaKatNr and Kategorie of the rehabilitation catalogue.
QString SqlRehaCategories();
// RehaPosNr and Bezeichnung of the category's positions that begin with the prefix, each in its
// version valid today.
QString SqlRehaPositions(int rehaKatNr, const QString& prefix);

// Positionsnummer and Bezeichnung_bei_KK of a billing category of the remedy catalogue.
QString SqlRemedyPositions(const QString& abrechnungskategorieId);
// PosExist: how often the position is priced in the category.
QString SqlRemedyPositionCount(const QString& abrechnungskategorieId, int positionsnummer);
