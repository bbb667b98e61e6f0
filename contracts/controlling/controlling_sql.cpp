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
        // Every visit row is priced, whatever its Leistung, at the fee valid on its day: each fee of a
        // prescription's position holds until the next one. STRAIGHT_JOIN keeps the period's visits
        // first (index Datum); left alone the optimizer starts from the prescriptions and reads every
        // visit they ever had. The customer is read once per prescription.
        return JoinSqlLines({
            QStringLiteral("SELECT k.Kunden_ID Kundennummer,k.Name_2 Nachname,k.Name_1 Vorname,u.Rezept_ID,u.Betrag,"
                           "u.ATN"),
            QStringLiteral("FROM (SELECT p.Rezept_ID,p.StandortID,p.Kunden_ID,SUM(TRUNCATE(p.WertInCent/100,2)) Betrag,"
                           "COUNT(*) ATN"),
            QStringLiteral("FROM tab_besuchsverlauf b STRAIGHT_JOIN (SELECT r.Rezept_ID,r.StandortID,r.Kunden_ID,"
                           "h.GueltigAb,LEAD(h.GueltigAb) OVER (PARTITION BY r.Rezept_ID,r.StandortID ORDER BY "
                           "h.GueltigAb) GueltigBis,h.WertInCent"),
            QStringLiteral("FROM tab_rezepte r JOIN tab_hmk_rehakatalog h ON h.RehaKatNr=r.RehaKatNr AND "
                           "h.RehaPosNr=r.RehaPosNr) p"),
            QStringLiteral("ON p.Rezept_ID=b.RKV_ID AND p.StandortID=b.StandortID AND p.GueltigAb<=DATE(b.Datum) AND "
                           "(p.GueltigBis IS NULL OR DATE(b.Datum)<p.GueltigBis)"),
            QStringLiteral("WHERE b.Datum") + range,
            QStringLiteral("GROUP BY p.Rezept_ID,p.StandortID) u"),
            QStringLiteral("STRAIGHT_JOIN tab_kunden k ON k.Kunden_ID=u.Kunden_ID AND k.StandortID=u.StandortID"),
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
