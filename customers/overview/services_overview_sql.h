#pragma once

#include <QString>
#include <QStringList>

// The statements of the services overview, line by line.

inline const QString kAlleDienstleister = QStringLiteral("DLNULLITEM");
inline const QString kAlleVertragsmodelle = QStringLiteral("VMNULLITEM");

// The filter record of the overview.
struct ServicesOverviewFilter {
    // "AND (...)" on the customer kd, or empty (no search text and the letter " Alle ").
    QString customerCondition;
    // Service kind "0" every one, "1" RR, "2" FR, "3" PR, "5" ER, "6" contracts.
    QString laid = QStringLiteral("0");
    QString dlid = kAlleDienstleister;
    QString vmid = kAlleVertragsmodelle;
    // "abgeschlossene Leistungen": finished services too.
    bool finished = false;
};

// The customer condition of a search text: name, number, place or postcode contains it.
QString ServicesSearchCondition(const QString& text);

// One row per service (open prescriptions of rehabilitation sport and functional training,
// running and paused contracts) of the location's active customers, with the customer's address
// and contacts.
QStringList SqlServicesOverview(const ServicesOverviewFilter& filter, int standort);
// One row with the service's end, count, card validity, the customer's address and contacts, its
// last visit with a used unit and the number of such visits.
QStringList SqlPrescriptionServiceDetails(const QString& rezeptId, int standort);

// The provider list (first row "(alle Dienstleister)"; the providers only for contracts) and the
// model list of a provider (first row "(alle Vertragsmodelle)"); columns ID and Bezeichnung.
QStringList SqlDienstleisterList(const QString& laid);
QStringList SqlVertragsmodellList(const QString& dlid);
