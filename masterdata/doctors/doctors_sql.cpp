/*
 * Builds the statement texts for the doctors list, a doctor's row, the practice sites and the
 * search for a shared LANR; nothing is executed here. Ids and numbers enter the text through
 * sqlfString, so callers pass them without quotes, while the list's search text goes to the
 * builder.
 */
#include "masterdata/doctors/doctors_sql.h"

#include "data/core/sql_literals.h"
#include "shell/lists/dyn_frame_sql.h"

QStringList DoctorListFields()
{
    // The CWS entries are the builder's notation, not SQL. Their aliases must match the grid's
    // columns Arzt and Anschrift. Arzt_ID has no column but is read by EditArzt.
    return {QStringLiteral("tab_aerzte.Arzt_ID"), QStringLiteral("tab_aerzte.VertragsArztNr"),
            QStringLiteral("CWS ( ) [tab_aerzte.Name_1,tab_aerzte.Name_2] AS Arzt"),
            QStringLiteral("CWS ( ) [tab_orte.PLZ,tab_orte.Ort,tab_aerzte.Strasse] AS Anschrift")};
}

QString SqlDoctorList(TZorvDevDynFrameSQL& builder, const QStringList& searchFields, const QString& text)
{
    // The LEFT JOIN keeps doctors whose Ort_ID matches no place.
    return builder.BuildSelectSQL(&searchFields, text, QStringLiteral("tab_aerzte"),
                                  QStringLiteral(" LEFT JOIN tab_orte ON (tab_orte.Ort_ID = tab_aerzte.Ort_ID)"),
                                  false);
}

QStringList SqlDoctor(const QString& arztId, bool isNew)
{
    QStringList sql{QStringLiteral("SELECT * FROM tab_aerzte"),
                    QStringLiteral("WHERE Arzt_ID = ") + sqlfString(arztId)};
    // LIMIT 0,0 yields the columns without a row, whatever the id, so a new row can be appended.
    if (isNew)
        sql << QStringLiteral("LIMIT 0,0");
    return sql;
}

QStringList SqlPracticeSitesOfDoctor(const QString& arztId)
{
    // CONCAT_WS skips NULL parts: a site without a matching place shows just its street, with no
    // leading blanks.
    return {QStringLiteral("SELECT b.BSNR, b.Arzt_ID, b.Betriebsstaette_ID,"),
            QStringLiteral("CONCAT_WS(' ', o.PLZ, o.Ort, b.Strasse) AS Anschrift"),
            QStringLiteral("FROM tab_aerzte_bts b"),
            QStringLiteral("LEFT JOIN tab_orte o ON o.Ort_ID = b.Ort_ID"),
            QStringLiteral("WHERE b.Arzt_ID = ") + sqlfString(arztId),
            QStringLiteral("ORDER BY b.BSNR")};
}

QString SqlDoctorsWithLanr(const QString& lanr, const QString& arztId)
{
    // The doctor being saved is excluded by id, otherwise an unchanged number would be reported as
    // taken by its own owner.
    return QStringLiteral("SELECT Name_1 FROM tab_aerzte\r\nWHERE VertragsArztNr = ") + sqlfString(lanr) +
           QStringLiteral("\r\nAND Arzt_ID <> ") + sqlfString(arztId) + QStringLiteral("\r\nORDER BY Name_1");
}

QString SqlDoctorName(const QString& arztId)
{
    return QStringLiteral("SELECT Name_1 FROM tab_aerzte WHERE Arzt_ID = ") + sqlfString(arztId);
}

QStringList SqlDoctorSite(const QString& arztId, const QString& betriebsstaetteId, bool isNew)
{
    // Both ids must match, so a site id of another doctor finds no row.
    QStringList sql{QStringLiteral("SELECT * FROM tab_aerzte_bts"),
                    QStringLiteral("WHERE Arzt_ID = ") + sqlfString(arztId),
                    QStringLiteral("AND Betriebsstaette_ID = ") + sqlfString(betriebsstaetteId)};
    if (isNew)
        sql << QStringLiteral("LIMIT 0,0");
    return sql;
}
