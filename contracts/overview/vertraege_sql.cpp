/*
 * Builds the statements and display values behind the contracts overview; nothing here runs a
 * query or keeps state. SqlVertraege assembles the list from parts that depend on the mode:
 * flxColumn supplies the varying column flx, periodCondition the date filter. VertraegeFlex later
 * turns flx into what the grid shows, so both must agree on its form for each mode. The money
 * right passes through as a flag that leaves amounts out of the SQL itself.
 */
#include "contracts/overview/vertraege_sql.h"

#include <QStringList>

#include "data/core/conversions.h"
#include "data/core/sql_literals.h"

// The mode's number is the index, so the texts must stand in the order of the enum. value() gives
// an empty text for a number outside the list.
QString VertraegeModusText(VertraegeModus modus)
{
    static const QStringList kTexts = {QStringLiteral("Abschluss"), QStringLiteral("Alle"),
                                       QStringLiteral("Beendet"),   QStringLiteral("Leistungen"),
                                       QStringLiteral("Modelle"),   QStringLiteral("Offene Posten"),
                                       QStringLiteral("Zeitraum")};
    return kTexts.value(static_cast<int>(modus));
}

QList<VertraegeModus> VertraegeModi(bool geld)
{
    QList<VertraegeModus> modi;
    // Runs up to Zeitraum as the last mode; one added behind it would not be offered.
    for (int modus = 0; modus <= static_cast<int>(VertraegeModus::Zeitraum); ++modus)
        if (geld || static_cast<VertraegeModus>(modus) != VertraegeModus::OffenePosten)
            modi << static_cast<VertraegeModus>(modus);
    return modi;
}

VertraegeFlexSpalte SetupFlexColumn(VertraegeModus modus)
{
    const QString abschluss = QStringLiteral("Zeitraum Abschlussdatum");
    // The values are, in order: caption, alignment, column visible, label of the filter, hint for
    // the period, period in use. An empty label takes the filter away, as for OffenePosten, whose
    // column is visible but not searchable.
    switch (modus) {
    case VertraegeModus::Abschluss:
        return {QStringLiteral("Mitarbeiter"), Qt::AlignLeft, true, QStringLiteral("durch"), abschluss, true};
    case VertraegeModus::Alle:
        return {QStringLiteral("?"), Qt::AlignLeft, false, {}, {}, false};
    case VertraegeModus::Beendet:
        return {QStringLiteral("Endedatum"),
                Qt::AlignCenter,
                true,
                QStringLiteral("Endedatum"),
                QStringLiteral("Zeitraum Endedatum"),
                true};
    case VertraegeModus::Leistungen:
        return {QStringLiteral("Leistung"),
                Qt::AlignCenter,
                true,
                QStringLiteral("Leistung"),
                QStringLiteral("Zeitraum Zutrittsberechtigung für Vertragsleistungen"),
                true};
    case VertraegeModus::Modelle:
        return {QStringLiteral("Vertragsmodell"), Qt::AlignCenter, true,
                QStringLiteral("Vertragsmodell"), abschluss,       true};
    case VertraegeModus::OffenePosten:
        return {QStringLiteral("Betrag"), Qt::AlignRight, true, {}, {}, false};
    case VertraegeModus::Zeitraum:
        return {{}, Qt::AlignCenter, false, {}, QStringLiteral("Zeitraum Vertragslaufzeit"), true};
    }
    return {};
}

QString StandortCondition(const QString& column, const SeenLocations& standorte)
{
    return SqlSeenLocations(column, standorte);
}

namespace {
QString flxColumn(VertraegeModus modus, bool geld)
{
    // Without the right the column becomes NULL while the mode itself stays OffenePosten. The
    // later condition flx IS NOT NULL then drops every row, so the list is empty and shows no
    // amounts.
    if (modus == VertraegeModus::OffenePosten && !geld)
        modus = VertraegeModus::Alle;
    switch (modus) {
    case VertraegeModus::Abschluss:
        return QStringLiteral(",IFNULL((SELECT CAST(CONCAT_WS(\" \",NULLIF(ma.Name_1,\"\"),NULLIF(ma.Name_2,\"\")) AS "
                              "CHAR) FROM tab_mitarbeiter ma WHERE ma.Mitarbeiter_ID=r.Erfass_ID),\"k. A.\") flx");
    case VertraegeModus::Beendet:
        // Formatted as text in the statement so that the filter works on what the user sees:
        // "03.2024" finds 17.03.2024.
        return QStringLiteral(",DATE_FORMAT(r.FertigDatum,\"%d.%m.%Y\") flx");
    case VertraegeModus::Leistungen:
        // An aggregate over the outer grouping: it gathers the services joined in SqlVertraege
        // into one text per contract, and is NULL for a contract without any.
        return QStringLiteral(",CAST(GROUP_CONCAT(vdl.Bezeichnung ORDER BY Bezeichnung) AS CHAR) flx");
    case VertraegeModus::Modelle:
        return QStringLiteral(",IFNULL((SELECT CAST(vm.Modellname AS CHAR) FROM tab_vertragsmodelle vm WHERE "
                              "vm.VM_ID=r.VM_ID),\"k. A.\") flx");
    case VertraegeModus::OffenePosten:
        // Whole cents as text: open invoices of 10.00 and 2.50 give "1250", which VertraegeFlex
        // reads back without rounding. A contract with no invoice in these states gets NULL.
        return JoinSqlLines({QStringLiteral(",(SELECT"), QStringLiteral("CAST(ROUND(100*SUM(ZahlungsBetrag)) AS CHAR)"),
                             QStringLiteral("FROM tab_vertraege_rechnungen vr"),
                             QStringLiteral("WHERE r.Rezept_ID=vr.Vertrag_ID AND r.StandortID=vr.Standort_ID AND "
                                            "vr.Status IN(2,3)"),
                             QStringLiteral("GROUP BY vr.Vertrag_ID,vr.Standort_ID"), QStringLiteral(") flx")});
    default:
        return QStringLiteral(",CAST(NULL AS CHAR(50)) flx");
    }
}

// Returns a condition that begins with AND, so it can only follow a WHERE that is already there;
// for modes without a period it is empty.
QString periodCondition(const VertraegeAuswahl& a)
{
    const QString range = QStringLiteral(" BETWEEN ") + sqlfDateRange(a.von, a.bis);
    const QString from = sqlfDate(true, a.von);
    const QString to = sqlfDate(true, a.bis);
    switch (a.modus) {
    case VertraegeModus::Abschluss:
    case VertraegeModus::Modelle:
        return QStringLiteral("AND Vertragsabschluss") + range;
    case VertraegeModus::Beendet:
        return QStringLiteral("AND FertigDatum") + range;
    case VertraegeModus::Leistungen:
        // The overlap of the service's period with the chosen one; an open end counts as 2999.
        return JoinSqlLines({QStringLiteral("AND("), QStringLiteral("IFNULL(vl.GueltigAb,r.GueltigAb)<=") + to,
                             QStringLiteral("AND GREATEST(IFNULL(vl.GueltigBis,\"2999-12-31\"),"
                                            "IFNULL(r.GueltigBis,\"2999-12-31\"))>=") +
                                 from,
                             QStringLiteral(")")});
    case VertraegeModus::Zeitraum:
        // The contract has to cover the whole period: one from 1 January to 31 March is found for
        // February, but not for 1 March to 30 April. Without an end date only its start counts.
        return JoinSqlLines({QStringLiteral("AND ("), QStringLiteral("r.GueltigAb<=") + from,
                             QStringLiteral("AND (r.GueltigBis IS NULL OR r.GueltigBis>=") + to + QStringLiteral(")"),
                             QStringLiteral(")")});
    default:
        return {};
    }
}
} // namespace

QString SqlVertraege(const VertraegeAuswahl& a)
{
    QStringList lines{
        QStringLiteral("SELECT * FROM("),
        QStringLiteral("SELECT 0 SEL,Anrede_ID,CONCAT_WS(\", \",Name_2,Name_1) Kunde"),
        QStringLiteral(",r.StandortID Standort_ID,r.Rezept_ID Vertrag_ID,r.Kunden_ID,r.istFertig"),
        QStringLiteral(",r.Vertragsabschluss,r.GueltigAb,r.GueltigBis,r.VM_ID"),
        QStringLiteral(",("),
        QStringLiteral("SELECT CAST(VerlaengerungIntervall IS NOT NULL AS SIGNED)"),
        QStringLiteral("FROM tab_vertraege_laufzeit vz"),
        QStringLiteral("WHERE vz.Vertrag_ID=r.Rezept_ID AND vz.Standort_ID=r.StandortID"),
        QStringLiteral("ORDER BY Laufzeit_ID DESC LIMIT 1"),
        QStringLiteral(")  Verlaengerung"),
        flxColumn(a.modus, a.geld),
        QStringLiteral("FROM tab_vertraege r"),
    };
    // A contract with three services yields three rows here; the GROUP BY below folds them into
    // one again. The outer join is made only in this mode, as no other one uses its columns.
    if (a.modus == VertraegeModus::Leistungen)
        lines << QStringLiteral("LEFT JOIN tab_vertrag_leistungen vl LEFT JOIN tab_vertrag_dienstleistungen vdl "
                                "USING(Dienstleistung_ID)")
              << QStringLiteral("ON vl.Rezept_ID=r.Rezept_ID AND vl.Standort_ID=r.StandortID");
    lines << QStringLiteral("INNER JOIN tab_kunden k ON r.Kunden_ID=k.Kunden_ID AND r.StandortID=k.StandortID");
    // One chosen location goes first; with 0 the locations the user may see apply. Each branch
    // writes a WHERE, on which the AND conditions that follow rely.
    if (a.standort > 0)
        lines << QStringLiteral("WHERE r.StandortID=") + QString::number(a.standort);
    else if (a.standorte.every)
        lines << QStringLiteral("WHERE r.StandortID<>0");
    else
        lines << QStringLiteral("WHERE ") + StandortCondition(QStringLiteral("r.StandortID"), a.standorte);
    const QString period = periodCondition(a);
    if (!period.isEmpty())
        lines << period;
    // Running contracts only, except where ended ones are the subject or may still have unpaid
    // invoices.
    if (a.modus != VertraegeModus::Beendet && a.modus != VertraegeModus::OffenePosten)
        lines << QStringLiteral("AND r.istFertig=0");
    // HAVING rather than WHERE because the filters below use the aliases flx and Kunde, which
    // exist only in the result. The 1 is always true and lets each filter start with AND.
    lines << QStringLiteral("GROUP BY r.Rezept_ID,r.StandortID") << QStringLiteral("HAVING 1");
    // In Alle and Zeitraum flx is NULL throughout, so any condition on it would empty the list. In
    // the other modes an empty filter still requires a value, which limits OffenePosten to
    // contracts with open invoices.
    if (a.modus != VertraegeModus::Alle && a.modus != VertraegeModus::Zeitraum) {
        if (!a.flex.isEmpty())
            lines << QStringLiteral("AND flx LIKE ") + sqlfLikeString(QLatin1Char('%') + a.flex + QLatin1Char('%'));
        else
            lines << QStringLiteral("AND flx IS NOT NULL");
    }
    if (!a.name.isEmpty())
        lines << QStringLiteral("AND Kunde LIKE ") + sqlfLikeString(QLatin1Char('%') + a.name + QLatin1Char('%'));
    lines << QStringLiteral(") tt");
    return JoinSqlLines(lines);
}

// Reads one customer by number and location. ELT names contact kinds 1 to 3 and gives NULL for
// others, which CONCAT_WS skips, so such a contact appears without a label.
QString SqlVertragDetails(const QString& kundenId, int standort, bool geld)
{
    QStringList lines{
        QStringLiteral("SELECT Ort_ID,Strasse"),
        QStringLiteral(",(SELECT GROUP_CONCAT(CONCAT_WS(\" \",ELT(Kontaktart_ID,\"Telefon\",\"Mobil\",\"E-Mail\"),"
                       "Kontakt) ORDER BY Kontaktart_ID SEPARATOR 0x0D0A) FROM tab_kontakte ko WHERE "
                       "ko.KAM_ID=k.Kunden_ID AND ko.StandortID=k.StandortID) Kontakt"),
    };
    // Sums over all contracts of the customer at this location, not just the selected one. The
    // column is missing without the right, so the caller must not ask for it then.
    if (geld)
        lines << QStringLiteral(",(SELECT SUM(ZahlungsBetrag) FROM tab_vertraege r INNER JOIN tab_vertraege_rechnungen "
                                "vr ON r.Rezept_ID=vr.Vertrag_ID AND r.StandortID=vr.Standort_ID")
              << QStringLiteral("WHERE vr.Status IN(2,3) AND r.Kunden_ID=k.Kunden_ID AND "
                                "r.StandortID=k.StandortID) OP");
    lines << QStringLiteral("FROM tab_kunden k") << QStringLiteral("WHERE 1")
          << QStringLiteral("AND k.Kunden_ID=") + sqlfString(kundenId, true)
          << QStringLiteral("AND k.StandortID=") + QString::number(standort);
    return JoinSqlLines(lines);
}

// The condition goes straight behind WHERE, so it must be complete and not empty.
QString SqlStandortListe(const QString& standortCondition)
{
    return QStringLiteral("SELECT Standort_ID,BezeichnungKurz FROM tab_standorte WHERE ") + standortCondition +
           QStringLiteral(" ORDER BY BezeichnungKurz");
}

QString SqlModelle()
{
    return QStringLiteral("SELECT VM_ID,Modellname,AnzeigeTagesliste FROM tab_vertragsmodelle");
}

std::pair<QDate, QDate> VertraegeZeitraum(int shortcut, const QDate& heute)
{
    if (shortcut <= 1) {
        // Goes back from the first of the month, not from today, so a short month does no harm:
        // shortcut 1 on 31 March 2024 gives 1 February, and a month later less one day is 29
        // February. In January it reaches December of the year before.
        const QDate monat = QDate(heute.year(), heute.month(), 1).addMonths(-shortcut);
        return {monat, monat.addMonths(1).addDays(-1)};
    }
    // Whole calendar years: 3 is the last one, while 2 and any higher number give the current one.
    const int jahr = heute.year() - (shortcut == 3 ? 1 : 0);
    return {QDate(jahr, 1, 1), QDate(jahr, 12, 31)};
}

// The counterpart of flxColumn. Outside OffenePosten the text passes unchanged with 0 cents, which
// keeps the total at 0; in it "1250" becomes an amount of twelve and a half euros with 1250 beside
// it, and NULL an empty value.
VertraegeFlexWert VertraegeFlex(VertraegeModus modus, const QVariant& flx)
{
    if (modus != VertraegeModus::OffenePosten)
        return {flx.toString(), 0};
    if (!flx.isValid() || flx.isNull())
        return {};
    const qint64 cents = flx.toLongLong();
    return {CentsToValue(cents).format(QStringLiteral("0.00")) + QStringLiteral(" EUR"), cents};
}
