/*
 * Builds the statements of the new-contract dialog as text, with the variable values passed
 * through the sqlf helpers. The first four feed the empty record, the two pick lists and the model
 * grid. The other three write the contract and copy the model's services and cost rows to it; they
 * use the same contract id and location and belong in one transaction.
 */
#include "contracts/newcontract/new_contract_sql.h"

#include "data/core/sql_literals.h"

// LIMIT 0 returns the columns without any row, which gives the dialog the fields for its new
// record without loading contracts.
QString SqlNewVertragZeile()
{
    return QStringLiteral("SELECT * FROM tab_vertraege LIMIT 0");
}

// The placeholder's key is the text the dialog tests as kAuswahl, so both must stay equal. ORDER
// BY covers the whole union, and the leading dashes put the placeholder ahead of names that begin
// with a letter.
QString SqlNewVertragAnbieter()
{
    return QStringLiteral("SELECT \"Auswahl\" Dienstleister_ID,\"--- Anbieter auswählen ---\" Dienstleister UNION ALL "
                          "SELECT Dienstleister_ID,CONCAT(Name_1,\" \",Name_2) FROM tab_vertrag_dienstleister "
                          "ORDER BY Dienstleister");
}

QString SqlNewVertragMitarbeiter()
{
    return QStringLiteral("SELECT \"Auswahl\" Mitarbeiter_ID,\"--- Vermittler auswählen ---\" Mitarbeiter UNION ALL "
                          "SELECT Mitarbeiter_ID,CONCAT(Name_2,\", \",Name_1) FROM tab_mitarbeiter "
                          "ORDER BY Mitarbeiter");
}

// Both limits are inclusive and compared by day: a model whose AktivBis is today at 08:00 is
// offered until midnight. A null AktivBis means no end, while a null AktivAb fails the comparison
// and hides the model.
QString SqlNewVertragModelle(const QString& dienstleisterId)
{
    return QStringLiteral("SELECT 0 SEL,m.* FROM tab_vertragsmodelle m WHERE m.Dienstleister_ID=") +
           sqlfString(dienstleisterId) +
           QStringLiteral(" AND DATE(m.AktivAb)<=CURDATE() AND (m.AktivBis IS NULL OR DATE(m.AktivBis)>=CURDATE())"
                          " ORDER BY m.Modellname");
}

// The values are matched to the columns by position alone, so both lists must change together. The
// contract date is stored with midnight as its time, bearb_datum with the full time.
QString SqlInsertNewVertrag(const NewVertragValues& v)
{
    return QStringLiteral("INSERT INTO tab_vertraege (Rezept_ID,StandortID,Kunden_ID,VM_ID,Vertragsabschluss,"
                          "Dienstleister_ID,Erfass_ID,bearb_datum,BK_ID_Dienstleister,ZahlungsIntervall,ZahlungsArt,"
                          "Abrechnung_Am) VALUES (") +
           QStringList{sqlfString(v.vertragId),
                       sqlfInteger(v.standort),
                       sqlfString(v.kundenId),
                       sqlfString(v.vmId),
                       sqlfString(v.vertragsabschluss.toString(QStringLiteral("yyyy-MM-dd 00:00:00"))),
                       sqlfString(v.dienstleisterId),
                       sqlfString(v.erfassId),
                       sqlfString(v.bearbDatum.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))),
                       sqlfStringOrNull(v.bkIdDienstleister),
                       sqlfInteger(v.zahlungsIntervall),
                       sqlfInteger(v.zahlungsArt),
                       sqlfInteger(v.abrechnungAm)}
               .join(u',') +
           u')';
}

namespace {
// INSERT … SELECT of a model's rows into the contract's table: the contract's key first, then
// what each row takes from the model.
QString copyFromModel(const QString& target, const QString& columns, const QString& values, const QString& source,
                      const QString& vmId, const QString& vertragId, int standort)
{
    // The column list must begin with the contract and location columns, since those two values
    // are selected first; their names differ between the target tables. A model without rows
    // inserts nothing and raises no error.
    return QStringLiteral("INSERT INTO ") + target + QStringLiteral(" (") + columns + QStringLiteral(") SELECT ") +
           sqlfString(vertragId) + u',' + sqlfInteger(standort) + u',' + values + QStringLiteral(" FROM ") + source +
           QStringLiteral(" WHERE VM_ID=") + sqlfString(vmId);
}
} // namespace

// Numbers the services afresh for the contract: Dienstleistung_ID 4, 9 and 12 get Leistung_ID 1, 2
// and 3. The closing 2 is a constant that fills Typ.
QString SqlCopyModellLeistungen(const QString& vmId, const QString& vertragId, int standort)
{
    return copyFromModel(
        QStringLiteral("tab_vertrag_leistungen"),
        QStringLiteral("Rezept_ID,Standort_ID,Dienstleistung_ID,Leistung_ID,DPZ,DPZ_Art,Wochentage,Typ"),
        QStringLiteral("Dienstleistung_ID,ROW_NUMBER() OVER (ORDER BY Dienstleistung_ID),DPZ,DPZ_Art,Wochentage,2"),
        QStringLiteral("tab_vm_dienstleistungen"), vmId, vertragId, standort);
}

// Unlike the services, the cost rows keep the running number they have in the model.
QString SqlCopyModellKosten(const QString& vmId, const QString& vertragId, int standort)
{
    return copyFromModel(QStringLiteral("tab_vertraege_kosten"),
                         QStringLiteral("Vertrag_ID,Standort_ID,Kosten_LFN,Kosten_Betrag,Kosten_Intervall,"
                                        "Kosten_Bezeichnung,Kosten_Grund"),
                         QStringLiteral("Kosten_LFN,Kosten_Betrag,Kosten_Intervall,Kosten_Bezeichnung,Kosten_Grund"),
                         QStringLiteral("tab_vertragsmodelle_kosten"), vmId, vertragId, standort);
}
