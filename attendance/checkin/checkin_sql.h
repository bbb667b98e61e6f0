#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// The statements of the check-in. Every outside value (card numbers, customer numbers, insurance
// numbers) enters through the literal routines.

// One row for the customer at the location (istAktiv NULL when there is none): the server's
// time ct, istAktiv, Anrede_ID, the display name Kunde, GeBuTag, TLS (0 no open used visit today,
// 1 the latest arrival within five minutes, 2 older; a visit without one counts from its Datum),
// AnzLeistungen (used visits today), Bemerkungen (open remarks joined with carriage returns) and
// hatPE (unfinished physiotherapy prescriptions).
QString SqlCheckInStatus(const QString& kundenId, int standort);

// Everything the customer could be charged for today, one row per service, ordered by record and
// service: contract services, rehabilitation-sport and functional-training prescriptions and,
// with `withPhysio`, the two remedies of physiotherapy and occupational-therapy prescriptions.
// The period counts of contracts take year, day of year and month from the check-in time.
QString SqlCheckInServices(const QString& kundenId, int standort, const QDateTime& checkInTime, bool withPhysio);

// The decision's one read: the status row joined to every service row (the services' columns
// NULL when there is none), ordered as the services. Without a check-in time the periods count
// from the server's day.
QString SqlCheckInDecision(const QString& kundenId, int standort, const QDateTime& checkInTime);

// Rezept_ID and the date of the latest provision for billing (AR_Datum) of the prescriptions.
QString SqlProvidedUntil(const QStringList& rezeptIds, int standort);

// Day-list rows for the visits an arrival has just written on the records at the visit time (the
// used ones without a row yet), keeping the moment of the arrival when the visits are dated at
// their course's start: the five-minute rule of the status measures from it. Room and locker are
// empty, as the day list writes them.
QString SqlArrivalRows(const QStringList& rkvIds, int standort, const QDateTime& visitTime, const QDateTime& arrival);

// VIDs: the customer's visits of today at the location that have no check-out time, as quoted
// ids joined with ","; NULL when there are none.
QString SqlOpenVisitsOfToday(const QString& kundenId, int standort);
// Gives the visits their day-list row with the check-out time (room and locker "---" for a new
// row); nullopt when no id is left.
std::optional<QString> SqlCheckOutVisits(const QString& visitIds, int standort, const QDateTime& time);

// The current insurance-card rows of the number: n, and PatientenNr, StandortID, Vorname and
// Familienname of one of them.
QString SqlInsuranceCardHolders(const QString& insuranceNo);
// Every row of the number, archived ones too: Vorname, Familienname, the location's Bezeichnung.
QString SqlInsuranceCardOwners(const QString& insuranceNo);

// The name of the course a series belongs to.
QString SqlCourseNameOfSeries(const QString& serienId, int standort);

// The names of the positions of the first rehabilitation fee catalogue: RehaPosNr, Bezeichnung.
QString SqlRehaCatalogNames();
