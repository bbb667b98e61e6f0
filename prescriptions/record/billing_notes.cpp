/*
 * Stores and deletes the billing notes as single SQL statements on the session's connection.
 * Info_ID and Standort_ID together pick the row, so both must be filled in for an update or a
 * delete. Nothing is caught here; an error thrown by the connection reaches the caller.
 */
#include "prescriptions/record/billing_notes.h"

#include <QStringList>

#include "data/core/db_connection.h"
#include "data/core/sql_literals.h"
#include "shell/session/session_context.h"

void WriteBillingNote(const BillingNote& note, bool isNew)
{
    // The order is shared by both statements: the INSERT joins the values in its column order
    // after the two keys, and the UPDATE picks them by index 0 to 4. Moving an entry means
    // changing both.
    const QString values[] = {sqlfString(note.zusatzinfo, true), sqlfDate(true, note.gueltigAb),
                              sqlfDate(true, note.gueltigBis), sqlfStringOrNull(note.rkId),
                              sqlfInteger(note.global ? 1 : 0)};
    DbConnection& db = Session().connection();
    if (isNew) {
        db.execute(
            QStringLiteral("INSERT INTO tab_rezepte_ar_zusatzinfos (Info_ID, Standort_ID, Zusatzinfo, GueltigAb, "
                           "GueltigBis, RK_ID, GlobaleInfo) VALUES (") +
            sqlfString(note.infoId, true) + QLatin1Char(',') + sqlfInteger(note.standort) + QLatin1Char(',') +
            QStringList(std::begin(values), std::end(values)).join(u',') + QLatin1Char(')'));
        return;
    }
    // With no matching row the UPDATE changes nothing; it does not fall back to inserting.
    db.execute(QStringLiteral("UPDATE tab_rezepte_ar_zusatzinfos SET Zusatzinfo=") + values[0] +
               QStringLiteral(", GueltigAb=") + values[1] + QStringLiteral(", GueltigBis=") + values[2] +
               QStringLiteral(", RK_ID=") + values[3] + QStringLiteral(", GlobaleInfo=") + values[4] +
               QStringLiteral(" WHERE Info_ID=") + sqlfString(note.infoId, true) + QStringLiteral(" AND Standort_ID=") +
               sqlfInteger(note.standort));
}

void DeleteBillingNote(const QString& infoId, int standort)
{
    Session().connection().execute(QStringLiteral("DELETE FROM tab_rezepte_ar_zusatzinfos WHERE Info_ID=") +
                                   sqlfString(infoId, true) + QStringLiteral(" AND Standort_ID=") +
                                   sqlfInteger(standort));
}
