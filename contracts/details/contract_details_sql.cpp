/*
 * Builds the query that lists a contract's services with their visit counts, then turns the values
 * of one row into the cell text and its colour. DurchfuehrungenInRed takes the text made by
 * DurchfuehrungenText, and both compare with the same two constants.
 */
#include "contracts/details/contract_details_sql.h"

#include "data/core/sql_literals.h"
#include "data/domain/service_period.h"

namespace {
const QString kFlatrate = QStringLiteral("Flatrate");
const QString kFehlendesIntervall = QStringLiteral("fehlende Intervallangabe");
} // namespace

QString SqlVertragLeistungenZaehler(const QString& vertragId, int standort)
{
    // The left join keeps a service whose DPZ_Art has no match; its Beschreibung is then NULL.
    return QStringLiteral("SELECT dl.Bezeichnung Dienstleistung,IF(vl.DPZ_Art=\"Flatrate\",\"Flatrate\",ib.Uebrig) "
                          "Beschreibung,vl.DPZ,(SELECT COUNT(*) FROM tab_besuchsverlauf v WHERE v.RKV_ID=vl.Rezept_ID "
                          "AND v.StandortID=vl.Standort_ID AND ") +
           SqlVisitInServicePeriod(QStringLiteral("v"), QStringLiteral("vl"), QStringLiteral("CURDATE()")) +
           QStringLiteral(") Zaehler,ROW_NUMBER() OVER (ORDER BY vl.Leistung_ID) LNr"
                          " FROM tab_vertrag_leistungen vl"
                          " LEFT JOIN tab_vertrag_dienstleistungen dl ON dl.Dienstleistung_ID=vl.Dienstleistung_ID"
                          " LEFT JOIN tab_intervalle_bez ib ON ib.Intervall_Art=vl.DPZ_Art"
                          " WHERE vl.Rezept_ID=") +
           sqlfString(vertragId) + QStringLiteral(" AND vl.Standort_ID=") + sqlfInteger(standort) +
           QStringLiteral(" AND vl.Typ=2 ORDER BY vl.Leistung_ID");
}

QString DurchfuehrungenText(const QString& beschreibung, int dpz, int zaehler)
{
    if (beschreibung == kFlatrate)
        return kFlatrate;
    if (beschreibung.isEmpty())
        return kFehlendesIntervall;
    // No space is added before beschreibung, so it must bring its own.
    return QStringLiteral("noch ") + QString::number(dpz - zaehler) + QStringLiteral(" von ") + QString::number(dpz) +
           beschreibung;
}

bool DurchfuehrungenInRed(const QString& text, int dpz, int zaehler)
{
    // 2 uses of 2 already count as spent. A flat rate with dpz 0 would pass that test too, hence
    // the exclusion.
    return (zaehler >= dpz && text != kFlatrate) || text == kFehlendesIntervall;
}
