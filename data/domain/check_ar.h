#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "data/core/money.h"

class Dataset;
class DbConnection;
struct SqlRows;

// The billing stages of a rehabilitation-sport or functional-training prescription
// (tab_rezepte_ar): a stage moves from provided ("bereitTA", "bereitEA") to billed ("TA", "EA")
// and may be cancelled ("storno"). The prescription editor and the billing lists read and write
// them for one prescription through TCheckAr.

// Ordinals of the stage texts.
enum ArStufe {
    asBereitTA = 0,
    asBereitEA = 1,
    asTA = 2,
    asEA = 3,
    asStorno = 4, // "storno" and "sysstorno"
    asInvalid = 6,
};

// The ordinal of a stage text, compared without regard to case; 6 for anything else.
int ArStufeFromText(const QString& stufe);
// ArStufeFromText of the field "Stufe" of the dataset's current row (6 without such a field).
int GetArStufe(const Dataset& dataset);

// The billing state of one prescription as GetBillingState reads it.
struct TCheckArState {
    bool CustomerActive = false;
    bool Finished = false;
    // A billed stage exists and at least one billed stage has no invoice number yet.
    bool InBilling = false;
    bool HasFinalBilling = false;
    bool HasProvision = false;
    bool Cancelled = false; // broken off (AbgebrochenAm)
    int Anzahl = 0;
    QDate CancelledAt;
    int Billed = 0;
    int BilledWithoutRN = 0;
    // Visits that used a unit (SqlUsedUnit), all and after the last partial billing.
    int VisitsAll = 0;
    int VisitsNew = 0;
    QDateTime LastBillingWithoutRN;
    // The greatest AR_Bis of the billed stages ("TA", "EA"); invalid for none.
    QDate BilledUntil;
};

// How a write of stages as a list or an editor showed them went. Changed: the stored stages no
// longer hold what was shown (another desk wrote meanwhile), and nothing was written.
enum class ShownWrite { Written, Changed, Failed };
// The message for ShownWrite::Changed of the prescription: it asks to refresh.
QString StagesChangedElsewhereText(const QString& rezeptId);

// A billed stage as a list showed it: its run, its stage text ("TA", "EA") and invoice number.
struct ShownBilling {
    QDateTime arDatum;
    QString stufe;
    QString rn; // empty: none
};

// Whether a write on a billing may stand beside a stage provided for the next one.
enum class ProvisionBeside { Refused, Allowed };

// A provided stage as it was shown: its row, stage text, date and IK.
struct ShownProvision {
    int arId = 0;
    QString stufe;
    QDateTime arDatum;
    int ikLfd = 0;
};

// A prescription as a list or dialog showed it when it offered the provision: open (not finished,
// nothing provided, not billed finally) and billed up to this day (invalid: never billed).
struct ShownForProvision {
    QDate billedUntil;
};

// Reader and writer of the billing stages of one prescription. Failing statements are reported
// as false and never shown here; the caller tells the user.
class TCheckAr {
public:
    // Throws DataError "Interner Fehler CheckAr: Schlüssel ungültig..." for an invalid key.
    // benutzerId is the user written into new stages; db nullptr: the main connection.
    TCheckAr(int standort, const QString& rezeptId, int benutzerId, DbConnection* db = nullptr);
    virtual ~TCheckAr() = default;

    // 10 characters, E/F/P/R then R, 8 digits above 0; the location 1..9999.
    static bool IsValidKey(const QString& rezeptId, int standort);

    const QString& RezeptID() const { return m_rezeptId; }
    int StandortID() const { return m_standort; }
    // The kind read by GetBillingState; 0 before.
    int RezeptArtID() const { return m_rezeptArtId; }

    // "AND [r.]Rezept_ID=<id> AND [r.]StandortID|Standort_ID=<location>".
    QString KeyCondition(bool withAlias, bool locationWithoutUnderscore) const;

    // One statement; false when it failed or the prescription was not found.
    [[nodiscard]] bool GetBillingState(TCheckArState& state);
    // "die Verordnung " (1, 2), "das Rezept " (3, 5), "<ungültige Leistungsart> " else.
    QString KindText(bool capitalize) const;
    // Inserts the provision up to `date` under the IK while the prescription holds what was shown;
    // nothing and false without a date or IK. A prescription found already provided answers true
    // and keeps its one provided stage. failure: what went wrong when a write was refused, for the
    // user (StagesChangedElsewhereText when the billing changed since it was shown).
    [[nodiscard]] bool ProvideForBilling(const ShownForProvision& shown, int ikLfd, bool final, const QDate& date,
                                         QString* failure = nullptr);
    // The prescription's provided stage as stored now; none without one.
    std::optional<ShownProvision> ProvidedStage();
    // Deletes the provided stage shown, while it is the prescription's one provided stage and
    // holds what was shown.
    [[nodiscard]] ShownWrite DeleteProvision(const ShownProvision& shown);
    // Runs the steps (the prescription set finished) in one transaction under the prescription's
    // lock while no stage is provided, as the editor showed: a finished prescription's provision
    // would never be billed.
    [[nodiscard]] ShownWrite WriteWithoutProvision(const std::function<void()>& steps);

    // Cancels the billing shown (its TA/EA rows become "storno", one per period end) and copies
    // the totals back, all in one transaction, while it is the latest billing, holds the stage and
    // invoice number shown and no stage is provided; otherwise nothing is written.
    [[nodiscard]] ShownWrite CancelBilling(const ShownBilling& shown);
    // Sets RN (empty: NULL) on the rows of the billing run shown, then the totals, while every one
    // of them holds the invoice number shown. legacyTotalsOn: the flag as the caller read it once
    // for many cases (unset: read here).
    [[nodiscard]] ShownWrite SetInvoiceNumber(const ShownBilling& shown, const QString& rn,
                                              std::optional<bool> legacyTotalsOn = {});
    // Runs the steps on the billing shown, then the copy-back of the totals (legacyTotalsOn as
    // above), in one transaction, while every billed row of its run holds the stage and invoice
    // number shown, no stage is provided unless `provision` allows it, and `holds` (empty: nothing
    // more), asked last under the same locks, finds the rest of what the caller showed.
    [[nodiscard]] ShownWrite WriteOnBilling(const ShownBilling& shown, ProvisionBeside provision,
                                            const std::function<bool()>& holds, const std::function<void()>& steps,
                                            std::optional<bool> legacyTotalsOn = {});
    // Copies the billed stages back into the prescription row (older parts read them); only
    // while "opt_FixLegacyARFields" is "-1", true at once otherwise.
    [[nodiscard]] bool UpdatePrescriptionTotals();
    // The same with the flag already read (a run reads it once, not per case).
    [[nodiscard]] bool UpdatePrescriptionTotals(bool legacyTotalsOn);
    // The end (23:59:59.999) of the greatest AR_Bis of the TA/EA stages; invalid for none.
    QDateTime LastBilledUntil();
    // The greatest AR_Datum of the TA/EA stages; invalid for none.
    QDateTime LastBillingDate();
    // The prescription is finished and so is a contract that ends with it.
    bool HasEndedContract();

    // The connection given at creation, else the main one.
    DbConnection& connection() const;

protected:
    int BenutzerID() const { return m_benutzerId; }

private:
    // Locks the prescription (LockPrescriptionOfStages) and runs the steps, then the copy-back of the totals
    // (unless legacyTotalsOn is false; unset: the flag read here), in the same transaction, only
    // while `holds` finds the locked stages as shown. The columns: kLockedStageColumns. A caller's
    // transaction around it reads committed (TransactionReads::Committed), or it locks gaps.
    ShownWrite WriteAsShown(const std::function<bool(const SqlRows& stages)>& holds, const std::function<void()>& steps,
                            std::optional<bool> legacyTotalsOn);
    // MAX(column) of the prescription's TA/EA stages; invalid for a failing statement.
    QVariant MaxOfBilledStages(const QString& column);

    QString m_rezeptId;
    int m_standort = 0;
    int m_benutzerId = 0;
    int m_rezeptArtId = 0;
    DbConnection* m_db = nullptr;
};

// The copy of its billed stages that a prescription row keeps while "opt_FixLegacyARFields" is
// "-1" (older parts read it): slot 1 sums the earlier partial billings under the dates of the latest
// of them, slot 2 is the latest one, and the final billing fills slot 3 (BN, RN, AR3_Datum) and
// finishes the prescription.
struct TotalsSlot {
    QDateTime arDatum;
    QDate arBis;
    QString bn;
    QString rn;
    Money value;
};
struct PrescriptionTotals {
    int ar = 0; // 1: one partial billing, 2: several, 3: the final billing
    TotalsSlot slot1;
    TotalsSlot slot2;
    TotalsSlot slot3;
    Money rezeptwert; // the price of the first billing
    bool final() const { return ar == 3; }
};
// The columns of a billed stage that PrescriptionTotalsOf reads, in its order.
inline const QString kTotalsStageColumns = QStringLiteral("EP,ATN,AR_Datum,AR_Bis,BN,RN,Stufe");
// The totals of one prescription from its billed stages ("TA", "EA") in AR_Datum order, each row
// the columns of kTotalsStageColumns from its first on.
PrescriptionTotals PrescriptionTotalsOf(std::span<const QVariantList* const> stages, int firstColumn = 0);

// The writers of a prescription's stages first lock the prescription's row (by its key, in a
// transaction that reads committed): writers of one prescription queue there, and what they read
// after it holds until they commit, while no gap of the stages' index is locked, so that a hold on
// one prescription keeps no other waiting. Answers whether the prescription is finished; nothing
// when it is not stored. Raises DbError (a lock wait that ran out among them).
std::optional<bool> LockPrescriptionOfStages(DbConnection& db, const QString& rezeptId, int standort);

// How a guarded provision went. Changed: the prescription no longer holds what was shown (billed,
// cancelled or finished meanwhile, or gone), and nothing was written.
enum class ProvisionResult { Provided, AlreadyProvided, Changed };
// Inserts a provided stage ("bereitTA"/"bereitEA") up to arDatum while the prescription holds what
// was shown, under its lock (LockPrescriptionOfStages): a provided stage found means already
// provided, so that a list refreshed before another workstation provided never bills a
// prescription twice. After a deadlock what is stored decides; the last failure, a lock wait that
// ran out (kLockWaitSeconds) and any other error raise DbError.
ProvisionResult InsertProvisionOnce(DbConnection& db, const QString& rezeptId, int standort, int ikLfd, bool final,
                                    const QDate& arDatum, int benutzerId, const ShownForProvision& shown);

// Who signs the exercises of provided cases: the course leader or the provider.
enum class BillingSigner { CourseLeader, Provider };
// A case a billing signature is for, with its provided stage as the list showed it.
struct ShownSignatureCase {
    QString rezeptId;
    int standort = 0;
    ShownProvision provision;
};
// Attaches the signature to the provided stage each case showed, while that stage is still the
// case's one provided stage as shown; 50 cases a statement under their prescriptions' locks
// (LockPrescriptionOfStages), all in one transaction. Answers the cases changed meanwhile, which
// keep what they had. Raises DbError, and then nothing is written.
std::vector<ShownSignatureCase> AttachBillingSignature(DbConnection& db, BillingSigner signer,
                                                       const QString& signaturId,
                                                       std::span<const ShownSignatureCase> cases);

// Ends the contracts of the customer bound to the prescription that end with it (EndetMitVO = 1,
// still running): the latest run-time row of each ends on `date`. True when at least one
// contract was ended; false for none or a failed write (then none is changed).
[[nodiscard]] bool EndContractsWithPrescription(const QString& kundenId, const QString& rezeptId, const QDate& date,
                                                int standort, DbConnection* db = nullptr);
