#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The value sets of the contract tables and their texts, shared by every contract screen,
// the invoice run and the daily term checks. No widgets, no statements.

// The contracts' table, for their ids and the writes of their rows.
inline const QString kVertraege = QStringLiteral("tab_vertraege");
// The pick-list entry that stands for no choice; never stored.
inline const QString kAuswahl = QStringLiteral("Auswahl");

// tab_vertraege.istFertig and tab_vertraege_laufzeit.LaufzeitStatus.
enum VertragStatus { vsLaeuft = 0, vsAbgelaufen = 1, vsPausiert = 2 };

// Where a status text is shown: the editor ends "abgelaufen" with "!", the term dialog does not.
enum class StatusTextStyle { Editor, TermDialog };
QString VertragStatusText(int istFertig, const QDate& gueltigAb, StatusTextStyle style);

// tab_vertraege.ZahlungsArt and tab_vertragsmodelle.ZahlungsArt: 0 none, 1 to 4 as below.
enum ZahlungsArt { zaKeine = 0, zaBar = 1, zaLastschrift = 2, zaRechnung = 3, zaKreditkarte = 4 };
// "Barzahler", "Lastschrift", "per Rechnung", "Kreditkarte"; empty for 0 and unknown values.
QString ZahlungsArtText(int art);

// The payment intervals of the pick lists (codes 10 to 18 with the text of the lookup list).
QList<int> ZahlungsIntervalle();
// The text of an interval code by its kind ("monatlich" for 12, 22, 32 and 42); empty for 0
// and codes that are not billed.
QString ZahlungsIntervallText(int code);

// tab_vertraege.EndetMitVO: 0 none, 1 at once ("Sofort"), 2 to 32 day n - 1 of the month.
constexpr int kEndetMitVOSofort = 1;
constexpr int kEndetMitVOMax = 32;
// The day a contract bound to a prescription ends, for the prescription's end `base`: the base
// itself for 1; for 2 to 32 day n - 1 of its month (its last day when shorter), never before the
// base. Invalid for 0 and values outside 1 to 32.
QDate EndetMitVODatum(int endetMitVO, const QDate& base);

// tab_vertraege_laufzeit.PauseGrund: "0" to "5" with their texts, in this order.
QList<QString> PauseGruende();
// "(sonstige)", "Urlaub", ...; empty for NULL and unknown codes.
QString PauseGrundText(const QString& code);

// The contract number of invoices and direct-debit purposes: the location as two digits and
// the eight digits of the contract id ("07" + "00000123" for VG00000123 at 7).
QString VertragNr(const QString& vertragId, int standortId);

// Notice and prolongation periods ("cccu": three digits of count, one of unit).
enum class LaufzeitEinheit { Tage = 0, Wochen = 1, Monate = 2, Jahre = 3 };
struct LaufzeitIntervall {
    int anzahl = 0;
    LaufzeitEinheit einheit = LaufzeitEinheit::Tage;
    bool operator==(const LaufzeitIntervall&) const = default;
};
// Empty for NULL or an empty text (no period) and for anything that is not four such digits.
std::optional<LaufzeitIntervall> ParseLaufzeitIntervall(const QString& text);
// "0032" for three months; a count outside 0 to 999 is refused (DataError).
QString LaufzeitIntervallText(const LaufzeitIntervall& interval);
// "Tage", "Wochen", "Monate", "Jahre".
QString LaufzeitEinheitText(LaufzeitEinheit unit);

// Wochentage of contract and model services: bit 0 switches the restriction on, bits 1 to 7
// are Sunday to Saturday. 0 = no restriction, 255 = restricted to every day.
constexpr int kWochentageAn = 1;
constexpr int kWochentageAlle = 255;
// The bit of a weekday as QDate::dayOfWeek() counts it (1 Monday ... 7 Sunday).
int WochentagBit(int dayOfWeek);
// Whether a service with these Wochentage may be used on the date.
bool WochentagErlaubt(int wochentage, const QDate& date);

// A contract has at most six services; a visit records service n (Leistung_ID n) as bit n of
// its Leistung.
constexpr int kMaxVertragLeistungen = 6;
// The visit bit of service n (1 to 6); 0 for any other n.
int LeistungBit(int leistungId);
// The services a visit's Leistung names, in ascending order (bits 1 to 6 only).
QList<int> LeistungenOfBits(int leistung);

// "<contract>/<location>": a contract as the invoice run and the invoice writes key their maps.
QString VertragsSchluessel(const QString& vertragId, int standort);
