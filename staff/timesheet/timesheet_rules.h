#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariant>

#include <optional>
#include <utility>

#include "staff/record/timesheet_rows.h"

// Rules of the working-time records ("AZN") without widgets or database: times stored as HHMM
// integers (830 is 08:30), the texts of the entry list, paging and type-ahead filters.

// Hours with at least two digits, ":", minutes with two (485 gives "08:05", 1500 "25:00").
QString MinutenAlsText(int minutes);
// HHMM div 100 * 60 + HHMM mod 100; plain arithmetic, so a day with a clock change has no gap.
int ZeitInMinuten(int hhmm);
QTime ZeitAlsUhrzeit(int hhmm);
int UhrzeitAlsZeit(const QTime& time);
// Minutes from start to end (both HHMM); negative when the end lies before the start.
int DauerInMinuten(int beginn, int ende);
// The editor's duration label: the duration, or "ungültig" when the end lies before the start.
QString DauerText(int beginn, int ende);

// "Mo (23)": the German weekday and the ISO 8601 week, whatever the machine's locale says.
QString AznWochentag(const QDate& date);
// The first 200 characters of the remark, every CR and LF a blank.
QString AznBemerkungKurz(const QString& bemerkung);
// The service, with " (n TN)" when participants are given.
QString AznLeistungUndTN(const QString& leistung, int teilnehmer);
// The customer's name, or "Kunde noch nicht angelegt (KN...)" when the lookup found none.
QString AznKundeText(const QVariant& kunde, const QString& kundenId);
// The Kunden_ID of a customer not created yet from typed digits ("4711" -> "KN00004711"); empty
// when the text is no whole number.
QString AznKundenIdAusNummer(const QString& text);

// True when the span start..end (HHMM) touches no minute of the other spans of the day; touching
// ends do not overlap.
bool AznOhneUeberschneidung(const QList<std::pair<int, int>>& andere, int beginn, int ende);

// The paging label and the page buttons after a load; pageSize 0 is "Alle anzeigen".
struct AznSeite {
    QString text;
    bool naechsteAktiv = false;
    bool vorigeAktiv = false;
};
AznSeite AznSeitenInfo(int gesamt, int offset, int pageSize);

// The comparison a pick list's type-ahead makes: none below the minimum length (the list keeps only
// its fixed conditions), equality for a whole number, otherwise the text anywhere in the value;
// both without case.
struct AznSuche {
    QString text;
    bool gleich = false;
};
std::optional<AznSuche> AznSucheAus(const QString& text, int minLaenge);
bool AznSucheTrifft(const AznSuche& suche, const QString& wert);

// The period presets of the frame, from the server's today.
enum class AznZeitraum { AktuellerMonat, LetzterMonat, AktuellesJahr, LetztesJahr };
std::pair<QDate, QDate> AznZeitraumVon(AznZeitraum zeitraum, const QDate& heute);

// ---- month overview: one bar per entry on a line of 720 pixels for the day's 1440 minutes
// (the entries as read: staff/record/timesheet_rows.h).
struct AznTagesBilanz {
    int minuten = 0;       // minutes marked as counted
    QList<bool> kollision; // per entry: it met a minute already counted
};
// Entries in the order given (counted first): every minute of an entry takes its counted value, so a
// break after a counted entry clears those minutes, and overlapping counted minutes count once.
AznTagesBilanz AznTagesMinuten(const QList<AznTagesEintrag>& eintraege);
// The day's time column: "---" for no counted minute.
QString AznTagesText(int minuten);
// "03. MI": the day with two digits and its weekday's two capitals, whatever the locale says.
QString AznTagesKopf(const QDate& date);

enum class AznBalkenFarbe { Gezaehlt, NichtGezaehlt, Kollision };
struct AznBalken {
    int zeile = 0; // grid row, the day
    int links = 0; // pixels into the day's line: one per two minutes
    int breite = 0;
    AznBalkenFarbe farbe = AznBalkenFarbe::Gezaehlt;
    QString taetigkeit;
};
// What the overview shows: the grid's rows (head row first, three cells each), the bars and the
// month total ("Monatsarbeitszeit:"; empty in statistics mode).
struct AznMonatsBild {
    QList<QStringList> zeilen;
    QList<AznBalken> balken;
    QString gesamt;
};
// The graphic of a month from its entries (counted first).
AznMonatsBild AznMonatsGrafik(int year, int month, const QList<AznMonatsEintrag>& eintraege, bool kollisionen);
// The statistics in rows rows: one per service while rows are left (at most rows - 3), then
// "--------" and the sum of every entry including overlaps and breaks.
AznMonatsBild AznMonatsStatistik(const QList<AznStatistikZeile>& leistungen, int rows);

// The lines "Die Angaben sind unvollständig" lists (each followed by a line break). An end before
// the start is work past midnight too: it is to be split there.
struct AznEingabe {
    bool mitarbeiter = false;
    bool bereich = false;
    bool leistung = false;
    bool kundeNoetig = false; // the entry belongs to the current location
    bool kunde = false;       // a customer chosen or at least 5 characters typed
    QTime beginn;
    QTime ende;
    bool endeMitternacht = false; // ende is 24:00, the end of the day
};
QString AznFehlendeAngaben(const AznEingabe& eingabe);
