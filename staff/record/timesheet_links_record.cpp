/*
 * Runs the writes behind an area's links: each setter lets a flag choose between an insert and a
 * delete that take the same bound keys, while a new area is stored together with its first links.
 */
#include "staff/record/timesheet_links_record.h"

#include "data/core/db_connection.h"
#include "data/dataset/dataset.h"
#include "staff/record/timesheet_record_sql.h"

void AznBereichLeistungSetzen(DbConnection& db, const QString& bereichId, const QString& leistungsId, bool verknuepft)
{
    db.execute(verknuepft ? SqlAznBereichLeistungVerknuepfen() : SqlAznBereichLeistungLoesen(),
               {bereichId, leistungsId});
}

void AznBereichProjektSetzen(DbConnection& db, const QString& bereichId, const QString& projektId, int standort,
                             bool verknuepft)
{
    db.execute(verknuepft ? SqlAznBereichProjektVerknuepfen() : SqlAznBereichProjektLoesen(),
               {bereichId, projektId, standort});
}

void AznBereichAnlegen(DbConnection& db, Dataset& bereiche)
{
    const QString bereichId = bereiche.fieldByName(QStringLiteral("Bereich_ID")).asString();
    Transaction transaction(db);
    // The area comes before its links; an exception from either write leaves before the commit.
    bereiche.post();
    db.execute(SqlAznStandardLeistungenVerknuepfen(), {bereichId});
    transaction.commit();
}
