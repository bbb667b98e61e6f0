#pragma once

#include <QString>

// The statements of the visit history and the prescription details.

// Every attended visit time of the customer at the location, newest first: md, Ende,
// Umkleide_ID, Schrank_ID, Kunden_ID and Bereich, the items of the records visited at that time
// in text order ("1,12" rehabilitation sport with the units left after it, "3,5,2" a
// physiotherapy prescription with both remedies' units left, "6,4,\"Sauna\"" the running number
// of a contract service's visit).
QString SqlVisitHistory(const QString& kundenId, int standort);

// The visits of one prescription or contract, absences too, newest first: KW, Datum, Leistung,
// Bemerkung.
QString SqlServiceVisits(const QString& rkvId, int standort);

// The record data of the details footer by kind: VM1, VM2, GueltigAb, GueltigBis, ADatum, DPW1,
// DPW2.
QString SqlServiceDetails(const QString& rkvId, int standort, int kind);
