/*
 * Carries out the changes to a prescription's billing stages in tab_rezepte_ar and keeps the sums
 * on its tab_rezepte row in step. A caller hands in what its screen showed; the tab_rezepte row is
 * locked first, the stages are read under that lock, and the write goes ahead if they still match.
 * TCheckAr's deleting, cancelling and numbering pass through WriteAsShown, while
 * InsertProvisionOnce and AttachBillingSignature run their own transactions in the same lock
 * order. The plain reads take no lock, so their answers may be outdated when a write begins.
 */
#include "data/domain/check_ar.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/money.h"
#include "data/core/sql_literals.h"
#include "data/dataset/dataset.h"
#include "data/domain/billing_state.h"
#include "data/domain/course_assignment_trim.h"
#include "data/domain/stage_writes_sql.h"
#include "data/domain/visit_records.h"
#include "data/session/global_db_values.h"
#include "data/session/lock_conflicts.h"

namespace {

// A provision's insert that the server chose as a deadlock's victim is tried again this often.
constexpr int kProvisionAttempts = 4;

// A deadlock, also one at the table's auto-increment lock (1467), fails at once: the other side has
// finished by the next try. A lock wait that ran out is not tried again: the desk waits in its
// window's thread, and the other desk may hold its lock for as long as it likes.
bool IsProvisionDeadlock(int serverCode)
{
    return IsDeadlock(serverCode) || serverCode == kServerAutoIncrementFailed;
}

QString Lines(const QStringList& lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

// Correlated count over the prescription r's stages whose condition holds.
QString StageCount(const QString& condition, const QString& alias)
{
    // The leading comma lets the count follow another column of the select list. The subquery
    // refers to the outer row, so it works only in a statement that reads tab_rezepte under the
    // alias r.
    return QStringLiteral(",(SELECT COUNT(*) FROM tab_rezepte_ar a WHERE a.Rezept_ID=r.Rezept_ID AND "
                          "a.Standort_ID=r.StandortID AND ") +
           condition + QStringLiteral(") ") + alias;
}

} // namespace

// Compares without regard to case, so "BEREITTA" gives asBereitTA. Both cancellation texts share
// asStorno. An empty or unknown text gives asInvalid, which counts neither as provided nor as
// billed in the checks below.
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
    // A dataset without the column gives asInvalid, the same as an empty text.
    return ArStufeFromText(stufe ? stufe->asString() : QString());
}

// ---------------------------------------------------------------- TCheckAr

TCheckAr::TCheckAr(int standort, const QString& rezeptId, int benutzerId, DbConnection* db)
    : m_rezeptId(rezeptId), m_standort(standort), m_benutzerId(benutzerId), m_db(db)
{
    // The key is checked once here, so KeyCondition can put it into each statement without looking
    // at it again.
    if (!IsValidKey(rezeptId, standort))
        throw DataError(QStringLiteral("Interner Fehler CheckAr: Schlüssel ungültig\n\r(") + QString::number(standort) +
                        sqlfString(rezeptId, true) + QLatin1Char(')'));
}

// Accepts locations 1 to 9999 and ids of ten characters: E, F, P or R, then R, then eight digits
// that are not all zero. "FR00000001" passes, "FR00000000" and "VG00000001" do not.
bool TCheckAr::IsValidKey(const QString& rezeptId, int standort)
{
    // The length is tested before the characters at 0 and 1 are read, which an empty id would not
    // have.
    if (standort < 1 || standort > 9999 || rezeptId.size() != 10)
        return false;
    if (!QStringLiteral("EFPR").contains(rezeptId.at(0)) || rezeptId.at(1) != u'R')
        return false;
    const QString digits = rezeptId.mid(2);
    // The digits are compared one by one because toInt() alone would also take a sign, as in
    // "+0000001".
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return digits.toInt() > 0;
}

DbConnection& TCheckAr::connection() const
{
    // Without a connection handed in, the main one is looked up again at each call instead of
    // being kept.
    return m_db ? *m_db : DbConnection::mainOrThrow();
}

// Gives the key as "AND ..." with no space before or after it, so the callers add their own and
// put WHERE 1 or a first term in front. The location's column is Standort_ID in tab_rezepte_ar but
// StandortID in tab_rezepte, which the second flag chooses.
QString TCheckAr::KeyCondition(bool withAlias, bool locationWithoutUnderscore) const
{
    const QString alias = withAlias ? QStringLiteral("r.") : QString();
    return QStringLiteral("AND ") + alias + QStringLiteral("Rezept_ID=") + sqlfString(m_rezeptId, true) +
           QStringLiteral(" AND ") + alias +
           (locationWithoutUnderscore ? QStringLiteral("StandortID") : QStringLiteral("Standort_ID")) +
           QLatin1Char('=') + sqlfInteger(m_standort);
}

// Gathers the whole state with one statement. False means that the statement failed or gave no
// row, which is also the case when the customer's row is missing, because tab_kunden is joined
// with INNER JOIN. The state and m_rezeptArtId are then left as they were.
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
        QStringLiteral(",(SELECT MAX(a.AR_Bis) FROM tab_rezepte_ar a WHERE a.Rezept_ID=r.Rezept_ID AND "
                       "a.Standort_ID=r.StandortID AND a.Stufe IN(\"TA\",\"EA\")) MaxARB"),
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
    // KindText reads this value, so it needs a successful call of this method first.
    m_rezeptArtId = value("RezeptArtID").toInt();
    state.CustomerActive = value("istAktiv").toInt() == 1;
    state.Finished = value("istFertig").toInt() == 1;
    state.Anzahl = value("Anzahl").toInt();
    state.CancelledAt = value("AbgebrochenAm").toDate();
    state.Cancelled = state.CancelledAt.isValid();
    state.VisitsAll = value("cTNall").toInt();
    // Used visits after the last day of the latest "TA" stage: with an AR_Bis of 31 March, a visit
    // on 1 April counts and one at 18:00 on 31 March does not. Without a "TA" stage the bound is
    // 1900-01-01. An "EA" stage does not move it.
    state.VisitsNew = value("cTNnew").toInt();
    state.HasFinalBilling = value("cEAR").toInt() > 0;
    state.HasProvision = value("cBereit").toInt() > 0;
    state.Billed = value("cTAR").toInt();
    state.BilledWithoutRN = value("cTARoRN").toInt();
    // One billed stage without an invoice number is enough, even if earlier ones have theirs:
    // three billed and one of them without RN gives true.
    state.InBilling = state.Billed > 0 && state.BilledWithoutRN > 0;
    state.LastBillingWithoutRN = value("MaxARD").toDateTime();
    // MAX gives NULL when no stage fits, which leaves an invalid date here.
    state.BilledUntil = value("MaxARB").toDate();
    return true;
}

// The texts end in a space so that the sentence can go on behind them. A kind other than 1, 2, 3
// and 5 returns the placeholder at once, whatever capitalize says.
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
    // Each text that gets this far begins with "d", so replacing the first character is enough.
    if (capitalize)
        text[0] = u'D';
    return text;
}

// True means that the prescription is provided, whether by this call or already before it. A
// change at another desk or a DataError gives false with the reason in failure, if the caller
// passed one. An unusable date or an ikLfd of 0 gives false too, but leaves failure untouched.
bool TCheckAr::ProvideForBilling(const ShownForProvision& shown, int ikLfd, bool final, const QDate& date,
                                 QString* failure)
{
    // The empty date of stored rows (30.12.1899) is no date either.
    if (!date.isValid() || date == QDate(1899, 12, 30) || ikLfd == 0)
        return false;
    try {
        if (InsertProvisionOnce(connection(), m_rezeptId, m_standort, ikLfd, final, date, m_benutzerId, shown) !=
            ProvisionResult::Changed)
            return true;
        if (failure)
            *failure = StagesChangedElsewhereText(m_rezeptId);
        return false;
    } catch (const DataError& error) {
        if (failure)
            *failure = error.message();
        return false;
    }
}

QString StagesChangedElsewhereText(const QString& rezeptId)
{
    return QStringLiteral("Die Abrechnungsdaten der Verordnung %1 wurden inzwischen an einem anderen Arbeitsplatz "
                          "geändert. Es wurde nichts gespeichert. Bitte aktualisieren Sie die Anzeige.")
        .arg(rezeptId);
}

namespace {

// The stage columns WriteAsShown hands to its check, in this order.
const QString kLockedStageColumns = QStringLiteral("AR_ID,Stufe,AR_Datum,IFNULL(RN,''),IK_lfd");
// Positions in rows read with kLockedStageColumns; a column added there in the middle shifts them.
// The rows of AttachBillingSignature are laid out differently, with AR_ID at position 2.
enum LockedStageColumn { lsArId, lsStufe, lsArDatum, lsRn, lsIkLfd };

bool IsProvidedStage(const QVariantList& stage)
{
    const int stufe = ArStufeFromText(stage.value(lsStufe).toString());
    return stufe == asBereitTA || stufe == asBereitEA;
}

bool IsBilledStage(const QVariantList& stage)
{
    const int stufe = ArStufeFromText(stage.value(lsStufe).toString());
    return stufe == asTA || stufe == asEA;
}

} // namespace

// Gives the caller the stage to show and later hand back to DeleteProvision, which compares it
// again under the lock. Should several be provided, it is the one with the lowest AR_ID. A failed
// statement gives nullopt just as an absent stage does.
std::optional<ShownProvision> TCheckAr::ProvidedStage()
{
    try {
        const SqlRows rows =
            connection().select(QStringLiteral("SELECT ") + kLockedStageColumns +
                                QStringLiteral(" FROM tab_rezepte_ar WHERE Stufe IN(\"bereitTA\",\"bereitEA\") ") +
                                KeyCondition(false, false) + QStringLiteral(" ORDER BY AR_ID LIMIT 1"));
        if (rows.isEmpty())
            return std::nullopt;
        const QVariantList& row = rows.rows.front();
        return ShownProvision{row.value(lsArId).toInt(), row.value(lsStufe).toString(),
                              row.value(lsArDatum).toDateTime(), row.value(lsIkLfd).toInt()};
    } catch (const DataError&) {
        return std::nullopt;
    }
}

ShownWrite TCheckAr::DeleteProvision(const ShownProvision& shown)
{
    // Only the stage shown, while it is the one provided: another desk's provision made after the
    // screen read stays.
    const auto holds = [&shown](const SqlRows& stages) {
        int provided = 0;
        bool asShown = false;
        for (const QVariantList& stage : stages.rows) {
            if (!IsProvidedStage(stage))
                continue;
            ++provided;
            // Each provided stage overwrites the flag, which is sound because the result also asks
            // for provided == 1. With two provided stages the answer is no, even if one of them
            // matches.
            asShown = stage.value(lsArId).toInt() == shown.arId &&
                      ArStufeFromText(stage.value(lsStufe).toString()) == ArStufeFromText(shown.stufe) &&
                      stage.value(lsArDatum).toDateTime() == shown.arDatum &&
                      stage.value(lsIkLfd).toInt() == shown.ikLfd;
        }
        return provided == 1 && asShown;
    };
    // The false at the end leaves the legacy totals alone: they are built from "TA" and "EA" rows,
    // and this step removes a provided one.
    return WriteAsShown(
        holds,
        [&] {
            connection().execute(QStringLiteral("DELETE FROM tab_rezepte_ar WHERE AR_ID=") + sqlfInteger(shown.arId) +
                                 QLatin1Char(' ') + KeyCondition(false, false));
            // Runs after the DELETE because it recomputes Bereitgestellt from the rows still
            // stored.
            RefreshBillingState(connection(), m_standort, m_rezeptId);
        },
        false);
}

// Runs the steps as long as no stage is provided; a prescription without stages passes as well.
// The steps run inside the open transaction, and a DataError thrown from them ends the write as
// Failed.
ShownWrite TCheckAr::WriteWithoutProvision(const std::function<void()>& steps)
{
    const auto holds = [](const SqlRows& stages) {
        return std::none_of(stages.rows.begin(), stages.rows.end(), IsProvidedStage);
    };
    return WriteAsShown(holds, steps, false);
}

namespace {

const QString kBilledStages = QStringLiteral("Stufe IN(\"TA\",\"EA\")");

} // namespace

// Spreads the billed stages over three slots and expects them oldest first. The final stage goes
// to slot 3, the latest partial billing to slot 2 and the earlier ones, summed up, to slot 1. A
// single partial billing without a final one goes to slot 1. firstColumn skips columns that a
// caller's rows carry in front.
PrescriptionTotals PrescriptionTotalsOf(std::span<const QVariantList* const> stages, int firstColumn)
{
    // From firstColumn on, a row holds the cents and the factor that make up its value, then
    // AR_Datum, AR_Bis, the two numbers BN and RN, and the stage text.
    const auto column = [firstColumn](const QVariantList& row, int n) { return row.value(firstColumn + n); };
    auto slotOf = [&](size_t i) {
        const QVariantList& r = *stages[i];
        return TotalsSlot{column(r, 2).toDateTime(), column(r, 3).toDate(), column(r, 4).toString(),
                          column(r, 5).toString(), Money::fromCents(column(r, 0).toLongLong()) * column(r, 1).toInt()};
    };
    PrescriptionTotals totals;
    // Taken from the oldest stage alone and before the factor is applied.
    totals.rezeptwert = stages.empty() ? Money() : Money::fromCents(column(*stages[0], 0).toLongLong());
    // Counts the partial billings still to be placed; the final stage is taken out below.
    int n = static_cast<int>(stages.size());
    std::optional<size_t> finalRow;
    // Runs to the end without a break, so the last "EA" row wins if there are several.
    for (size_t i = 0; i < stages.size(); ++i) {
        if (ArStufeFromText(column(*stages[i], 6).toString()) == asEA)
            finalRow = i;
    }
    if (finalRow) {
        totals.ar = 3;
        totals.slot3 = slotOf(*finalRow);
        --n;
    } else {
        // No billed stage left (a run reset): nothing is billed.
        totals.ar = n == 0 ? 0 : n == 1 ? 1 : 2;
    }
    // Take partial billings of 10, 20 and 30 euros and no final one: n starts at 3, the first
    // fills slot 1, the second raises it to 30 under its own dates, and n is then 1, so the third
    // lands in slot 2.
    for (size_t i = 0; i < stages.size(); ++i) {
        if (finalRow && i == *finalRow)
            continue;
        const TotalsSlot slot = slotOf(i);
        if (totals.ar == 1) {
            totals.slot1 = slot;
        } else if (n > 1) {
            // Slot 1 sums the earlier partial billings under the dates of the latest of them.
            const Money sum = totals.slot1.value + slot.value;
            // The sum is made before this line, because the assignment replaces the value along
            // with the dates.
            totals.slot1 = slot;
            totals.slot1.value = sum;
            --n;
        } else {
            totals.slot2 = slot;
        }
    }
    return totals;
}

// The frame for writes on the stages: holds judges the locked rows, steps makes the changes, and
// the totals follow, all in one transaction. A legacyTotalsOn with a value saves looking the
// setting up, while nullopt has it read. Changed and Failed are returned before the commit is
// reached.
ShownWrite TCheckAr::WriteAsShown(const std::function<bool(const SqlRows& stages)>& holds,
                                  const std::function<void()>& steps, std::optional<bool> legacyTotalsOn)
{
    // The stages are read under the prescription's lock: a provision, billing or write of another
    // desk waits for this one, and what the check read holds until the commit.
    try {
        Transaction transaction(connection(), TransactionReads::Committed);
        // Tests whether the row exists, not the istFertig inside the optional, so a finished
        // prescription can still have its billing cancelled or numbered.
        if (!LockPrescriptionOfStages(connection(), m_rezeptId, m_standort))
            return ShownWrite::Changed;
        const SqlRows stages = connection().select(QStringLiteral("SELECT ") + kLockedStageColumns +
                                                   QStringLiteral(" FROM tab_rezepte_ar WHERE 1 ") +
                                                   KeyCondition(false, false) + QStringLiteral(" FOR UPDATE"));
        if (!holds(stages))
            return ShownWrite::Changed;
        steps();
        // Follows the steps because it sums up the stages they have just written. Both overloads
        // report a DataError as false instead of throwing it, so the result must be tested before
        // the commit.
        const bool totals = legacyTotalsOn ? UpdatePrescriptionTotals(*legacyTotalsOn) : UpdatePrescriptionTotals();
        if (!totals)
            return ShownWrite::Failed;
        transaction.commit();
        return ShownWrite::Written;
    } catch (const DataError&) {
        return ShownWrite::Failed;
    }
}

// Turns the rows of the latest billing into "storno" and opens the prescription again. The rows of
// one billing are recognised by their shared AR_Datum, and a billing can be cancelled only while
// no later one exists.
ShownWrite TCheckAr::CancelBilling(const ShownBilling& shown)
{
    // As the list showed it: the latest billing, with its stage and invoice number, and no stage
    // provided for the next one.
    const auto holds = [&shown](const SqlRows& stages) {
        int ofRun = 0;
        for (const QVariantList& stage : stages.rows) {
            if (IsProvidedStage(stage))
                return false;
            if (!IsBilledStage(stage))
                continue;
            const QDateTime at = stage.value(lsArDatum).toDateTime();
            // With billings of 5 March and 5 April, cancelling the March one stops here at the
            // April row. Cancelling the April one passes over the March row below and counts its
            // own.
            if (at > shown.arDatum)
                return false;
            if (at < shown.arDatum)
                continue;
            if (ArStufeFromText(stage.value(lsStufe).toString()) != ArStufeFromText(shown.stufe) ||
                stage.value(lsRn).toString() != shown.rn)
                return false;
            ++ofRun;
        }
        // Zero means that the billing shown is no longer stored as billed, for instance because
        // another desk has cancelled it.
        return ofRun > 0;
    };
    return WriteAsShown(
        holds,
        [this, &shown] {
            const QString run = QStringLiteral(" AND AR_Datum=") + sqlfDateTime(true, shown.arDatum) + QLatin1Char(' ');
            // Only one "storno" row per period end: an older one of the same end goes first.
            const QVariant periodEnd = connection().scalar(
                QStringLiteral("SELECT s.AR_Bis FROM tab_rezepte_ar s WHERE s.Stufe=\"storno\" AND s.AR_Bis IN("
                               "SELECT AR_Bis FROM tab_rezepte_ar WHERE 1 ") +
                KeyCondition(false, false) + run + QStringLiteral(") AND s.Rezept_ID=") + sqlfString(m_rezeptId, true) +
                QStringLiteral(" AND s.Standort_ID=") + sqlfInteger(m_standort) + QStringLiteral(" LIMIT 1"));
            // Has to come before the UPDATE: afterwards this DELETE would match the rows just
            // turned into "storno" as well, since they have the same AR_Bis.
            if (periodEnd.isValid())
                connection().execute(QStringLiteral("DELETE FROM tab_rezepte_ar WHERE Stufe=\"storno\" AND AR_Bis=") +
                                     sqlfDate(true, periodEnd.toDate()) + QLatin1Char(' ') +
                                     KeyCondition(false, false));
            connection().execute(QStringLiteral("UPDATE tab_rezepte_ar SET Benutzer_ID=") + sqlfInteger(m_benutzerId) +
                                 QStringLiteral(",Storno=CURDATE(),Stufe=\"storno\" WHERE ") + kBilledStages + run +
                                 KeyCondition(false, false));
            // Takes back the flag that a final billing sets. It precedes the totals, which set it
            // again if a final stage is still stored.
            connection().execute(QStringLiteral("UPDATE tab_rezepte SET istFertig=0 WHERE istFertig=1 ") +
                                 KeyCondition(false, true));
            RefreshBillingState(connection(), m_standort, m_rezeptId);
        },
        {});
}

// Looks at the rows of this one billing only, so neither a provided stage nor a later billing
// stands in the way as it does in CancelBilling. The locked rows give a NULL number as empty text,
// so shown.rn must be empty for a billing not yet numbered.
ShownWrite TCheckAr::SetInvoiceNumber(const ShownBilling& shown, const QString& rn, std::optional<bool> legacyTotalsOn)
{
    // Every billed row of the run still holds the number shown: another desk's number stays.
    const auto holds = [&shown](const SqlRows& stages) {
        int ofRun = 0;
        for (const QVariantList& stage : stages.rows) {
            if (!IsBilledStage(stage) || stage.value(lsArDatum).toDateTime() != shown.arDatum)
                continue;
            if (stage.value(lsRn).toString() != shown.rn)
                return false;
            ++ofRun;
        }
        return ofRun > 0;
    };
    return WriteAsShown(
        holds,
        [&] {
            connection().execute(QStringLiteral("UPDATE tab_rezepte_ar SET RN=") + sqlfStringOrNull(rn) +
                                 QStringLiteral(" WHERE ") + kBilledStages + QStringLiteral(" AND AR_Datum=") +
                                 sqlfDateTime(true, shown.arDatum) + QLatin1Char(' ') + KeyCondition(false, false));
        },
        legacyTotalsOn);
}

// Lets a caller attach its own check and steps to a write on one billing. A provided stage stops
// it only under ProvisionBeside::Refused, and later billings are not looked at.
ShownWrite TCheckAr::WriteOnBilling(const ShownBilling& shown, ProvisionBeside provision,
                                    const std::function<bool()>& holds, const std::function<void()>& steps,
                                    std::optional<bool> legacyTotalsOn)
{
    // A billing cancelled and made again for the same period, or numbered meanwhile, is another
    // billing than the one shown, though its rows carry the same keys.
    const auto asShown = [&](const SqlRows& stages) {
        int ofRun = 0;
        for (const QVariantList& stage : stages.rows) {
            if (provision == ProvisionBeside::Refused && IsProvidedStage(stage))
                return false;
            if (!IsBilledStage(stage) || stage.value(lsArDatum).toDateTime() != shown.arDatum)
                continue;
            if (ArStufeFromText(stage.value(lsStufe).toString()) != ArStufeFromText(shown.stufe) ||
                stage.value(lsRn).toString() != shown.rn)
                return false;
            ++ofRun;
        }
        // The caller's check runs last, with the lock held and the stages found as shown, so what
        // it reads can be used by the steps. An empty function counts as agreement.
        return ofRun > 0 && (!holds || holds());
    };
    return WriteAsShown(asShown, steps, legacyTotalsOn);
}

// Looks up the setting and passes it on. A DataError during the lookup gives false, which
// WriteAsShown turns into Failed.
bool TCheckAr::UpdatePrescriptionTotals()
{
    try {
        return UpdatePrescriptionTotals(TGlobalDbValues(&connection()).FixLegacyARFields());
    } catch (const DataError&) {
        return false;
    }
}

// Copies the sums of the billed stages into the numbered fields of tab_rezepte. With the setting
// off there is nothing to do and the answer is true, so that the caller goes on to its commit.
bool TCheckAr::UpdatePrescriptionTotals(bool legacyTotalsOn)
{
    if (!legacyTotalsOn)
        return true;
    try {
        // Sorted by AR_Datum because PrescriptionTotalsOf tells earlier billings from the latest
        // by their position alone.
        const SqlRows rows = connection().select(
            QStringLiteral("SELECT ") + kTotalsStageColumns + QStringLiteral(" FROM tab_rezepte_ar WHERE ") +
            kBilledStages + QLatin1Char(' ') + KeyCondition(false, false) + QStringLiteral(" ORDER BY AR_Datum"));
        // These point into rows, which must stay alive and unchanged until the totals are made.
        std::vector<const QVariantList*> stages;
        for (const QVariantList& row : rows.rows)
            stages.push_back(&row);
        const PrescriptionTotals totals = PrescriptionTotalsOf(stages);
        const TotalsSlot& slot1 = totals.slot1;
        const TotalsSlot& slot2 = totals.slot2;
        const TotalsSlot& slot3 = totals.slot3;
        // The fields of unused slots are written too, so that a cancelled billing leaves no old
        // values behind. After the only billing is cancelled, for example, AR goes back to 0.
        QString sql = QStringLiteral("UPDATE tab_rezepte SET AR=") + sqlfInteger(totals.ar) +
                      QStringLiteral(",RezeptwertGesamt1=") + sqlfMoney(slot1.value) + QStringLiteral(",AR1_Datum=") +
                      sqlfDateTime(true, slot1.arDatum) + QStringLiteral(",AR1_BisDatum=") +
                      sqlfDate(true, slot1.arBis) + QStringLiteral(",BN1=") + sqlfStringOrNull(slot1.bn) +
                      QStringLiteral(",RN1=") + sqlfStringOrNull(slot1.rn) + QStringLiteral(",RezeptwertGesamt2=") +
                      sqlfMoney(slot2.value) + QStringLiteral(",AR2_Datum=") + sqlfDateTime(true, slot2.arDatum) +
                      QStringLiteral(",AR2_BisDatum=") + sqlfDate(true, slot2.arBis) + QStringLiteral(",BN2=") +
                      sqlfStringOrNull(slot2.bn) + QStringLiteral(",RN2=") + sqlfStringOrNull(slot2.rn) +
                      QStringLiteral(",BN=") + sqlfStringOrNull(slot3.bn) + QStringLiteral(",RN=") +
                      sqlfStringOrNull(slot3.rn) + QStringLiteral(",AR3_Datum=") + sqlfDateTime(true, slot3.arDatum) +
                      QStringLiteral(",Rezeptwert=") + sqlfMoney(totals.rezeptwert);
        // The flag is set here but not cleared: without a final stage it keeps its value, and
        // CancelBilling is the one to reset it.
        if (totals.final())
            sql += QStringLiteral(",istFertig=1");
        sql += QStringLiteral(" WHERE 1 ") + KeyCondition(false, true);
        connection().execute(sql);
        // The result of the trimming is dropped on purpose of the cast, so it does not decide what
        // this method returns; a DataError coming out of it still gives false.
        if (totals.final())
            (void)TrimKursZuordnungen(m_rezeptId, m_standort, &connection());
        return true;
    } catch (const DataError&) {
        return false;
    }
}

// The column name goes into the statement as it stands. Both callers turn an empty value into an
// invalid QDateTime, so no billed stage and a failed statement look alike to them.
QVariant TCheckAr::MaxOfBilledStages(const QString& column)
{
    try {
        return connection().scalar(QStringLiteral("SELECT MAX(") + column +
                                   QStringLiteral(") FROM tab_rezepte_ar WHERE ") + kBilledStages + QLatin1Char(' ') +
                                   KeyCondition(false, false));
    } catch (const DataError&) {
        return {};
    }
}

QDateTime TCheckAr::LastBilledUntil()
{
    const QDate bis = MaxOfBilledStages(QStringLiteral("AR_Bis")).toDate();
    // The billed day counts to its last millisecond: an AR_Bis of 31 March gives 31 March
    // 23:59:59.999, and a visit on that evening lies within it.
    return bis.isValid() ? QDateTime(bis, QTime(23, 59, 59, 999)) : QDateTime();
}

QDateTime TCheckAr::LastBillingDate()
{
    const QVariant datum = MaxOfBilledStages(QStringLiteral("AR_Datum"));
    return datum.isNull() ? QDateTime() : datum.toDateTime();
}

// Asks for a finished prescription and a finished contract bound to it through EndetMitVO; one
// such contract is enough. A failed statement answers false as well.
bool TCheckAr::HasEndedContract()
{
    try {
        return connection()
                   .scalar(QStringLiteral("SELECT COUNT(*) FROM tab_rezepte r INNER JOIN tab_vertraege c ON "
                                          "(c.Verordnung_ID=r.Rezept_ID AND c.StandortID=r.StandortID AND "
                                          "c.EndetMitVO=1 AND c.istFertig=1) WHERE r.istFertig=1 ") +
                           KeyCondition(true, true))
                   .toInt() > 0;
    } catch (const DataError&) {
        return false;
    }
}

// ---------------------------------------------------------------- provision

std::optional<bool> LockPrescriptionOfStages(DbConnection& db, const QString& rezeptId, int standort)
{
    // By the primary key: the row alone is locked, never a gap beside it.
    const SqlRows rows =
        db.select(QStringLiteral("SELECT istFertig FROM tab_rezepte WHERE Rezept_ID=") + sqlfString(rezeptId, true) +
                  QStringLiteral(" AND StandortID=") + sqlfInteger(standort) + QStringLiteral(" FOR UPDATE"));
    // There are three answers: nullopt when no such prescription exists, otherwise whether it is
    // finished. The row lock lasts as long as the surrounding transaction, so callers open theirs
    // first.
    if (rows.isEmpty())
        return std::nullopt;
    return rows.rows.front().value(0).toInt() == 1;
}

namespace {

// What the stages locked for a provision say about it: already provided, changed since `shown`
// (billed finally or to another day, or finished), or to be provided.
ProvisionResult ProvisionAgainst(const SqlRows& stages, bool finished, const ShownForProvision& shown)
{
    QDate billedUntil;
    for (const QVariantList& stage : stages.rows) {
        const int stufe = ArStufeFromText(stage.value(0).toString());
        // Returns at once, so an existing provision outranks a change, in whatever order the rows
        // arrive.
        if (stufe == asBereitTA || stufe == asBereitEA)
            return ProvisionResult::AlreadyProvided;
        if (stufe == asEA)
            finished = true;
        // Keeps the latest AR_Bis of the billed stages. With none billed the date stays invalid,
        // which equals an invalid date in shown.
        if ((stufe == asTA || stufe == asEA) && (!billedUntil.isValid() || stage.value(1).toDate() > billedUntil))
            billedUntil = stage.value(1).toDate();
    }
    // If the screen showed 31 March as the last billed day and another desk has since billed up to
    // 30 April, the dates differ and the result is Changed.
    return finished || billedUntil != shown.billedUntil ? ProvisionResult::Changed : ProvisionResult::Provided;
}

} // namespace

// Locks the prescription, reads its stages, judges them and inserts at most one provided stage. A
// second desk waits at the lock and then finds the first one's row, which gives AlreadyProvided
// instead of a second stage.
ProvisionResult InsertProvisionOnce(DbConnection& db, const QString& rezeptId, int standort, int ikLfd, bool final,
                                    const QDate& arDatum, int benutzerId, const ShownForProvision& shown)
{
    const QString id = sqlfString(rezeptId, true);
    const QString location = sqlfInteger(standort);
    const QString stagesSql = QStringLiteral("SELECT Stufe,AR_Bis FROM tab_rezepte_ar WHERE Rezept_ID=") + id +
                              QStringLiteral(" AND Standort_ID=") + location + QStringLiteral(" FOR UPDATE");
    // The fixed AR_bis of 2999-12-31 does not pass for a billed day, because ProvisionAgainst and
    // SqlBilledUpToOfStages take the date from "TA" and "EA" stages alone.
    const QString insertSql = Lines({
        QStringLiteral(
            "INSERT INTO tab_rezepte_ar (Rezept_ID, Standort_ID, IK_lfd, AR_bis, Stufe, AR_Datum, Benutzer_ID)"),
        QStringLiteral("VALUES (") + id + QLatin1Char(',') + location + QLatin1Char(',') + sqlfInteger(ikLfd) +
            QStringLiteral(",\"2999-12-31\",") +
            (final ? QStringLiteral("\"bereitEA\"") : QStringLiteral("\"bereitTA\"")) + QLatin1Char(',') +
            sqlfDate(true, arDatum) + QLatin1Char(',') + sqlfInteger(benutzerId) + QLatin1Char(')'),
    });
    // Inside a caller's transaction a deadlock has taken back its earlier writes too: only the
    // caller can repeat them. A conflict's code says only that this insert wrote nothing; whether
    // another desk provided the prescription meanwhile the next try reads from what is stored.
    return RetryOnDeadlock(
        !db.inTransaction(),
        [&] {
            // The stage and the prescription's billing state are written together.
            Transaction transaction(db, TransactionReads::Committed);
            // The tab_rezepte row is locked before the stages, as in WriteAsShown. Taking them in
            // the opposite order could leave two desks waiting for each other.
            const std::optional<bool> finished = LockPrescriptionOfStages(db, rezeptId, standort);
            const ProvisionResult result =
                finished ? ProvisionAgainst(db.select(stagesSql), *finished, shown) : ProvisionResult::Changed;
            if (result == ProvisionResult::Provided) {
                db.execute(insertSql);
                // Needs the new row in place, since it derives Bereitgestellt from the stored
                // stages.
                RefreshBillingState(db, standort, rezeptId);
            }
            // Also reached for Changed and AlreadyProvided, with nothing written.
            transaction.commit();
            return result;
        },
        kProvisionAttempts, IsProvisionDeadlock);
}

// ---------------------------------------------------------------- billing signatures

namespace {

// Cases per statement of AttachBillingSignature.
constexpr size_t kSignatureBatch = 50;

// Expects that the caller has already matched the id and location in columns 0 and 1.
bool ProvisionHoldsAsShown(const QVariantList& stage, const ShownProvision& shown)
{
    // The columns of SqlLockedProvidedStages from AR_ID on.
    return stage.value(2).toInt() == shown.arId &&
           ArStufeFromText(stage.value(3).toString()) == ArStufeFromText(shown.stufe) &&
           stage.value(4).toDateTime() == shown.arDatum && stage.value(5).toInt() == shown.ikLfd;
}

} // namespace

// Signs the provided stages that are still as shown and returns the cases that are not, which stay
// unsigned while the others are saved. An empty list of cases gives an empty result. No DataError
// is caught here, so a server failure reaches the caller.
std::vector<ShownSignatureCase> AttachBillingSignature(DbConnection& db, BillingSigner signer,
                                                       const QString& signaturId,
                                                       std::span<const ShownSignatureCase> cases)
{
    const QString column =
        signer == BillingSigner::CourseLeader ? QStringLiteral("Signatur_ID_UEL") : QStringLiteral("Signatur_ID_LEB");
    std::vector<ShownSignatureCase> changed;
    // Every case signed or none, should the server fail.
    Transaction transaction(db, TransactionReads::Committed);
    // With 120 cases the batches hold 50, 50 and 20; the minimum keeps the last span inside the
    // list. They share one transaction, so the rows locked for the first batch stay locked until
    // the last is done.
    for (size_t first = 0; first < cases.size(); first += kSignatureBatch) {
        const std::span<const ShownSignatureCase> batch =
            cases.subspan(first, std::min(kSignatureBatch, cases.size() - first));
        std::vector<std::pair<QString, int>> keys;
        for (const ShownSignatureCase& c : batch)
            keys.emplace_back(c.rezeptId, c.standort);
        // The prescriptions first, as every writer of their stages: what is read after holds.
        (void)db.select(SqlLockPrescriptionsOfStages(keys));
        const SqlRows stages = db.select(SqlLockedProvidedStages(keys));
        std::vector<int> holding;
        for (const ShownSignatureCase& c : batch) {
            int provided = 0;
            bool asShown = false;
            for (const QVariantList& stage : stages.rows) {
                // The statement answers for the whole batch, so the rows of the other cases are
                // passed over.
                if (stage.value(0).toString() != c.rezeptId || stage.value(1).toInt() != c.standort)
                    continue;
                ++provided;
                asShown = ProvisionHoldsAsShown(stage, c.provision);
            }
            // As in DeleteProvision, exactly one provided stage must exist and match; none or two
            // send the case to changed.
            if (provided == 1 && asShown)
                holding.push_back(c.provision.arId);
            else
                changed.push_back(c);
        }
        if (!holding.empty())
            db.execute(SqlAttachSignature(column, signaturId, holding));
    }
    transaction.commit();
    return changed;
}

// ---------------------------------------------------------------- contracts

bool EndContractsWithPrescription(const QString& kundenId, const QString& rezeptId, const QDate& date, int standort,
                                  DbConnection* db)
{
    // Stands outside the try, so an error in getting the main connection reaches the caller,
    // whereas a DataError further down becomes false.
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
            // Rezept_ID of tab_vertraege is the contract's own key and serves as Vertrag_ID in
            // tab_vertraege_laufzeit; the prescription is named by Verordnung_ID.
            const QString vertragId = contract.value(0).toString();
            const QString where = QStringLiteral(" WHERE Vertrag_ID=") + sqlfString(vertragId, true) +
                                  QStringLiteral(" AND Standort_ID=") + sqlfInteger(standort);
            // Only the term with the highest Laufzeit_ID gets the end date: of terms 1, 2 and 3,
            // the third is changed.
            const QVariant latest =
                connection.scalar(QStringLiteral("SELECT Laufzeit_ID FROM tab_vertraege_laufzeit") + where +
                                  QStringLiteral(" AND Laufzeit_ID>0 ORDER BY Laufzeit_ID DESC LIMIT 1"));
            // A contract without a term above 0 is passed over and not counted.
            if (latest.isNull())
                continue;
            connection.execute(QStringLiteral("UPDATE tab_vertraege_laufzeit SET VertragGueltigBis=") +
                               sqlfDate(true, date) + where + QStringLiteral(" AND Laufzeit_ID=") +
                               sqlfInteger(latest.toInt()));
            ++ended;
        }
        transaction.commit();
        // False also when contracts were found but none of them had a term to end.
        return ended > 0;
    } catch (const DataError&) {
        return false;
    }
}
