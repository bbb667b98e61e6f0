#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The statements of the working-time rows: numbering, the overlap check, the history's keys, the
// links of areas and the month overview's reads. Values enter as literals of
// data/core/sql_literals.h.

// Links of areas, values bound in order: area and service; area, course and location. A link that
// exists already is kept. The standard services of a new area take the area.
QString SqlAznBereichLeistungVerknuepfen();
QString SqlAznBereichLeistungLoesen();
QString SqlAznStandardLeistungenVerknuepfen();
QString SqlAznBereichProjektVerknuepfen();
QString SqlAznBereichProjektLoesen();

// "SELECT MAX(key) AS Maximum FROM table", for tab_azn within one location.
QString SqlAznMaximum(const QString& table, const QString& keyColumn, std::optional<int> standort);
// The spans of the employee's other entries that day: at the location other ids, elsewhere all.
QString SqlAznAndereZeiten(const QString& mitarbeiterId, const QDate& datum, int aznId, int standort);
// The history rows of the entry under its old key move to its new one.
QString SqlAznVerlaufUmschluesseln(const QString& alteId, int alterStandort, const QString& neueId, int neuerStandort);

// The month overview: the employee's entries of first..last with the service's Abzurechnen (counted
// first), and per service the count and the minutes, largest sum first.
QString SqlAznMonat(const QString& mitarbeiterId, const QDate& erster, const QDate& letzter);
QString SqlAznMonatStatistik(const QString& mitarbeiterId, const QDate& erster, const QDate& letzter);
