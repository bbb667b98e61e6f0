/*
 * Builds the SQL text for reading addresses and countries and runs nothing itself; ids and names
 * go in through the sqlf helpers.
 */
#include "masterdata/address/address_sql.h"

#include "data/core/sql_literals.h"

namespace {

// The condition is inserted as it stands, so callers must pass finished SQL.
QString countriesWhere(const QString& condition)
{
    return QStringLiteral("SELECT Land_ID, Land\r\nFROM tab_laender\r\nWHERE ") + condition +
           QStringLiteral("\r\nORDER BY Land");
}

} // namespace

QString SqlCurrentAddress(const QString& adressId, int standort)
{
    return QStringLiteral("SELECT Strasse, Ort_ID, Land_ID, Adress_ID, Bearb_ID, istArchiv, Bearb_Datum, StandortID\r\n"
                          "FROM tab_adressen\r\nWHERE Adress_ID = ") +
           sqlfString(adressId) + QStringLiteral("\r\nAND istArchiv = 0\r\nAND StandortID = ") + sqlfInteger(standort);
}

QString SqlCountries()
{
    // The condition 1 holds for every row.
    return countriesWhere(QStringLiteral("1"));
}

QString SqlJoinCurrentAddress(const QString& ownerTable, const QString& addressLocation)
{
    // istArchiv is tested inside ON: in a WHERE clause it would drop owners that have no address.
    return QStringLiteral("LEFT JOIN tab_adressen ON (tab_adressen.Adress_ID = ") + ownerTable +
           QStringLiteral(".Adress_ID AND tab_adressen.StandortID = ") + addressLocation +
           QStringLiteral(
               " AND tab_adressen.istArchiv = 0)\r\nLEFT JOIN tab_orte ON (tab_orte.Ort_ID = tab_adressen.Ort_ID)");
}

QString SqlCountryOfState(int staatId)
{
    // Staat_ID is matched against Land_ID: 3 gives "Land_ID = 3", while 0 searches by name.
    return countriesWhere(staatId != 0 ? QStringLiteral("Land_ID = ") + sqlfInteger(staatId)
                                       : QStringLiteral("Land = ") + sqlfString(QStringLiteral("Deutschland")));
}
