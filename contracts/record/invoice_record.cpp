#include "contracts/record/invoice_record.h"

#include <QMap>
#include <QStringList>

#include <utility>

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

// The key, and with a shown status the row only while it still holds that status and kind.
QString RechnungBedingung(const VertragRechnung& rechnung, const GezeigteRechnung* gezeigt, QVariantList& binds)
{
    binds << RechnungKeyBinds(rechnung);
    if (!gezeigt)
        return kRechnungKey;
    binds << gezeigt->listenStatus << gezeigt->listenArt;
    return kRechnungKey + QStringLiteral(" AND Status = ? AND ZahlungsArt = ?");
}

qint64 UpdateRechnungWo(DbConnection& db, const VertragRechnung& rechnung, int status, int zahlungsArt,
                        const QDate& abrechnungsDatum, const GezeigteRechnung* gezeigt)
{
    QString sql = QStringLiteral("UPDATE tab_vertraege_rechnungen SET ZahlungsArt = ?, Status = ?, StatusDatum = ?");
    QVariantList binds{zahlungsArt, status, abrechnungsDatum};
    if (status == rsBezahlt) {
        sql += QStringLiteral(", RechnungsDatum = ?");
        binds << abrechnungsDatum;
    }
    sql += RechnungBedingung(rechnung, gezeigt, binds);
    return db.execute(sql, binds);
}

qint64 DeleteRechnungWo(DbConnection& db, const VertragRechnung& rechnung, const GezeigteRechnung* gezeigt)
{
    QVariantList binds;
    const QString bedingung = RechnungBedingung(rechnung, gezeigt, binds);
    return db.execute(QStringLiteral("DELETE FROM tab_vertraege_rechnungen") + bedingung, binds);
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
    (void)UpdateRechnungWo(db, rechnung, status, zahlungsArt, abrechnungsDatum, nullptr);
}

void DeleteRechnung(DbConnection& db, const VertragRechnung& rechnung)
{
    (void)DeleteRechnungWo(db, rechnung, nullptr);
}

StatusSchreiben StoreRechnungStatus(DbConnection& db, const VertragRechnung& rechnung, int listStatus, int listArt,
                                    int neuerStatus, int neueArt, const QDate& abrechnungsDatum)
{
    const GezeigteRechnung gezeigt{rechnung, listStatus, listArt};
    const auto ergebnis = [](bool geschrieben) {
        return geschrieben ? StatusSchreiben::Gespeichert : StatusSchreiben::AnderswoGeaendert;
    };
    if (neuerStatus == rsStorno) {
        if (listStatus <= rsFaellig)
            return StatusSchreiben::Unveraendert;
        return ergebnis(DeleteRechnungWo(db, rechnung, &gezeigt) == 1);
    }
    if (neuerStatus < rsGefordert || neuerStatus > rsBezahlt)
        return StatusSchreiben::Unveraendert;
    if (listStatus == rsFaellig) {
        // A period stored meanwhile (another desk's debit) is a duplicate key.
        try {
            InsertRechnung(db, rechnung, neuerStatus, neueArt, abrechnungsDatum);
        } catch (const DbError& e) {
            if (e.nativeCode() == kServerDuplicateKey)
                return StatusSchreiben::AnderswoGeaendert;
            throw;
        }
        return StatusSchreiben::Gespeichert;
    }
    if (neuerStatus == listStatus && neueArt == listArt)
        return StatusSchreiben::Unveraendert;
    return ergebnis(UpdateRechnungWo(db, rechnung, neuerStatus, neueArt, abrechnungsDatum, &gezeigt) == 1);
}

bool RechnungLastschriftBezahlt(DbConnection& db, const VertragRechnung& rechnung, int listenStatus, int listenArt,
                                const QDate& abrechnungsDatum)
{
    return RechnungenLastschriftBezahlt(db, {{rechnung, listenStatus, listenArt}}, abrechnungsDatum);
}

bool RechnungenLastschriftBezahlt(DbConnection& db, const QList<GezeigteRechnung>& rechnungen,
                                  const QDate& abrechnungsDatum)
{
    constexpr qsizetype kJeAnweisung = 500;
    // Due invoices are inserted (a period stored meanwhile is a duplicate key), stored ones
    // updated while they have the status and kind shown: every row must be written.
    QMap<std::pair<int, int>, QList<VertragRechnung>> nachStand;
    for (const GezeigteRechnung& r : rechnungen)
        nachStand[{r.listenStatus, r.listenStatus == rsFaellig ? 0 : r.listenArt}] << r.rechnung;
    for (auto it = nachStand.cbegin(); it != nachStand.cend(); ++it) {
        const auto [status, art] = it.key();
        for (qsizetype von = 0; von < it.value().size(); von += kJeAnweisung) {
            const QList<VertragRechnung> teil = it.value().mid(von, kJeAnweisung);
            QStringList zeilen;
            QVariantList binds;
            if (status == rsFaellig) {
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
            binds << int(zaLastschrift) << int(rsBezahlt) << abrechnungsDatum << abrechnungsDatum << status << art;
            for (const VertragRechnung& r : teil) {
                zeilen << QStringLiteral("(?, ?, ?)");
                binds << RechnungKeyBinds(r);
            }
            const qint64 geaendert = db.execute(
                QStringLiteral("UPDATE tab_vertraege_rechnungen SET ZahlungsArt = ?, Status = ?, StatusDatum = ?, "
                               "RechnungsDatum = ? WHERE Status = ? AND ZahlungsArt = ? AND "
                               "(Vertrag_ID, Standort_ID, IntervallEnde) IN (") +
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
