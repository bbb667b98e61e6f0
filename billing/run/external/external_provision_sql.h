#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <span>

// The statements of the provision for an external billing service: the rows its service reads
// from tab_ars_verordnungen and tab_ars_leistungen. Every value enters as an SQL literal.

// The provided stage of a case in one statement, a row per visit to provide (left joined: one row
// with VisitDay NULL when there is none): AR_Datum, RezeptArtID, Ausstellungsdatum, GueltigAb,
// RehaPosNr, RehaKatNr, BSNR, IK, VertragsarztNr, the card (InsuranceCardColumns), BilledUntil
// (the last billed AR_Bis) and VisitDay, WertInCent, Bezeichnung (of the fee valid that day). The
// visits: with a used unit from the issue day, or the day after the billed period when that is
// later, to the end of the provision's day.
QString SqlExternalCase(const QString& rezeptId, int standort);

// The key the two tables share.
struct ArsKey {
    QString mandantId;
    QString rezeptId;
    int standort = 0;
    QDateTime providedAt; // Bereitstellung_Datum: the run's time
};

// One tab_ars_verordnungen row; texts as they are written.
struct ArsPrescription {
    QString billingIk;
    QString receiptNumber; // Abrechnung_BN
    QString verordnetAm;
    QString genehmigtAm;
    QString lastName;
    QString firstName;
    QString birthDate;
    QString street;
    QString postalCode;
    QString city;
    QString insuranceNo;
    QString status;
    QString insurerIk;
    QString doctorNo;
    QString bsnr;
    QString tariffCode;
};
QString SqlArsPrescriptionInsert(const ArsKey& key, const ArsPrescription& row);

// One tab_ars_leistungen row.
struct ArsVisit {
    int lfdNr = 0;
    QDate day;
    QString position;
    QString description;
    QString price; // "12.50"
};
// The rows of a case's visits in one statement; rows not empty.
QString SqlArsVisitsInsert(const ArsKey& key, std::span<const ArsVisit> rows);
