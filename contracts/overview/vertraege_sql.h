#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <Qt>

#include <utility>

#include "data/domain/user_locations.h"

// The statements and the mode set-up of the contracts overview ("Übersicht der Verträge").

// ComboBox_Selektion, in its order.
enum class VertraegeModus { Abschluss, Alle, Beendet, Leistungen, Modelle, OffenePosten, Zeitraum };
// "Abschluss", "Alle", "Beendet", "Leistungen", "Modelle", "Offene Posten", "Zeitraum".
QString VertraegeModusText(VertraegeModus modus);
// The modes the drop-down offers, in its order: "Offene Posten" only with the money right
// (data/session/money_data.h).
QList<VertraegeModus> VertraegeModi(bool geld);

// How a mode shows its flexible column, its filter and its period.
struct VertraegeFlexSpalte {
    QString caption;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool visible = false;
    QString filterLabel; // empty: no filter on the column
    QString periodHint;  // empty: "- keine Angaben nötig -"
    bool period = false; // the period pickers are enabled
};
VertraegeFlexSpalte SetupFlexColumn(VertraegeModus modus);

// The locations the user sees, on column: "1" for every one, else the column "=" the one location
// or " IN(" the user's ones ")", "0" without any.
QString StandortCondition(const QString& column, const SeenLocations& standorte);

struct VertraegeAuswahl {
    VertraegeModus modus = VertraegeModus::Abschluss;
    int standort = 0; // 0: "alle Standorte"
    // The user's locations, for "alle Standorte".
    SeenLocations standorte;
    QDate von;
    QDate bis;
    QString flex; // Edit_Flex, while it is enabled
    QString name; // the customer-name search
    // The user holds the money right; without it "Offene Posten" reads no invoice and shows none.
    bool geld = false;
};
// The contracts of the choice: SEL, Anrede_ID, Kunde, Standort_ID, Vertrag_ID, Kunden_ID,
// istFertig, Vertragsabschluss, GueltigAb, GueltigBis, VM_ID, Verlaengerung and flx. Typed text
// enters only as literals (LIKE patterns in which a backslash is a backslash).
QString SqlVertraege(const VertraegeAuswahl& auswahl);

// The details of the selected contract's customer: Ort_ID, Strasse, Kontakt (the contact lines)
// and, with the money right (geld), OP (the open items of all the customer's contracts, NULL
// without any).
QString SqlVertragDetails(const QString& kundenId, int standort, bool geld);

// The locations of the drop-down (Standort_ID, BezeichnungKurz) the condition lets through, by
// their short names.
QString SqlStandortListe(const QString& standortCondition);
// Every contract model: VM_ID, Modellname, AnzeigeTagesliste.
QString SqlModelle();

// The period of a shortcut of Panel_DateRange's menu: 0 "aktueller Monat", 1 "letzter Monat",
// 2 "aktuelles Jahr", 3 "letztes Jahr".
std::pair<QDate, QDate> VertraegeZeitraum(int shortcut, const QDate& heute);

// What the list shows of flx: in "Offene Posten" flx holds cents ("0.00 EUR" and the cents as
// flexInt, NULL gives "" and 0); in the other modes flx itself and 0.
struct VertraegeFlexWert {
    QString flex;
    qint64 flexInt = 0;
};
VertraegeFlexWert VertraegeFlex(VertraegeModus modus, const QVariant& flx);
