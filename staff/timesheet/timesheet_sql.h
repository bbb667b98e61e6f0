#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// The statements of the working-time records: the pick lists, one page of the entry list with its
// filters, numbering and the overlap check. Values enter as literals of data/core/sql_literals.h.

QString AznBenutzerSql();
QString AznBereicheSql();
QString AznGeraeteSql(int standort);
QString AznKundenSql();
QString AznLeistungenSql();
QString AznMitarbeiterSql();
// The courses of the location as projects.
QString AznKurseSql(int standort);
QString AznStandorteSql();
QString AznBenutzerKonfigSql(int benutzerId);
QString AznBereichLeistungenSql(const QString& bereichId);
QString AznBereichProjekteSql(const QString& bereichId, int standort);
// The links of every area (courses: of every location, with the link's Standort_ID).
QString AznAlleBereichLeistungenSql();
QString AznAlleBereichProjekteSql();
// Links of areas, values bound in order: area and service; area, course and location. A link that
// exists already is kept. The standard services of a new area take the area.
QString AznBereichLeistungVerknuepfenSql();
QString AznBereichLeistungLoesenSql();
QString AznStandardLeistungenVerknuepfenSql();
QString AznBereichProjektVerknuepfenSql();
QString AznBereichProjektLoesenSql();
// The history of one entry, newest change first.
QString AznVerlaufSql(int aznId, int standort);
// No row; the columns of tab_azn for the frame's filter pick lists.
QString AznLeereEintraegeSql();

// What the frame's filter controls hold when a page is loaded.
struct AznListenFilter {
    bool panelSichtbar = false; // "Filter anzeigen" is down; otherwise no condition applies
    QDate von;
    QDate bis;
    QString mitarbeiterId;
    QString bereichId;
    QString leistungsId;
    QString projektId;
    QString kundenId;
    std::optional<int> kundenStandort; // the customer's StandortID while the customer copy is open
    QString serienNr;
    QString belegNr;
    int standort = 0; // the location whose devices the serial number searches
    // The extra filter of the own search (used when asked for).
    QString taetigkeit;
    QString bemerkung;
};

// The filter lines: "WHERE ..." then one "AND ..." line each; none with the panel hidden.
QStringList AznFilterZeilen(const AznListenFilter& filter, bool zusatzFilter);
// One page: the rows and, in the column Gesamt, how many match without paging. pageSize 0: all.
QString AznListenSql(const AznListenFilter& filter, bool zusatzFilter, int offset, int pageSize);

// "SELECT MAX(key) AS Maximum FROM table", for tab_azn within one location.
QString AznMaximumSql(const QString& table, const QString& keyColumn, std::optional<int> standort);
// The spans of the employee's other entries that day: at the location other ids, elsewhere all.
QString AznAndereZeitenSql(const QString& mitarbeiterId, const QDate& datum, int aznId, int standort);
// The history rows of the entry under its old key move to its new one.
QString AznVerlaufUmschluesselnSql(const QString& alteId, int alterStandort, const QString& neueId, int neuerStandort);
// The columns of tab_azn the editor writes.
const QStringList& AznSpalten();

// The month overview: the employee's entries of first..last with the service's Abzurechnen (counted
// first), and per service the count and the minutes, largest sum first.
QString AznMonatSql(const QString& mitarbeiterId, const QDate& erster, const QDate& letzter);
QString AznMonatStatistikSql(const QString& mitarbeiterId, const QDate& erster, const QDate& letzter);
