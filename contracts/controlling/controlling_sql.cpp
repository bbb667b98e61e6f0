#include "contracts/controlling/controlling_sql.h"

#include "data/core/sql_literals.h"
#include "data/domain/iban.h"

QString ControllingAbfrageText(ControllingAbfrage abfrage)
{
    switch (abfrage) {
    case ControllingAbfrage::Einnahmen:
        return QStringLiteral("Einnahmen aus Verträgen im Zeitraum von ... bis - mit Einzelbelegdaten");
    case ControllingAbfrage::Debitoren:
        return QStringLiteral("Debitorendaten - Kunden mit Vertragsabschluss im Zeitraum von ... bis");
    case ControllingAbfrage::Umsaetze:
        return QStringLiteral("Umsätze aus Verordnungen im Zeitraum von ... bis - gruppiert nach:");
    default:
        return QStringLiteral("--- Bitte Abfrage auswählen ---");
    }
}

namespace {
QString firstContact(int kontaktart, const QString& alias)
{
    return QStringLiteral(",(SELECT ko.Kontakt FROM tab_kontakte ko WHERE ko.KAM_ID=k.Kunden_ID AND "
                          "ko.StandortID=k.StandortID AND ko.Kontaktart_ID=") +
           QString::number(kontaktart) + QStringLiteral(" ORDER BY ko.Kontakt_ID LIMIT 1) ") + alias;
}
} // namespace

QString ControllingSql(ControllingAbfrage abfrage, const QDate& von, const QDate& bis)
{
    const QString range = QStringLiteral(" BETWEEN ") + sqlfDateRange(von, bis);
    const QString kunde = QStringLiteral("JOIN tab_kunden k ON k.Kunden_ID=v.Kunden_ID AND k.StandortID=v.StandortID "
                                         "LEFT JOIN tab_orte o ON o.Ort_ID=k.Ort_ID");
    switch (abfrage) {
    case ControllingAbfrage::Einnahmen:
        return JoinSqlLines({
            QStringLiteral("SELECT k.Name_2 Nachname,k.Name_1 Vorname,DATE(vr.RechnungsDatum) Rechnungsdatum,"
                           "DATE(vr.StatusDatum) Zahlungseingang,ROUND(vr.ZahlungsBetrag,2) Betrag,"
                           "vm.Modellname Vertragsart,k.Kunden_ID Kundennummer,v.Rezept_ID Vertragsnummer,k.Strasse,"
                           "o.PLZ,o.Ort,s.Bezeichnung Standort,s.Standort_ID SID,vm.Beschreibung Vertragsbeschreibung"),
            QStringLiteral("FROM tab_vertraege_rechnungen vr JOIN tab_vertraege v ON v.Rezept_ID=vr.Vertrag_ID AND "
                           "v.StandortID=vr.Standort_ID"),
            kunde,
            QStringLiteral("LEFT JOIN tab_vertragsmodelle vm ON vm.Dienstleister_ID=v.Dienstleister_ID AND "
                           "vm.VM_ID=v.VM_ID"),
            QStringLiteral("LEFT JOIN tab_standorte s ON s.Standort_ID=v.StandortID"),
            QStringLiteral("WHERE vr.Status=4 AND vr.StatusDatum") + range,
            QStringLiteral("ORDER BY Zahlungseingang,Nachname"),
        });
    case ControllingAbfrage::Debitoren:
        return JoinSqlLines({
            QStringLiteral("SELECT k.Kunden_ID,v.Rezept_ID Vertragsnummer,CASE k.Anrede_ID WHEN 1 THEN \"Herr\" WHEN 2 "
                           "THEN \"Frau\" ELSE \"\" END Anrede,k.Name_2 Nachname,k.Name_1 Vorname,k.Strasse,o.Ort,"
                           "o.PLZ,b.Kontonummer,b.BLZ,b.Kontoinhaber") +
                firstContact(1, QStringLiteral("Telefon")) + firstContact(2, QStringLiteral("Mobil")) +
                firstContact(3, QStringLiteral("EMail")) + QStringLiteral(",CAST(\"\" AS CHAR(22)) IBAN"),
            QStringLiteral("FROM tab_vertraege v"),
            kunde,
            QStringLiteral("LEFT JOIN tab_bankverbindungen b ON b.KLM_ID=k.Kunden_ID AND b.BK_ID=v.BK_ID"),
            QStringLiteral("WHERE v.GueltigAb") + range,
        });
    case ControllingAbfrage::Umsaetze:
        // Every visit row is priced, whatever its Leistung, at the fee valid on its day.
        return JoinSqlLines({
            QStringLiteral("SELECT k.Kunden_ID Kundennummer,k.Name_2 Nachname,k.Name_1 Vorname,r.Rezept_ID,"
                           "SUM(TRUNCATE(h.WertInCent/100,2)) Betrag,COUNT(*) ATN"),
            QStringLiteral("FROM tab_besuchsverlauf b JOIN tab_rezepte r ON r.Rezept_ID=b.RKV_ID AND "
                           "r.StandortID=b.StandortID"),
            QStringLiteral("JOIN tab_kunden k ON k.Kunden_ID=r.Kunden_ID AND k.StandortID=r.StandortID"),
            QStringLiteral("JOIN tab_hmk_rehakatalog h ON h.RehaKatNr=r.RehaKatNr AND h.RehaPosNr=r.RehaPosNr AND "
                           "h.GueltigAb=(SELECT MAX(h2.GueltigAb) FROM tab_hmk_rehakatalog h2 WHERE "
                           "h2.RehaKatNr=r.RehaKatNr AND h2.RehaPosNr=r.RehaPosNr AND h2.GueltigAb<=DATE(b.Datum))"),
            QStringLiteral("WHERE b.Datum") + range,
            QStringLiteral("GROUP BY r.Rezept_ID,r.StandortID"),
            QStringLiteral("ORDER BY Nachname"),
        });
    default:
        return {};
    }
}

QString ControllingIban(const QString& blz, const QString& kontonummer)
{
    const QString iban = MakeIban(blz, kontonummer);
    return iban.contains(QLatin1String("DE")) ? iban : QString();
}
