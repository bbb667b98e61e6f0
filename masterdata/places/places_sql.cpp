/*
 * Builds the SELECT texts for tab_orte without running them. The lookups by postcode and by id
 * share placesWhere and so return the same four columns, while the dialog's list has its own
 * statement.
 */
#include "masterdata/places/places_sql.h"

#include "data/core/sql_literals.h"
#include "data/dataset/field.h"

namespace {

QString placesWhere(const QString& condition)
{
    // The condition may carry its own ORDER BY, since it ends the statement.
    return QStringLiteral("SELECT Ort_ID, PLZ, Ort, Staat_ID\r\nFROM tab_orte\r\nWHERE ") + condition;
}

} // namespace

QString SqlPlaceList(const QString& text)
{
    // "WHERE 1" holds for every row, so the search can be added with AND or left out.
    QString sql = QStringLiteral("SELECT Ort_ID, PLZ, Ort\r\nFROM tab_orte\r\nWHERE 1");
    if (!text.isEmpty()) {
        const QString pattern = sqlfLikeString(u'%' + text + u'%');
        sql += QStringLiteral("\r\nAND (Ort LIKE ") + pattern + QStringLiteral(" OR PLZ LIKE ") + pattern + u')';
    }
    return sql + QStringLiteral("\r\nORDER BY PLZ, Ort");
}

QString SqlPlacesOfPostcode(const QString& plz)
{
    return placesWhere(QStringLiteral("PLZ = ") + sqlfString(plz) + QStringLiteral("\r\nORDER BY Ort"));
}

QString SqlPlacesOfPostcodePrefix(const QString& start)
{
    return placesWhere(QStringLiteral("PLZ LIKE ") + sqlfLikeString(start + u'%') + QStringLiteral("\r\nORDER BY Ort"));
}

QString SqlPlacesOfPostcodePattern(const QString& pattern)
{
    return placesWhere(QStringLiteral("PLZ LIKE ") + sqlfLikeString(pattern) + QStringLiteral("\r\nORDER BY PLZ, Ort"));
}

QString SqlPlace(const QVariant& ortId)
{
    // A null id gives a condition that is never true: an empty result with the usual columns.
    return placesWhere(IsNullValue(ortId) ? QStringLiteral("1 = 0")
                                          : QStringLiteral("Ort_ID = ") + sqlfInteger(ortId.toInt()));
}

QString SqlPostcodeOf(int ortId)
{
    return QStringLiteral("SELECT PLZ FROM tab_orte WHERE Ort_ID = ") + sqlfInteger(ortId);
}
