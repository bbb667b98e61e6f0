#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The statements of the provision for an external billing service: the rows its service reads
// from tab_ars_verordnungen and tab_ars_leistungen. Every value enters as an SQL literal.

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
QString ArsPrescriptionInsertSql(const ArsKey& key, const ArsPrescription& row);

// One tab_ars_leistungen row.
struct ArsVisit {
    int lfdNr = 0;
    QDate day;
    QString position;
    QString description;
    QString price; // "12.50"
};
QString ArsVisitInsertSql(const ArsKey& key, const ArsVisit& row);
