/*
 * Carries out two daily passes over contracts: one lets ApplyLaufzeitRules decide on each
 * contract's term and writes the outcome, the other sets the end of contracts whose prescription
 * is used up. Both take today's date from the query, report progress before the first contract and
 * after each one, and write through RunLaufzeitWrite, so the statements for one contract belong
 * together. The first pass turns data errors into false, the second lets them through.
 */
#include "contracts/terms/laufzeit_checks.h"

#include "contracts/record/contract_values.h"
#include "contracts/terms/laufzeit_rules.h"
#include "contracts/terms/laufzeit_sql.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/session/lock_conflicts.h"

namespace {
// The key refuses the second of two rows numbered at once; the next attempt numbers above it.
constexpr int kLaufzeitWriteAttempts = 5;

// The handler is optional; without one, stop stays false and the pass runs to its end.
void notify(const ContractProgress& progress, int total, int current, bool& stop)
{
    if (progress)
        progress(total, current, stop);
}

LaufzeitStand standOf(const SqlRows& rows, size_t i)
{
    const auto text = [&](const char* column) { return rows.value(i, QString::fromLatin1(column)).toString(); };
    const auto date = [&](const char* column) { return rows.value(i, QString::fromLatin1(column)).toDate(); };
    LaufzeitStand s;
    s.vertragId = text("Rezept_ID");
    s.standortId = rows.value(i, QStringLiteral("StandortID")).toInt();
    s.laufzeitId = rows.value(i, QStringLiteral("Laufzeit_ID")).toInt();
    s.fertigDatum = rows.value(i, QStringLiteral("FertigDatum")).toDateTime();
    // Without a current row the joined run-time columns are NULL, so the contract's own state and
    // dates are used and intervals and pause stay empty.
    if (s.laufzeitId <= 0) {
        s.status = rows.value(i, QStringLiteral("istFertig")).toInt();
        s.gueltigAb = date("GueltigAb");
        s.gueltigBis = date("GueltigBis");
        return s;
    }
    s.status = text("LaufzeitStatus").toInt();
    s.gueltigAb = date("VertragGueltigAb");
    s.gueltigBis = date("VertragGueltigBis");
    s.kuendigungIntervall = text("KuendigungIntervall");
    s.verlaengerungIntervall = text("VerlaengerungIntervall");
    s.pauseBeginn = date("PauseBeginn");
    s.pauseEnde = date("PauseEnde");
    s.pauseGrund = text("PauseGrund");
    s.pauseModus = text("PauseModus");
    s.pauseKommentar = text("PauseKommentar");
    return s;
}

void writeAenderung(DbConnection& db, const LaufzeitStand& alt, const LaufzeitAenderung& a, const QDate& heute)
{
    // pauseEndeBisher needs no test here, because ApplyLaufzeitRules sets it only together with
    // both flags.
    if (!a.neueZeile && !a.vertragSchreiben)
        return;
    // InsertVertragLaufzeit calls RunLaufzeitWrite again, which finds this transaction open and
    // just runs its body. A refused number therefore reaches this outer call, which repeats all
    // the contract's writes together.
    RunLaufzeitWrite(db, [&] {
        if (a.pauseEndeBisher)
            SetLaufzeitPauseEnde(db, alt.vertragId, alt.standortId, alt.laufzeitId, *a.pauseEndeBisher);
        if (a.neueZeile) {
            LaufzeitStand zeile = a.neu;
            // The marker replaces the old number, so the INSERT computes the next one on the
            // server and a repeated attempt gets a fresh one.
            zeile.laufzeitId = kLaufzeitNaechste;
            InsertVertragLaufzeit(db, zeile, heute, 0);
        }
        if (a.vertragSchreiben)
            UpdateVertragStatus(db, a.neu.vertragId, a.neu.standortId, a.neu.status, a.neu.fertigDatum, a.neu.gueltigAb,
                                a.neu.gueltigBis);
    });
}
} // namespace

void RunLaufzeitWrite(DbConnection& db, const std::function<void()>& body)
{
    if (db.inTransaction()) {
        body();
        return;
    }
    // The body can run up to five times, so it should hold only database work that a rollback
    // undoes; counters or lists changed in it would be changed again.
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction transaction(db);
            body();
            transaction.commit();
            return;
        } catch (const DbError& e) {
            // Only a taken key or a deadlock is worth repeating; any other error, or the fifth
            // failure, goes on to the caller.
            const bool taken = e.nativeCode() == kServerDuplicateKey || e.nativeCode() == kServerDeadlock;
            if (!taken || attempt >= kLaufzeitWriteAttempts)
                throw;
        }
    }
}

void InsertVertragLaufzeit(DbConnection& db, const LaufzeitStand& zeile, const QDate& erfassDatum, int erfassId)
{
    RunLaufzeitWrite(db, [&] { db.execute(SqlInsertVertragLaufzeit(zeile, erfassDatum, erfassId)); });
}

void UpdateVertragStatus(DbConnection& db, const QString& vertragId, int standortId, int status,
                         const QDateTime& fertigDatum, const QDate& gueltigAb, const QDate& gueltigBis)
{
    db.execute(SqlUpdateVertragStatus(vertragId, standortId, status, fertigDatum, gueltigAb, gueltigBis));
}

void SetLaufzeitPauseEnde(DbConnection& db, const QString& vertragId, int standortId, int laufzeitId,
                          const QDate& pauseEnde)
{
    db.execute(SqlSetLaufzeitPauseEnde(vertragId, standortId, laufzeitId, pauseEnde));
}

bool CheckVertraegeLaufzeit(DbConnection& db, const ContractProgress& progress)
{
    try {
        const SqlRows rows = db.select(SqlLaufzeitKandidaten());
        const int total = static_cast<int>(rows.rows.size());
        bool stop = false;
        notify(progress, total, 0, stop);
        for (size_t i = 0; i < rows.rows.size() && !stop; ++i) {
            const LaufzeitStand stand = standOf(rows, i);
            const QDate heute = rows.value(i, QStringLiteral("Heute")).toDate();
            writeAenderung(db, stand, ApplyLaufzeitRules(stand, heute), heute);
            notify(progress, total, static_cast<int>(i) + 1, stop);
        }
        // A stop requested in the very last report also gives false, although every contract was
        // handled by then.
        return !stop;
    } catch (const DataError&) {
        return false;
    }
}

QStringList CheckVertraegeEndetMitVO(DbConnection& db, const ContractProgress& progress)
{
    const SqlRows rows = db.select(SqlEndetMitVOKandidaten());
    const int total = static_cast<int>(rows.rows.size());
    QStringList unberuehrt;
    bool stop = false;
    notify(progress, total, 0, stop);
    for (size_t i = 0; i < rows.rows.size() && !stop; ++i) {
        const QString vertragId = rows.value(i, QStringLiteral("Rezept_ID")).toString();
        const int standortId = rows.value(i, QStringLiteral("StandortID")).toInt();
        const int endetMitVO = rows.value(i, QStringLiteral("EndetMitVO")).toInt();
        const QDate heute = rows.value(i, QStringLiteral("Heute")).toDate();
        const QDate ende = EndetMitVODatum(endetMitVO, rows.value(i, QStringLiteral("Basis")).toDate());
        if (!ende.isValid()) {
            unberuehrt << vertragId + QStringLiteral(" (Standort ") + QString::number(standortId) + QLatin1Char(')');
        } else {
            // The end day still belongs to the contract: with today 10 March, an end on 9 March
            // closes it now, while an end on 10 March only sets the date.
            const bool beendet = ende <= heute.addDays(-1);
            // Contract, current run-time row and services must agree on the end, so the three
            // updates share one transaction.
            RunLaufzeitWrite(db, [&] {
                db.execute(SqlEndetMitVOVertrag(vertragId, standortId, ende, beendet));
                db.execute(SqlEndetMitVOLaufzeit(vertragId, standortId, ende, beendet));
                db.execute(SqlEndetMitVOLeistungen(vertragId, standortId, ende, heute));
            });
        }
        notify(progress, total, static_cast<int>(i) + 1, stop);
    }
    return unberuehrt;
}

QString EndetMitVOWarnung(const QStringList& vertraege)
{
    return QStringLiteral("Folgende Verträge enden mit ihrer Verordnung, haben aber keinen gültigen Endetag "
                          "(1 bis 32) und wurden deshalb nicht geändert:\r\n") +
           vertraege.join(QStringLiteral("\r\n"));
}
