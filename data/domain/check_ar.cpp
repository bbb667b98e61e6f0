#include "data/domain/check_ar.h"

#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/sql_literals.h"
#include "data/dataset/dataset.h"
#include "data/domain/visit_records.h"

namespace {

QString Lines(const QStringList& lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

// Correlated count over the prescription r's stages whose condition holds.
QString StageCount(const QString& condition, const QString& alias)
{
    return QStringLiteral(",(SELECT COUNT(*) FROM tab_rezepte_ar a WHERE a.Rezept_ID=r.Rezept_ID AND "
                          "a.Standort_ID=r.StandortID AND ") +
           condition + QStringLiteral(") ") + alias;
}

} // namespace

int ArStufeFromText(const QString& stufe)
{
    static const std::pair<const char*, int> stages[] = {
        {"bereitTA", asBereitTA}, {"bereitEA", asBereitEA}, {"TA", asTA}, {"EA", asEA},
        {"storno", asStorno},     {"sysstorno", asStorno},
    };
    for (const auto& [text, ordinal] : stages) {
        if (stufe.compare(QLatin1String(text), Qt::CaseInsensitive) == 0)
            return ordinal;
    }
    return asInvalid;
}

int GetArStufe(const Dataset& dataset)
{
    const Field* stufe = dataset.findField(QStringLiteral("Stufe"));
    return ArStufeFromText(stufe ? stufe->asString() : QString());
}

// ---------------------------------------------------------------- TCheckAr

TCheckAr::TCheckAr(int standort, const QString& rezeptId, int benutzerId, DbConnection* db)
    : m_rezeptId(rezeptId), m_standort(standort), m_benutzerId(benutzerId), m_db(db)
{
    if (!IsValidKey(rezeptId, standort))
        throw DataError(QStringLiteral("Interner Fehler CheckAr: Schlüssel ungültig\n\r(") + QString::number(standort) +
                        sqlfString(rezeptId, true) + QLatin1Char(')'));
}

bool TCheckAr::IsValidKey(const QString& rezeptId, int standort)
{
    if (standort < 1 || standort > 9999 || rezeptId.size() != 10)
        return false;
    if (!QStringLiteral("EFPR").contains(rezeptId.at(0)) || rezeptId.at(1) != u'R')
        return false;
    const QString digits = rezeptId.mid(2);
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return digits.toInt() > 0;
}

DbConnection& TCheckAr::connection() const
{
    return m_db ? *m_db : DbConnection::mainOrThrow();
}

QString TCheckAr::KeyCondition(bool withAlias, bool locationWithoutUnderscore) const
{
    const QString alias = withAlias ? QStringLiteral("r.") : QString();
    return QStringLiteral("AND ") + alias + QStringLiteral("Rezept_ID=") + sqlfString(m_rezeptId, true) +
           QStringLiteral(" AND ") + alias +
           (locationWithoutUnderscore ? QStringLiteral("StandortID") : QStringLiteral("Standort_ID")) +
           QLatin1Char('=') + sqlfInteger(m_standort);
}

bool TCheckAr::GetBillingState(TCheckArState& state)
{
    // The visits join in the ON clause, so that a prescription with absences only still
    // answers with its row.
    const QString sql = Lines({
        QStringLiteral("SELECT k.istAktiv, r.istFertig, r.Anzahl, r.RezeptArtID, r.AbgebrochenAm"),
        QStringLiteral(",COUNT(IF(") + SqlUsedUnit(QStringLiteral("v")) + QStringLiteral(",1,NULL)) cTNall"),
        QStringLiteral(",COUNT(IF(") + SqlUsedUnit(QStringLiteral("v")) +
            QStringLiteral(" AND v.Datum>CONCAT(IFNULL((SELECT MAX(a.AR_Bis) FROM tab_rezepte_ar a "
                           "WHERE a.Rezept_ID=r.Rezept_ID AND a.Standort_ID=r.StandortID AND a.Stufe=\"TA\"),"
                           "\"1900-01-01\"),\" 23:59:59\"),1,NULL)) cTNnew"),
        StageCount(QStringLiteral("a.Stufe=\"EA\""), QStringLiteral("cEAR")),
        StageCount(QStringLiteral("a.Stufe IN(\"bereitTA\",\"bereitEA\")"), QStringLiteral("cBereit")),
        StageCount(QStringLiteral("a.Stufe IN(\"TA\",\"EA\")"), QStringLiteral("cTAR")),
        StageCount(QStringLiteral("a.Stufe IN(\"TA\",\"EA\") AND a.RN IS NULL"), QStringLiteral("cTARoRN")),
        QStringLiteral(",(SELECT MAX(a.AR_Datum) FROM tab_rezepte_ar a WHERE a.Rezept_ID=r.Rezept_ID AND "
                       "a.Standort_ID=r.StandortID AND a.Stufe IN(\"TA\",\"EA\") AND a.RN IS NULL) MaxARD"),
        QStringLiteral("FROM tab_rezepte r"),
        QStringLiteral("INNER JOIN tab_kunden k ON (k.Kunden_ID=r.Kunden_ID AND k.StandortID=r.StandortID)"),
        QStringLiteral("LEFT JOIN tab_besuchsverlauf v ON (v.RKV_ID=r.Rezept_ID AND v.StandortID=r.StandortID AND (") +
            SqlUsedUnit(QStringLiteral("v")) + QStringLiteral(" OR v.Leistung=0))"),
        QStringLiteral("WHERE 1"),
        KeyCondition(true, true),
        QStringLiteral("GROUP BY r.Rezept_ID, r.StandortID"),
    });
    SqlRows rows;
    try {
        rows = connection().select(sql);
    } catch (const DataError&) {
        return false;
    }
    if (rows.isEmpty())
        return false;
    auto value = [&rows](const char* column) { return rows.value(0, QLatin1String(column)); };
    m_rezeptArtId = value("RezeptArtID").toInt();
    state.CustomerActive = value("istAktiv").toInt() == 1;
    state.Finished = value("istFertig").toInt() == 1;
    state.Anzahl = value("Anzahl").toInt();
    state.CancelledAt = value("AbgebrochenAm").toDate();
    state.Cancelled = state.CancelledAt.isValid();
    state.VisitsAll = value("cTNall").toInt();
    state.VisitsNew = value("cTNnew").toInt();
    state.HasFinalBilling = value("cEAR").toInt() > 0;
    state.HasProvision = value("cBereit").toInt() > 0;
    state.Billed = value("cTAR").toInt();
    state.BilledWithoutRN = value("cTARoRN").toInt();
    state.InBilling = state.Billed > 0 && state.BilledWithoutRN > 0;
    state.LastBillingWithoutRN = value("MaxARD").toDateTime();
    return true;
}

QString TCheckAr::KindText(bool capitalize) const
{
    QString text;
    switch (m_rezeptArtId) {
    case 1:
    case 2:
        text = QStringLiteral("die Verordnung ");
        break;
    case 3:
    case 5:
        text = QStringLiteral("das Rezept ");
        break;
    default:
        return QStringLiteral("<ungültige Leistungsart> ");
    }
    if (capitalize)
        text[0] = u'D';
    return text;
}

bool TCheckAr::ProvideForBilling(int ikLfd, bool final, const QDate& date)
{
    // The empty date of stored rows (30.12.1899) is no date either.
    if (!date.isValid() || date == QDate(1899, 12, 30) || ikLfd == 0)
        return false;
    const QString sql = Lines({
        QStringLiteral(
            "INSERT INTO tab_rezepte_ar (Rezept_ID, Standort_ID, AR_bis, Stufe, AR_Datum, IK_lfd, Benutzer_ID)"),
        QStringLiteral("VALUES (") + sqlfString(m_rezeptId, true) + QLatin1Char(',') + sqlfInteger(m_standort) +
            QStringLiteral(",\"2999-12-31\",") +
            (final ? QStringLiteral("\"bereitEA\"") : QStringLiteral("\"bereitTA\"")) + QLatin1Char(',') +
            sqlfDate(true, date) + QLatin1Char(',') + sqlfInteger(ikLfd) + QLatin1Char(',') +
            sqlfInteger(m_benutzerId) + QLatin1Char(')'),
    });
    try {
        return connection().execute(sql) == 1;
    } catch (const DataError&) {
        return false;
    }
}

bool TCheckAr::DeleteProvision()
{
    try {
        connection().execute(QStringLiteral("DELETE FROM tab_rezepte_ar WHERE Stufe IN(\"bereitTA\",\"bereitEA\") ") +
                             KeyCondition(false, false));
        return true;
    } catch (const DataError&) {
        return false;
    }
}

// ---------------------------------------------------------------- contracts

bool EndContractsWithPrescription(const QString& kundenId, const QString& rezeptId, const QDate& date, int standort,
                                  DbConnection* db)
{
    DbConnection& connection = db ? *db : DbConnection::mainOrThrow();
    try {
        const SqlRows contracts =
            connection.select(Lines({QStringLiteral("SELECT Rezept_ID FROM tab_vertraege"), QStringLiteral("WHERE 1"),
                                     QStringLiteral("AND Kunden_ID=") + sqlfString(kundenId, true),
                                     QStringLiteral("AND StandortID=") + sqlfInteger(standort),
                                     QStringLiteral("AND Verordnung_ID=") + sqlfString(rezeptId, true),
                                     QStringLiteral("AND EndetMitVO=1"), QStringLiteral("AND istFertig=0")}));
        if (contracts.isEmpty())
            return false;
        // Every bound contract ends, or none does.
        Transaction transaction(connection);
        int ended = 0;
        for (const QVariantList& contract : contracts.rows) {
            const QString vertragId = contract.value(0).toString();
            const QString where = QStringLiteral(" WHERE Vertrag_ID=") + sqlfString(vertragId, true) +
                                  QStringLiteral(" AND Standort_ID=") + sqlfInteger(standort);
            const QVariant latest =
                connection.scalar(QStringLiteral("SELECT Laufzeit_ID FROM tab_vertraege_laufzeit") + where +
                                  QStringLiteral(" AND Laufzeit_ID>0 ORDER BY Laufzeit_ID DESC LIMIT 1"));
            if (latest.isNull())
                continue;
            connection.execute(QStringLiteral("UPDATE tab_vertraege_laufzeit SET VertragGueltigBis=") +
                               sqlfDate(true, date) + where + QStringLiteral(" AND Laufzeit_ID=") +
                               sqlfInteger(latest.toInt()));
            ++ended;
        }
        transaction.commit();
        return ended > 0;
    } catch (const DataError&) {
        return false;
    }
}
