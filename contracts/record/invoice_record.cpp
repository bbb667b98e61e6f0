#include "contracts/record/invoice_record.h"

#include <QMap>
#include <QStringList>

#include "contracts/invoices/invoice_values.h"
#include "contracts/record/contract_values.h"
#include "data/core/db_connection.h"
#include "data/session/global_db_values.h"

namespace {

const QString kRechnungKey = QStringLiteral(" WHERE Vertrag_ID = ? AND Standort_ID = ? AND IntervallEnde = ?");
const QString kRechnungInsert =
    QStringLiteral("INSERT INTO tab_vertraege_rechnungen (Vertrag_ID, Standort_ID, IntervallEnde, ZahlungsIntervall, "
                   "ZahlungsBetrag, ZahlungsArt, Status, StatusDatum, RechnungsDatum, BKID_Kunde, BKID_Dienstleister) "
                   "VALUES ");

QVariantList RechnungKeyBinds(const VertragRechnung& rechnung)
{
    return {rechnung.vertragId, rechnung.standort, rechnung.intervallEnde};
}

QVariant DateOrNull(bool set, const QDate& date)
{
    return set ? QVariant(date) : QVariant(QMetaType::fromType<QDate>());
}

QVariant TextOrNull(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(trimmed);
}

} // namespace

void InsertRechnung(DbConnection& db, const VertragRechnung& rechnung, int status, int zahlungsArt,
                    const QDate& abrechnungsDatum)
{
    db.execute(kRechnungInsert + QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {rechnung.vertragId, rechnung.standort, rechnung.intervallEnde, rechnung.zahlungsIntervall,
                rechnung.betrag.toDecimalText(), zahlungsArt, status, abrechnungsDatum,
                DateOrNull(status == rsBezahlt, abrechnungsDatum), TextOrNull(rechnung.bkKunde),
                TextOrNull(rechnung.bkDienstleister)});
}

void UpdateRechnung(DbConnection& db, const VertragRechnung& rechnung, int status, int zahlungsArt,
                    const QDate& abrechnungsDatum)
{
    QString sql = QStringLiteral("UPDATE tab_vertraege_rechnungen SET ZahlungsArt = ?, Status = ?, StatusDatum = ?");
    QVariantList binds{zahlungsArt, status, abrechnungsDatum};
    if (status == rsBezahlt) {
        sql += QStringLiteral(", RechnungsDatum = ?");
        binds << abrechnungsDatum;
    }
    db.execute(sql + kRechnungKey, binds + RechnungKeyBinds(rechnung));
}

void DeleteRechnung(DbConnection& db, const VertragRechnung& rechnung)
{
    db.execute(QStringLiteral("DELETE FROM tab_vertraege_rechnungen") + kRechnungKey, RechnungKeyBinds(rechnung));
}

bool StoreRechnungStatus(DbConnection& db, const VertragRechnung& rechnung, int listStatus, int listArt,
                         int neuerStatus, int neueArt, const QDate& abrechnungsDatum)
{
    if (neuerStatus == rsStorno) {
        if (listStatus <= rsFaellig)
            return false;
        DeleteRechnung(db, rechnung);
        return true;
    }
    if (neuerStatus < rsGefordert || neuerStatus > rsBezahlt)
        return false;
    if (listStatus == rsFaellig) {
        InsertRechnung(db, rechnung, neuerStatus, neueArt, abrechnungsDatum);
        return true;
    }
    if (neuerStatus == listStatus && neueArt == listArt)
        return false;
    UpdateRechnung(db, rechnung, neuerStatus, neueArt, abrechnungsDatum);
    return true;
}

bool RechnungLastschriftBezahlt(DbConnection& db, const VertragRechnung& rechnung, int listenStatus,
                                const QDate& abrechnungsDatum)
{
    return RechnungenLastschriftBezahlt(db, {{rechnung, listenStatus}}, abrechnungsDatum);
}

bool RechnungenLastschriftBezahlt(DbConnection& db, const QList<GezeigteRechnung>& rechnungen,
                                  const QDate& abrechnungsDatum)
{
    constexpr qsizetype kJeAnweisung = 500;
    // Due invoices are inserted (a period stored meanwhile is a duplicate key), stored ones
    // updated while they have the status shown: every row must be written.
    QMap<int, QList<VertragRechnung>> nachStatus;
    for (const GezeigteRechnung& r : rechnungen)
        nachStatus[r.listenStatus] << r.rechnung;
    for (auto it = nachStatus.cbegin(); it != nachStatus.cend(); ++it) {
        for (qsizetype von = 0; von < it.value().size(); von += kJeAnweisung) {
            const QList<VertragRechnung> teil = it.value().mid(von, kJeAnweisung);
            QStringList zeilen;
            QVariantList binds;
            if (it.key() == rsFaellig) {
                for (const VertragRechnung& r : teil) {
                    zeilen << QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
                    binds << r.vertragId << r.standort << r.intervallEnde << r.zahlungsIntervall
                          << r.betrag.toDecimalText() << int(zaLastschrift) << int(rsBezahlt) << abrechnungsDatum
                          << abrechnungsDatum << TextOrNull(r.bkKunde) << TextOrNull(r.bkDienstleister);
                }
                try {
                    db.execute(kRechnungInsert + zeilen.join(QStringLiteral(", ")), binds);
                } catch (const DbError& e) {
                    if (e.nativeCode() == kServerDuplicateKey)
                        return false;
                    throw;
                }
                continue;
            }
            binds << int(zaLastschrift) << int(rsBezahlt) << abrechnungsDatum << abrechnungsDatum << it.key();
            for (const VertragRechnung& r : teil) {
                zeilen << QStringLiteral("(?, ?, ?)");
                binds << RechnungKeyBinds(r);
            }
            const qint64 geaendert = db.execute(
                QStringLiteral(
                    "UPDATE tab_vertraege_rechnungen SET ZahlungsArt = ?, Status = ?, StatusDatum = ?, "
                    "RechnungsDatum = ? WHERE Status = ? AND (Vertrag_ID, Standort_ID, IntervallEnde) IN (") +
                    zeilen.join(QStringLiteral(", ")) + u')',
                binds);
            if (geaendert != teil.size())
                return false;
        }
    }
    return true;
}

bool IsErstlastschrift(DbConnection& db, int standort, const QString& kundenId)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM tab_vertraege_rechnungen r "
                                    "JOIN tab_vertraege v ON v.Rezept_ID = r.Vertrag_ID AND v.StandortID = ? "
                                    "WHERE r.ZahlungsArt = 2 AND r.Standort_ID = ? AND v.Kunden_ID = ?"),
                     {standort, standort, kundenId})
               .toInt() == 0;
}

QString GlaeubigerIdName(const QString& dienstleisterId, const QString& bkId)
{
    return QStringLiteral("GID_") + dienstleisterId + u'_' + bkId;
}

QString GetGlaeubigerID(DbConnection& db, const QString& dienstleisterId, const QString& bkId)
{
    return TGlobalDbValues(&db).GetValue(GlaeubigerIdName(dienstleisterId, bkId)).trimmed();
}
