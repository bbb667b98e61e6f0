/*
 * Puts together the text of the two SELECT statements behind the customer export, one for the
 * master row and one for the open prescriptions; nothing is run here. Each statement is a list of
 * fragments joined by line breaks, which is why the later column fragments begin with their own
 * comma. Location and customer id go in as literals through sqlfInteger and sqlfString, and both
 * are compared in each statement.
 */
#include "customers/export/export_sql.h"

#include <QStringList>

#include "data/core/sql_literals.h"
#include "data/domain/visit_records.h"

QString SqlExportKunde(const QString& kundenId, int standort, bool bankdaten)
{
    // Picks one contact of a kind in a subquery, so that several numbers do not multiply the
    // customer's row. The lowest Kontakt_ID wins and a customer without one gets NULL; contact(2,
    // "Mobil") gives the column Mobil from Kontaktart_ID 2.
    const auto contact = [](int kind, const char* alias) -> QString {
        return QStringLiteral(",(SELECT Kontakt FROM tab_kontakte ko WHERE ko.KAM_ID = k.Kunden_ID AND ko.StandortID ="
                              " k.StandortID AND ko.Kontaktart_ID = %1 ORDER BY ko.Kontakt_ID LIMIT 1) %2")
            .arg(kind)
            .arg(QLatin1String(alias));
    };
    // The account columns keep their names with and without the money right, so a reader of the
    // result needs no second case. The LEFT JOINs keep a customer who has no town, card or
    // insurer.
    QStringList lines{
        QStringLiteral("SELECT k.Anrede_ID, k.Name_2 Nachname, k.Name_1 Vorname, k.Geburtsdatum, k.Strasse"),
        QStringLiteral(",o.PLZ, o.Ort"),
        QStringLiteral(",kvk.VersichertenNr, kvk.Versichertenstatus, kvk.Statusergaenzung, kvk.Gueltigkeit"),
        QStringLiteral(",kk.KassenNrAR Kostentraegerkennung"),
        bankdaten ? QStringLiteral(",bk.Kontonummer, bk.BLZ, bk.Kontoinhaber")
                  : QStringLiteral(",NULL Kontonummer, NULL BLZ, NULL Kontoinhaber"),
        contact(1, "Telefon"),
        contact(2, "Mobil"),
        contact(3, "EMail"),
        QStringLiteral("FROM tab_kunden k"),
        QStringLiteral("LEFT JOIN tab_orte o ON (o.Ort_ID = k.Ort_ID)"),
        QStringLiteral("LEFT JOIN tab_kundendaten_kvk kvk ON (kvk.PatientenNr = k.Kunden_ID AND kvk.StandortID = "
                       "k.StandortID AND kvk.istArchiv = 0)"),
        QStringLiteral("LEFT JOIN tab_krankenkassen_daten kk ON (kk.KassenNr = kvk.KK_Nummer AND kk.istArchiv = 0)"),
    };
    // Of several active accounts the one entered last is exported; without the money right none is
    // read.
    if (bankdaten)
        lines << QStringLiteral("LEFT JOIN tab_bankverbindungen bk ON (bk.Standort_ID = k.StandortID AND bk.BK_ID = "
                                "(SELECT MAX(b2.BK_ID) FROM tab_bankverbindungen b2 WHERE b2.KLM_ID = k.Kunden_ID AND "
                                "b2.Standort_ID = k.StandortID AND b2.aktive = 1))");
    // The grouping leaves one row for the customer even if a join matches twice, as with two
    // unarchived card rows.
    lines << QStringLiteral("WHERE k.StandortID = ") + sqlfInteger(standort)
          << QStringLiteral("AND k.Kunden_ID = ") + sqlfString(kundenId)
          << QStringLiteral("GROUP BY k.Kunden_ID, k.StandortID");
    return lines.join(QStringLiteral("\r\n"));
}

QString SqlExportVerordnungen(const QString& kundenId, int standort)
{
    // Counting in a subquery keeps a prescription without any used unit in the result, with ATN 0.
    return QStringList{QStringLiteral("SELECT r.Rezept_ID, r.RezeptArtID, r.Genehmigungsdatum, r.Ausstellungsdatum"),
                       QStringLiteral(",r.GueltigAb, r.GueltigBis, r.Anzahl, r.RehaPosNr, r.EmpfAnzProWoche"),
                       QStringLiteral(",(SELECT COUNT(*) FROM tab_besuchsverlauf b WHERE b.RKV_ID = r.Rezept_ID AND "
                                      "b.StandortID = r.StandortID AND ") +
                           SqlUsedUnit(QStringLiteral("b")) + QStringLiteral(") ATN"),
                       QStringLiteral("FROM tab_rezepte r"),
                       QStringLiteral("WHERE r.StandortID = ") + sqlfInteger(standort),
                       QStringLiteral("AND r.Kunden_ID = ") + sqlfString(kundenId),
                       QStringLiteral("AND r.istFertig = 0"),
                       QStringLiteral("ORDER BY r.Rezept_ID")}
        .join(QStringLiteral("\r\n"));
}
