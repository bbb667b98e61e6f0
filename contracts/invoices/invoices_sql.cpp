/*
 * Builds the SQL texts, in MySQL's dialect, for the contract invoice screen; each function returns
 * a string and runs nothing. Stored invoices and due contracts come from two separate statements,
 * but both deliver the same columns in the same order, so their rows fit one list. The shared
 * fragments agree on fixed table aliases (r invoice, v contract, k customer, m model, bd and bk
 * the provider's and the customer's bank account, l latest period end). They are joined by plain
 * concatenation, so each one's leading or trailing blank and comma matters.
 */
#include "contracts/invoices/invoices_sql.h"

#include <QStringList>

#include <map>

#include "contracts/record/invoice_values.h"
#include "data/core/sql_literals.h"
#include "data/domain/domain_sql.h"

namespace {

// The contract's columns the list shows, for both the stored and the due rows.
const QString kVertragSpalten = QStringLiteral(
    "v.Kunden_ID, v.Dienstleister_ID, v.GueltigAb, v.GueltigBis, v.LastschriftErteilt, v.LastschriftVon, "
    "v.LastschriftBis, v.Abrechnung_Am, LEFT(IFNULL(NULLIF(v.Modellname, ''), m.Modellname), 64) AS ModellName, "
    "m.AnzeigeTagesliste, LEFT(CONCAT(IFNULL(k.Name_2, ''), ', ', IFNULL(k.Name_1, '')), 27) AS Kunde, "
    "CONCAT(RIGHT(CONCAT('00', v.StandortID), 2), RIGHT(v.Rezept_ID, 8)) AS VertragNr, "
    "bd.BLZ AS BLZDL, bd.Kontonummer AS KTODL, bd.Kontoinhaber AS KIHDL, "
    "bk.BLZ AS BLZKD, bk.Kontonummer AS KTOKD, bk.Kontoinhaber AS KIHKD, IFNULL(bd.aktive, 0) AS AKTDL, "
    "IFNULL(bk.aktive, 0) AS AKTKD, v.ZahlungsArt AS VertragZahlungsArt, ");

// The latest period end of every contract (`wo` empty), for the lists that read all contracts or
// invoices, or of the contracts `wo` chooses.
QString LetztesEndeJoin(const QString& wo = {})
{
    // `wo` sits inside the subselect, where no alias exists, so it has to name the plain columns
    // Vertrag_ID and Standort_ID. The LEFT JOIN keeps contracts without an invoice, with a NULL
    // EndOfLastIntervall, which the due statement relies on.
    return QStringLiteral("LEFT JOIN (SELECT Vertrag_ID, Standort_ID, MAX(IntervallEnde) AS EndOfLastIntervall "
                          "FROM tab_vertraege_rechnungen ") +
           (wo.isEmpty() ? QString() : QStringLiteral("WHERE ") + wo + u' ') +
           QStringLiteral("GROUP BY Vertrag_ID, Standort_ID) l "
                          "ON l.Vertrag_ID = v.Rezept_ID AND l.Standort_ID = v.StandortID ");
}

std::map<int, QStringList> StdIds(const QMap<int, QStringList>& ids)
{
    return ids.toStdMap();
}

// LEFT JOINs throughout, so a contract stays in the list when its customer, model or bank account
// is missing. The provider's account is looked up at location 1, the customer's at the contract's
// own location. The text ends without a blank, so whatever follows must begin with one.
const QString kVertragJoins =
    QStringLiteral("LEFT JOIN tab_kunden k ON k.Kunden_ID = v.Kunden_ID AND k.StandortID = v.StandortID "
                   "LEFT JOIN tab_vertragsmodelle m ON m.VM_ID = v.VM_ID "
                   "LEFT JOIN tab_bankverbindungen bd ON bd.BK_ID = v.BK_ID_Dienstleister AND bd.Standort_ID = 1 "
                   "LEFT JOIN tab_bankverbindungen bk ON bk.BK_ID = v.BK_ID AND bk.Standort_ID = v.StandortID");

// The texts of the columns "Status" and "ZA" of stored rows, as the list shows them.
QString TextSpalte(const QString& column, QString (*text)(int), const char* name)
{
    // Values 1 to 4 get their own text; any other value, NULL included, falls to ELSE and gets
    // text(0). The number is filled in before the text is appended, so a percent sign in a text is
    // never taken for a placeholder.
    QString sql = QStringLiteral("CASE ") + column;
    for (int value = 1; value <= 4; ++value)
        sql += QStringLiteral(" WHEN %1 THEN ").arg(value) + sqlfString(text(value));
    return sql + QStringLiteral(" ELSE ") + sqlfString(text(0)) + QStringLiteral(" END AS ") + QLatin1String(name);
}

QString VertragsAuswahl(const RechnungsAuswahl& auswahl)
{
    // The location condition is appended without an AND of its own here, so SqlAndSeenLocations
    // has to bring it along. The account condition arrives in brackets, which keeps its ORs from
    // loosening the provider condition.
    return QStringLiteral("v.Dienstleister_ID = ") + sqlfString(auswahl.dienstleisterId) + QStringLiteral(" AND ") +
           SqlKontoBedingung(auswahl) + SqlAndSeenLocations(QStringLiteral("v.StandortID"), auswahl.standorte);
}

} // namespace

QString SqlKontoBedingung(const RechnungsAuswahl& auswahl)
{
    // Contracts without a provider account (NULL, empty or blanks) match whatever is checked, so
    // they can't vanish from the list through the account boxes. The further parts are joined by
    // OR and only add contracts.
    QStringList parts{QStringLiteral("IFNULL(TRIM(v.BK_ID_Dienstleister), '') = ''")};
    const struct {
        bool checked;
        const QString& id;
    } konten[] = {{auswahl.konto1, auswahl.bk1}, {auswahl.konto2, auswahl.bk2}, {auswahl.konto3, auswahl.bk3}};
    for (const auto& konto : konten) {
        // A checked box whose account id is empty adds nothing; comparing with an empty id would
        // only repeat the first part.
        if (konto.checked && !konto.id.isEmpty())
            parts << QStringLiteral("v.BK_ID_Dienstleister = ") + sqlfString(konto.id);
    }
    // "Other accounts" excludes every account id that is set, checked or not. With bk1 = A
    // checked, bk2 = B unchecked and bk3 empty, the parts are: no account, account A, and NOT IN
    // (A, B). Contracts on B therefore stay out.
    if (auswahl.andereKonten) {
        QStringList known;
        for (const auto& konto : konten) {
            if (!konto.id.isEmpty())
                known << sqlfString(konto.id);
        }
        // NOT IN with an empty list is a syntax error in MySQL, so it is added only when at least
        // one account id is known.
        QString andere = QStringLiteral("v.BK_ID_Dienstleister IS NOT NULL");
        if (!known.isEmpty())
            andere += QStringLiteral(" AND v.BK_ID_Dienstleister NOT IN (") + known.join(u',') + u')';
        parts << u'(' + andere + u')';
    }
    return u'(' + parts.join(QStringLiteral(" OR ")) + u')';
}

QString SqlDienstleisterListe()
{
    // The first SELECT names the columns of the whole UNION and supplies the row for "nothing
    // chosen". IFNULL around the names is needed because CONCAT turns NULL as soon as one part is
    // NULL.
    return QStringLiteral("SELECT CAST('##########' AS CHAR(10)) AS Dienstleister_ID, "
                          "CAST('(bitte auswählen)' AS CHAR(100)) AS Dienstleister, CAST('' AS CHAR(10)) AS BK1_ID, "
                          "CAST('' AS CHAR(10)) AS BK2_ID, CAST('' AS CHAR(10)) AS BK3_ID UNION ALL "
                          "SELECT Dienstleister_ID, CONCAT(IFNULL(Name_1, ''), ' ', IFNULL(Name_2, '')), "
                          "IFNULL(BK1_ID, ''), IFNULL(BK2_ID, ''), IFNULL(BK3_ID, '') FROM tab_vertrag_dienstleister");
}

QString SqlDienstleisterAuswahl()
{
    return QStringLiteral("SELECT '##########' AS Dienstleister_ID");
}

QString SqlBankverbindung(const QString& bkId, int standort)
{
    // An account is identified by id and location together. To reach the same row as the joins
    // above, pass 1 for a provider's account and the contract's location for a customer's.
    return QStringLiteral("SELECT BLZ, Kontonummer, Kontoinhaber FROM tab_bankverbindungen WHERE BK_ID = ") +
           sqlfString(bkId) + QStringLiteral(" AND Standort_ID = ") + sqlfInteger(standort);
}

QString SqlLaufendeVertraege(const QString& vertragId, int standort)
{
    // COUNT yields one row in every case, with 0 when the contract is finished or doesn't exist.
    return QStringLiteral("SELECT COUNT(*) FROM tab_vertraege WHERE Rezept_ID = ") + sqlfString(vertragId) +
           QStringLiteral(" AND StandortID = ") + sqlfInteger(standort) + QStringLiteral(" AND istFertig = 0");
}

namespace {

// The contract's key comes last so that rows with equal period end and customer name keep a fixed
// order.
const QString kRechnungenOrdnung = QStringLiteral(" ORDER BY r.IntervallEnde, Kunde, r.Vertrag_ID, r.Standort_ID");

QString GespeicherteSpalten(const QString& vorigesEnde)
{
    // `vorigesEnde` is an SQL expression, not a value. A previous end of 31 January makes the
    // period begin on 1 February; without a previous invoice the sum is NULL and the contract's
    // GueltigAb takes its place. FSEL is 2 here and 0 for due rows, which tells the two kinds
    // apart.
    return QStringLiteral("SELECT 2 AS FSEL, r.Vertrag_ID, r.Standort_ID, IFNULL(") + vorigesEnde +
           QStringLiteral(" + INTERVAL 1 DAY, v.GueltigAb) AS IntervallBeginn, "
                          "r.IntervallEnde, r.ZahlungsIntervall, r.ZahlungsBetrag, r.ZahlungsArt, r.Status, "
                          "r.StatusDatum, r.RechnungsDatum, TRIM(r.BKID_Kunde) AS BKID_Kunde, "
                          "TRIM(r.BKID_Dienstleister) AS BKID_Dienstleister, ");
}

QString GespeicherteTexte()
{
    return QStringLiteral(", ") + TextSpalte(QStringLiteral("r.Status"), &StatusText, "StatusText") +
           QStringLiteral(", ") + TextSpalte(QStringLiteral("r.ZahlungsArt"), &ZahlungWie, "ZahlungWie") +
           QStringLiteral(", r.Version");
}

// The invoices `bedingung` chooses among few: the previous period's end and the contract's last one
// by key for just these rows.
QString GespeicherteEinzeln(const QString& bedingung)
{
    // Used twice: with the third placeholder filled it finds the end before this invoice's own,
    // with it empty the contract's latest end. The outer brackets belong to the text, as a
    // subselect inside an expression needs them.
    const QString kette =
        QStringLiteral("(SELECT MAX(p.IntervallEnde) FROM tab_vertraege_rechnungen p WHERE p.Vertrag_ID = %1 AND "
                       "p.Standort_ID = %2%3)");
    return GespeicherteSpalten(kette.arg(QStringLiteral("r.Vertrag_ID"), QStringLiteral("r.Standort_ID"),
                                         QStringLiteral(" AND p.IntervallEnde < r.IntervallEnde"))) +
           kVertragSpalten + kette.arg(QStringLiteral("v.Rezept_ID"), QStringLiteral("v.StandortID"), QString()) +
           QStringLiteral(" AS EndOfLastIntervall") + GespeicherteTexte() +
           QStringLiteral(" FROM tab_vertraege_rechnungen r JOIN tab_vertraege v "
                          "ON v.Rezept_ID = r.Vertrag_ID AND v.StandortID = r.Standort_ID ") +
           kVertragJoins + QStringLiteral(" WHERE ") + bedingung;
}

// The contracts due at the billing date that `bedingung` chooses, `letztesEnde` joining their latest
// period ends.
QString FaelligeVertraege(const QDate& abrechnungsDatum, const QString& letztesEnde, const QString& bedingung)
{
    // In the list's columns: the run fills the period, amount, status and texts of each row in place.
    const QString datum = sqlfDate(true, abrechnungsDatum);
    // A contract is due when it has no invoice yet or its latest period ended before the billing
    // date. For 15 March, a last end of 29 February is in and one of 31 March is out. Each
    // contract gives one row, however many periods are outstanding. The NULL columns hold the
    // places of the stored rows' columns, so a column added there must be added here too.
    return QStringLiteral(
               "SELECT 0 AS FSEL, v.Rezept_ID AS Vertrag_ID, v.StandortID AS Standort_ID, "
               "NULL AS IntervallBeginn, NULL AS IntervallEnde, v.ZahlungsIntervall, NULL AS ZahlungsBetrag, "
               "v.ZahlungsArt, 1 AS Status, NULL AS StatusDatum, NULL AS RechnungsDatum, "
               "TRIM(IFNULL(v.BK_ID, '')) AS BKID_Kunde, "
               "TRIM(IFNULL(v.BK_ID_Dienstleister, '')) AS BKID_Dienstleister, ") +
           kVertragSpalten +
           QStringLiteral(
               "l.EndOfLastIntervall, NULL AS StatusText, NULL AS ZahlungWie, NULL AS Version FROM tab_vertraege v ") +
           letztesEnde + kVertragJoins +
           QStringLiteral(" WHERE v.ZahlungsIntervall <> 0 AND v.ZahlungsArt <> 0 AND v.GueltigAb IS NOT NULL "
                          "AND v.GueltigAb <= ") +
           datum + QStringLiteral(" AND ") + bedingung +
           QStringLiteral(" AND (l.EndOfLastIntervall IS NULL OR l.EndOfLastIntervall < ") + datum +
           QStringLiteral(") ORDER BY l.EndOfLastIntervall, Kunde, v.Rezept_ID, v.StandortID");
}

} // namespace

QString SqlGespeicherteRechnungen(const RechnungsAuswahl& auswahl)
{
    // Both ways below return the same columns. In the second, LAG runs inside the derived table,
    // before the WHERE, so the previous invoice is found among all invoices of the contract.
    const QString bedingung = VertragsAuswahl(auswahl);
    if (!auswahl.bezahlte) {
        // The open invoices alone, found through their status (a few among years of paid ones).
        return GespeicherteEinzeln(bedingung + QStringLiteral(" AND r.Status <> 4")) + kRechnungenOrdnung;
    }
    // Every invoice: the period begins the day after the contract's previous invoice, one window
    // over the invoices instead of a subquery per row.
    return GespeicherteSpalten(QStringLiteral("r.VorigesEnde")) + kVertragSpalten +
           QStringLiteral("l.EndOfLastIntervall") + GespeicherteTexte() +
           QStringLiteral(" FROM (SELECT *, LAG(IntervallEnde) OVER (PARTITION BY Vertrag_ID, "
                          "Standort_ID ORDER BY IntervallEnde) AS VorigesEnde FROM tab_vertraege_rechnungen) r "
                          "JOIN tab_vertraege v ON v.Rezept_ID = r.Vertrag_ID AND v.StandortID = r.Standort_ID ") +
           LetztesEndeJoin() + kVertragJoins + QStringLiteral(" WHERE ") + bedingung + kRechnungenOrdnung;
}

QString SqlGespeicherteRechnungenDerVertraege(const QMap<int, QStringList>& vertraegeJeStandort)
{
    // No status condition here: paid invoices of these contracts are returned as well.
    return GespeicherteEinzeln(SqlIdsAtLocations(QStringLiteral("r.Vertrag_ID"), QStringLiteral("r.Standort_ID"),
                                                 StdIds(vertraegeJeStandort))) +
           kRechnungenOrdnung;
}

QString SqlFaelligeVertraege(const RechnungsAuswahl& auswahl)
{
    return FaelligeVertraege(auswahl.abrechnungsDatum, LetztesEndeJoin(), VertragsAuswahl(auswahl));
}

QString SqlFaelligeVertraegeDerVertraege(const QMap<int, QStringList>& vertraegeJeStandort,
                                         const QDate& abrechnungsDatum)
{
    // The same ids are used twice: inside the join to group only these contracts' invoices,
    // outside to choose the contracts themselves. The outer condition is bracketed because further
    // AND conditions follow it.
    const std::map<int, QStringList> ids = StdIds(vertraegeJeStandort);
    return FaelligeVertraege(
        abrechnungsDatum,
        LetztesEndeJoin(SqlIdsAtLocations(QStringLiteral("Vertrag_ID"), QStringLiteral("Standort_ID"), ids)),
        u'(' + SqlIdsAtLocations(QStringLiteral("v.Rezept_ID"), QStringLiteral("v.StandortID"), ids) + u')');
}

QString SqlVertragsKosten(const QMap<int, QStringList>& vertraegeJeStandort, const QDate& abrechnungsDatum)
{
    // Packages of 100 contracts of one location, joined by OR: one statement however many.
    constexpr qsizetype kJePaket = 100;
    QStringList pakete;
    for (auto it = vertraegeJeStandort.cbegin(); it != vertraegeJeStandort.cend(); ++it) {
        // 250 contracts of one location give packages of 100, 100 and 50, since mid() stops at the
        // end of the list. A location with an empty list gives none, so no empty IN () arises.
        for (qsizetype von = 0; von < it.value().size(); von += kJePaket) {
            QStringList ids;
            for (const QString& id : it.value().mid(von, kJePaket))
                ids << sqlfString(id);
            pakete << QStringLiteral("(Standort_ID = ") + sqlfInteger(it.key()) +
                          QStringLiteral(" AND Vertrag_ID IN (") + ids.join(u',') + QStringLiteral("))");
        }
    }
    // Without contracts the condition becomes AND (0): the statement stays valid and returns no
    // rows.
    if (pakete.isEmpty())
        pakete << QStringLiteral("0");
    // Costs that begin after the billing date are left out; a NULL Kosten_Von counts as already
    // begun. Kosten_Bis is only returned, not tested, so the caller decides whether a cost has
    // ended. The rows come in no fixed order.
    return QStringLiteral("SELECT Vertrag_ID, Standort_ID, Kosten_Intervall, Kosten_Betrag, Kosten_Von, Kosten_Bis "
                          "FROM tab_vertraege_kosten WHERE Kosten_Intervall > 0 AND Kosten_Betrag > 0 "
                          "AND (Kosten_Von IS NULL OR Kosten_Von <= ") +
           sqlfDate(true, abrechnungsDatum) + QStringLiteral(") AND (") + pakete.join(QStringLiteral(" OR ")) + u')';
}
