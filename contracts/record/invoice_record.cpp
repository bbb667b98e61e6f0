#include "contracts/record/invoice_record.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <map>
#include <utility>

#include "contracts/record/contract_values.h"
#include "contracts/record/invoice_values.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/sql_literals.h"
#include "data/domain/domain_sql.h"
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

// The key, and with a shown row the row only while it still holds that version, status and kind:
// a period cancelled and stored again by another desk has the same key, status and kind.
QString RechnungBedingung(const VertragRechnung& rechnung, const GezeigteRechnung* gezeigt, QVariantList& binds)
{
    binds << RechnungKeyBinds(rechnung);
    if (!gezeigt)
        return kRechnungKey;
    binds << gezeigt->version << gezeigt->listenStatus << gezeigt->listenArt;
    return kRechnungKey + QStringLiteral(" AND Version = ? AND Status = ? AND ZahlungsArt = ?");
}

qint64 UpdateRechnungWo(DbConnection& db, const VertragRechnung& rechnung, int status, int zahlungsArt,
                        const QDate& abrechnungsDatum, const GezeigteRechnung* gezeigt)
{
    QString sql = QStringLiteral(
        "UPDATE tab_vertraege_rechnungen SET ZahlungsArt = ?, Status = ?, StatusDatum = ?, Version = UUID_SHORT()");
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

constexpr qsizetype kJeAnweisung = 500;

QString Platzhalter(qsizetype anzahl)
{
    QStringList zeichen;
    zeichen.reserve(anzahl);
    for (qsizetype i = 0; i < anzahl; ++i)
        zeichen << QStringLiteral("?");
    return zeichen.join(QStringLiteral(", "));
}

// The ids `id` gives of the rows, by location, each once and in ascending order.
template <class Id> QMap<int, QStringList> IdsJeStandort(const QList<GezeigteRechnung>& rechnungen, Id&& id)
{
    QMap<int, QSet<QString>> gesehen;
    for (const GezeigteRechnung& r : rechnungen)
        gesehen[r.rechnung.standort].insert(id(r));
    QMap<int, QStringList> ids;
    for (auto it = gesehen.cbegin(); it != gesehen.cend(); ++it) {
        QStringList sortiert(it.value().cbegin(), it.value().cend());
        sortiert.sort();
        ids.insert(it.key(), sortiert);
    }
    return ids;
}

QMap<int, QStringList> KundenDerRechnungen(const QList<GezeigteRechnung>& rechnungen)
{
    return IdsJeStandort(rechnungen, [](const GezeigteRechnung& r) { return r.kundenId; });
}

// Runs `sql` for each location's ids in packages of kJeAnweisung, in their order: the location and
// the ids bound, "%1" of `sql` the ids' placeholders. `use` takes each answer.
template <class Use> void JePaket(DbConnection& db, const QMap<int, QStringList>& ids, const QString& sql, Use&& use)
{
    for (auto it = ids.cbegin(); it != ids.cend(); ++it) {
        for (qsizetype von = 0; von < it.value().size(); von += kJeAnweisung) {
            const QStringList teil = it.value().mid(von, kJeAnweisung);
            QVariantList binds{it.key()};
            for (const QString& id : teil)
                binds << id;
            use(db.select(sql.arg(Platzhalter(teil.size())), binds));
        }
    }
}

// Every write of an invoice first locks all contracts of the invoice's customer: a storno, a later
// period or another desk's debit of the customer then waits for the write's end, and what the
// write reads after the lock holds until it commits. The writes' transactions read what is
// committed (TransactionReads::Committed): the checks after the lock see what the desk before it
// committed whatever the transaction read earlier, and lock no gaps in which two desks debiting
// other customers would wait for each other. Locations and customers in ascending order (the
// index's), so that two desks never wait for each other in a circle.
void SperreVertraegeDerKunden(DbConnection& db, const QMap<int, QStringList>& kunden)
{
    JePaket(db, kunden,
            QStringLiteral("SELECT Rezept_ID FROM tab_vertraege FORCE INDEX (Kunde) WHERE StandortID = ? AND "
                           "Kunden_ID IN (%1) ORDER BY Kunden_ID FOR UPDATE"),
            [](const SqlRows&) {});
}

// The latest stored period end of each contract of the rows ("id/location"; none: not stored).
QHash<QString, QDate> LetztePeriodenEnden(DbConnection& db, const QList<GezeigteRechnung>& rechnungen)
{
    QHash<QString, QDate> enden;
    JePaket(db, IdsJeStandort(rechnungen, [](const GezeigteRechnung& r) { return r.rechnung.vertragId; }),
            QStringLiteral("SELECT Vertrag_ID, Standort_ID, MAX(IntervallEnde) AS LetztesEnde FROM "
                           "tab_vertraege_rechnungen WHERE Standort_ID = ? AND Vertrag_ID IN (%1) "
                           "GROUP BY Vertrag_ID, Standort_ID"),
            [&enden](const SqlRows& rows) {
                for (const QVariantList& row : rows.rows)
                    enden.insert(VertragsSchluessel(row.value(0).toString(), row.value(1).toInt()),
                                 row.value(2).toDate());
            });
    return enden;
}

// A due row follows the latest period the list showed: another desk's later period or storno of
// that one makes its period wrong.
bool PeriodeWieGezeigt(const GezeigteRechnung& r, const QHash<QString, QDate>& enden)
{
    if (r.listenStatus != rsFaellig)
        return true;
    return enden.value(VertragsSchluessel(r.rechnung.vertragId, r.rechnung.standort)) == r.letztesEnde;
}

// What a debit takes of each contract of the rows is still what the list showed: the contract editor
// or the customer's bank details may have revoked the mandate, ended the contract or replaced the
// account meanwhile. Read after the contracts' lock, their accounts held until the commit; a
// contract deleted meanwhile differs too.
bool VertraegeWieGezeigt(DbConnection& db, const QList<GezeigteRechnung>& rechnungen)
{
    QHash<QString, LastschriftVertrag> jetzt;
    JePaket(db, IdsJeStandort(rechnungen, [](const GezeigteRechnung& r) { return r.rechnung.vertragId; }),
            QStringLiteral("SELECT v.Rezept_ID, v.StandortID, v.ZahlungsArt, v.GueltigAb, v.GueltigBis, "
                           "v.LastschriftErteilt, v.LastschriftVon, v.LastschriftBis, b.BLZ, b.Kontonummer, "
                           "b.Kontoinhaber FROM tab_vertraege v LEFT JOIN tab_bankverbindungen b "
                           "ON b.BK_ID = v.BK_ID AND b.Standort_ID = v.StandortID "
                           "WHERE v.StandortID = ? AND v.Rezept_ID IN (%1) LOCK IN SHARE MODE"),
            [&jetzt](const SqlRows& rows) {
                for (const QVariantList& row : rows.rows) {
                    LastschriftVertrag vertrag;
                    vertrag.zahlungsArt = row.value(2).toInt();
                    vertrag.gueltigAb = row.value(3).toDate();
                    vertrag.gueltigBis = row.value(4).toDate();
                    vertrag.lastschriftErteilt = row.value(5).toInt() == 1;
                    vertrag.lastschriftVon = row.value(6).toDate();
                    vertrag.lastschriftBis = row.value(7).toDate();
                    vertrag.blz = row.value(8).toInt();
                    vertrag.kontonummer = row.value(9).toString().trimmed();
                    vertrag.kontoinhaber = row.value(10).toString().trimmed();
                    jetzt.insert(VertragsSchluessel(row.value(0).toString(), row.value(1).toInt()), vertrag);
                }
            });
    for (const GezeigteRechnung& r : rechnungen) {
        const auto it = jetzt.constFind(VertragsSchluessel(r.rechnung.vertragId, r.rechnung.standort));
        if (it == jetzt.cend() || *it != r.vertrag)
            return false;
    }
    return true;
}

// The customers of the rows were debited before exactly as the file says.
bool ErstlastschriftenWieGezeigt(DbConnection& db, const QMap<int, QStringList>& kunden,
                                 const QSet<QString>& lastschriftVorher)
{
    QSet<QString> jetzt;
    const SqlRows rows = db.select(SqlKundenMitLastschrift(kunden));
    for (size_t i = 0; i < rows.rows.size(); ++i)
        jetzt.insert(KundenSchluessel(rows.value(i, QStringLiteral("StandortID")).toInt(),
                                      rows.value(i, QStringLiteral("Kunden_ID")).toString()));
    for (auto it = kunden.cbegin(); it != kunden.cend(); ++it) {
        for (const QString& id : it.value()) {
            const QString kunde = KundenSchluessel(it.key(), id);
            if (jetzt.contains(kunde) != lastschriftVorher.contains(kunde))
                return false;
        }
    }
    return true;
}

} // namespace

QString SqlKundenMitLastschrift(const QMap<int, QStringList>& kundenJeStandort)
{
    const std::map<int, QStringList> kunden(kundenJeStandort.toStdMap());
    return QStringLiteral("SELECT DISTINCT v.StandortID, v.Kunden_ID FROM tab_vertraege_rechnungen r "
                          "JOIN tab_vertraege v ON v.Rezept_ID = r.Vertrag_ID AND v.StandortID = r.Standort_ID "
                          "WHERE r.ZahlungsArt = 2 AND (") +
           SqlIdsAtLocations(QStringLiteral("v.Kunden_ID"), QStringLiteral("v.StandortID"), kunden) + u')';
}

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

QString KundenSchluessel(int standort, const QString& kundenId)
{
    return QString::number(standort) + u'/' + kundenId.trimmed();
}

StatusSchreiben StoreRechnungStatus(DbConnection& db, const GezeigteRechnung& gezeigt, int neuerStatus, int neueArt,
                                    const QDate& abrechnungsDatum)
{
    const VertragRechnung& rechnung = gezeigt.rechnung;
    const int listStatus = gezeigt.listenStatus;
    if (neuerStatus == rsStorno) {
        if (listStatus <= rsFaellig)
            return StatusSchreiben::Unveraendert;
    } else if (neuerStatus < rsGefordert || neuerStatus > rsBezahlt ||
               (listStatus != rsFaellig && neuerStatus == listStatus && neueArt == gezeigt.listenArt)) {
        return StatusSchreiben::Unveraendert;
    }
    Transaction transaction(db, TransactionReads::Committed);
    SperreVertraegeDerKunden(db, KundenDerRechnungen({gezeigt}));
    const QDate letztesEnde =
        LetztePeriodenEnden(db, {gezeigt}).value(VertragsSchluessel(rechnung.vertragId, rechnung.standort));
    bool geschrieben = false;
    if (neuerStatus == rsStorno) {
        // Only the latest period: the next runs begin after it, so an earlier one would never be
        // billed again.
        geschrieben = letztesEnde == rechnung.intervallEnde && DeleteRechnungWo(db, rechnung, &gezeigt) == 1;
    } else if (listStatus == rsFaellig) {
        // Its period follows the latest one shown; the same period stored meanwhile (another desk's
        // debit) is a duplicate key.
        try {
            if (letztesEnde == gezeigt.letztesEnde) {
                InsertRechnung(db, rechnung, neuerStatus, neueArt, abrechnungsDatum);
                geschrieben = true;
            }
        } catch (const DbError& e) {
            if (e.nativeCode() != kServerDuplicateKey)
                throw;
        }
    } else {
        geschrieben = UpdateRechnungWo(db, rechnung, neuerStatus, neueArt, abrechnungsDatum, &gezeigt) == 1;
    }
    if (!geschrieben)
        return StatusSchreiben::AnderswoGeaendert;
    transaction.commit();
    return StatusSchreiben::Gespeichert;
}

bool RechnungLastschriftBezahlt(DbConnection& db, const GezeigteRechnung& gezeigt, const QDate& abrechnungsDatum)
{
    return RechnungenLastschriftBezahlt(db, {gezeigt}, abrechnungsDatum);
}

bool RechnungenLastschriftBezahlt(DbConnection& db, const QList<GezeigteRechnung>& rechnungen,
                                  const QDate& abrechnungsDatum, const QSet<QString>* lastschriftVorher)
{
    if (rechnungen.isEmpty())
        return true;
    Transaction transaction(db, TransactionReads::Committed);
    const QMap<int, QStringList> kunden = KundenDerRechnungen(rechnungen);
    SperreVertraegeDerKunden(db, kunden);
    const QHash<QString, QDate> enden = LetztePeriodenEnden(db, rechnungen);
    for (const GezeigteRechnung& r : rechnungen) {
        if (!PeriodeWieGezeigt(r, enden))
            return false;
    }
    if (lastschriftVorher && !ErstlastschriftenWieGezeigt(db, kunden, *lastschriftVorher))
        return false;
    if (!VertraegeWieGezeigt(db, rechnungen))
        return false;
    // Due invoices are inserted (a period stored meanwhile is a duplicate key), stored ones
    // updated while they have the version, status and kind shown: every row must be written.
    QMap<std::pair<int, int>, QList<GezeigteRechnung>> nachStand;
    for (const GezeigteRechnung& r : rechnungen)
        nachStand[{r.listenStatus, r.listenStatus == rsFaellig ? 0 : r.listenArt}] << r;
    for (auto it = nachStand.cbegin(); it != nachStand.cend(); ++it) {
        const auto [status, art] = it.key();
        for (qsizetype von = 0; von < it.value().size(); von += kJeAnweisung) {
            const QList<GezeigteRechnung> teil = it.value().mid(von, kJeAnweisung);
            QStringList zeilen;
            QVariantList binds;
            if (status == rsFaellig) {
                for (const GezeigteRechnung& gezeigt : teil) {
                    const VertragRechnung& r = gezeigt.rechnung;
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
            for (const GezeigteRechnung& r : teil) {
                zeilen << QStringLiteral("(?, ?, ?, ?)");
                binds << RechnungKeyBinds(r.rechnung) << r.version;
            }
            const qint64 geaendert = db.execute(
                QStringLiteral("UPDATE tab_vertraege_rechnungen SET ZahlungsArt = ?, Status = ?, StatusDatum = ?, "
                               "RechnungsDatum = ?, Version = UUID_SHORT() WHERE Status = ? AND ZahlungsArt = ? AND "
                               "(Vertrag_ID, Standort_ID, IntervallEnde, Version) IN (") +
                    zeilen.join(QStringLiteral(", ")) + u')',
                binds);
            if (geaendert != teil.size())
                return false;
        }
    }
    transaction.commit();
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
