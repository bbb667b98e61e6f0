/*
 * Holds the location frame's two checks as plain functions that touch neither database nor form.
 */
#include "masterdata/locations/location_rules.h"

bool IsUserInactive(bool gesperrt, const QDate& gueltigVon, const QDate& gueltigBis, const QDate& today)
{
    // An invalid date means no limit, and both end days count as valid: with gueltigBis on 31
    // March the user becomes inactive on 1 April.
    return gesperrt || (gueltigVon.isValid() && today < gueltigVon) || (gueltigBis.isValid() && today > gueltigBis);
}

QStringList MissingLocationNames(const QString& bezeichnung, const QString& bezeichnungKurz,
                                 const QString& bezeichnungLang)
{
    QStringList missing;
    if (bezeichnung.trimmed().isEmpty())
        missing << QStringLiteral("Bezeichnung");
    if (bezeichnungKurz.trimmed().isEmpty())
        missing << QStringLiteral("BezeichnungKurz");
    if (bezeichnungLang.trimmed().isEmpty())
        missing << QStringLiteral("BezeichnungLang");
    return missing;
}
