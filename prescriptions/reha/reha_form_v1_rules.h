#pragma once

#include <QDate>
#include <QList>
#include <QString>

// Rules of the older rehabilitation-sport and functional-training form (issued up to 30.06.2011)
// that need no window.

// ---- first participation: the pair "bereits teil seit" / "voraussichtlich" on Teilnahme_Laeuft

struct FirstParticipationState {
    int teilnahmeLaeuft = 0;     // 1 while either date is given
    bool bereitsChecked = false; // Erstteilnahme given
    bool geplantChecked = false; // only GeplanteErstteilnahme given
};
FirstParticipationState FirstParticipationOf(const QDate& erstteilnahme, const QDate& geplanteErstteilnahme);

// ---- the data check before saving (Check_DataComplete)

// The row as the check sees it; dates invalid when empty.
struct RehaV1CheckInput {
    int rezeptArtId = 0;
    QDate today;
    QDate erstteilnahme;
    QDate geplanteErstteilnahme;
    bool geplanteErstteilnahmeChanged = false; // in this edit
    int empfAnzProWoche = 0;
    QString begruendung;
    int sportart = 0;
    QString sonstigeSportart;
    int sonderfaelle = 0;
    int uebungseinheitenEmpfohlen = 0;
    int einheitenUndLaufzeit = 0;
    int durchfuehrungProWoche = 0;
    QDate gueltigAb;
    QDate gueltigBis;
    int istLaengstensBis = 0;
    QDate abgebrochenAm;
    QDate lastVisit; // the latest visit with a unit; invalid without one
};

struct RehaV1CheckResult {
    QList<int> findings;   // the numbers found, ascending
    bool blocks = false;   // a finding refuses the save
    QString message;       // what the user is told; empty when nothing was found
    int focusFinding = -1; // the finding whose control takes the focus; -1 for none
};

// Collects the numbered findings 0-19; with a blocking one (0, 2, 11, 12, 17, 18) the message
// lists the blocking texts and the save is refused, otherwise it lists the notes in their order.
RehaV1CheckResult CheckRehaFormV1(const RehaV1CheckInput& row);
// The text of a finding.
QString RehaV1FindingText(int finding);
// Rehabilitation sport: bit 4 of Sportart is "Sonstige".
inline constexpr int kSportartSonstige = 16;
