#pragma once

#include <QColor>
#include <QDate>
#include <QString>
#include <QStringList>

#include <initializer_list>

class Dataset;

// The statements and rules of the card's lists of prescriptions, contracts and course
// assignments, without windows. Every statement comes line by line.

// A customer's rehabilitation-sport and functional-training prescriptions at the location (the
// physiotherapy ones are opened by id only).
QStringList KundeRezepteSql(const QString& kundenId, int standort);
// A customer's contracts at the location with model, signing employee and kind.
QStringList KundeVertraegeSql(const QString& kundenId, int standort);

// A finished prescription may be set open again only with a whole id and a kind that has its own
// table (1, 2 in tab_rezepte; 3, 5 in tab_rezepte_pt).
bool CanReactivateRezept(const QString& rezeptId, int rezeptArtId);
// Sets the prescription open again; valid only when CanReactivateRezept holds.
QString ReaktiviereRezeptSql(const QString& rezeptId, int rezeptArtId, int standort);
// The number of invoices written for a contract (column c).
QString VertragRechnungenSql(const QString& vertragId, int standort);

// The customer's course assignments, ended ones too unless onlyActive, Monday first by the weekday
// of their start, then by start time.
QStringList KurszuordnungenSql(const QString& kundenId, int standort, bool onlyActive);
// The customer's course dates from..to of weekly, two-weekly and four-weekly series that lie
// within the service's, the series', the assignment's and the course's validity, each with the
// letter of the visit at that minute (column Anwesenheit).
QStringList KurstermineSql(const QString& kundenId, int standort, const QDate& from, const QDate& to);
QStringList DeleteKurszuordnungSql(int standort, const QString& rkvId, const QString& serienId, const QDate& gueltigAb);

// Text colour of an assignment row: invalid (the grid's own) without an end, green when it ends on
// its start day, the font colour halfway to the background once it ended before today, black
// otherwise.
QColor KurszuordnungColor(const QDate& gueltigAb, const QDate& gueltigBis, const QDate& today, const QColor& font,
                          const QColor& background);

// A read-only list that shows the rows of its filter ("istFertig=0").
void SetUpFilteredList(Dataset& list, const char* name, const QString& filter);
// Reads the statement into every list on the customer context's connection; true when all are open.
bool OpenFilteredLists(std::initializer_list<Dataset*> lists, const QStringList& sql);

// "dd.MM.yyyy", or "---" for no date (the lists of contracts).
QString DateOrDashes(const QDate& date);
