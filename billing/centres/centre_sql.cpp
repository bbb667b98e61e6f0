/*
 * Builds the query for a case's scanned prescriptions; number and text values pass through the
 * sqlf helpers before they join the statement.
 */
#include "billing/centres/centre_sql.h"

#include "data/core/sql_literals.h"

QString SqlScannedPrescriptions(const QString& rezeptId, int standort)
{
    // The brackets around the OR group keep the site, case, PDF and archive conditions binding for
    // each alternative.
    return QStringLiteral("SELECT dd.Data FROM tab_kunden_dokumente d JOIN tab_kunden_dokumente_daten dd ON "
                          "dd.Standort_ID=d.Standort_ID AND dd.Dokument_ID=d.Dokument_ID WHERE d.Standort_ID=") +
           sqlfInteger(standort) + QStringLiteral(" AND d.DocZuordnung=") + sqlfString(rezeptId) +
           QStringLiteral(" AND (UPPER(d.Bezeichnung) LIKE 'VERORDNUNG%' OR UPPER(d.Bezeichnung) LIKE 'VO%' OR "
                          "d.DocType=2) AND UPPER(d.Dateiname) LIKE '%PDF' AND d.Archiviert=0 ORDER BY d.Dokument_ID");
}
