#include "data/domain/signature_records.h"

#include "data/core/db_connection.h"
#include "data/core/scope_guard.h"
#include "data/core/sql_literals.h"
#include "data/core/widget_helpers.h"
#include "data/domain/visit_records.h"
#include "data/domain/visit_summary.h"
#include "data/session/helper_class.h"

namespace {

const QString kBillingSignatureTable = QStringLiteral("tab_rezepte_ar_dsig");

std::optional<StoredSignature> readStoredSignature(const QString& sql)
{
    const SqlRows rows = DbConnection::mainOrThrow().select(sql);
    if (rows.isEmpty())
        return std::nullopt;
    return StoredSignature{rows.value(0, QStringLiteral("DS")).toString(),
                           rows.value(0, QStringLiteral("Erfassungszeitpunkt")).toDateTime()};
}

} // namespace

std::optional<SignatureScreenRow> LoadSignatureScreenRow(const QString& rkvId, int standort)
{
    const SqlRows rows = DbConnection::mainOrThrow().select(
        QStringLiteral("SELECT k.Name_2, k.Name_1, r.GueltigBis,\r\n"
                       "r.Anzahl - (SELECT COUNT(*) FROM tab_besuchsverlauf v\r\n"
                       "WHERE v.RKV_ID = r.Rezept_ID AND v.StandortID = r.StandortID AND ") +
        SqlUsedUnit(QStringLiteral("v")) +
        QStringLiteral(") VRE\r\n"
                       "FROM tab_rezepte r\r\n"
                       "INNER JOIN tab_kunden k ON (k.StandortID = r.StandortID AND k.Kunden_ID = r.Kunden_ID)\r\n"
                       "WHERE r.Rezept_ID = ") +
        sqlfString(rkvId) + QStringLiteral("\r\nAND r.StandortID = ") + sqlfInteger(standort));
    if (rows.isEmpty())
        return std::nullopt;
    SignatureScreenRow row;
    row.firstName = rows.value(0, QStringLiteral("Name_1")).toString();
    row.lastName = rows.value(0, QStringLiteral("Name_2")).toString();
    row.gueltigBis = rows.value(0, QStringLiteral("GueltigBis")).toDate();
    row.vre = rows.value(0, QStringLiteral("VRE")).toInt();
    return row;
}

QStringList FindVisitsOfCheckIn(const QString& rkvId, int standort, const QDateTime& checkInZeit)
{
    const SqlRows rows = DbConnection::mainOrThrow().select(
        QStringLiteral("SELECT Verlauf_ID FROM tab_besuchsverlauf\r\nWHERE StandortID = ") + sqlfInteger(standort) +
        QStringLiteral("\r\nAND RKV_ID = ") + sqlfString(rkvId) + QStringLiteral("\r\nAND Datum = ") +
        sqlfDateTime(true, checkInZeit));
    QStringList ids;
    for (size_t i = 0; i < rows.rows.size(); ++i)
        ids << rows.value(i, QStringLiteral("Verlauf_ID")).toString();
    return ids;
}

SignatureWrite WriteVisitSignature(DbConnection& db, int standort, const SignedVisit& visit,
                                   const QString& signatureText, const QDateTime& erfassungszeitpunkt)
{
    // The signature and its prescription's summary stand together or not at all. The prescription
    // is locked first, as a new visit's writer does: two writers of its visits or signatures then
    // wait for each other at the start, never for each other's rows in the middle.
    Transaction transaction(db);
    LockSummaryOfVisit(db, standort, visit.verlaufId);
    // The visit is held until the commit: a delete at another desk waits for the signature and
    // takes it along, or was committed before and the signature finds no visit to belong to, also
    // when the next check-in got its number meanwhile.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tab_besuchsverlauf WHERE Verlauf_ID=? AND StandortID=? "
                                 "AND RKV_ID=? AND Datum=? LOCK IN SHARE MODE"),
                  {visit.verlaufId, standort, visit.rkvId, sqlfDateTime(false, visit.datum)})
            .toInt() != 1)
        return SignatureWrite::VisitDeleted;
    db.execute(QStringLiteral("INSERT INTO tab_besuchsverlauf_dsig (Standort_ID, Verlauf_ID, DS, Erfassungszeitpunkt, "
                              "DSImage)\r\n"
                              "VALUES (?, ?, ?, ?, 0)\r\n"
                              "ON DUPLICATE KEY UPDATE DS = VALUES(DS), Erfassungszeitpunkt = "
                              "VALUES(Erfassungszeitpunkt), DSImage = 0"),
               {standort, visit.verlaufId, signatureText, erfassungszeitpunkt});
    RefreshVisitSummariesOfVisits(db, standort, {visit.verlaufId});
    transaction.commit();
    return SignatureWrite::Stored;
}

QString WriteBillingSignature(TZorvHelperClass& helper, int benutzerId, const QString& prefix,
                              const QString& signatureText)
{
    const QString id = helper.NextRecordId(kBillingSignatureTable, prefix, 0, benutzerId);
    if (id.isEmpty())
        return {};
    // The id stays reserved while the row is written, and is given free however that ends.
    ScopeGuard release([&] { (void)helper.UnlockRecord(kBillingSignatureTable, id, false, benutzerId); });
    ProcessMessages();
    DbConnection::mainOrThrow().execute(
        QStringLiteral("INSERT INTO tab_rezepte_ar_dsig (Signatur_ID, DS, Erfassungszeitpunkt) VALUES (?, ?, ?)"),
        {id, signatureText, helper.ServerNow(true)});
    ProcessMessages();
    return id;
}

std::optional<StoredSignature> ReadVisitSignature(const QString& verlaufId, int standort)
{
    return readStoredSignature(
        QStringLiteral("SELECT DS, Erfassungszeitpunkt FROM tab_besuchsverlauf_dsig WHERE 1 AND Verlauf_ID = ") +
        sqlfString(verlaufId, true) + QStringLiteral(" AND Standort_ID = ") + sqlfInteger(standort));
}

std::optional<StoredSignature> ReadBillingSignature(const QString& signaturId)
{
    return readStoredSignature(
        QStringLiteral("SELECT DS, Erfassungszeitpunkt FROM tab_rezepte_ar_dsig WHERE 1 AND Signatur_ID = ") +
        sqlfString(signaturId, true));
}
