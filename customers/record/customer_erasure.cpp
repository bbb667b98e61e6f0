/*
 * Decides whether a customer may be erased and carries the erasure out. The four check functions
 * turn query rows into protocol lines, and the caller reduces their results to the four flags that
 * ErasureAllowed weighs. EraseKunde does not run these checks, so they have to come first; it only
 * tests again, under locks, that no open prescription has been provided for billing. It then
 * collects the ids of prescriptions and contracts, deletes or blanks the rows hanging on them and
 * on the customer, and overwrites the name last, all in one transaction.
 */
#include "customers/record/customer_erasure.h"

#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/sql_literals.h"
#include "data/domain/check_ar.h"
#include "data/domain/visit_records.h"
#include "data/domain/visit_summary.h"
#include "shell/session/session_context.h"

namespace {

// A null or unreadable date becomes "k.A.", so a protocol line never ends up with a gap where the
// date belongs.
QString DateText(const QVariant& value)
{
    const QDate date = value.toDate();
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QStringLiteral("k.A.");
}

// Turns the first column into quoted, comma-separated literals for an SQL IN list. No rows give an
// empty string, and since "IN ()" is a syntax error in MySQL, EraseKunde tests each list for empty
// before using it.
QString IdList(const SqlRows& rows)
{
    QStringList ids;
    for (const QVariantList& row : rows.rows)
        ids << sqlfString(row.value(0).toString());
    return ids.join(u',');
}

// The limit is exclusive: billed 729 days ago is still within retention, 730 days ago is not. An
// invalid date, meaning no billing was found, never holds the erasure back. The absolute value
// makes a billing date shortly after today count as recent too.
bool WithinRetention(const QDate& billed, const QDate& today)
{
    return billed.isValid() && qAbs(billed.daysTo(today)) < kAufbewahrungTage;
}

// The open prescriptions the erasure finishes hold no provision, under their locks (the billing
// stages' door): one another desk made after the checks would be finished unbilled.
void LockOpenPrescriptionsWithoutProvision(DbConnection& db, const QString& kundenId, int standort)
{
    // Both queries below share this filter, so the prescriptions tested for a provision are picked
    // by the same conditions as those that were locked.
    const QString open = QStringLiteral(" WHERE r.Kunden_ID = ") + sqlfString(kundenId) +
                         QStringLiteral(" AND r.StandortID = ") + sqlfInteger(standort) +
                         QStringLiteral(" AND r.istFertig = 0");
    // The ids are sorted so that two runs over the same customer take their locks in the same
    // order and wait for each other rather than deadlock.
    const SqlRows ids = db.select(QStringLiteral("SELECT r.Rezept_ID FROM tab_rezepte r") + open +
                                  QStringLiteral(" ORDER BY r.Rezept_ID"));
    for (const QVariantList& row : ids.rows)
        (void)LockPrescriptionOfStages(db, row.value(0).toString(), standort);
    // Has to follow the locks: read earlier, it could miss a provision another desk commits while
    // this one is still waiting. MIN without GROUP BY answers one row in any case, NULL when no
    // open prescription is provided, otherwise the smallest id, which the error text then names.
    const QVariant provided =
        db.scalar(QStringLiteral("SELECT MIN(r.Rezept_ID) FROM tab_rezepte r INNER JOIN tab_rezepte_ar a ON "
                                 "(a.Rezept_ID = r.Rezept_ID AND a.Standort_ID = r.StandortID AND a.Stufe IN "
                                 "(\"bereitTA\", \"bereitEA\"))") +
                  open);
    if (!provided.isNull())
        throw DataError(StagesChangedElsewhereText(provided.toString()));
}

} // namespace

QString SqlErasureKunde(const QString& kundenId, int standort)
{
    // The LEFT JOIN keeps a customer without a place in the result. CONCAT_WS skips NULL parts, so
    // such a customer shows the street alone, and one already pseudonymised an empty Anschrift.
    return QStringLiteral("SELECT k.Kunden_ID, k.StandortID, k.Name_1, k.Name_2, k.Geburtsdatum,"
                          " CONCAT_WS(\" \", o.PLZ, o.Ort, k.Strasse) Anschrift"
                          " FROM tab_kunden k LEFT JOIN tab_orte o ON (o.Ort_ID = k.Ort_ID)"
                          " WHERE k.StandortID = ") +
           sqlfInteger(standort) + QStringLiteral(" AND k.Kunden_ID = ") + sqlfString(kundenId);
}

QStringList CheckUnbilledVisits(DbConnection& db, const QString& kundenId, int standort)
{
    // Both sub-selects fall back to 1899-01-01 so that the comparison never meets NULL. Used on
    // 2024-03-05 and never billed, a prescription is reported; without any used unit it is not,
    // because 1899-01-01 is not later than itself. A visit on the last billed day counts as
    // billed. Only the stages EA and TA count as billing here. The outer SELECT is needed because
    // WHERE cannot use column aliases of its own level.
    const SqlRows rows = db.select(QStringList{
        QStringLiteral("SELECT * FROM ("), QStringLiteral("SELECT r.Rezept_ID, r.Ausstellungsdatum"),
        QStringLiteral(",IFNULL((SELECT MAX(DATE(b.Datum)) FROM tab_besuchsverlauf b WHERE b.RKV_ID = r.Rezept_ID"
                       " AND b.StandortID = r.StandortID AND ") +
            SqlUsedUnit(QStringLiteral("b")) + QStringLiteral("), DATE(\"1899-01-01\")) LetzterBesuch"),
        QStringLiteral(",IFNULL((SELECT MAX(a.AR_Bis) FROM tab_rezepte_ar a WHERE a.Rezept_ID = r.Rezept_ID AND"
                       " a.Standort_ID = r.StandortID AND a.Stufe IN (\"EA\",\"TA\")), DATE(\"1899-01-01\"))"
                       " LetzteAbrechnung"),
        QStringLiteral("FROM tab_rezepte r"),
        QStringLiteral("INNER JOIN tab_kunden k ON (k.StandortID = r.StandortID AND k.Kunden_ID = r.Kunden_ID)"),
        QStringLiteral("WHERE r.StandortID = ") + sqlfInteger(standort),
        QStringLiteral("AND r.Kunden_ID = ") + sqlfString(kundenId), QStringLiteral("AND r.istFertig = 0"),
        QStringLiteral(") t WHERE LetzterBesuch > LetzteAbrechnung ORDER BY Ausstellungsdatum, Rezept_ID")}
                                       .join(kSqlLineBreak));
    QStringList lines;
    for (size_t row = 0; row < rows.rows.size(); ++row) {
        lines << QStringLiteral("Verordnung vom ") + DateText(rows.value(row, QStringLiteral("Ausstellungsdatum"))) +
                     QStringLiteral(" enthält nicht abgerechnetet Teilnahmen.");
    }
    return lines;
}

// Looks for contracts with istFertig 0 or 2; any other state passes. The name comes from the
// contract model, and the name stored in the contract steps in when the model row is missing.
QStringList CheckActiveContracts(DbConnection& db, const QString& kundenId, int standort)
{
    // A paused contract (2) is still a membership, as on the card and in the services overview.
    const SqlRows rows = db.select(QStringList{
        QStringLiteral("SELECT v.Rezept_ID, COALESCE(vm.Modellname, v.Modellname) Modellname"),
        QStringLiteral("FROM tab_vertraege v"), QStringLiteral("LEFT JOIN tab_vertragsmodelle vm USING (VM_ID)"),
        QStringLiteral("WHERE v.StandortID = ") + sqlfInteger(standort),
        QStringLiteral("AND v.Kunden_ID = ") + sqlfString(kundenId), QStringLiteral("AND v.istFertig IN (0,2)"),
        QStringLiteral("ORDER BY v.Rezept_ID")}
                                       .join(kSqlLineBreak));
    QStringList lines;
    for (size_t row = 0; row < rows.rows.size(); ++row) {
        lines << QStringLiteral("Der Vertrag \"") + rows.value(row, QStringLiteral("Modellname")).toString() +
                     QStringLiteral("\" ist noch aktiv - muss in Movanta beendet oder gelöscht werden.");
    }
    return lines;
}

// Looks at finished prescriptions as well as open ones. The INNER JOIN drops those without a
// billing row, since no retention period has started for them. MAX picks the latest billing, so an
// old first billing does not release a prescription that was billed again recently.
QStringList CheckPrescriptionRetention(DbConnection& db, const QString& kundenId, int standort, const QDate& today)
{
    const SqlRows rows = db.select(
        QStringList{QStringLiteral("SELECT r.Rezept_ID, r.Ausstellungsdatum, DATE(MAX(a.AR_Datum)) LetzteAbrechnung"),
                    QStringLiteral("FROM tab_rezepte r"),
                    QStringLiteral("INNER JOIN tab_rezepte_ar a ON (a.Rezept_ID = r.Rezept_ID AND a.Standort_ID = "
                                   "r.StandortID)"),
                    QStringLiteral("WHERE r.StandortID = ") + sqlfInteger(standort),
                    QStringLiteral("AND r.Kunden_ID = ") + sqlfString(kundenId),
                    QStringLiteral("AND r.Ausstellungsdatum IS NOT NULL"),
                    QStringLiteral("GROUP BY r.Rezept_ID, r.Ausstellungsdatum"),
                    QStringLiteral("ORDER BY r.Ausstellungsdatum, r.Rezept_ID")}
            .join(kSqlLineBreak));
    QStringList lines;
    for (size_t row = 0; row < rows.rows.size(); ++row) {
        // The age is tested here and not in the query, so the caller's date decides and not the
        // database clock. Last billed on 2023-01-10, a prescription is reported on 2025-01-08 (729
        // days) and passes on 2025-01-09 (730 days).
        if (WithinRetention(rows.value(row, QStringLiteral("LetzteAbrechnung")).toDate(), today)) {
            lines << QStringLiteral("Aufbewahrungsfrist von 2 Jahren nach Abrechnung der Verordnung vom ") +
                         DateText(rows.value(row, QStringLiteral("Ausstellungsdatum"))) +
                         QStringLiteral(" nicht erfüllt.");
        }
    }
    return lines;
}

// The contract's state plays no part: an ended contract, which passes CheckActiveContracts, can
// still be held back by its invoices. Each contract is judged by its newest invoice, so one with
// invoices 900 and 40 days old is reported once.
QStringList CheckContractRetention(DbConnection& db, const QString& kundenId, int standort, const QDate& today)
{
    const SqlRows rows = db.select(QStringList{
        QStringLiteral("SELECT v.Rezept_ID, COALESCE(vm.Modellname, v.Modellname) Modellname"),
        QStringLiteral(",DATE(MAX(vr.RechnungsDatum)) LetzteAbrechnung"), QStringLiteral("FROM tab_vertraege v"),
        QStringLiteral("LEFT JOIN tab_vertragsmodelle vm USING (VM_ID)"),
        QStringLiteral("INNER JOIN tab_vertraege_rechnungen vr ON (vr.Standort_ID = v.StandortID AND "
                       "vr.Vertrag_ID = v.Rezept_ID)"),
        QStringLiteral("WHERE v.StandortID = ") + sqlfInteger(standort),
        QStringLiteral("AND v.Kunden_ID = ") + sqlfString(kundenId), QStringLiteral("GROUP BY v.Rezept_ID, Modellname"),
        QStringLiteral("ORDER BY v.Rezept_ID")}
                                       .join(kSqlLineBreak));
    QStringList lines;
    for (size_t row = 0; row < rows.rows.size(); ++row) {
        if (WithinRetention(rows.value(row, QStringLiteral("LetzteAbrechnung")).toDate(), today)) {
            lines << QStringLiteral("Aufbewahrungsfrist von 2 Jahren nach letzter Abrechnung des Vertrages \"") +
                         rows.value(row, QStringLiteral("Modellname")).toString() + QStringLiteral("\" nicht erfüllt.");
        }
    }
    return lines;
}

bool ErasureAllowed(const std::array<bool, 4>& passed, bool ignoreRetention)
{
    // The flags stand in the order of the checks, index 0 for check 1. Ignoring the retention
    // rescues {true, true, false, false}, but {true, false, true, true} stays forbidden.
    return passed[0] && passed[1] && ((passed[2] && passed[3]) || ignoreRetention);
}

void EraseKunde(DbConnection& db, const QString& kundenId, int standort, int pseudonymNumber,
                const std::function<void(const QString& text)>& step)
{
    // Calling an empty std::function throws, hence the test; `step` is empty by default. It runs
    // inside the open transaction: while it takes its time the locks stay held, and an exception
    // from it abandons the whole erasure.
    const auto announce = [&step](const char* text) {
        if (step)
            step(QString::fromUtf8(text));
    };
    const QString id = sqlfString(kundenId);
    const QString at = sqlfInteger(standort);
    // Ends in AND on purpose: each use has to append its own location condition, because the
    // column is called StandortID in some tables and Standort_ID in others.
    const QString kunde = QStringLiteral(" WHERE Kunden_ID = ") + id + QStringLiteral(" AND ");
    // Half an erasure would leave a customer neither kept nor gone. Reads see what is committed:
    // the prescriptions' provisions are read after their locks.
    Transaction transaction(db, TransactionReads::Committed);
    // Comes before the first write. Further down the prescriptions are set to finished and would
    // no longer match its istFertig = 0 filter.
    LockOpenPrescriptionsWithoutProvision(db, kundenId, standort);

    announce("Ermitteln der Verordnungen und Verträge...");
    // UNION also finds prescriptions that stand only in tab_rezepte_pt and removes ids found in
    // both tables.
    const QString rezepte = IdList(db.select(QStringLiteral("SELECT Rezept_ID FROM tab_rezepte") + kunde +
                                             QStringLiteral("StandortID = ") + at +
                                             QStringLiteral(" UNION SELECT "
                                                            "Rezept_ID FROM "
                                                            "tab_rezepte_pt") +
                                             kunde + QStringLiteral("StandortID = ") + at));
    // Must be read before the contract rows are deleted; afterwards nothing would lead to their
    // dependent rows.
    const QString vertraege = IdList(db.select(QStringLiteral("SELECT Rezept_ID FROM tab_vertraege") + kunde +
                                               QStringLiteral("StandortID = ") + at));
    const auto in = [](const QString& column, const QString& list) -> QString {
        return QStringLiteral(" AND ") + column + QStringLiteral(" IN (") + list + QStringLiteral(")");
    };

    announce("Löschen der Kurszuordnungen...");
    // RKV_ID holds prescription ids as well as contract ids, so the course assignments are deleted
    // once for each list.
    for (const QString& list : {rezepte, vertraege}) {
        if (!list.isEmpty())
            db.execute(QStringLiteral("DELETE FROM tab_kurse_zuordnungen WHERE Standort_ID = ") + at +
                       in(QStringLiteral("RKV_ID"), list));
    }

    if (!vertraege.isEmpty()) {
        announce("Löschen der Vertragsdaten...");
        // The dependent tables come first and tab_vertraege last. Key and location columns differ
        // by table, so each entry names its own; in tab_vertraege the contract's id is called
        // Rezept_ID.
        for (const auto& [table, key, location] : {std::tuple{"tab_vertraege_kosten", "Vertrag_ID", "Standort_ID"},
                                                   std::tuple{"tab_vertraege_laufzeit", "Vertrag_ID", "Standort_ID"},
                                                   std::tuple{"tab_vertrag_leistungen", "Rezept_ID", "Standort_ID"},
                                                   std::tuple{"tab_vertraege_rechnungen", "Vertrag_ID", "Standort_ID"},
                                                   std::tuple{"tab_vertraege", "Rezept_ID", "StandortID"}}) {
            db.execute(QStringLiteral("DELETE FROM ") + QLatin1String(table) + QStringLiteral(" WHERE ") +
                       QLatin1String(location) + QStringLiteral(" = ") + at + in(QLatin1String(key), vertraege));
        }
    }

    announce("Löschen der Anamnesedaten und ärztliche Diagnosen...");
    // Only the Anamnese is emptied; the details row itself stays, and a later load of the customer
    // still finds it.
    db.execute(QStringLiteral("UPDATE tab_kunden_details SET Anamnese = NULL") + kunde +
               QStringLiteral("StandortID = ") + at);
    const QStringList prescriptionTables{QStringLiteral("tab_rezepte"), QStringLiteral("tab_rezepte_pt")};
    if (!rezepte.isEmpty()) {
        // Both tables get the same id list; an id that stands in only one of them simply matches
        // nothing in the other.
        for (const QString& table : prescriptionTables) {
            db.execute(QStringLiteral("UPDATE ") + table +
                       QStringLiteral(" SET Diagnose1 = \"\", Diagnose2 = \"\", Diagnose3 = \"\" WHERE StandortID = ") +
                       at + in(QStringLiteral("Rezept_ID"), rezepte));
        }
        announce("Verordnungen werden mit Fertigstatus versehen...");
        // Applies to all of the customer's prescriptions, not just the open ones: those already
        // finished are set to 2 as well and lose their FertigDatum.
        for (const QString& table : prescriptionTables) {
            db.execute(QStringLiteral("UPDATE ") + table +
                       QStringLiteral(" SET istFertig = 2, FertigDatum = NULL WHERE StandortID = ") + at +
                       in(QStringLiteral("Rezept_ID"), rezepte));
        }
        announce("Löschen der elektronischen Unterschriften...");
        // Naming only the alias ds after DELETE removes the signatures and keeps the visits, which
        // are joined just to find the prescription.
        db.execute(
            QStringLiteral("DELETE ds FROM tab_besuchsverlauf_dsig ds INNER JOIN tab_besuchsverlauf b ON "
                           "(b.Verlauf_ID = ds.Verlauf_ID AND b.StandortID = ds.Standort_ID) WHERE b.StandortID = ") +
            at + in(QStringLiteral("b.RKV_ID"), rezepte));
        // Runs after the signatures are gone and inside the transaction, so the summaries are
        // refreshed from the rows as they will be committed.
        RefreshVisitSummaries(db, standort, ParseVisitIdList(rezepte));
    }

    announce("Löschen der Bemerkungen...");
    db.execute(QStringLiteral("DELETE FROM tab_kunden_bemerkungen") + kunde + QStringLiteral("Standort_ID = ") + at);
    announce("Löschen der Kontaktdaten...");
    // The customer's id is called KAM_ID here, KLM_ID for the bank accounts and PatientenNr for
    // the card data, so the shared filter on Kunden_ID does not fit these three.
    db.execute(QStringLiteral("DELETE FROM tab_kontakte WHERE KAM_ID = ") + id + QStringLiteral(" AND StandortID = ") +
               at);
    announce("Löschen der Bankverbindungen...");
    db.execute(QStringLiteral("DELETE FROM tab_bankverbindungen WHERE KLM_ID = ") + id +
               QStringLiteral(" AND Standort_ID = ") + at);
    announce("Löschen der KVK-Daten...");
    db.execute(QStringLiteral("DELETE FROM tab_kundendaten_kvk WHERE PatientenNr = ") + id +
               QStringLiteral(" AND StandortID = ") + at);
    announce("Löschen der Dokumente...");
    // The contents have to go before their document rows: they are found only through
    // tab_kunden_dokumente, and in the opposite order the join would match nothing and leave them
    // behind.
    db.execute(
        QStringLiteral("DELETE dd FROM tab_kunden_dokumente_daten dd INNER JOIN tab_kunden_dokumente d ON "
                       "(d.Dokument_ID = dd.Dokument_ID AND d.Standort_ID = dd.Standort_ID) WHERE d.Kunden_ID = ") +
        id + QStringLiteral(" AND d.Standort_ID = ") + at);
    db.execute(QStringLiteral("DELETE FROM tab_kunden_dokumente") + kunde + QStringLiteral("Standort_ID = ") + at);
    announce("Pseudonymisierung der Stammdaten...");
    (void)PseudonymiseKunde(db, kundenId, standort, pseudonymNumber);
    transaction.commit();
}

// Opens no transaction of its own. Called from EraseKunde it belongs to that one and is undone
// with it.
bool PseudonymiseKunde(DbConnection& db, const QString& kundenId, int standort, int number)
{
    // The clock is read once, so that date and time in the two names belong to the same moment
    // even around midnight.
    const QDateTime now = Session().serverNow();
    const QString where = QStringLiteral(" WHERE Kunden_ID = ") + sqlfString(kundenId) +
                          QStringLiteral(" AND StandortID = ") + sqlfInteger(standort);
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tab_kunden") + where).toInt() != 1)
        return false;
    // Number 17 on 2025-03-04 at 14:05:09 gives "X 17 - Gelöscht am 2025-03-04" and "um 14:05:09
    // Uhr"; joined by KundeDisplayName, the two read as one phrase.
    const QString name2 = QStringLiteral("X ") + QString::number(number) + QStringLiteral(" - Gelöscht am ") +
                          now.date().toString(QStringLiteral("yyyy-MM-dd"));
    const QString name1 =
        QStringLiteral("um ") + now.time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" Uhr");
    db.execute(QStringLiteral("UPDATE tab_kunden SET Name_2 = ") + sqlfString(name2) + QStringLiteral(", Name_1 = ") +
               sqlfString(name1) +
               QStringLiteral(", Namenszusatz = NULL, Ort_ID = NULL, Strasse = NULL, IstAktiv = 0") + where);
    return true;
}
