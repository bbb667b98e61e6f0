#pragma once

#include <QString>
#include <QStringList>

// The candidates of the automatic provision, without a window.

struct AutoProvisionQuery {
    int standort = 0; // 0: every location the user may see
    // Non-administrators see only these locations.
    bool admin = false;
    QStringList erlaubteStandorte;
    // The least number of new visits; not a whole number: no minimum.
    QString minNewVisits;
    bool sixMonthRule = true;
};

// " AND column=<standort>" for a chosen location (above 0) and, for non-administrators, the
// condition on their own locations (SqlAndSeenLocations; none without any).
QString UserLocationCondition(int standort, bool admin, const QStringList& allowed, const QString& column);

// One row per prescription that may be billed now and whose visits since the last billing are
// all signed: SEL, Kunden_ID, Name_1, Name_2, Kunde, Rezept_ID, Standort_ID, LTND, LARD,
// GueltigAb, GueltigBis, Ausstellungsdatum, Anzahl, IK_lfd, KK_IK, DSCOUNT, ANZNT, ATN, VRE,
// Kostentraeger, Standort; ordered by the customer's name.
QString SqlBuildAutoProvision(const AutoProvisionQuery& query);
// The locations the user may choose (all of them for administrators), by name.
QString SqlProvisionUserLocations(const AutoProvisionQuery& query);
