#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <utility>

// The rules of the term dialog without widgets: what its state shows, what may be edited, the
// checks of begin and end, "Reaktivieren" and the state on closing. "Today" is the workstation's.

// The dialog's row.
struct LaufzeitWerte {
    QDate gueltigAb;
    QDate gueltigBis;
    int istFertig = 0;
    QDateTime fertigDatum;
    int laufzeitId = 0;
    QString kuendigung;    // Laufzeit_KI
    QString verlaengerung; // Laufzeit_VI
    QDate pauseBeginn;
    QDate pauseEnde;
    QString pauseGrund;
    QString pauseModus; // "0" or "1"
    QString pauseKommentar;
    bool operator==(const LaufzeitWerte&) const = default;
};

struct LaufzeitStatusAnzeige {
    QString text;
    QColor farbe;
    bool reaktivieren = false; // the button is shown and enabled
};
LaufzeitStatusAnzeige StatusAnzeige(const LaufzeitWerte& werte, bool reaktiviert);

// Which controls may be edited; all false outside state 0.
struct LaufzeitBedienbarkeit {
    bool gueltigAb = false;
    bool gueltigBis = false;
    bool intervalle = false; // the boxes "Kündigungsfrist" and "autom.  Verlängerung"
    bool pauseVon = false;
    bool pauseRest = false; // "bis", "Grund", "Bemerkung", "Pause verlängert Vertrag"
    bool operator==(const LaufzeitBedienbarkeit&) const = default;
};
LaufzeitBedienbarkeit Bedienbarkeit(const LaufzeitWerte& werte, bool reaktiviert, const QDate& abgerechnetBis);

// A begin after a set end: the refusal; empty when it may stay.
QString PruefeGueltigAb(const LaufzeitWerte& werte);

// The end check: a refusal (the old end returns), or a warning to confirm (empty: none).
struct GueltigBisPruefung {
    QString fehler;
    QString warnung;
};
GueltigBisPruefung PruefeGueltigBis(const LaufzeitWerte& werte, const QDate& abgerechnetBis, const QDate& heute);
// After an end was kept: one of today or later clears the reactivation, an earlier one ends the
// contract today.
void GueltigBisUebernommen(LaufzeitWerte& werte, bool& reaktiviert, const QDate& heute);

// "Reaktivieren" in state 1 or 2; answers the information to show (empty in other states).
QString Reaktivieren(LaufzeitWerte& werte, bool& reaktiviert, const QDate& heute);

// The state on closing with OK, derived from the pause and the end.
void StatusBeimSchliessen(LaufzeitWerte& werte, const QDateTime& jetzt);

// The interval text of a ticked box ("0032"): the number 0 to 999 (else 0) and the unit 0 to 3
// (else 0); empty for an unticked box.
QString IntervallText(bool angehakt, const QString& anzahl, int einheit);
// The number (first three characters mod 1000) and unit (fourth digit mod 4) an interval shows.
std::pair<int, int> IntervallAnzeige(const QString& text);
