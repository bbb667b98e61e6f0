#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The statements of the prepared-cases list, without a window.

// What the list is filtered by.
struct PreparedCasesQuery {
    int kind = 0; // 0 every kind, 1 rehabilitation sport, 2 functional training
    QDate endDate;
    QString ik;         // the chosen IK; empty: every IK
    int correction = 0; // 0 every case, 1 corrected ones only, 2 uncorrected ones only
    int standort = 0;   // 0: every location the user may see
    bool admin = false;
    QStringList erlaubteStandorte;
};

// One row per provided stage ("bereitTA"/"bereitEA") of an unfinished prescription with an IK,
// provided up to the end of the end date: SEL (1 when an IK is chosen), RezeptArtID, Rezept_ID,
// Kunden_ID, StandortID, IK, Ausstellungsdatum, AbgebrochenAm, AR, AR_Datum, FullName,
// VersichertenNr, KassenNr, KK_Name, IK_Modus, Stufe, UEL, LEB, CountDSig, CountAR, VOUpload,
// Standort; ordered by IK, insurer, insured number and issue date.
QString BuildListSql(const PreparedCasesQuery& query);
// The distinct IKs (at most 9 characters) of the provided stages the list could show, by IK.
QString SqlProvidedIk(const PreparedCasesQuery& query);
// The description of the active IK.
QString SqlIkDescription(const QString& ik);
// The locations the user may open (every one for administrators), by name.
QString SqlPreparedLocations(bool admin, const QStringList& erlaubteStandorte);
