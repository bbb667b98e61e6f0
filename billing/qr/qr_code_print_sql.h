#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The statements of the QR-code sheets of a billing run. Both read; none writes.

// One row per billed prescription of the IK's run at `runTime`, ticked (SEL 1), ordered by
// "Kunde" (Name_2, Name_1): the stage, the prescription's dates and position, the customer, the
// insurance card, the doctor's number, the BSNR and the insurer's name "Kostentraeger".
QString SqlQRCodePrintList(const QString& ik, const QDateTime& runTime);
// The visits of one billed stage in date order: Datum and the fee WertInCent valid on its day.
QString SqlBilledVisits(const QString& rezeptId, int standort, const QDate& arBis, const QDateTime& arDatum);
// The same for every billed stage of the run at once: Rezept_ID, Standort_ID, Datum, WertInCent,
// by prescription and date.
QString SqlBilledVisitsOfRun(const QString& ik, const QDateTime& runTime);
