/*
 * Builds and runs the SQL on the program user's rows: the login name check, the open-ended
 * validity and the replacement of the user's locations.
 */
#include "shell/record/user_record.h"

#include <QStringList>

#include "data/core/db_connection.h"
#include "data/core/sql_literals.h"

bool UserNameTaken(DbConnection& db, const QString& benutzername, std::optional<int> except)
{
    QString count =
        QStringLiteral("SELECT COUNT(*) FROM systab_benutzer WHERE Benutzername=") + sqlfString(benutzername);
    // With `except` 7 the count skips user 7, so a user keeping his own name is not a clash.
    if (except)
        count += QStringLiteral(" AND Benutzer_ID<>") + QString::number(*except);
    return db.scalar(count).toInt() != 0;
}

void ClearUserValidUntil(DbConnection& db, int benutzerId)
{
    db.execute(QStringLiteral("UPDATE systab_benutzer SET gueltig_bis=NULL WHERE Benutzer_ID=") +
               QString::number(benutzerId));
}

void WriteUserLocations(DbConnection& db, int benutzerId, const QList<int>& standorte)
{
    const QString id = QString::number(benutzerId);
    QStringList values;
    // Locations 3 and 5 for user 12 give "(3,12)" and "(5,12)", joined below into one INSERT.
    for (int standort : standorte)
        values << QLatin1Char('(') + QString::number(standort) + QLatin1Char(',') + id + QLatin1Char(')');
    Transaction transaction(db);
    db.execute(QStringLiteral("DELETE FROM systab_benutzer_standorte\r\nWHERE Benutzer_ID=") + id);
    // An empty list ends with the DELETE, as VALUES needs at least one row.
    if (!values.isEmpty())
        db.execute(QStringLiteral("INSERT INTO systab_benutzer_standorte(Standort_ID,Benutzer_ID) VALUES") +
                   values.join(u','));
    transaction.commit();
}
