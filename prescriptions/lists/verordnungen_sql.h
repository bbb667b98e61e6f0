#pragma once

#include <QDate>
#include <QString>
#include <Qt>

#include <span>

// The statement of the prescriptions overview ("Übersicht Verordnungen") and the texts its rows
// are shown with, without a window.

// The working filters of the overview, in the order of its list.
enum VerordnungenFilter {
    vfAbzurLeistung = 0,
    vfAlle = 1,
    vfArzt = 2,
    vfBereitgestellt = 3,
    vfEndabgerechnet = 4,
    vfEtiketten = 5,
    vfFaellig = 6,
    vfFehlendeAngaben = 7,
    vfFertige = 8,
    vfGenehmigungLaeuftAus = 9,
    vfInterneKennung = 10,
    vfKostentraeger = 11,
    vfAbwesenheit = 12,
    vfLaufzeit = 13,
    vfNeueTeilnahmen = 14,
    vfBaldEnde = 15,
    vfVertragsbindung = 16,
    vfAbgelaufenOhneTN = 17,
};

// What a filter shows and asks for.
struct VerordnungenFilterDef {
    const char* caption;   // in the filter list
    const char* flexTitle; // title of the flex column ("" for none)
    bool flexVisible;
    Qt::Alignment flexAlignment;
    const char* paramLabel; // nullptr: the filter takes no parameter
    const char* paramHint;
    // Numeric parameters are whole numbers 0..999; -1 marks a text parameter.
    int numericDefault;
};

// The 18 filters in list order.
std::span<const VerordnungenFilterDef> VerordnungenFilters();
// The filter selected when the overview first opens.
constexpr int kFirstVerordnungenFilter = vfBereitgestellt;

// The parameter a filter starts with: empty, its number, or for "Fertige" the year of today.
QString DefaultFlexParameter(int filter, const QDate& today);
// A typed number of days or visits: a whole number from 0 to 999, otherwise the default.
int NumericFlexParameter(const QString& text, int defaultValue);

// The overview's choices: filter, kind (0 all, 1 rehabilitation sport, 2 functional training),
// the flex parameter, the search text and the two toggles, at the location on the server's day.
struct VerordnungenQuery {
    int filter = kFirstVerordnungenFilter;
    int art = 0;
    QString flex;
    QString search;
    bool inaktiveKunden = false;
    bool archivierte = false;
    int standort = 0;
    QDate today;
    QString rezeptId; // not empty: this prescription's row only (a write reads it again)
};

// The list statement: customer name, keys, billing counts and stage, visit counts and the filter's
// flex column. Every typed text enters as a literal (wildcards keep their meaning).
QString SqlBuildVerordnungen(const VerordnungenQuery& query);

// Billing state text of a row by its stage: "zur 2.TA", "zur EAR", "1. TA", "EAR", "EAR Abb".
QString AnzeigeAR(const QString& stufe, int cAR, bool abgebrochen);
// "Reha", "Fkt", "?" (another kind of prescription id), "??" (no prescription id).
QString AnzeigeVoArt(const QString& rezeptId);

// Marks the prescription finished on the day ("Fertige" finds it by that date).
QString SqlFinishPrescription(const QString& rezeptId, int standort, const QDate& fertigDatum);
// Lock the prescription's stages (and the gaps between them), then its row, until the transaction
// ends: in the order a provision takes them.
QString SqlLockStagesOfPrescription(const QString& rezeptId, int standort);
QString SqlLockPrescription(const QString& rezeptId, int standort);
