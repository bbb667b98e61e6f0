#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

// The statements of the customer card, its sheets and its lists, line by line.

// The one statement of the counters (columns RLC, VLC, BEM, ANM, KUZU).
QStringList SqlKundeCounters(const QString& kundenId, int standort);
// The current details row of the customer with its anamnesis as stored.
QStringList SqlKundeAnamnese(const QString& kundenId, int standort);
// The places of the postcode box: mode 0 the place of the id, else every place whose postcode
// starts with the typed digits; by name.
QStringList SqlOrtChoices(const QVariant& ortId, const QString& plz, int mode);

// A customer's rehabilitation-sport and functional-training prescriptions at the location (the
// physiotherapy ones are opened by id only).
QStringList SqlKundeRezepte(const QString& kundenId, int standort);
// A customer's contracts at the location with model, signing employee and kind.
QStringList SqlKundeVertraege(const QString& kundenId, int standort);
// Sets the prescription open again; valid only when CanReactivateRezept holds.
QString SqlReaktiviereRezept(const QString& rezeptId, int rezeptArtId, int standort);
// The number of invoices written for a contract (column c).
QString SqlVertragRechnungen(const QString& vertragId, int standort);
// The form version of a rehabilitation-sport or functional-training prescription (column
// FormVersion).
QString SqlRezeptFormVersion(const QString& rezeptId, int standort);

// The customer's course assignments, ended ones too unless onlyActive, Monday first by the weekday
// of their start, then by start time.
QStringList SqlKurszuordnungen(const QString& kundenId, int standort, bool onlyActive);
// The customer's course dates from..to of weekly, two-weekly and four-weekly series that lie
// within the service's, the series', the assignment's and the course's validity, each with the
// letter of the visit at that minute (column Anwesenheit).
QStringList SqlKurstermine(const QString& kundenId, int standort, const QDate& from, const QDate& to);
QStringList SqlDeleteKurszuordnung(int standort, const QString& rkvId, const QString& serienId, const QDate& gueltigAb);
