/*
 * Decides which cells of a cost row may still change and whether an entered row is valid, measured
 * against the end of the billed period. The functions work on their arguments alone, and an
 * invalid abgerechnetBis means that nothing is billed yet. PruefeKostenZeile stops at the first
 * broken rule and names in zurueck the dates concerned.
 */
#include "contracts/editor/cost_row_rules.h"

#include "contracts/models/model_cost_rules.h"
#include "contracts/record/contract_costs.h"

namespace {
bool kostenArtLaufend(int art)
{
    return art >= 11 && art <= 18;
}
} // namespace

bool KostenZeileAbgerechnet(const QDate& kostenVon, const QDate& abgerechnetBis)
{
    // The billed day itself counts: a start on the 31st is billed when billing reaches the 31st. A
    // row without a start counts as billed too.
    return abgerechnetBis.isValid() && (!kostenVon.isValid() || kostenVon <= abgerechnetBis);
}

bool KostenZelleEditierbar(const QString& fieldName, const QDate& kostenVon, const QDate& kostenBis,
                           const QDate& abgerechnetBis)
{
    if (fieldName == QLatin1String("Kosten_ImVoraus") || fieldName == QLatin1String("Kosten_ImGanzen"))
        return false;
    if (!KostenZeileAbgerechnet(kostenVon, abgerechnetBis))
        return true;
    // In a billed row only the end stays open to change, unless it lies before the billed end.
    return fieldName == QLatin1String("Kosten_Bis") && (!kostenBis.isValid() || kostenBis >= abgerechnetBis);
}

KostenZeilenPruefung PruefeKostenZeile(const KostenZeilenWerte& zeile, bool vonGeaendert, const QDate& abgerechnetBis)
{
    KostenZeilenPruefung out;
    if (!KostenBetragGueltig(zeile.betrag)) {
        out.fehler = QStringLiteral("Kalkulation: Kostenbetrag ungültig");
        return out;
    }
    // Tested only for a changed start, so a billed row keeping its old start passes.
    if (abgerechnetBis.isValid() && vonGeaendert && (!zeile.von.isValid() || zeile.von <= abgerechnetBis)) {
        out.fehler = QStringLiteral("Kalkulation: Beginn des Kostenzeitraums ungültig");
        out.zurueck = KostenZurueck::Von;
        return out;
    }
    if (zeile.bis.isValid() && abgerechnetBis.isValid() && zeile.bis < abgerechnetBis) {
        out.fehler = QStringLiteral("Kalkulation: Ende des Kostenzeitraums ungültig");
        out.zurueck = KostenZurueck::Bis;
        return out;
    }
    if (zeile.von.isValid() && zeile.bis.isValid() && zeile.bis < zeile.von) {
        out.fehler = QStringLiteral("Kalkulation: Kostenzeitraum ungültig");
        out.zurueck = KostenZurueck::VonUndBis;
        return out;
    }
    if (zeile.intervallArt == kIntervallEinmalig) {
        out.intervall = kIntervallEinmalig;
        return out;
    }
    if (!kostenArtLaufend(zeile.intervallArt)) {
        out.fehler = QStringLiteral("Kalkulation: Kosten-Intervall ungültig");
        return out;
    }
    out.intervall = MergeKostenIntervall({zeile.intervallArt, zeile.imVoraus, zeile.imGanzen});
    return out;
}

void KostenIntervallArtGewaehlt(int art, int& imVoraus, int& imGanzen)
{
    if (!kostenArtLaufend(art)) {
        imVoraus = kKostenNichtAnwendbar;
        imGanzen = kKostenNichtAnwendbar;
        return;
    }
    // A flag that was not applicable becomes 0; one already set survives the change of type.
    imVoraus = imVoraus == kKostenIV ? kKostenIV : 0;
    imGanzen = imGanzen == kKostenIG ? kKostenIG : 0;
}

bool KostenFlagUmschalten(int& flag, int an)
{
    if (flag == kKostenNichtAnwendbar)
        return false;
    flag = flag == an ? 0 : an;
    return true;
}
