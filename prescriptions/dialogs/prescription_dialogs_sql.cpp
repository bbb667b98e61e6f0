/*
 * Builds the SELECT statements for the prescription dialogs as text; nothing is run here. Values
 * enter through the sqlf functions, which turn them into SQL literals. Functions returning a
 * QStringList give the statement in pieces that the caller joins into one text before running it.
 * Visits that count as a used unit are picked by the shared condition from SqlUsedUnit(), so the
 * lists and the counter ATN agree.
 */
#include "prescriptions/dialogs/prescription_dialogs_sql.h"

#include "data/core/sql_literals.h"
#include "data/domain/visit_records.h"

QString SqlNewPrescriptionDoctors()
{
    // Archived doctors are left out. A doctor whose istArchiv is NULL is missing too, since NOT
    // NULL is not true in SQL.
    return QStringLiteral("SELECT a.Arzt_ID, a.Name_1 Arzt FROM tab_aerzte a WHERE NOT a.istArchiv ORDER BY Arzt");
}

// LIMIT 0 returns the column layout without reading a prescription, which is enough for a dataset
// to append a row to.
QString SqlEmptyNewPrescription()
{
    return QStringLiteral("SELECT Rezept_ID, Kunden_ID, StandortID, RezeptArtID, Arzt_ID, Ausstellungsdatum, "
                          "FormVersion FROM tab_rezepte LIMIT 0");
}

QString SqlPrescriptionToCopy(const QString& rezeptId, int location)
{
    return QStringLiteral("SELECT * FROM tab_rezepte r WHERE 1 AND r.Rezept_ID = ") + sqlfString(rezeptId) +
           QStringLiteral(" AND r.StandortID = ") + sqlfString(QString::number(location));
}

// MAX over no rows is NULL, and the nested IFNULL steps rest on that: without visits TN_nach is
// gueltigAb, and without that the issue date. TN_nach looks at all visits, while ATN counts only
// those that used a unit. LetzteAR and Bereitgestellt stay NULL when there is no matching row in
// tab_rezepte_ar.
QStringList SqlPastVisitsPrescription(int standort, const QString& rezeptId)
{
    return {
        QStringLiteral("SELECT r.Rezept_ID, r.StandortID, r.Ausstellungsdatum, r.gueltigAb, r.gueltigBis, r.Anzahl,"),
        QStringLiteral("r.EmpfAnzProWoche, r.DurchfuehrungProWoche, r.korrigiert,"),
        QStringLiteral("(SELECT CAST(IFNULL(MAX(Datum),IFNULL(r.gueltigAb,r.Ausstellungsdatum)) AS DATE) FROM "
                       "tab_besuchsverlauf WHERE RKV_ID = r.Rezept_ID AND StandortID = r.StandortID) TN_nach,"),
        QStringLiteral("(SELECT COUNT(*) FROM tab_besuchsverlauf WHERE RKV_ID = r.Rezept_ID AND StandortID = "
                       "r.StandortID AND ") +
            SqlUsedUnit() + QStringLiteral(") ATN,"),
        QStringLiteral("(SELECT CAST(MAX(AR_bis) AS DATE) FROM tab_rezepte_ar WHERE 1 AND Stufe IN (\"TA\",\"EA\") AND "
                       "Rezept_ID = r.Rezept_ID AND Standort_ID = r.StandortID) LetzteAR,"),
        // A corrected prescription keeps the period up to its latest provision.
        QStringLiteral("(SELECT CAST(MAX(AR_Datum) AS DATE) FROM tab_rezepte_ar WHERE 1 AND Stufe LIKE \"bereit%\" AND "
                       "Rezept_ID = r.Rezept_ID AND Standort_ID = r.StandortID) Bereitgestellt"),
        QStringLiteral("FROM tab_rezepte r"), QStringLiteral("WHERE 1"),
        QStringLiteral("AND StandortID = ") + sqlfInteger(standort),
        QStringLiteral("AND Rezept_ID = ") + sqlfString(rezeptId, true)};
}

QStringList SqlPastVisitsOfPrescription(int standort, const QString& rezeptId)
{
    // DATE() cuts off the time of day, so DateofDatum can be compared by day while Datum keeps the
    // exact time.
    return {QStringLiteral("SELECT * FROM (SELECT CAST(\"1\" AS CHAR(1)) SRC, StandortID, RKV_ID, Verlauf_ID, Datum, "
                           "DATE(Datum) DateofDatum, Bemerkung, Leistung"),
            QStringLiteral("FROM tab_besuchsverlauf"),
            QStringLiteral("WHERE 1"),
            QStringLiteral("AND StandortID = ") + sqlfInteger(standort),
            QStringLiteral("AND RKV_ID = ") + sqlfString(rezeptId, true),
            QStringLiteral("AND ") + SqlUsedUnit(),
            QStringLiteral("ORDER BY Datum ASC) TMP")};
}

QString SqlFunctionalTrainingPeriod(const QString& rezeptId, int standort)
{
    return QStringLiteral("SELECT DurchfuehrungProWoche, GueltigAb, GueltigBis FROM tab_rezepte WHERE Rezept_ID = ") +
           sqlfString(rezeptId, true) + QStringLiteral(" AND StandortID = ") + sqlfInteger(standort);
}

// Takes all columns of the visit because the edit dialog appends and changes rows in this result.
// No order is given here; the dialog sorts by Datum through the dataset's index after opening.
QStringList SqlRehaVisits(const QString& rezeptId, int standort)
{
    return {QStringLiteral("SELECT * FROM (SELECT tab_besuchsverlauf.*, DATE(tab_besuchsverlauf.Datum) DateOfDatum"),
            QStringLiteral("FROM tab_besuchsverlauf"),
            QStringLiteral("WHERE RKV_ID = ") + sqlfString(rezeptId, true) + QStringLiteral(" AND StandortID = ") +
                sqlfInteger(standort) + QStringLiteral(" AND ") + SqlUsedUnit(),
            QStringLiteral(") ADOQuery_Besuchsverlauf")};
}
