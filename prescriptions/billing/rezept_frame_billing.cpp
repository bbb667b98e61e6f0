// The billing administration of a prescription frame ("Verwaltung"): provision for billing,
// course assignment, receipt number, additional billing information, finishing, and the
// billing history in " Abrechnungsverlauf ".
#include <QBoxLayout>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>

#include <array>
#include <optional>

#include "components/grid/db_grid.h"
#include "customers/interfaces/course_assignment.h"
#include "customers/interfaces/receipt_number.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/questions.h"
#include "data/core/scope_guard.h"
#include "data/dataset/ado_components.h"
#include "data/domain/check_ar.h"
#include "data/domain/course_assignment_trim.h"
#include "data/domain/prescription_kinds.h"
#include "prescriptions/billing/additional_info_dialog.h"
#include "prescriptions/billing/billing_history_frame.h"
#include "prescriptions/billing/billing_rules.h"
#include "prescriptions/billing/provision_dialog.h"
#include "prescriptions/editor/rezept_frame_default.h"
#include "prescriptions/services/billing_check.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"

namespace {

// Two situations share this text: KundeSaved shows it for changed customer data, SetRezeptFinished
// while the prescription itself is still being edited.
const QString kNotSaved = QStringLiteral("Der Kundendatensatz muss erst gespeichert werden!");

} // namespace

// SetupVerwaltung creates this state, and the methods below use m_billing without testing it, so
// setup has to run before any of them.
struct TFRAME_Rezept_DEFAULT::Billing {
    std::array<QPushButton*, 5> buttons{};
    // Belongs to one prescription at one location; GetCheckAr replaces it when either changes.
    std::unique_ptr<TCheckAr> checkAr;
    // Turns null by itself when the frame is destroyed, for example together with the group box
    // that is its parent, so a later reload does not delete it twice.
    QPointer<TFrame_Rezept_Abrechnung_Verlauf> verlauf;
    // The billing the check before the provision read: the provision holds to it.
    ShownForProvision shown;
};

// Billing is a complete type only in this source file, so its delete has to be here too; elsewhere
// the members could not be destroyed.
void TFRAME_Rezept_DEFAULT::BillingDeleter::operator()(Billing* billing) const
{
    delete billing;
}

// Builds the buttons from one table. The row order is the index used by m_billing->buttons and
// VerwaltungButton, from 0 for billing to 4 for archiving, so a new row also needs a larger array
// and must not shift the two fixed indices at the end.
void TFRAME_Rezept_DEFAULT::SetupVerwaltung()
{
    m_billing.reset(new Billing);
    const struct {
        const char* name;
        const char* caption;
        const char* hint;
        void (TFRAME_Rezept_DEFAULT::*action)();
    } buttons[] = {
        {"Button_Abrechnung", "Abrechnung", "Abrechnung durchführen", &TFRAME_Rezept_DEFAULT::ProvideRezeptForBilling},
        {"Button_Kurszuordnung", "Kurszuordnung", "Kurszuordnung vornehmen", &TFRAME_Rezept_DEFAULT::ShowKurszuordnung},
        {"Button_Belegnummer", "Belegnummer", "Belegnummer drucken", &TFRAME_Rezept_DEFAULT::PrintBelegnummer},
        {"Button_ZusatzinfosAR", "Zusatzinfos AR", "Zusatzinformationen für Abrechnung vermerken",
         &TFRAME_Rezept_DEFAULT::ShowZusatzinfos},
        {"Button_Archivieren", "Archivieren", "Rezept archivieren", &TFRAME_Rezept_DEFAULT::SetRezeptFinished},
    };
    // The panel and its box layout come from the form and are used without a test: renaming the
    // panel or giving it a layout that is no QBoxLayout breaks the setup.
    auto* panel = findChild<QWidget*>(QStringLiteral("Panel_Verwaltung_Buttons"));
    auto* layout = qobject_cast<QBoxLayout*>(panel->layout());
    for (size_t i = 0; i < std::size(buttons); ++i) {
        auto* button = new QPushButton(QString::fromUtf8(buttons[i].caption), panel);
        button->setObjectName(QLatin1String(buttons[i].name));
        button->setToolTip(QString::fromUtf8(buttons[i].hint));
        // Inside a dialog a push button is auto-default, and Enter in an input field could then
        // start billing or archiving.
        button->setAutoDefault(false);
        // Copied out of the table because the click comes long after this function has returned
        // and its local table is gone.
        const auto action = buttons[i].action;
        connect(button, &QPushButton::clicked, this,
                [this, action] { RunAtScreenBoundary([this, action] { (this->*action)(); }); });
        layout->addWidget(button);
        m_billing->buttons[i] = button;
    }
    layout->addStretch();
    // What later areas bring stays disabled until they are part of the program.
    m_billing->buttons[1]->setEnabled(CourseAssignmentService::Installed() != nullptr);
    // Like the course button, this is decided once at setup, so the services have to be installed
    // before it for their buttons to come up enabled.
    m_billing->buttons[2]->setEnabled(ReceiptNumberPrintDialog::Installed() != nullptr);
}

QPushButton* TFRAME_Rezept_DEFAULT::VerwaltungButton(int index) const
{
    // at() throws for an index outside 0 to 4; a negative one becomes a huge size_t in the cast
    // and is refused the same way.
    return m_billing->buttons.at(static_cast<size_t>(index));
}

TFrame_Rezept_Abrechnung_Verlauf* TFRAME_Rezept_DEFAULT::Frame_AR_Verlauf() const
{
    return m_billing->verlauf;
}

// Tells the user itself, so callers just return on false. Without an owner there is nobody to ask
// and the customer counts as saved.
bool TFRAME_Rezept_DEFAULT::KundeSaved() const
{
    if (m_owner && m_owner->KundeDataChanged()) {
        ShowInfo(kNotSaved);
        return false;
    }
    return true;
}

// The reference is good only until a call made after another prescription or location was loaded,
// because that call destroys the old checker. Fetch it anew instead of keeping it.
TCheckAr& TFRAME_Rezept_DEFAULT::GetCheckAr()
{
    std::unique_ptr<TCheckAr>& checkAr = m_billing->checkAr;
    // Another prescription loaded since: its own checker.
    if (!checkAr || checkAr->RezeptID() != m_rezeptId || checkAr->StandortID() != m_standort)
        checkAr = std::make_unique<TCheckAr>(m_standort, m_rezeptId, Session().benutzerId);
    return *checkAr;
}

// Replaces the whole history frame on each call, since a frame is built for one prescription and
// location. It runs after loading as well as after every attempt at provision that got as far as
// the state check.
void TFRAME_Rezept_DEFAULT::LoadAbrechnungsverlauf()
{
    auto* group = findChild<QGroupBox*>(QStringLiteral("GroupBox_AR_Verlauf"));
    // The old frame goes before the kind is tested, so for a prescription without a history
    // Frame_AR_Verlauf returns null instead of the frame of the previous one.
    if (m_billing->verlauf)
        delete m_billing->verlauf.data();
    if (!RezeptOpen() || !IsRehaKind(m_rezeptArtId)) {
        group->hide();
        return;
    }
    auto* verlauf = new TFrame_Rezept_Abrechnung_Verlauf(group, m_standort, m_rezeptId);
    // Id and location make the name distinct: id "A7" at location 3 gives "Frame_AR_VerlaufA73".
    verlauf->setObjectName(QStringLiteral("Frame_AR_Verlauf") + m_rezeptId + QString::number(m_standort));
    verlauf->setFrameShape(QFrame::NoFrame);
    TZorvDevDbGrid* grid = verlauf->DBGrid_AR_Verlauf();
    grid->setFrameShape(QFrame::NoFrame);
    QPalette palette = grid->palette();
    palette.setColor(QPalette::Base, m_backColor);
    grid->setPalette(palette);
    group->layout()->addWidget(verlauf);
    m_billing->verlauf = verlauf;
    group->show();
    (void)verlauf->LoadHistory();
}

// ---------------------------------------------------------------- provision

bool TFRAME_Rezept_DEFAULT::CheckBillingState()
{
    // Three steps follow: the stored state decides whether provision is possible, an existing
    // provision may be withdrawn, then the content of the prescription is checked. True means that
    // the content check passed or that the error list was answered with true.
    TCheckAr& checkAr = GetCheckAr();
    TCheckArState state;
    if (!checkAr.GetBillingState(state))
        return false;
    // Stored before any question is asked, so ProvideForBilling later receives the billed-until
    // value this decision was made on, not one read after the user's pause.
    m_billing->shown = ShownForProvision{state.BilledUntil};
    const BillingDecision decision =
        DecideBillingState(state, checkAr.KindText(true), Korrigiert(), Session().may(Right::ChangeBilling));
    switch (decision.step) {
    case BillingStep::Error:
        ShowError(decision.text);
        return false;
    case BillingStep::Information:
        ShowInfo(decision.text);
        return false;
    case BillingStep::AskWithdrawal: {
        // The provision the question is about: one another desk makes meanwhile stays.
        const std::optional<ShownProvision> shown = checkAr.ProvidedStage();
        // The code is asked for only after a Yes; refusing either one leaves the provision in
        // place.
        if (!AskYesNo(decision.text) || !ConfirmByCode(QStringLiteral("Bereitstellung zurücknehmen"),
                                                       QStringLiteral("Um die Bereitstellung zurückzunehmen")))
            return false;
        // If no stage could be read above, there is nothing to hold the deletion to. That case is
        // treated like a change made elsewhere and nothing is deleted.
        const ShownWrite taken = shown ? checkAr.DeleteProvision(*shown) : ShownWrite::Changed;
        if (taken == ShownWrite::Changed) {
            ShowError(StagesChangedElsewhereText(checkAr.RezeptID()));
            return false;
        }
        if (taken != ShownWrite::Written) {
            ShowError(QStringLiteral("Die Bereitstellung konnte nicht zurückgenommen werden!"));
            return false;
        }
        // After the withdrawal the prescription passes through the same content check as one that
        // was not provided.
        break;
    }
    case BillingStep::Check:
        break;
    }

    PrescriptionBillingCheck* check = PrescriptionBillingCheck::Installed();
    // ProvideRezeptForBilling has already told the user about a missing check before it calls
    // this, so a plain false is enough.
    if (!check)
        return false;
    if (!check->OpenCheckData(checkAr))
        return false;
    if (check->CheckPrescription(checkAr))
        return true;
    // A failed check without a list leaves the user nothing to decide on, so the provision ends
    // here.
    if (!check->HasErrorList())
        return false;
    // The list goes whatever the user answers.
    ScopeGuard free([check] { check->FreeErrorList(); });
    const Field* issued = RezeptField(QStringLiteral("Ausstellungsdatum"));
    check->SetGridCaption(QStringLiteral("Fehlerhafte Angaben in der Verordnung vom ") +
                          (issued ? issued->asDate().toString(QStringLiteral("dd.MM.yyyy")) : QString()));
    // The answer is computed before the guard above runs, so the list still exists while it is
    // shown.
    return check->ExecuteErrorList(this);
}

// The refusals come first and leave the history alone. From the guard on, each exit rebuilds it,
// because CheckBillingState may have withdrawn a provision even when the rest is cancelled.
void TFRAME_Rezept_DEFAULT::ProvideRezeptForBilling()
{
    if (!KundeSaved() || !RezeptOpen())
        return;
    if (!IsRehaKind(m_rezeptArtId)) {
        ShowHint(QStringLiteral("Abrechnung z.Z. nur für Rehasport und Funktionstraining möglich!"));
        return;
    }
    if (!PrescriptionBillingCheck::Installed()) {
        ShowInfo(QStringLiteral("Die Prüfung vor der Abrechnung ist noch nicht verfügbar."));
        return;
    }
    // Whatever happened to the stages, the history shows it afterwards.
    ScopeGuard reload([this] {
        // On success this runs after CloseRezeptFrame; the test keeps a new history from being
        // built in a frame that is closing.
        if (!m_closing)
            LoadAbrechnungsverlauf();
    });
    if (!CheckBillingState())
        return;

    TFORM_Dlg_VO_Bereitstellung dialog(this);
    // Suggests yesterday by the server's clock: on 15 March the dialog opens with 14 March.
    dialog.SetArDatum(Session().serverDate().addDays(-1));
    bool provided = false;
    bool final = false;
    QDate date;
    QString failure;
    // The dialog runs only when its own history was keyed and loaded. A failure there and a cancel
    // by the user both leave provided false and end in the same warning.
    if (dialog.Frame_AR_Verlauf()->SetKey(m_rezeptId, m_standort) && dialog.Frame_AR_Verlauf()->LoadHistory() &&
        RunModal(dialog) == QDialog::Accepted) {
        final = IsFinalProvision(dialog.GetArArt());
        date = dialog.GetArDatum();
        const Field* ikLfd = RezeptField(QStringLiteral("IK_lfd"));
        // A missing IK_lfd field is passed as 0. The state stored by CheckBillingState goes along,
        // so the provision rests on what was checked.
        provided =
            GetCheckAr().ProvideForBilling(m_billing->shown, ikLfd ? ikLfd->asInteger() : 0, final, date, &failure);
    }
    if (!provided) {
        const QString text = QStringLiteral("Bereitstellung nicht erfolgt!");
        // failure stays empty when the dialog was cancelled, and the short text then stands alone.
        ShowWarning(failure.isEmpty() ? text : text + QStringLiteral("\n\r") + failure);
        return;
    }
    QString text = GetCheckAr().KindText(true) + QStringLiteral("wurde zur Abrechnung bereitgestellt");
    // Contracts are touched only by a final provision, and only after it succeeded; the date
    // chosen in the dialog becomes the end date.
    if (final && EndContractsWithPrescription(m_kundenId, m_rezeptId, date, m_standort))
        text += QStringLiteral("\n\rDer verknüpfte Vertrag wird zum ") + date.toString(QStringLiteral("dd.MM.yyyy")) +
                QStringLiteral(" beendet.");
    ShowInfo(text);
    m_rezept->close();
    CloseRezeptFrame();
}

// ---------------------------------------------------------------- finishing

void TFRAME_Rezept_DEFAULT::SetRezeptFinished()
{
    if (!RezeptOpen())
        return;
    // Unsaved input would be written along with the flag by the post below, or be lost in the
    // cancel after a failure.
    if (RezeptEditing()) {
        ShowInfo(kNotSaved);
        return;
    }
    if (Korrigiert()) {
        ShowError(QStringLiteral("Verordnung befindet sich im Korrekturmodus, kann nicht archiviert werden!"));
        return;
    }
    // Already finished: no second confirmation, and FertigDatum keeps its first value.
    if (m_rezept->fieldByName(QStringLiteral("istFertig")).asInteger() != 0)
        return;
    if (IsRehaKind(m_rezeptArtId)) {
        TCheckArState state;
        if (!GetCheckAr().GetBillingState(state))
            return;
        // Tested here so that the user is not asked for the code in vain; the write below tests
        // again.
        if (state.HasProvision) {
            ShowError(
                QStringLiteral("Die Verordnung ist zur Abrechnung bereitgestellt!\r\nkann nicht archiviert werden."));
            return;
        }
    }
    if (!ConfirmByCode(QStringLiteral("Fertigstatus setzen"), QStringLiteral("Um den Status auf \"Fertig\" zu setzen")))
        return;
    const QDateTime now = Session().serverNow();
    ShownWrite finished = ShownWrite::Failed;
    {
        const ScopedValue<bool> muted(m_muted, true);
        // The flag and the trimmed course assignments go together, and only while no stage is
        // provided: another desk may have provided the prescription since the check above.
        const auto finish = [&] {
            m_rezept->edit();
            m_rezept->fieldByName(QStringLiteral("istFertig")).setValue(rfFertig);
            m_rezept->fieldByName(QStringLiteral("FertigDatum")).setValue(now.date());
            m_rezept->post();
            (void)TrimKursZuordnungen(m_rezeptId, m_standort);
        };
        if (IsRehaKind(m_rezeptArtId)) {
            // WriteWithoutProvision decides whether finish runs. If it ran and failed halfway, the
            // row may still be in edit with the flag set, and the cancel takes that back; a row in
            // Browse has nothing to undo.
            finished = GetCheckAr().WriteWithoutProvision(finish);
            if (finished != ShownWrite::Written && m_rezept->state() != DatasetState::Browse)
                m_rezept->cancel();
        } else {
            // These kinds have no billing stages to guard, so a plain transaction is enough. On an
            // exception the edit is cancelled and the error passed on without a commit.
            Transaction transaction(Session().connection());
            try {
                finish();
                transaction.commit();
            } catch (...) {
                m_rezept->cancel();
                throw;
            }
            finished = ShownWrite::Written;
        }
    }
    // Told apart from a plain failure so that the user learns that the stages changed at another
    // desk. In both cases the frame stays open.
    if (finished == ShownWrite::Changed) {
        ShowError(StagesChangedElsewhereText(m_rezeptId));
        return;
    }
    if (finished != ShownWrite::Written) {
        ShowError(QStringLiteral("Der Fertigstatus konnte nicht gesetzt werden!"));
        return;
    }
    CloseRezeptFrame();
}

// ---------------------------------------------------------------- the other buttons

void TFRAME_Rezept_DEFAULT::ShowKurszuordnung()
{
    // The service is tested first, so without it no message about unsaved data appears. Unlike the
    // next two actions, this one is open to every kind of prescription.
    CourseAssignmentService* service = CourseAssignmentService::Installed();
    if (!service || !KundeSaved() || !RezeptOpen())
        return;
    (void)service->ShowKurszuweisung(this, m_rezeptId, m_kundenId, QString::number(m_standort),
                                     QString::number(m_rezeptArtId));
}

void TFRAME_Rezept_DEFAULT::PrintBelegnummer()
{
    // Another kind of prescription ends this silently, whereas the billing button explains itself
    // with a hint.
    ReceiptNumberPrintDialog* print = ReceiptNumberPrintDialog::Installed();
    if (!print || !KundeSaved() || !RezeptOpen() || !IsRehaKind(m_rezeptArtId))
        return;
    print->ShowBelegnummerDruck(this, m_rezeptId, m_standort);
}

void TFRAME_Rezept_DEFAULT::ShowZusatzinfos()
{
    if (!KundeSaved() || !RezeptOpen() || !IsRehaKind(m_rezeptArtId))
        return;
    // The list is read before the dialog opens, and its result is not needed: nothing in this
    // frame is reloaded afterwards.
    TForm_DLG_AR_Zusatzinfos dialog(this, m_kundenId, m_standort, m_rezeptId);
    dialog.LoadList();
    RunModal(dialog);
}
