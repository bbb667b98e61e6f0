/*
 * Finds the fee of a catalogue position for a given day, where each position may have several rows
 * that differ in the day they take effect. RehaFeeOn reads one such row, while the Sql functions
 * return conditions for a caller's own statement on the catalogue under an alias.
 */
#include "data/domain/rehab_fees.h"

#include "data/core/db_connection.h"
#include "data/core/money.h"
#include "data/core/sql_literals.h"

std::optional<qint64> WertInCent(QStringView decimalText)
{
    // A half cent goes to the even neighbour: 0.125 becomes 12 and 0.135 becomes 14.
    const std::optional<Money> amount = Money::fromDecimalText(decimalText, Rounding::HalfEven);
    if (!amount)
        return std::nullopt;
    return amount->cents();
}

std::optional<RehaFee> RehaFeeOn(DbConnection& db, int rehaKatNr, int rehaPosNr, const QDate& day)
{
    // Newest first and limited to one row, this picks the latest fee that has begun by the day.
    const SqlRows rows = db.select(
        QStringLiteral("SELECT RehaKatNr, RehaPosNr, GueltigAb, Bezeichnung, Kategorie, CAST(Wert AS CHAR) AS Wert, "
                       "WertInCent\r\nFROM tab_hmk_rehakatalog\r\nWHERE RehaKatNr = ") +
        sqlfInteger(rehaKatNr) + QStringLiteral("\r\nAND RehaPosNr = ") + sqlfInteger(rehaPosNr) +
        QStringLiteral("\r\nAND GueltigAb <= ") + sqlfDate(true, day) +
        QStringLiteral("\r\nORDER BY GueltigAb DESC\r\nLIMIT 1"));
    if (rows.isEmpty())
        return std::nullopt;
    RehaFee fee;
    fee.rehaKatNr = rows.value(0, QStringLiteral("RehaKatNr")).toInt();
    fee.rehaPosNr = rows.value(0, QStringLiteral("RehaPosNr")).toInt();
    fee.gueltigAb = rows.value(0, QStringLiteral("GueltigAb")).toDate();
    fee.bezeichnung = rows.value(0, QStringLiteral("Bezeichnung")).toString();
    fee.kategorie = rows.value(0, QStringLiteral("Kategorie")).toString();
    fee.wert = rows.value(0, QStringLiteral("Wert")).toString();
    fee.wertInCent = rows.value(0, QStringLiteral("WertInCent")).toLongLong();
    return fee;
}

QString SqlRehaFeeValidOn(const QString& alias, const QDate& day)
{
    return SqlRehaFeeValidAt(alias, sqlfDate(true, day));
}

QString SqlRehaFeeValidAt(const QString& alias, const QString& dayExpression)
{
    // With fees from 1 January and 1 July, 15 March selects the January row. Before the first fee
    // MAX is NULL and no row matches.
    return QStringLiteral("%1.GueltigAb = (SELECT MAX(c.GueltigAb) FROM tab_hmk_rehakatalog c WHERE c.RehaKatNr = "
                          "%1.RehaKatNr AND c.RehaPosNr = %1.RehaPosNr AND c.GueltigAb <= %2)")
        .arg(alias, dayExpression);
}

QString SqlRehaFeeCurrentOrAnnounced(const QString& alias, const QDate& today)
{
    // The outer parentheses keep the OR together when the caller adds further conditions with AND.
    return QStringLiteral("(%1.GueltigAb >= %2 OR ").arg(alias, sqlfDate(true, today)) +
           SqlRehaFeeValidOn(alias, today) + QLatin1Char(')');
}
