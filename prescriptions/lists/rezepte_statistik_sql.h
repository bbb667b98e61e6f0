#pragma once

#include <QDateTime>
#include <QString>

#include "data/domain/user_locations.h"

// The statement of the prescription statistics ("Statistik - Verordnungen"), without a window.

struct RezepteStatistikQuery {
    // The period of the issue date, unless ohneZeit.
    QDateTime von;
    QDateTime bis;
    bool ohneZeit = false;
    QString arztId;
    bool alleAerzte = true;
    int rezeptArt = 1;
    bool alleArten = true;
    // One location, or with alleStandorte the ones the user sees.
    int standort = 0;
    bool alleStandorte = false;
    SeenLocations standorte;
    QString search; // a part of the customer's last name
};

// Rehabilitation-sport and functional-training prescriptions with issue date, customer,
// doctor, kind, location, prescribed quantity (VM) and attended visits (ATN). Every value enters
// as a literal.
QString SqlBuildRezepteStatistik(const RezepteStatistikQuery& query);

// The filter lists: every doctor (Arzt_ID, VertragsarztNr, Name_2, Name_1) by name, and the two
// kinds of the statistics.
QString SqlStatisticsDoctors();
QString SqlStatisticsKinds();
