#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QString>

#include <array>
#include <vector>

// The services overview's decisions without windows: which rows share a band colour, which texts a
// row leaves out, and the texts of the details panel.

// What a row of the sorted list tells about its customer.
struct OverviewRowKey {
    QString kundenId;
    QString kunde;
    QString strasse;
};

// How a row is drawn: on the band background (the odd-row colour), with the customer's name and
// address, with the provider.
struct OverviewRowLook {
    bool band = false;
    bool customerText = false;
    bool providerText = false;
};

// The customers of the 1st, 3rd, 5th ... run of rows of one customer.
QSet<QString> OverviewBandCustomers(const std::vector<OverviewRowKey>& sortedRows);
// Per row: the band of its customer; name and address on the first row of a customer; the
// provider on the first row of the customer's name and street.
std::vector<OverviewRowLook> OverviewRowLooks(const std::vector<OverviewRowKey>& sortedRows);

// What the details of one service are made of: the list row and the details statement.
struct ServiceDetailInput {
    // From the list row: 1, 2 (3, 5) prescriptions, 0 contracts.
    int leistungsartId = 0;
    QString leistungsart;
    QString dienstleister;
    QDate gueltigAb;
    int istFertig = 0;
    // From the details statement.
    QDate gueltigBis;
    QDateTime letzterBesuch;
    int anzahl = 0;
    int besuche = 0;
    // The card's validity "MMYY"; hasCard false when the prescription has no card row.
    bool hasCard = false;
    QString kvkGueltigkeit;
};

struct ServiceDetailText {
    QString label;
    QString text;
    // Invalid: the panel's own colour.
    QColor color;
    bool visible = true;
};

inline const QColor kColorMaroon = QColor(128, 0, 0);
inline const QColor kColorTeal = QColor(0, 128, 128);

// "Leistungsart:", "Gültigkeit:", "Letzter Besuch:", "Verbleibende Besuche:", "KV-Karte gültig bis:".
std::array<ServiceDetailText, 5> ServiceDetailTexts(const ServiceDetailInput& input, const QDate& today);
// Street, postcode and place, an empty line, then the contact lines.
QString ServiceContactMemo(const QString& strasse, const QString& plz, const QString& ort, const QString& kontakte);
// The caption of the details panel: customer, service and its start.
QString ServiceDetailCaption(const QString& kunde, const QString& leistungsart, const QDate& gueltigAb);
// "Rezept öffnen" (E, P), "Verordnung öffnen" (F, R), "Vertrag öffnen" (V), otherwise "?".
QString OpenServiceCaption(const QString& rezeptId);
