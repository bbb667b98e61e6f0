// Corrections of a shown run: cancellations, the reset of a run or of a final stage, and the
// DMRZ file exported again.
#include <QAction>
#include <QCheckBox>

#include <algorithm>

#include "billing/past_runs/runs_list_frame.h"
#include "billing/past_runs/runs_list_sql.h"
#include "billing/run/billing_run_dialog.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/domain/billing_state.h"
#include "data/domain/check_ar.h"
#include "data/domain/prescription_kinds.h"
#include "data/domain/stage_writes_sql.h"
#include "data/session/global_db_values.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"

namespace {
const QString kUnsavedFirst = QStringLiteral("Die vorhergehenden Änderungen müssen erst gespeichert werden.");

// One row of the case list without its invoice number. ResetRun takes the key from it to look for
// provisions, and ReExportRun takes the key, kind and ar for the export.
struct ListedCase {
    QString rezeptId;
    int standort = 0;
    QString stufe;
    int kind = 0;
    int ar = 0;
};

// Reads by row index and leaves the cursor where it is, so the user's current row is not
// disturbed. Rows are copied one to one: a prescription listed with two stages appears twice,
// unlike in ShownRunCases. A closed list gives an empty result.
std::vector<ListedCase> ListedCases(const Dataset& cases)
{
    std::vector<ListedCase> listed;
    if (!cases.active())
        return listed;
    const auto field = [&cases](const char* name) -> const Field& { return cases.fieldByName(QLatin1String(name)); };
    for (int row = 0; row < cases.recordCount(); ++row)
        listed.push_back({cases.rowValue(row, field("QRI")).toString(), cases.rowValue(row, field("QSI")).toInt(),
                          cases.rowValue(row, field("Stufe")).toString(), cases.rowValue(row, field("QRA")).toInt(),
                          cases.rowValue(row, field("QAR")).toInt()});
    return listed;
}

// A prescription of the run as the list read it: its stage and invoice number as stored then.
struct ShownRunCase {
    QString rezeptId;
    int standort = 0;
    QString stufe;
    QString rn;
};

// Walks the list with its own cursor and returns to the starting row by bookmark. For a
// prescription with several rows, the first one in list order supplies the stage and invoice
// number.
std::vector<ShownRunCase> ShownRunCases(Dataset& cases)
{
    std::vector<ShownRunCase> shown;
    if (!cases.active())
        return shown;
    const Bookmark here = cases.bookmark();
    const Field& rn = cases.fieldByName(QStringLiteral("QRN"));
    for (cases.first(); !cases.eof(); cases.next()) {
        const QString rezeptId = cases.fieldByName(QStringLiteral("QRI")).asString();
        const int standort = cases.fieldByName(QStringLiteral("QSI")).asInteger();
        // One reset per prescription: it takes every billed row of the run.
        if (std::any_of(shown.begin(), shown.end(),
                        [&](const ShownRunCase& c) { return c.rezeptId == rezeptId && c.standort == standort; }))
            continue;
        // The original value is the invoice number as loaded. A number typed into the list but not
        // yet saved would differ from the stored one and make the later comparison fail.
        shown.push_back({rezeptId, standort, cases.fieldByName(QStringLiteral("Stufe")).asString(),
                         cases.originalValue(rn).toString()});
    }
    cases.gotoBookmark(here);
    return shown;
}

// Singular or plural follows the count: one ID gives "der Verordnung A ... sie wurde", two give
// "der Verordnungen A, B ... sie wurden". Callers pass at least one ID.
QString NotResetText(const QStringList& rezeptIds)
{
    const bool one = rezeptIds.size() == 1;
    return QStringLiteral("Die Abrechnungsdaten %1 %2 wurden inzwischen an einem anderen Arbeitsplatz geändert; %3 "
                          "nicht zurückgesetzt. Bitte aktualisieren Sie die Anzeige.")
        .arg(one ? QStringLiteral("der Verordnung") : QStringLiteral("der Verordnungen"),
             rezeptIds.join(QStringLiteral(", ")), one ? QStringLiteral("sie wurde") : QStringLiteral("sie wurden"));
}
} // namespace

void TFRAME_VerordnungenRechnungsnummern_Liste::ConnectCorrections()
{
    // The handler is copied into the connection, so it outlives this method. Each action runs
    // through RunAtScreenBoundary, which is where the DataError thrown by the methods below
    // arrives.
    const auto on = [this](const char* name, std::function<void()> handler) {
        connect(MenuAction(QLatin1String(name)), &QAction::triggered, this,
                [handler] { RunAtScreenBoundary(handler); });
    };
    // CancelCase leaves reloading to its callers, because CancelSelectedCases still needs its
    // bookmarks between two calls. The list is reloaded here even after a refusal, which brings in
    // changes made elsewhere.
    on("Action_ListItemUndoRecord", [this] {
        (void)CancelCase();
        RefreshList();
    });
    on("Action_Mehrfachstornierung", [this] { CancelSelectedCases(); });
    on("Action_ResetRun", [this] { ResetRun(); });
    on("Action_ResetEA", [this] { ResetFinalStage(); });
    on("Action_ReExportDMRZ", [this] { ReExportRun(); });
}

bool TFRAME_VerordnungenRechnungsnummern_Liste::CaseIsExternalWithoutRn() const
{
    // An invoice number made up of blanks counts as missing.
    return IsExternalRun() && m_cases.fieldByName(QStringLiteral("QRN")).asString().trimmed().isEmpty();
}

// Cancels the current row's case and returns true only if it was written. Local conditions are
// checked first, then the stored billing state, and the user is asked last. Those checks serve to
// give a precise message; since the data can change while the question is open, CancelBilling
// compares with the shown billing once more.
bool TFRAME_VerordnungenRechnungsnummern_Liste::CancelCase()
{
    if (!m_cases.active() || m_cases.isEmpty()) {
        ShowInfo(QStringLiteral("Keine Datensätze vorhanden."));
        return false;
    }
    if (!m_saved) {
        ShowInfo(kUnsavedFirst);
        return false;
    }
    const int kind = m_cases.fieldByName(QStringLiteral("QRA")).asInteger();
    if (!IsRehaKind(kind))
        throw DataError(QStringLiteral("Unbekannte Rezeptart"));
    if (CaseIsExternalWithoutRn()) {
        ShowInfo(QStringLiteral("Nicht abgeschlossene externe Abrechnungen können hier nicht zurückgesetzt werden."));
        return false;
    }
    const SessionContext session = Session();
    TCheckAr checkAr(m_cases.fieldByName(QStringLiteral("QSI")).asInteger(),
                     m_cases.fieldByName(QStringLiteral("QRI")).asString(), session.benutzerId);
    TCheckArState state;
    if (!checkAr.GetBillingState(state))
        throw DataError(QStringLiteral("Fehler beim Stornieren des Belegs!"));
    if (state.HasProvision) {
        ShowInfo(QStringLiteral("Die Verordnung steht zur nächsten Abrechnung bereit!\n\rStornierung erst nach "
                                "Rücknahme der Bereitstellung möglich!"));
        return false;
    }
    // The latest billing is the one cancelled: any billing after this run, with or without its
    // invoice number, must go first.
    const QDateTime latest = checkAr.LastBillingDate();
    // With this run on 1 March and a later billing on 1 April, the March case is refused until the
    // April one is cancelled. An invalid date does not stop the case here.
    if (latest.isValid() && latest > RunTime()) {
        ShowInfo(QStringLiteral("Die Verordnung wurde bereits mehrfach abgerechnet. Die letzte Abrechnung muss "
                                "zuerst storniert werden."));
        return false;
    }
    QString question = QStringLiteral("Soll der ausgewählte Abrechnungfall storniert werden?");
    if (IsExternalRun())
        question.prepend(QStringLiteral("Hinweis: Stornieren Sie externe Abrechnungen\r\nnur in Abstimmung mit der "
                                        "Abrechnungsstelle.\r\n\r\n"));
    if (!AskYesNo(question))
        return false;
    // Written only while the case holds what the list shows: the run as the latest billing, its
    // stage and invoice number, and no provision.
    const ShownBilling shown{RunTime(), m_cases.fieldByName(QStringLiteral("Stufe")).asString(),
                             m_cases.originalValue(m_cases.fieldByName(QStringLiteral("QRN"))).toString()};
    // A billing changed elsewhere gets its own message naming the prescription; a failed write
    // leaves the switch for the general error below.
    switch (checkAr.CancelBilling(shown)) {
    case ShownWrite::Written:
        return true;
    case ShownWrite::Changed:
        ShowError(StagesChangedElsewhereText(checkAr.RezeptID()));
        return false;
    case ShownWrite::Failed:
        break;
    }
    ShowError(QStringLiteral("Fehler beim Stornieren des Belegs!"));
    return false;
}

void TFRAME_VerordnungenRechnungsnummern_Liste::CancelSelectedCases()
{
    if (m_cases.active()) {
        // The ticked rows are collected before the first cancellation, so the walk over the list
        // is finished when CancelCase starts to work on it.
        std::vector<Bookmark> selected;
        const Field& sel = m_cases.fieldByName(QStringLiteral("SEL"));
        for (m_cases.first(); !m_cases.eof(); m_cases.next()) {
            if (sel.asInteger() == 1)
                selected.push_back(m_cases.bookmark());
        }
        for (const Bookmark& mark : selected) {
            // CancelCase works on the current row, so the cursor has to be moved first. It asks
            // for every case separately, and a refusal or a "no" does not keep the following cases
            // from their turn.
            m_cases.gotoBookmark(mark);
            (void)CancelCase();
        }
    }
    RefreshList();
}

// Resets the shown run prescription by prescription after one question. Without the right for it,
// the call ends silently. Provisions are looked for before the question, and each write checks
// again, so the run can end up partly reset; the messages at the end name the prescriptions left
// out.
void TFRAME_VerordnungenRechnungsnummern_Liste::ResetRun()
{
    if (!m_runs.active() || m_runs.isEmpty() || !Session().may(Right::ResetBillingRuns))
        return;
    const std::vector<ListedCase> cases = ListedCases(m_cases);
    const SessionContext session = Session();
    // A case provided again meanwhile would end up with two provided stages: nothing is reset.
    QStringList provided;
    for (const ListedCase& c : cases) {
        TCheckAr checkAr(c.standort, c.rezeptId, session.benutzerId);
        TCheckArState state;
        // A state that cannot be read does not block the run here; the write below still refuses a
        // provision through ProvisionBeside::Refused.
        if (checkAr.GetBillingState(state) && state.HasProvision)
            provided << c.rezeptId;
    }
    if (!provided.isEmpty()) {
        ShowInfo(QStringLiteral("Der Abrechnungslauf kann nicht zurückgesetzt werden, solange Verordnungen zur "
                                "nächsten Abrechnung bereitstehen:\r\n") +
                 provided.join(QStringLiteral(", ")));
        return;
    }
    // Run time and cases are taken before the question, so the writes are compared with what the
    // user saw when answering.
    const QDateTime runTime = RunTime();
    const std::vector<ShownRunCase> shown = ShownRunCases(m_cases);
    if (!AskYesNo(QStringLiteral("Soll der Abrechnungslauf ") +
                  runTime.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) + QStringLiteral(" zurückgesetzt werden?")))
        return;
    DbConnection& db = session.connection();
    // Read once and handed to each write, instead of being queried again for every prescription.
    const bool legacyTotalsOn = TGlobalDbValues(&db).FixLegacyARFields();
    QStringList changed;
    QStringList failed;
    // Each case on its own, while it holds what the list showed: another desk's provision,
    // cancellation or invoice number made while the question was open stays.
    for (const ShownRunCase& c : shown) {
        // Any stage other than "TA" counts as final. For "EA" the prescription is therefore
        // reopened as well, while for "TA" only the stage is reset.
        const bool final = c.stufe != QLatin1String("TA");
        TCheckAr checkAr(c.standort, c.rezeptId, session.benutzerId, &db);
        // Passed to WriteOnBilling, which decides whether it runs. The billing state is refreshed
        // last so that it takes in the stage and prescription changes made just before.
        const auto reset = [&] {
            db.execute(SqlResetRunStage(c.rezeptId, c.standort, runTime, final));
            if (final)
                db.execute(SqlReopenPrescription(c.rezeptId, c.standort));
            RefreshBillingState(db, c.standort, c.rezeptId);
        };
        // Outcomes are collected instead of shown at once, so one refused or failed prescription
        // does not hold up the others and the user gets at most two messages.
        switch (checkAr.WriteOnBilling({runTime, c.stufe, c.rn}, ProvisionBeside::Refused, {}, reset, legacyTotalsOn)) {
        case ShownWrite::Written:
            break;
        case ShownWrite::Changed:
            changed << c.rezeptId;
            break;
        case ShownWrite::Failed:
            failed << c.rezeptId;
            break;
        }
    }
    // Reloaded before the messages, so the list behind them already shows what was reset.
    RefreshList();
    m_runs.first();
    if (!changed.isEmpty())
        ShowError(NotResetText(changed));
    if (!failed.isEmpty())
        ShowError(QStringLiteral("Der Abrechnungslauf konnte für %1 %2 nicht zurückgesetzt werden.")
                      .arg(failed.size() == 1 ? QStringLiteral("die Verordnung") : QStringLiteral("die Verordnungen"),
                           failed.join(QStringLiteral(", "))));
}

// Works on the current case alone and asks no question itself. A stage other than "EA" is left
// untouched and the list is merely reloaded.
void TFRAME_VerordnungenRechnungsnummern_Liste::ResetFinalStage()
{
    if (!m_cases.active() || m_cases.isEmpty() || !Session().may(Right::ResetBillingRuns))
        return;
    if (m_cases.fieldByName(QStringLiteral("Stufe")).asString() == QLatin1String("EA")) {
        const SessionContext session = Session();
        const QString rezeptId = m_cases.fieldByName(QStringLiteral("QRI")).asString();
        const int standort = m_cases.fieldByName(QStringLiteral("QSI")).asInteger();
        DbConnection& db = session.connection();
        TCheckAr checkAr(standort, rezeptId, session.benutzerId, &db);
        const ShownBilling shown{RunTime(), QStringLiteral("EA"),
                                 m_cases.originalValue(m_cases.fieldByName(QStringLiteral("QRN"))).toString()};
        // The stage stays billed to the same day, so the prescription's billing state
        // (data/domain/billing_state.h) stays as it is.
        const auto reset = [&] { db.execute(SqlResetFinalStage(rezeptId, standort, RunTime())); };
        // Unlike in ResetRun, a provision beside this billing does not prevent the write. A
        // changed billing is reported and the list reloaded, whereas a failure throws and skips
        // the reload.
        switch (checkAr.WriteOnBilling(shown, ProvisionBeside::Allowed, {}, reset)) {
        case ShownWrite::Written:
            break;
        case ShownWrite::Changed:
            ShowError(StagesChangedElsewhereText(rezeptId));
            break;
        case ShownWrite::Failed:
            throw DataError(
                QStringLiteral("Die Endabrechnung der Verordnung %1 konnte nicht zurückgesetzt werden.").arg(rezeptId));
        }
    }
    RefreshList();
}

// Hands the cases of the shown run to the billing dialog for another export. Outside editable mode
// and for external runs it does nothing.
void TFRAME_VerordnungenRechnungsnummern_Liste::ReExportRun()
{
    if (!m_editable || IsExternalRun())
        return;
    const SessionContext session = Session();
    const int runKind = m_runs.fieldByName(QStringLiteral("RID")).asInteger();
    std::vector<BillingCase> cases;
    for (const ListedCase& c : ListedCases(m_cases)) {
        // One case of another kind, or with an ID that is not 10 characters long after trimming,
        // stops the export before the dialog opens, so no partial list is handed over. Blanks
        // around an ID are tolerated and removed.
        if (c.kind != runKind)
            throw DataError(QStringLiteral("Ungültige Rezeptart"));
        if (c.rezeptId.trimmed().size() != 10)
            throw DataError(QStringLiteral("Ungültige Rezept-ID"));
        cases.push_back({c.rezeptId.trimmed(), c.standort, c.ar});
    }
    if (cases.empty()) {
        ShowInfo(QStringLiteral("Keine Verordnungen gefunden"));
        RefreshList();
        return;
    }
    {
        // The inner block ends the dialog's life before the list is reloaded.
        TForm_Abrechnung_GKV dialog;
        dialog.SetCaption(QStringLiteral("Abrechnungslauf erneut exportieren"));
        dialog.SetExportFolder(session.exportFolder());
        dialog.SetBillingDate(session.workstationDate());
        // The dialog gets the time of the existing run, while the billing date above is the
        // workstation's current one.
        dialog.SetRunTime(RunTime());
        dialog.SetBillingIK(m_runs.fieldByName(QStringLiteral("IKZ")).asString());
        dialog.SetRunKind(runKind);
        dialog.SetIkModus(-1);
        dialog.SetBenutzerId(session.benutzerId);
        // The list is moved into the dialog, so cases must not be used after this line.
        dialog.SetCaseList(std::move(cases));
        RunModal(dialog);
        // The result of RunModal is not looked at: the folder chosen in the dialog is kept however
        // it was closed.
        session.keepExportFolder(dialog.ExportFolder());
    }
    RefreshList();
}
