/*
 * Computes the receipt number from an IK, a prescription id and a location, and looks up the IK in
 * the database. The caller joins the two steps: GetRezeptIK delivers the text that
 * BuildBelegnummer takes as its first argument.
 */
#include "data/domain/receipt_number.h"

#include <QStringList>

#include "data/core/db_connection.h"
#include "data/core/sql_literals.h"

int StrMod(const QString& digits, int modulus)
{
    int r = 0;
    // Reducing at each digit keeps the value small: "123" modulo 97 runs through 1, 12 and 26.
    for (const QChar c : digits)
        r = (r * 10 + (c.unicode() - u'0')) % modulus;
    return r;
}

QString BuildBelegnummer(const QString& ik, const QString& rezeptId, int standortId)
{
    const QString prefix = rezeptId.left(2);
    int code = 0;
    if (prefix == QLatin1String("RR"))
        code = 61;
    else if (prefix == QLatin1String("FR"))
        code = 62;
    else
        return {};
    const QString digits = rezeptId.mid(2, 8);
    const QString location = QStringLiteral("%1").arg(standortId, 3, 10, QLatin1Char('0'));
    // For digits the remainder is 0 to 96, so the check number is 98 down to 2 and fits two places
    // once padded.
    const int check = 98 - StrMod(ik + QString::number(code) + digits + location, 97);
    return ik + QStringLiteral("%1").arg(check, 2, 10, QLatin1Char('0')) + u' ' + QString::number(code) + digits +
           location;
}

QString GetRezeptIK(const QString& rezeptId, int standortId)
{
    return GetRezeptIK(DbConnection::mainOrThrow(), rezeptId, standortId);
}

QString GetRezeptIK(DbConnection& db, const QString& rezeptId, int standortId)
{
    const QStringList sql{
        QStringLiteral("SELECT ik.IK_Nummer FROM tab_rezepte r"),
        QStringLiteral("LEFT JOIN tab_iknummern ik ON (ik.RezeptArtID = r.RezeptArtID AND ik.IK_lfd = r.IK_lfd AND "
                       "ik.Standort_ID = r.StandortID)"),
        QStringLiteral("WHERE 1"), QStringLiteral("AND r.StandortID = ") + sqlfInteger(standortId),
        QStringLiteral("AND r.Rezept_ID = ") + sqlfString(rezeptId, true)};
    const SqlRows rows = db.select(sql.join(QStringLiteral("\r\n")));
    // Several matching IK rows give an empty text too, rather than an arbitrary one of them.
    if (rows.rows.size() != 1)
        return {};
    return rows.value(0, QStringLiteral("IK_Nummer")).toString();
}
