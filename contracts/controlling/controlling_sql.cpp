#include "contracts/controlling/controlling_sql.h"

#include "data/core/sql_literals.h"
#include "data/domain/iban.h"
#include "data/domain/visit_months.h"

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
// Every visit row is priced, whatever its Leistung, at the fee valid on its day: each fee of a
// prescription's position holds until the next one. The visits come as counts per month and day
// (visit_months.h), whose rows carry their prescription's customer and fee position, so the
// statement reads a row per record and month instead of every visit, and no prescription.
// The fees are cut first into their pieces per month of the period (a few rows: day from, day to,
// the whole month or not); each month row meets the pieces of its position and counts their days.
// LIMIT keeps that small table apart: merged into the month rows, its dates would be worked out
// again for every row.
QString SqlUmsaetze(const QDate& von, const QDate& bis)
{
    QStringList months;
    for (QDate monat(von.year(), von.month(), 1); monat <= bis; monat = monat.addMonths(1))
        months << QStringLiteral("SELECT CAST(") + sqlfDate(true, monat) + QStringLiteral(" AS DATE) Monat");
    if (months.isEmpty())
        months << QStringLiteral("SELECT CAST(NULL AS DATE) Monat");
    const QString vonDate = QStringLiteral("CAST(") + sqlfDate(true, von) + QStringLiteral(" AS DATE)");
    const QString bisDate = QStringLiteral("CAST(") + sqlfDate(true, bis) + QStringLiteral(" AS DATE)");
    const QString first = QStringLiteral("GREATEST(m.Monat,f.GueltigAb,") + vonDate + u')';
    const QString next = QStringLiteral("(SELECT MIN(n.GueltigAb) FROM tab_hmk_rehakatalog n WHERE "
                                        "n.RehaKatNr=f.RehaKatNr AND n.RehaPosNr=f.RehaPosNr AND "
                                        "n.GueltigAb>f.GueltigAb)");
    const QString last = QStringLiteral("LEAST(LAST_DAY(m.Monat),") + bisDate + QStringLiteral(",IFNULL(") + next +
                         QStringLiteral("-INTERVAL 1 DAY,") + bisDate + QStringLiteral("))");
    // Within one month the month rows come in the order of their records and are summed as they
    // come. Over several months they are sorted first: summed in a temporary table keyed by record
    // instead, a large provider's outgrow the server's 16 MB for such a table and go to disk.
    const QString bigResult = months.size() == 1 ? QString() : QStringLiteral("SQL_BIG_RESULT ");
    const QString firstMonth = sqlfDate(true, QDate(von.year(), von.month(), 1));
    const QString monthCondition = months.size() == 1
                                       ? QString(QStringLiteral("=") + firstMonth)
                                       : QString(QStringLiteral(" BETWEEN ") + firstMonth + QStringLiteral(" AND ") +
                                                 sqlfDate(true, QDate(bis.year(), bis.month(), 1)));
    const QString visits =
        QStringLiteral("IF(s.Ganz,c.BisTag31,") +
        SqlVisitsOfMonthDays(QStringLiteral("c"), QStringLiteral("s.VonTag"), QStringLiteral("s.BisTag")) + u')';
    // The customers are read in the order of the list from their key by surname and number (no
    // sort of every customer), and each finds its prescriptions' sums in the small table of the
    // period's, by a key of its own. The ids are ASCII there: the table stays within the server's
    // memory for it, and the customer's id meets the key only in that form.
    const QString ascii = QStringLiteral(" AS CHAR(10) CHARACTER SET ascii)");
    return JoinSqlLines({
        QStringLiteral("SELECT k.Kunden_ID Kundennummer,k.Name_2 Nachname,k.Name_1 Vorname,u.Rezept_ID,u.Betrag,u.ATN"),
        QStringLiteral("FROM tab_kunden k STRAIGHT_JOIN (SELECT ") + bigResult + QStringLiteral("CAST(c.RKV_ID") +
            ascii + QStringLiteral(" Rezept_ID,c.StandortID,CAST(MIN(c.Kunden_ID)") + ascii +
            QStringLiteral(" Kunden_ID,CAST(SUM(") + visits +
            QStringLiteral("*s.WertInCent)/100 AS DECIMAL(20,2)) Betrag,CAST(SUM(") + visits +
            QStringLiteral(") AS SIGNED) ATN"),
        QStringLiteral("FROM tab_besuchsverlauf_monate c"),
        QStringLiteral("STRAIGHT_JOIN (SELECT f.RehaKatNr,f.RehaPosNr,m.Monat,f.WertInCent,DAY(") + first +
            QStringLiteral(") VonTag,DAY(") + last + QStringLiteral(") BisTag,") + first +
            QStringLiteral("=m.Monat AND ") + last + QStringLiteral("=LAST_DAY(m.Monat) Ganz"),
        QStringLiteral("FROM tab_hmk_rehakatalog f JOIN (") + months.join(QStringLiteral(" UNION ALL ")) +
            QStringLiteral(") m WHERE ") + first + QStringLiteral("<=") + last +
            QStringLiteral(" LIMIT 4294967295) s ON s.Monat=c.Monat AND s.RehaKatNr=c.RehaKatNr AND "
                           "s.RehaPosNr=c.RehaPosNr"),
        QStringLiteral("WHERE c.Monat") + monthCondition,
        QStringLiteral("GROUP BY c.RKV_ID,c.StandortID HAVING ATN>0 ORDER BY NULL) u"),
        QStringLiteral("ON u.Kunden_ID=CAST(k.Kunden_ID") + ascii + QStringLiteral(" AND u.StandortID=k.StandortID"),
        QStringLiteral("ORDER BY k.Name_2,k.Kunden_ID,k.StandortID"),
    });
}

} // namespace

QString SqlControlling(ControllingAbfrage abfrage, const QDate& von, const QDate& bis)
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
        return SqlUmsaetze(von, bis);
    default:
        return {};
    }
}

QString ControllingIban(const QString& blz, const QString& kontonummer)
{
    const QString iban = MakeIban(blz, kontonummer);
    return iban.contains(QLatin1String("DE")) ? iban : QString();
}
