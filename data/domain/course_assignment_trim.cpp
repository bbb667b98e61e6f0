#include "data/domain/course_assignment_trim.h"

#include <QStringList>

#include <map>

#include "data/core/db_connection.h"
#include "data/core/sql_literals.h"
#include "data/domain/domain_sql.h"

namespace {
// An assignment (behind `alias`) that has begun and not ended before today.
QString RunningAssignment(const QString& alias)
{
    return alias + QStringLiteral(".GueltigAb<CURDATE() AND (") + alias + QStringLiteral(".GueltigBis IS NULL OR ") +
           alias + QStringLiteral(".GueltigBis>=CURDATE())");
}

// Whether the id (behind `alias`) has a visit at the location.
QString OwnerHasVisits(const QString& alias)
{
    return QStringLiteral("EXISTS(SELECT 1 FROM tab_besuchsverlauf v WHERE v.RKV_ID=") + alias +
           QStringLiteral(".RKV_ID AND v.StandortID=") + alias + QStringLiteral(".Standort_ID)");
}
} // namespace

bool TrimKursZuordnungen(const QString& rkvId, int standort, DbConnection* db)
{
    const std::pair<QString, int> owner{rkvId, standort};
    TrimKursZuordnungenOf(std::span(&owner, 1), db ? *db : DbConnection::mainOrThrow());
    return false;
}

void TrimKursZuordnungenOf(std::span<const std::pair<QString, int>> owners, DbConnection& db)
{
    std::map<int, QStringList> idsAt;
    for (const auto& [rkvId, standort] : owners) {
        if (rkvId.size() == 10)
            idsAt[standort] << rkvId;
    }
    if (idsAt.empty())
        return;
    const auto ofOwners = [&idsAt](const QString& alias) -> QString {
        return SqlIdsAtLocations(alias + QStringLiteral(".RKV_ID"), alias + QStringLiteral(".Standort_ID"), idsAt);
    };
    const QString z = QStringLiteral("tab_kurse_zuordnungen");
    Transaction transaction(db);
    // What begins today or later goes; so does everything of an id without a visit that still has a
    // running assignment (the server picks the rows before it deletes any).
    db.execute(QStringLiteral("DELETE FROM tab_kurse_zuordnungen WHERE ") + ofOwners(z) + QStringLiteral(" AND (") + z +
               QStringLiteral(".GueltigAb>=CURDATE() OR (NOT ") + OwnerHasVisits(z) +
               QStringLiteral(" AND EXISTS(SELECT 1 FROM tab_kurse_zuordnungen y WHERE y.RKV_ID=") + z +
               QStringLiteral(".RKV_ID AND y.Standort_ID=") + z + QStringLiteral(".Standort_ID AND ") +
               RunningAssignment(QStringLiteral("y")) + QStringLiteral(")))"));
    // The running ones left end on the day of their id's last visit.
    db.execute(QStringLiteral("UPDATE tab_kurse_zuordnungen z SET z.GueltigBis=(SELECT DATE(MAX(v.Datum)) FROM "
                              "tab_besuchsverlauf v WHERE v.RKV_ID=z.RKV_ID AND v.StandortID=z.Standort_ID) WHERE ") +
               ofOwners(QStringLiteral("z")) + QStringLiteral(" AND ") + RunningAssignment(QStringLiteral("z")));
    transaction.commit();
}
