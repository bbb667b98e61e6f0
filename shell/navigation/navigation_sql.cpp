/*
 * Builds the customer name query, where NULLIF turns empty parts into NULL so that CONCAT_WS skips
 * them along with their separator.
 */
#include "shell/navigation/navigation_sql.h"

#include "data/core/sql_literals.h"

QString SqlKundeName(const QString& kundenId, int standort)
{
    return QStringLiteral("SELECT CONCAT_WS(\", \", NULLIF(Name_2, ''), NULLIF(Name_1, ''), NULLIF(Namenszusatz, '')) "
                          "FROM tab_kunden\r\n"
                          "WHERE Kunden_ID = ") +
           sqlfQuoted(kundenId) + QStringLiteral("\r\nAND StandortID = ") + sqlfInteger(standort);
}
