#pragma once

#include <QDate>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

#include "attendance/checkin/checkin_model.h"
#include "shell/settings/config_rows.h"

// The charging rules of a check-in: from the rows of the services statement (checkin_sql.h) to
// the customer's entries, what is dropped with which message, the rule flags, the merging of a
// contract with the prescription it is bound to, and whether the customer is checked in directly.
// No database and no window: the engine loads the rows and writes what was decided.

// One row of the services statement.
struct ServiceRow {
    int Leistung_ID = 0;
    int VM = 0;
    int DPZ = 0;
    QString DPZ_Art;
    int RezeptArtID = 0;
    QString Verordnung_ID;
    std::optional<QString> kuzu; // the course assignments; none: no assignment
    int AnzHeute = 0;
    QString Modellname;
    QDate GueltigAb;
    QDate GueltigBis;
    int Wochentage = 0;
    QString Rezept_ID;
    int Z = 0;
    QString HM;
    int TNZ = 0;
    int aw = 0;
    int noCIO = 0;
    // Read only for a corrected prescription (noCIO): its latest provision for billing.
    QDate ProvidedUntil;
};

// The lookups the rules read: the rehabilitation catalogue (position -> name; nullopt while it
// could not be read) and the unit words of the period kinds.
struct ServiceLookups {
    std::optional<QHash<QString, QString>> rehaCatalog;
    QHash<QString, QString> intervalWords;
};

struct ServiceDecision {
    bool direct = false;      // exactly one admissible choice: check in without asking
    bool merged = false;      // the decision came from a contract holding its prescription
    bool courseError = false; // a course assignment text could not be read
};

// Builds the entries of the customer from the rows (in their order), drops what cannot be charged
// today, flags the rest, merges bound contracts and decides. Lines for the front desk go to the
// customer; lines on prescriptions with few units left go to `fewUnits`.
ServiceDecision JudgeServices(TKunde& kunde, const std::vector<ServiceRow>& rows, const TCheckInSettings& settings,
                              const ServiceLookups& lookups, QString& fewUnits);
