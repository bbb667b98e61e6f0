#include "contracts/record/invoice_record.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <map>
#include <optional>
#include <utility>

#include "contracts/record/contract_values.h"
#include "contracts/record/invoice_values.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/sql_literals.h"
#include "data/domain/domain_sql.h"
#include "data/domain/iban.h"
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

// The rows a debit is made of hold what the writes read until they commit: both accounts, the cost
// rows and the customer of each contract, read after the contracts' lock (which holds the rest).
void SperreLastschriftZeilen(DbConnection& db, const QList<GezeigteRechnung>& rechnungen)
{
    JePaket(db, IdsJeStandort(rechnungen, [](const GezeigteRechnung& r) { return r.rechnung.vertragId; }),
            QStringLiteral("SELECT v.Rezept_ID FROM tab_vertraege v LEFT JOIN tab_bankverbindungen b "
                           "ON b.BK_ID = v.BK_ID AND b.Standort_ID = v.StandortID LEFT JOIN tab_bankverbindungen d "
                           "ON d.BK_ID = v.BK_ID_Dienstleister AND d.Standort_ID = 1 LEFT JOIN tab_kunden k "
                           "ON k.Kunden_ID = v.Kunden_ID AND k.StandortID = v.StandortID "
                           "LEFT JOIN tab_vertraege_kosten c ON c.Vertrag_ID = v.Rezept_ID AND c.Standort_ID = "
                           "v.StandortID WHERE v.StandortID = ? AND v.Rezept_ID IN (%1) LOCK IN SHARE MODE"),
            [](const SqlRows&) {});
}

QString DatumText(const QDate& datum)
{
    return datum.isValid() ? datum.toString(QStringLiteral("dd.MM.yyyy")) : QStringLiteral("keins");
}

QString KontoText(const QString& bkId, const LastschriftKonto& konto)
{
    if (bkId.trimmed().isEmpty())
        return QStringLiteral("keines");
    const QString iban = MakeIban(QString::number(konto.blz), konto.kontonummer);
    return bkId.trimmed() + QStringLiteral(" (") +
           (iban.isEmpty() ? QStringLiteral("BLZ %1, Kto. %2").arg(konto.blz).arg(konto.kontonummer)
                           : QStringLiteral("IBAN ") + iban) +
           QStringLiteral(", ") + konto.kontoinhaber + QStringLiteral(", ") +
           (konto.aktiv ? QStringLiteral("aktiv") : QStringLiteral("inaktiv")) + u')';
}

QString IntervallText(int zahlungsIntervall)
{
    const QString text = ZahlungsIntervallText(zahlungsIntervall);
    return text.isEmpty() ? QString::number(zahlungsIntervall) : text;
}

QString MandatText(const LastschriftVertrag& v)
{
    return (v.lastschriftErteilt ? QStringLiteral("erteilt, ") : QStringLiteral("nicht erteilt, ")) +
           DatumText(v.lastschriftVon) + QStringLiteral(" - ") + DatumText(v.lastschriftBis);
}

// The invoice of a shown row is still the one shown: a stored one with its version, status and kind,
// a due one after the contract's latest period shown.
bool RechnungWieGezeigt(const GezeigteRechnung& gezeigt, const std::optional<GezeigteRechnung>& jetzt)
{
    if (!jetzt)
        return gezeigt.listenStatus == rsFaellig;
    if (gezeigt.listenStatus == rsFaellig)
        return jetzt->listenStatus == rsFaellig && jetzt->letztesEnde == gezeigt.letztesEnde;
    return jetzt->listenStatus == gezeigt.listenStatus && jetzt->version == gezeigt.version &&
           jetzt->listenArt == gezeigt.listenArt;
}

// The creditor identifiers of the rows' provider accounts (by GlaeubigerIdName), read with a lock
// that holds them until the debit commits: a desk storing another one waits for its end.
QHash<QString, QString> GlaeubigerIdsJetzt(DbConnection& db, const QList<GezeigteRechnung>& rechnungen)
{
    QHash<QString, QString> ids;
    for (const GezeigteRechnung& r : rechnungen) {
        const QString name = GlaeubigerIdName(r.vertrag.dienstleisterId, r.rechnung.bkDienstleister);
        if (ids.contains(name))
            continue;
        const SqlRows rows = db.select(
            QStringLiteral("SELECT value FROM systab_global_values WHERE name = ? LOCK IN SHARE MODE"), {name});
        ids.insert(name, rows.isEmpty() ? QString() : rows.rows.front().value(0).toString().trimmed());
    }
    return ids;
}

QString GlaeubigerIdText(const QString& id)
{
    return id.isEmpty() ? QStringLiteral("keine") : id;
}

// The contracts of the rows whose debit `jetzt` no longer makes as shown, with what changed (a debit
// from an inactive account counts too, and with `glaeubigerId` one whose provider account has another
// creditor identifier now); a contract counts whole. None when another desk stored, changed or
// cancelled an invoice of the rows: the list is behind the invoices.
std::optional<QHash<QString, QString>> AbweichendeVertraege(DbConnection& db, const QList<GezeigteRechnung>& rechnungen,
                                                            const QDate& abrechnungsDatum, const ZeilenJetzt& jetzt,
                                                            bool lastschrift, const QString* glaeubigerId = nullptr)
{
    SperreLastschriftZeilen(db, rechnungen);
    const QList<std::optional<GezeigteRechnung>> neu = jetzt(db, rechnungen, abrechnungsDatum);
    const QHash<QString, QString> glaeubigerJetzt =
        glaeubigerId ? GlaeubigerIdsJetzt(db, rechnungen) : QHash<QString, QString>();
    QHash<QString, QStringList> gruende;
    QHash<QString, QStringList> inaktiv;
    for (qsizetype i = 0; i < rechnungen.size(); ++i) {
        const GezeigteRechnung& r = rechnungen[i];
        const std::optional<GezeigteRechnung> n = neu.value(i);
        if (!RechnungWieGezeigt(r, n))
            return std::nullopt;
        const QString vertrag = VertragsSchluessel(r.rechnung.vertragId, r.rechnung.standort);
        const auto merke = [](QStringList& liste, const QString& text) {
            if (!liste.contains(text))
                liste << text;
        };
        for (const QString& g : RechnungsAbweichungen(r, n))
            merke(gruende[vertrag], g);
        if (lastschrift && n && !n->vertrag.kundenKonto.aktiv)
            merke(inaktiv[vertrag], QStringLiteral("Das Konto des Kunden ist nicht aktiv."));
        if (lastschrift && n && !n->vertrag.dienstleisterKonto.aktiv)
            merke(inaktiv[vertrag], QStringLiteral("Das Konto des Dienstleisters ist nicht aktiv."));
        if (glaeubigerId) {
            const QString gid =
                glaeubigerJetzt.value(GlaeubigerIdName(r.vertrag.dienstleisterId, r.rechnung.bkDienstleister));
            if (gid != glaeubigerId->trimmed())
                merke(gruende[vertrag], QStringLiteral("Gläubiger-ID: ") + GlaeubigerIdText(glaeubigerId->trimmed()) +
                                            QStringLiteral(" → ") + GlaeubigerIdText(gid));
        }
    }
    QHash<QString, QString> texte;
    for (auto it = gruende.cbegin(); it != gruende.cend(); ++it)
        texte.insert(it.key(), QStringLiteral("Der Vertrag wurde inzwischen an einem anderen Arbeitsplatz geändert (") +
                                   it.value().join(QStringLiteral("; ")) +
                                   QStringLiteral("). Bitte aktualisieren Sie die Liste."));
    for (auto it = inaktiv.cbegin(); it != inaktiv.cend(); ++it) {
        QString& text = texte[it.key()];
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + it.value().join(u' ');
    }
    return texte;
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

QStringList RechnungsAbweichungen(const GezeigteRechnung& gezeigt, const std::optional<GezeigteRechnung>& jetzt)
{
    if (!jetzt)
        return {QStringLiteral("nicht mehr in der Liste: gelöscht, schon abgerechnet oder nicht mehr fällig")};
    const GezeigteRechnung& n = *jetzt;
    const VertragRechnung& a = gezeigt.rechnung;
    const VertragRechnung& b = n.rechnung;
    const LastschriftVertrag& va = gezeigt.vertrag;
    const LastschriftVertrag& vb = n.vertrag;
    QStringList out;
    const auto wenn = [&out](bool anders, const QString& was, const QString& vorher, const QString& nachher) {
        if (anders)
            out << was + QStringLiteral(": ") + vorher + QStringLiteral(" → ") + nachher;
    };
    wenn(gezeigt.intervallBeginn != n.intervallBeginn || a.intervallEnde != b.intervallEnde, QStringLiteral("Zeitraum"),
         DatumText(gezeigt.intervallBeginn) + QStringLiteral(" - ") + DatumText(a.intervallEnde),
         DatumText(n.intervallBeginn) + QStringLiteral(" - ") + DatumText(b.intervallEnde));
    wenn(a.betrag != b.betrag, QStringLiteral("Betrag"), a.betrag.toDecimalText() + QStringLiteral(" EUR"),
         b.betrag.toDecimalText() + QStringLiteral(" EUR"));
    wenn(a.zahlungsIntervall != b.zahlungsIntervall, QStringLiteral("Zahlungsintervall"),
         IntervallText(a.zahlungsIntervall), IntervallText(b.zahlungsIntervall));
    wenn(gezeigt.listenArt != n.listenArt, QStringLiteral("Zahlungsart"), ZahlungsArtText(gezeigt.listenArt),
         ZahlungsArtText(n.listenArt));
    wenn(gezeigt.listenStatus != n.listenStatus, QStringLiteral("Status"), StatusText(gezeigt.listenStatus),
         StatusText(n.listenStatus));
    if (gezeigt.listenStatus == n.listenStatus && gezeigt.version != n.version)
        out << QStringLiteral("Abrechnung an einem anderen Arbeitsplatz gespeichert");
    wenn(gezeigt.listenStatus == rsFaellig && gezeigt.letztesEnde != n.letztesEnde, QStringLiteral("abgerechnet bis"),
         DatumText(gezeigt.letztesEnde), DatumText(n.letztesEnde));
    wenn(a.bkKunde.trimmed() != b.bkKunde.trimmed() || va.kundenKonto != vb.kundenKonto,
         QStringLiteral("Konto des Kunden"), KontoText(a.bkKunde, va.kundenKonto),
         KontoText(b.bkKunde, vb.kundenKonto));
    wenn(a.bkDienstleister.trimmed() != b.bkDienstleister.trimmed() || va.dienstleisterKonto != vb.dienstleisterKonto,
         QStringLiteral("Konto des Dienstleisters"), KontoText(a.bkDienstleister, va.dienstleisterKonto),
         KontoText(b.bkDienstleister, vb.dienstleisterKonto));
    wenn(va.dienstleisterId != vb.dienstleisterId, QStringLiteral("Dienstleister"), va.dienstleisterId,
         vb.dienstleisterId);
    wenn(gezeigt.kundenId != n.kundenId || va.kunde != vb.kunde, QStringLiteral("Kunde"),
         va.kunde + QStringLiteral(" (") + gezeigt.kundenId + u')',
         vb.kunde + QStringLiteral(" (") + n.kundenId + u')');
    wenn(va.zahlungsArt != vb.zahlungsArt, QStringLiteral("Zahlungsart des Vertrags"), ZahlungsArtText(va.zahlungsArt),
         ZahlungsArtText(vb.zahlungsArt));
    wenn(va.gueltigAb != vb.gueltigAb || va.gueltigBis != vb.gueltigBis, QStringLiteral("Laufzeit"),
         DatumText(va.gueltigAb) + QStringLiteral(" - ") + DatumText(va.gueltigBis),
         DatumText(vb.gueltigAb) + QStringLiteral(" - ") + DatumText(vb.gueltigBis));
    wenn(va.lastschriftErteilt != vb.lastschriftErteilt || va.lastschriftVon != vb.lastschriftVon ||
             va.lastschriftBis != vb.lastschriftBis,
         QStringLiteral("Lastschriftmandat"), MandatText(va), MandatText(vb));
    wenn(va.abrechnungAm != vb.abrechnungAm, QStringLiteral("Abrechnungstag"), QString::number(va.abrechnungAm),
         QString::number(vb.abrechnungAm));
    return out;
}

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
                                    const QDate& abrechnungsDatum, const ZeilenJetzt& jetzt, QString* abweichung)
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
    // A due row follows the latest period shown; the row as the stored rows make it now, since the
    // dialog stores its amount, period and accounts.
    if (listStatus == rsFaellig && letztesEnde != gezeigt.letztesEnde)
        return StatusSchreiben::AnderswoGeaendert;
    const std::optional<QHash<QString, QString>> abweichend =
        AbweichendeVertraege(db, {gezeigt}, abrechnungsDatum, jetzt, false);
    if (!abweichend || !abweichend->isEmpty()) {
        if (abweichend && abweichung)
            *abweichung = abweichend->cbegin().value();
        return StatusSchreiben::AnderswoGeaendert;
    }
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

bool RechnungLastschriftBezahlt(DbConnection& db, const GezeigteRechnung& gezeigt, const QDate& abrechnungsDatum,
                                const ZeilenJetzt& jetzt)
{
    return RechnungenLastschriftBezahlt(db, {gezeigt}, abrechnungsDatum, jetzt);
}

bool RechnungenLastschriftBezahlt(DbConnection& db, const QList<GezeigteRechnung>& gezeigte,
                                  const QDate& abrechnungsDatum, const ZeilenJetzt& jetzt,
                                  const QSet<QString>* lastschriftVorher, QList<AbgewieseneRechnung>* abgewiesen,
                                  const QString* glaeubigerId)
{
    if (gezeigte.isEmpty())
        return true;
    Transaction transaction(db, TransactionReads::Committed);
    const QMap<int, QStringList> kunden = KundenDerRechnungen(gezeigte);
    SperreVertraegeDerKunden(db, kunden);
    const QHash<QString, QDate> enden = LetztePeriodenEnden(db, gezeigte);
    for (const GezeigteRechnung& r : gezeigte) {
        if (!PeriodeWieGezeigt(r, enden))
            return false;
    }
    if (lastschriftVorher && !ErstlastschriftenWieGezeigt(db, kunden, *lastschriftVorher))
        return false;
    // Each debit made anew of the stored rows, read after the lock: a contract whose debit is no
    // longer the one shown is left out whole.
    const std::optional<QHash<QString, QString>> vertraege =
        AbweichendeVertraege(db, gezeigte, abrechnungsDatum, jetzt, true, glaeubigerId);
    if (!vertraege || (!vertraege->isEmpty() && !abgewiesen))
        return false;
    const QHash<QString, QString>& abweichend = *vertraege;
    QList<GezeigteRechnung> rechnungen;
    for (qsizetype i = 0; i < gezeigte.size(); ++i) {
        const VertragRechnung& r = gezeigte[i].rechnung;
        const auto grund = abweichend.constFind(VertragsSchluessel(r.vertragId, r.standort));
        if (grund == abweichend.cend())
            rechnungen << gezeigte[i];
        else
            *abgewiesen << AbgewieseneRechnung{i, *grund};
    }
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
