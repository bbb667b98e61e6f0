// Invoice numbers of the runs list: typed in, offered to the selected cases, saved per case.
#include <QCheckBox>

#include <utility>
#include <vector>

#include "billing/past_runs/runs_list_frame.h"
#include "billing/past_runs/runs_list_sql.h"
#include "components/grid/db_grid.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/domain/check_ar.h"
#include "data/session/global_db_values.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"

namespace {
// Longest invoice number kept, in characters. BeforeCasePost cuts typed text to it, and
// InvoiceNumberOf applies it again when a number is compared or written.
constexpr int kInvoiceNumberLength = 21;

// Trims before cutting, so blanks around the number do not use up its length.
QString InvoiceNumberOf(const QString& text)
{
    return text.trimmed().left(kInvoiceNumberLength);
}
} // namespace

void TFRAME_VerordnungenRechnungsnummern_Liste::EditInvoiceNumber()
{
    if (!m_cases.active() || m_cases.isEmpty())
        return;
    if (IsExternalRun()) {
        ShowInfo(QStringLiteral("Externe Abrechnungsfälle können hier nicht bearbeitet werden."));
        return;
    }
    // With the box ticked on an editable run the number is typed straight into the grid cell, and
    // the post of that row then carries it; otherwise the input box below asks for it.
    if (CheckBoxListItemEditInList()->isChecked() && m_editable) {
        m_casesGrid->SetSelectedIndex(1);
        static_cast<QAbstractItemView*>(m_casesGrid)->edit(m_casesGrid->currentIndex());
        return;
    }
    const std::optional<QString> text =
        Dialogs().inputText(QStringLiteral("Rechnungsnummer bearbeiten"),
                            QStringLiteral("Bitte geben Sie eine neue Rechnungsnummer ein:"), {});
    // No value leaves the case untouched, whereas an empty text is a value and is passed on as an
    // empty invoice number.
    if (text)
        SetCaseInvoiceNumber(*text);
}

// Goes through edit and post instead of writing to the database, so the number stays pending in
// the dataset until SaveChanges. The cases must be open with a current row; EditInvoiceNumber
// checks that before calling.
void TFRAME_VerordnungenRechnungsnummern_Liste::SetCaseInvoiceNumber(const QString& text)
{
    m_cases.edit();
    m_cases.fieldByName(QStringLiteral("QRN")).setValue(InvoiceNumberOf(text));
    m_cases.post();
}

void TFRAME_VerordnungenRechnungsnummern_Liste::BeforeCasePost()
{
    // Reset for each post, so that a post which leaves the number alone or has it refused starts
    // no offer in AfterCasePost.
    m_rnKept = false;
    // Posts made by OfferToSelectedCases pass unchecked; the edited case has already marked the
    // list as unsaved.
    if (m_inRnChange)
        return;
    Field& rn = m_cases.fieldByName(QStringLiteral("QRN"));
    const QString typed = rn.asString();
    if (typed == m_oldRn)
        return;
    if (typed.size() > kInvoiceNumberLength)
        rn.setValue(typed.left(kInvoiceNumberLength));
    // A first number is always accepted, a replacement only with the change box ticked: from blank
    // to R17 passes, from R17 to R18 without the tick is refused and R17 comes back.
    if (m_oldRn.trimmed().isEmpty() || CheckBoxListItemChangeRn()->isChecked()) {
        SetSaved(false);
        m_rnKept = true;
        return;
    }
    const QString bn = m_cases.fieldByName(QStringLiteral("QBN")).asString();
    const DlgButton answer = Dialogs().message(
        DlgType::Error, {}, QStringLiteral("Beleg Nr. %1: Verändern der Rechnungsnummer nicht erlaubt!").arg(bn),
        DlgButton::Ok | DlgButton::Cancel);
    // The old number is restored before the answer is looked at. OK then lets the post go on with
    // the row's other changes, Cancel aborts it.
    rn.setValue(m_oldRn.isEmpty() ? QVariant() : QVariant(m_oldRn));
    if (answer != DlgButton::Ok)
        Abort();
}

void TFRAME_VerordnungenRechnungsnummern_Liste::AfterCasePost()
{
    if (!m_rnKept || m_inRnChange)
        return;
    m_rnKept = false;
    const QString rn = m_cases.fieldByName(QStringLiteral("QRN")).asString();
    // The number is captured by value, so the offer does not depend on which row is current when
    // it runs.
    RunAtScreenBoundary([this, rn] { OfferToSelectedCases(rn); });
}

// Copies the edited case's number to the other ticked cases and removes their ticks. With row 1
// edited and rows 1, 2 and 3 ticked, row 1 only loses its tick, the question comes at row 2, and
// after a Yes rows 2 and 3 both take the number.
void TFRAME_VerordnungenRechnungsnummern_Liste::OfferToSelectedCases(const QString& rn)
{
    // While this is set, BeforeCasePost does not compare the old number and AfterCasePost starts
    // no further offer from the posts below.
    const ScopedValue<bool> guard(m_inRnChange, true);
    const Bookmark edited = m_cases.bookmark();
    const int editedRow = m_cases.currentViewRow();
    const Field& sel = m_cases.fieldByName(QStringLiteral("SEL"));
    const auto setRow = [this](int row, const QString* number) {
        // Rows count from 0 and record numbers from 1, so row 0 is record 1.
        m_cases.setRecNo(row + 1);
        m_cases.edit();
        if (number)
            m_cases.fieldByName(QStringLiteral("QRN")).setValue(*number);
        m_cases.fieldByName(QStringLiteral("SEL")).setValue(0);
        m_cases.post();
    };
    // The edited case already has the number; the null pointer makes setRow leave it alone and
    // clear only the tick.
    if (m_cases.rowValue(editedRow, sel).toInt() == 1)
        setRow(editedRow, nullptr);
    bool all = false;
    for (int row = 0; row < m_cases.recordCount(); ++row) {
        if (row == editedRow || m_cases.rowValue(row, sel).toInt() != 1)
            continue;
        if (!all && !AskYesNo(QStringLiteral("Änderung für alle markierten Zeilen übernehmen?")))
            continue;
        // One Yes holds for the remaining ticked rows, which are then written without asking.
        all = true;
        setRow(row, &rn);
    }
    m_cases.gotoBookmark(edited);
}

InvoiceSaveOutcome TFRAME_VerordnungenRechnungsnummern_Liste::SaveChanges()
{
    if (m_saved)
        return InvoiceSaveOutcome::Saved;
    // Posts a row still being edited, so that its number is in the dataset before the cases are
    // compared and written.
    if (m_cases.active() && m_cases.state() != DatasetState::Browse)
        m_cases.post();
    const DlgButton answer = Dialogs().message(
        DlgType::Confirmation, {},
        QStringLiteral("Belegdaten der aktuellen Abrechnung wurden geändert.\r\n\r\nÄnderungen speichern?"),
        DlgButton::Yes | DlgButton::No | DlgButton::Cancel);
    if (answer == DlgButton::Yes) {
        WriteAllInvoiceNumbers();
        // Reached only when the write returned normally. If it throws, the list stays marked as
        // unsaved and the typed numbers remain pending.
        SetSaved(true);
        // Inside a move through the runs the list stays; the move shows the next run.
        if (!m_refreshing && m_runs.state() == DatasetState::Browse)
            RefreshList();
        return InvoiceSaveOutcome::Saved;
    }
    if (answer == DlgButton::No) {
        SetSaved(true);
        // Reading the cases again replaces the typed numbers with the stored ones.
        ReloadCases();
        return InvoiceSaveOutcome::Dropped;
    }
    // The unsaved mark stays, so the question comes again at the next call.
    return InvoiceSaveOutcome::Cancelled;
}

void TFRAME_VerordnungenRechnungsnummern_Liste::WriteAllInvoiceNumbers()
{
    if (!m_cases.active())
        return;
    const SessionContext session = Session();
    DbConnection& db = session.connection();
    const bool legacyTotalsOn = TGlobalDbValues(&db).FixLegacyARFields();
    QStringList failed;
    QStringList changed;
    std::vector<std::pair<QString, int>> saved;
    // Only the numbers typed are written, all of them or none: a case another desk changed after
    // the list read it keeps what that desk stored. Each case locks its prescription alone
    // (LockPrescriptionOfStages), no other while the list's cases are written.
    Transaction transaction(db, TransactionReads::Committed);
    const Field& rn = m_cases.fieldByName(QStringLiteral("QRN"));
    const Bookmark here = m_cases.bookmark();
    for (m_cases.first(); !m_cases.eof(); m_cases.next()) {
        // Both sides are trimmed and cut alike, so a number that differs from the one read only by
        // outer blanks is not written.
        if (InvoiceNumberOf(rn.asString()) == InvoiceNumberOf(m_cases.originalValue(rn).toString()))
            continue;
        const QString rezeptId = m_cases.fieldByName(QStringLiteral("QRI")).asString();
        switch (SaveInvoiceNumber(legacyTotalsOn)) {
        case ShownWrite::Written:
            saved.emplace_back(rezeptId, m_cases.fieldByName(QStringLiteral("QSI")).asInteger());
            break;
        case ShownWrite::Changed:
            // Conflicts and failures are collected while the loop goes on, so that the error can
            // name every case concerned.
            changed << rezeptId;
            break;
        case ShownWrite::Failed:
            failed << m_cases.fieldByName(QStringLiteral("QBN")).asString();
            break;
        }
    }
    // Returns to the user's row before the errors are thrown, so the position is kept on failure
    // too.
    m_cases.gotoBookmark(here);
    if (!changed.isEmpty())
        throw DataError(StagesChangedElsewhereText(changed.join(QStringLiteral(", "))));
    // A failure is never passed over as saved.
    if (!failed.isEmpty())
        throw DataError(QStringLiteral("Die Rechnungsnummer konnte nicht gespeichert werden (Beleg Nr. %1).")
                            .arg(failed.join(QStringLiteral(", "))));
    // Runs after the loop because one statement covers up to 50 prescriptions, and before the
    // commit so that marks and numbers are stored together.
    for (const QString& statement : SqlClearCorrected(saved))
        db.execute(statement);
    transaction.commit();
}

ShownWrite TFRAME_VerordnungenRechnungsnummern_Liste::SaveInvoiceNumber(bool legacyTotalsOn)
{
    const SessionContext session = Session();
    TCheckAr checkAr(m_cases.fieldByName(QStringLiteral("QSI")).asInteger(),
                     m_cases.fieldByName(QStringLiteral("QRI")).asString(), session.benutzerId, &session.connection());
    const Field& rn = m_cases.fieldByName(QStringLiteral("QRN"));
    // Describes the case as the list read it, with the original number and not the typed one. With
    // R17 read and R18 typed, R17 is what the stored stage is checked against and R18 is the new
    // value.
    const ShownBilling shown{RunTime(), m_cases.fieldByName(QStringLiteral("Stufe")).asString(),
                             m_cases.originalValue(rn).toString()};
    return checkAr.SetInvoiceNumber(shown, InvoiceNumberOf(rn.asString()), legacyTotalsOn);
}

void TFRAME_VerordnungenRechnungsnummern_Liste::CallCustomer(bool withPrescription)
{
    if (!m_cases.active() || m_cases.isEmpty())
        return;
    const SessionContext session = Session();
    const int standort = m_cases.fieldByName(QStringLiteral("QSI")).asInteger();
    // Customers can be opened only for the location of the current session; cases of another
    // location end here with a notice.
    if (standort != session.standort) {
        ShowInfo(QStringLiteral("Auf die Daten des Kunden kann jetzt nicht zugegriffen werden"));
        return;
    }
    const QString kundenId = m_cases.fieldByName(QStringLiteral("QKI")).asString();
    if (!withPrescription) {
        RequireMainWindow().ShowKunde(kundenId);
        return;
    }
    const QString rezeptId = m_cases.fieldByName(QStringLiteral("QRI")).asString();
    TCheckAr checkAr(standort, rezeptId, session.benutzerId);
    TCheckArState state;
    // Only a state that was read and says finished stops the jump; if the state cannot be read,
    // the card is still opened.
    if (checkAr.GetBillingState(state) && state.Finished) {
        ShowInfo(QStringLiteral("Die Verordnung ist fertig und kann nicht mehr geöffnet werden!"));
        return;
    }
    (void)RequireMainWindow().ShowKundeWithVerordnung(kundenId, standort, rezeptId);
}
