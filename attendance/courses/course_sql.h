#pragma once

#include <QDate>
#include <QString>

// The statements of the course screens besides the course dates (data/domain/course_dates_sql.h).
// Each returns the statement line by line, every line followed by a line break. A service's used
// units are its visits that used a unit (SqlUsedUnit).

// ---- course and series editor
QString SqlKurs(const QString& kursId, int standort, bool isNew);
// The course's series with Beginn and Ende as today's date plus their minutes.
QString SqlKursSerien(const QString& kursId, int standort, bool isNew);
// ID "1" "täglich" ... "4" "4 wöchentlich", built in the statement.
QString SqlIntervalle();
// Places of a location: Kursort_ID, Kursort, Standort_ID.
QString SqlKursorte(int standort);
// Course leaders of every location: Kursleiter_ID, Kursleiter ("Name, Vorname").
QString SqlKursleiter();
// Doctors of heart groups after the row "--- Arzt auswählen ---": Arzt_ID, Arzt.
QString SqlKoronarAerzte();

// ---- participant assignment
// Service kinds with open services at the location, after the first row 0.
QString SqlKundenkategorien(int standort);
// Active customers with an open service of the kind that still has units: RezeptArtID,
// StandortID, Kunden_ID, Kunde.
QString SqlKundenDerKategorie(int standort, int kind);
// The customer's open services of the kind with units left: StandortID, Rezept_ID, AnzTN,
// Leistung_ID, Anzahl, Vertragsmodell.
QString SqlLeistungenDesKunden(int standort, const QString& kundenId, int kind);
// The location's courses that have series (or only the one course): Standort_ID, Kurs_ID, Bezeichnung.
QString SqlKurseMitSerien(int standort, const QString& onlyKursId = {});
// The dates of the course (or every course) in the week from the Monday, by start, with the
// empty column TmpAFP.
QString SqlKurstermineDerWoche(int standort, const QString& kursId, const QDate& monday);
// The participants of a series' date: every assignment running on the day, by customer.
QString SqlTeilnehmerZuweisung(int standort, const QString& serienId, const QDate& day);
// The contract model's name of a contract at a location (empty result for none).
QString SqlVertragsmodell(const QString& vertragId, int standort);

// ---- course plan
// Every location: Standort_ID, Bezeichnung.
QString SqlStandorte();
// The place filter: "-- Kursort auswählen --" (0), then the location's places (none for 0).
QString SqlKursortFilter(int standort);
// The leader filter: "-- Kursleiter auswählen --" (ten blanks), then every course leader.
QString SqlKursleiterFilter();
// The participants of a date with their remaining units, first visit, contacts and open remarks.
QString SqlTeilnehmerKursplan(int standort, const QString& serienId, const QDate& day);

// ---- course assignment of a service
// The service (by kind: tab_rezepte, tab_rezepte_pt, tab_vertraege) with the customer's name.
QString SqlLeistungskopf(const QString& rkvId, const QString& kundenId, int standort, int kind);
// The customer's course assignments (all or those not yet ended) in weekday order.
QString SqlKurszuordnungenDesKunden(const QString& kundenId, int standort, bool withPast);
// Assignments of the service to the series that run on or after the day: a count.
QString SqlUeberschneidungen(int standort, const QString& rkvId, const QString& serienId, const QDate& day);
