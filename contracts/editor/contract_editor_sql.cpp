/*
 * Builds the SQL text behind the contract editor and runs none of it, so errors and results are
 * left to whoever executes the statements. The functions keep no state; they turn ids and values
 * into literals, mostly through the sqlf helpers, and return a finished statement or a condition
 * to append. Contract rows are addressed by contract id together with location id, so both must
 * come from the same loaded contract. Cost rows have a third key part, their running number, which
 * the insert assigns and the delete needs. The locking query only makes sense inside a transaction
 * that goes on to write.
 */
#include "contracts/editor/contract_editor_sql.h"

#include <QDateTime>

#include "contracts/record/laufzeit_record.h"
#include "data/core/sql_literals.h"
#include "data/domain/visit_records.h"

// Reads one contract together with its newest current run-time row. With geld false the columns
// are named one by one, so a new column of tab_vertraege that the editor needs must be added to
// that list too; v.* picks it up only in the other branch.
QString SqlVertrag(const QString& kundenId, const QString& vertragId, int standortId, bool geld)
{
    // Without the money right the mandate's columns come empty, under their names for the page.
    const QString vertrag =
        geld ? QStringLiteral("SELECT v.*,")
             : QStringLiteral("SELECT v.Rezept_ID,v.StandortID,v.Kunden_ID,v.RezeptArtID,v.VM_ID,v.Modellname,"
                              "v.Vertragsabschluss,v.Dienstleister_ID,v.Erfass_ID,v.bearb_datum,v.bearb_id,"
                              "v.ZahlungsIntervall,v.ZahlungsArt,v.Abrechnung_Am,v.GueltigAb,v.GueltigBis,v.EndetMitVO,"
                              "v.Verordnung_ID,v.istFertig,v.FertigDatum,CAST(NULL AS CHAR(10)) AS BK_ID_Dienstleister,"
                              "CAST(NULL AS CHAR(10)) AS BK_ID,0 AS LastschriftErteilt,CAST(NULL AS DATE) AS "
                              "LastschriftVon,CAST(NULL AS DATE) AS LastschriftBis,");
    // The fallbacks test l.Laufzeit_ID rather than the value itself: a run-time row with an empty
    // end date keeps it empty, and the contract's own dates and status count only when no run-time
    // row was joined. The subquery picks the highest current Laufzeit_ID, so several current rows
    // still yield one result row, and the LEFT JOIN keeps a contract that has none.
    return JoinSqlLines({
        vertrag + QStringLiteral("l.Laufzeit_ID,"),
        QStringLiteral("IF(l.Laufzeit_ID IS NULL,CAST(v.istFertig AS CHAR),l.LaufzeitStatus) Laufzeit_ST,"),
        QStringLiteral("IF(l.Laufzeit_ID IS NULL,v.GueltigAb,l.VertragGueltigAb) Laufzeit_GA,"),
        QStringLiteral("IF(l.Laufzeit_ID IS NULL,v.GueltigBis,l.VertragGueltigBis) Laufzeit_GB,"),
        QStringLiteral("l.KuendigungIntervall Laufzeit_KI,l.VerlaengerungIntervall Laufzeit_VI,"),
        QStringLiteral("l.PauseBeginn Laufzeit_PB,l.PauseEnde Laufzeit_PE,l.PauseGrund Laufzeit_PG,"),
        QStringLiteral("IFNULL(l.PauseModus,'0') Laufzeit_PM,l.PauseKommentar Laufzeit_PK,l.Erfass_Datum Laufzeit_ED"),
        QStringLiteral("FROM tab_vertraege v"),
        QStringLiteral("LEFT JOIN tab_vertraege_laufzeit l ON(l.Vertrag_ID=v.Rezept_ID AND l.Standort_ID=v.StandortID"),
        QStringLiteral(" AND l.Laufzeit_ID=(SELECT MAX(x.Laufzeit_ID) FROM tab_vertraege_laufzeit x"),
        QStringLiteral("  WHERE x.Vertrag_ID=v.Rezept_ID AND x.Standort_ID=v.StandortID AND x.") +
            kCurrentLaufzeitCondition + QStringLiteral("))"),
        QStringLiteral("WHERE v.Kunden_ID=") + sqlfString(kundenId) + QStringLiteral(" AND v.Rezept_ID=") +
            sqlfString(vertragId) + QStringLiteral(" AND v.StandortID=") + sqlfInteger(standortId),
    });
}

QString SqlVertragsmodelle()
{
    return QStringLiteral("SELECT AnzeigeTagesliste,VM_ID,Modellname FROM tab_vertragsmodelle");
}

QString SqlVertragAnbieter()
{
    // Sortierung exists to keep the placeholder, 0, ahead of the real providers, 1, whatever their
    // names. The UNION is wrapped in an outer SELECT so that the sort covers both parts. The
    // placeholder's id is the text 'Auswahl', which must be treated as no choice and not stored as
    // an id.
    return JoinSqlLines({
        QStringLiteral("SELECT * FROM ("),
        QStringLiteral("SELECT 0 Sortierung,'Auswahl' Dienstleister_ID,'--- Anbieter auswählen ---' Dienstleister,"),
        QStringLiteral(" '' Strasse,'' PLZ,'' Ort"),
        QStringLiteral("UNION ALL"),
        QStringLiteral("SELECT 1,d.Dienstleister_ID,CONCAT(d.Name_1,' ',d.Name_2),d.Strasse,IFNULL(o.PLZ,''),"),
        QStringLiteral(" IFNULL(o.Ort,'')"),
        QStringLiteral("FROM tab_vertrag_dienstleister d LEFT JOIN tab_orte o ON(o.Ort_ID=d.Ort_ID)) a"),
        QStringLiteral("ORDER BY Sortierung,Dienstleister"),
    });
}

QString SqlVertragMitarbeiter()
{
    return JoinSqlLines({
        QStringLiteral("SELECT * FROM ("),
        QStringLiteral("SELECT 0 Sortierung,'Auswahl' Mitarbeiter_ID,'--- Vermittler auswählen ---' Mitarbeiter"),
        QStringLiteral("UNION ALL"),
        QStringLiteral("SELECT 1,Mitarbeiter_ID,CONCAT(Name_2,', ',Name_1) FROM tab_mitarbeiter) a"),
        QStringLiteral("ORDER BY Sortierung,Mitarbeiter"),
    });
}

QString SqlVertragVerordnungen(const QString& kundenId, int standortId)
{
    // The fourth value is the remaining count as text: with Anzahl 20 and 6 used visits it reads
    // "14 von 20", with 23 used visits "0 von 20". The cast to SIGNED lets the difference go below
    // zero before GREATEST cuts it off; an unsigned subtraction would fail in MySQL. The weekly
    // figure comes from a different column for each RezeptArtID and is NULL for kinds other than 1
    // and 2.
    return JoinSqlLines({
        QStringLiteral("SELECT 'Auswahl' Rezept_ID,NULL RezeptArtID,NULL GueltigAb,NULL GueltigBis,NULL VRE,NULL DPW"),
        QStringLiteral("UNION ALL"),
        QStringLiteral("SELECT r.Rezept_ID,r.RezeptArtID,r.GueltigAb,r.GueltigBis,"),
        QStringLiteral(" CONCAT(GREATEST(CAST(r.Anzahl AS SIGNED)-(SELECT COUNT(*) FROM tab_besuchsverlauf b"),
        QStringLiteral("  WHERE b.RKV_ID=r.Rezept_ID AND b.StandortID=r.StandortID AND ") +
            SqlUsedUnit(QStringLiteral("b")) + QStringLiteral("),0),' von ',r.Anzahl),"),
        QStringLiteral(" CASE r.RezeptArtID WHEN 1 THEN r.EmpfAnzProWoche WHEN 2 THEN r.DurchfuehrungProWoche END"),
        QStringLiteral("FROM tab_rezepte r WHERE r.Kunden_ID=") + sqlfString(kundenId) +
            QStringLiteral(" AND r.StandortID=") + sqlfInteger(standortId),
    });
}

QString SqlKundeBankverbindungen(const QString& kundenId, int standortId)
{
    return QStringLiteral("SELECT b.*,CONCAT('BLZ ',b.BLZ,' / KTO ',b.Kontonummer) Konto FROM tab_bankverbindungen b "
                          "WHERE b.KLM_ID=") +
           sqlfString(kundenId) + QStringLiteral(" AND b.Standort_ID=") + sqlfInteger(standortId);
}

QString SqlDienstleisterBankverbindungen(const QString& dienstleisterId)
{
    // A provider refers to its accounts through three id columns, so up to three rows come back;
    // an empty column matches nothing. The location is fixed at 1 here, unlike the customer's
    // accounts, which are read for the location passed in.
    return JoinSqlLines({
        QStringLiteral("SELECT b.*,CONCAT('BLZ ',b.BLZ,' / KTO ',b.Kontonummer) Konto FROM tab_bankverbindungen b"),
        QStringLiteral("JOIN tab_vertrag_dienstleister d ON(b.BK_ID IN(d.BK1_ID,d.BK2_ID,d.BK3_ID))"),
        QStringLiteral("WHERE b.Standort_ID=1 AND d.Dienstleister_ID=") + sqlfString(dienstleisterId),
    });
}

QString SqlVertragstypleistungen()
{
    // SEL is no table column but a constant 0, so every catalogue row arrives unselected.
    return QStringLiteral("SELECT 0 SEL,Dienstleistung_ID,Bezeichnung FROM tab_vertrag_dienstleistungen WHERE Typ=0 "
                          "ORDER BY Bezeichnung");
}

QString SqlVertragsleistungen(const QString& vertragId, int standortId)
{
    return QStringLiteral("SELECT * FROM tab_vertrag_leistungen WHERE Rezept_ID=") + sqlfString(vertragId) +
           QStringLiteral(" AND Standort_ID=") + sqlfInteger(standortId) +
           QStringLiteral(" AND Typ=2 ORDER BY Leistung_ID");
}

QString SqlVertragsKosten(const QString& vertragId, int standortId)
{
    // Kosten_Intervall packs two things: the last digit gives the kind, and the tens less one hold
    // two flags. 43 gives kind 13, and 4-1=3 sets both flags, so Kosten_ImVoraus is 1 and
    // Kosten_ImGanzen is 2, not 1. 23 gives kind 13 with flags 1 and 0. A last digit of 0, as in
    // 20, gives kind 10 and -1 for both, meaning the flags do not apply.
    return JoinSqlLines({
        QStringLiteral("SELECT Vertrag_ID,Standort_ID,Kosten_LFN,Kosten_Grund,Kosten_Bezeichnung,Kosten_Betrag,"),
        QStringLiteral(" Kosten_Von,Kosten_Bis,Kosten_Intervall,"),
        QStringLiteral(" MOD(Kosten_Intervall,10)+10 Kosten_IntervallArt,"),
        QStringLiteral(" IF(MOD(Kosten_Intervall,10)=0,-1,(Kosten_Intervall DIV 10-1)&1) Kosten_ImVoraus,"),
        QStringLiteral(" IF(MOD(Kosten_Intervall,10)=0,-1,(Kosten_Intervall DIV 10-1)&2) Kosten_ImGanzen"),
        QStringLiteral("FROM tab_vertraege_kosten"),
        QStringLiteral("WHERE Vertrag_ID=") + sqlfString(vertragId) + QStringLiteral(" AND Standort_ID=") +
            sqlfInteger(standortId),
        QStringLiteral("ORDER BY Kosten_Von,Kosten_Bis,Kosten_LFN"),
    });
}

QString SqlVertragsBesuche(const QString& vertragId, int standortId)
{
    return QStringLiteral("SELECT Verlauf_ID,Datum,Leistung,Bemerkung FROM tab_besuchsverlauf WHERE RKV_ID=") +
           sqlfString(vertragId) + QStringLiteral(" AND StandortID=") + sqlfInteger(standortId) +
           QStringLiteral(" ORDER BY Datum");
}

QString VertragsleistungBedingung(int leistungId, int typ)
{
    // Starts with AND, so it can only follow an existing WHERE.
    return QStringLiteral("AND Leistung_ID =") + QString::number(leistungId) + kSqlLineBreak +
           QStringLiteral("AND Typ =") + QString::number(typ);
}

QString KostenWhere(const QString& vertragId, int standortId, int kostenLfn)
{
    // All three key parts are needed: without Kosten_LFN the condition would match every cost row
    // of the contract.
    return JoinSqlLines({QStringLiteral("WHERE 1"), QStringLiteral("AND Vertrag_ID = ") + sqlfString(vertragId),
                         QStringLiteral("AND Standort_ID = ") + sqlfInteger(standortId),
                         QStringLiteral("AND Kosten_LFN = ") + sqlfInteger(kostenLfn)});
}

QString SqlInsertKosten(const QString& vertragId, int standortId, const VertragKostenWerte& werte)
{
    // An invalid date is written as NULL, which leaves that end of the period open.
    auto datum = [](const QDate& d) { return d.isValid() ? sqlfDate(true, d) : QStringLiteral("NULL"); };
    // The running number is computed inside the insert: existing numbers 1, 2 and 5 give 6. MAX
    // without GROUP BY returns one row even when the contract has no costs, so the first one is
    // still inserted, with number 1. werte.intervall must already be in the packed form that
    // SqlVertragsKosten takes apart.
    return JoinSqlLines({
        QStringLiteral("INSERT INTO tab_vertraege_kosten(Vertrag_ID,Standort_ID,Kosten_LFN,Kosten_Grund,"
                       "Kosten_Bezeichnung,Kosten_Betrag,Kosten_Von,Kosten_Bis,Kosten_Intervall)"),
        QStringLiteral("SELECT ") + sqlfString(vertragId) + u',' + sqlfInteger(standortId) +
            QStringLiteral(",IFNULL(MAX(Kosten_LFN),0)+1,") + sqlfInteger(werte.grund) + u',' +
            sqlfStringOrNull(werte.bezeichnung) + u',' + werte.betrag.toDecimalText() + u',' + datum(werte.von) + u',' +
            datum(werte.bis) + u',' + sqlfInteger(werte.intervall),
        QStringLiteral("FROM tab_vertraege_kosten"),
        QStringLiteral("WHERE Vertrag_ID=") + sqlfString(vertragId) + QStringLiteral(" AND Standort_ID=") +
            sqlfInteger(standortId),
    });
}

QString SqlDeleteKosten(const QString& vertragId, int standortId, int kostenLfn)
{
    return QStringLiteral("DELETE FROM tab_vertraege_kosten") + kSqlLineBreak +
           KostenWhere(vertragId, standortId, kostenLfn);
}

QString SqlAbgerechnetBisGesperrt(const QString& vertragId, int standortId)
{
    // FOR UPDATE holds the rows read until the transaction ends, so the date stays valid for the
    // writes that follow; outside a transaction the lock is gone at once. The LEFT JOIN reaches
    // the contract row even without invoices. One row always comes back, and its NULL can mean no
    // invoices or no such contract.
    return QStringLiteral("SELECT DATE(MAX(r.IntervallEnde)) FROM tab_vertraege v LEFT JOIN tab_vertraege_rechnungen r "
                          "ON r.Vertrag_ID = v.Rezept_ID AND r.Standort_ID = v.StandortID WHERE v.Rezept_ID = ") +
           sqlfString(vertragId) + QStringLiteral(" AND v.StandortID = ") + sqlfInteger(standortId) +
           QStringLiteral(" FOR UPDATE");
}

QString SqlUpdateBesuch(const QString& verlaufId, int standortId, const QString& bemerkung, int leistung,
                        const QDateTime& datum)
{
    return QStringLiteral("UPDATE tab_besuchsverlauf SET Bemerkung=") + sqlfString(bemerkung) +
           QStringLiteral(",Leistung=") + sqlfInteger(leistung) + QStringLiteral(",Datum=") +
           sqlfDateTime(true, datum) + QStringLiteral(" WHERE Verlauf_ID=") + sqlfString(verlaufId) +
           QStringLiteral(" AND StandortID=") + sqlfInteger(standortId);
}

QString SqlInsertBesuch(const QString& verlaufId, const QString& vertragId, int standortId, const QDateTime& datum,
                        const QString& bemerkung, int leistung)
{
    // The caller supplies Verlauf_ID, so it must be reserved beforehand. The contract id goes into
    // RKV_ID, the column that holds the prescription id for prescription visits. The values must
    // stay in the order of the column list.
    return QStringLiteral(
               "INSERT INTO tab_besuchsverlauf(Verlauf_ID,RKV_ID,Datum,Bemerkung,StandortID,Leistung) VALUES(") +
           sqlfString(verlaufId) + u',' + sqlfString(vertragId) + u',' + sqlfDateTime(true, datum) + u',' +
           sqlfString(bemerkung) + u',' + sqlfInteger(standortId) + u',' + sqlfInteger(leistung) + u')';
}
