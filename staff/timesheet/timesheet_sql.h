#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// The statements of the working-time screens: the pick lists, one page of the entry list with its
// filters and the history. Values enter as literals of data/core/sql_literals.h; the rows' own
// statements are in staff/record/timesheet_record_sql.h.

QString SqlAznBenutzer();
QString SqlAznBereiche();
QString SqlAznGeraete(int standort);
QString SqlAznKunden();
QString SqlAznLeistungen();
QString SqlAznMitarbeiter();
// The courses of the location as projects.
QString SqlAznKurse(int standort);
QString SqlAznStandorte();
QString SqlAznBenutzerKonfig(int benutzerId);
QString SqlAznBereichLeistungen(const QString& bereichId);
QString SqlAznBereichProjekte(const QString& bereichId, int standort);
// The links of every area (courses: of every location, with the link's Standort_ID).
QString SqlAznAlleBereichLeistungen();
QString SqlAznAlleBereichProjekte();
// The history of one entry, newest change first.
QString SqlAznVerlauf(int aznId, int standort);
// No row; the columns of tab_azn for the frame's filter pick lists.
QString SqlAznLeereEintraege();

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
QString SqlAznListen(const AznListenFilter& filter, bool zusatzFilter, int offset, int pageSize);

// The columns of tab_azn the editor writes.
const QStringList& AznSpalten();
