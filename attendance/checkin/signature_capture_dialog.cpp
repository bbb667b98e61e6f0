/*
 * Runs one signature capture between the desk and the pad. InitSignaturCapture must come first: it
 * takes the pad and the pending request from the main window, and without m_pad and m_view
 * FinishCapture does nothing. The desk's button calls FinishCapture directly, while the pad's "Ok"
 * reaches it through PadButtonPressed. m_result keeps the result for a later close; it starts as
 * crCancel, so closing before the pad has reported a button counts as cancelled.
 */
#include "attendance/checkin/signature_capture_dialog.h"

#include <QLayout>
#include <QPushButton>

#include "components/signature/signature_control.h"
#include "components/signature/signature_request.h"
#include "components/signature/signature_view.h"
#include "components/signature/zorv_dev_signature.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "shell/frames/screen_boundary.h"
#include "shell/window/main_window_services.h"
#include "ui_signature_capture_dialog.h"

namespace {

// Decides whether a signature view is created. For any other type m_view stays null and
// FinishCapture returns at its first check.
bool isPadModel(TZorvDevSigPadType type)
{
    return type == TZorvDevSigPadType::spTWacomSTU300 || type == TZorvDevSigPadType::spTWacomSTU530;
}

} // namespace

TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT::TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT>())
{
    // Creates the widgets behind m_ui, so it has to run before the text and the connections below
    // use them.
    m_ui->setupUi(this);
    m_ui->Label_Signaturerfassung->setText(
        QStringLiteral("Der Erfassungsmodus ist aktiv - lassen Sie nun\n\rdie Unterschrift durch den Teilnehmer "
                       "leisten\n\rbestätigen Sie dann \"Erfassung beenden\"\n\r"));
    connect(m_ui->Button_ErfassungBeenden, &QPushButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { FinishCapture(); }); });
    connect(m_ui->Button_Close, &QPushButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { CloseClicked(); }); });
}

// Defined here because unique_ptr needs the complete Ui class to delete it, and the header only
// forward-declares that class.
TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT::~TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT() = default;

QLabel* TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT::Label_Kunde() const
{
    return m_ui->Label_Kunde;
}

QLabel* TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT::Label_Signaturgrund() const
{
    return m_ui->Label_Signaturgrund;
}

QLabel* TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT::Label_am_1() const
{
    return m_ui->Label_am_1;
}

QLabel* TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT::Label_fuer() const
{
    return m_ui->Label_fuer;
}

QLabel* TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT::Label_am_2() const
{
    return m_ui->Label_am_2;
}

QLabel* TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT::Label_Signaturerfassung() const
{
    return m_ui->Label_Signaturerfassung;
}

QWidget* TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT::Panel_Signatur() const
{
    return m_ui->Panel_Signatur;
}

QPushButton* TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT::Button_Wiederholen() const
{
    return m_ui->Button_Wiederholen;
}

QPushButton* TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT::Button_ErfassungBeenden() const
{
    return m_ui->Button_ErfassungBeenden;
}

QPushButton* TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT::Button_Close() const
{
    return m_ui->Button_Close;
}

// Can be called again: the !m_view check keeps a second view out of the panel, while the texts are
// filled afresh from the request.
void TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT::InitSignaturCapture()
{
    MainWindowServices* window = MainWindow();
    if (!window)
        return;
    m_pad = window->ZorvDevSignature();
    if (m_pad && isPadModel(m_pad->SigPadType()) && !m_view) {
        // The view follows the pad's signature object and shows it once the capture has ended.
        m_view = new SignatureView(m_ui->Panel_Signatur);
        m_view->setObjectName(QStringLiteral("SignatureView"));
        m_view->setBackground(Qt::white);
        m_view->setSignatureControl(m_pad->SigCtl());
        m_view->hide();
        // The layout is used unchecked, so the form must give Panel_Signatur one. As the view's
        // parent, the panel also deletes it; m_view does not own it.
        m_ui->Panel_Signatur->layout()->addWidget(m_view);
    }
    const ZorvDevDSData& request = window->PendingSignature();
    m_kundenname = request.Kundenname;
    setWindowTitle(QStringLiteral("SIGNATUR - [") + m_kundenname + u']');
    m_ui->Label_Kunde->setText(m_kundenname);
    m_ui->Label_Signaturgrund->setText(QStringLiteral("Teilnahmebestätigung ") + request.Leistungsart);
    m_ui->Label_am_1->setText(request.CheckInZeit.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
}

// The call must stay qualified: a plain exec() would enter this override again without end.
int TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT::exec()
{
    return QDialog::exec();
}

bool TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT::capturing() const
{
    return m_pad && m_pad->PadConnected();
}

void TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT::FinishCapture()
{
    // Ending the capture on the pad reports its "Ok" back here: that report finds this running.
    if (m_finishing || !m_pad || !m_view)
        return;
    // Must be set before FinishSignature. The nested "Ok" then skips the work here, but
    // PadButtonPressed still turns the close button to "OK" with crOk.
    const ScopedValue finishing(m_finishing, true);
    if (MainWindowServices* window = MainWindow()) {
        if (capturing())
            window->FinishSignature();
        else
            window->RefreshTagesliste();
    }
    // Read only after the capture has been ended above, so that signer and time belong to the
    // finished signature.
    const SignatureData& signature = m_view->signature();
    m_ui->Label_fuer->setText(signature.who());
    m_ui->Label_am_2->setText(signature.when().toString(QStringLiteral("dd.MM.yyyy HH:mm")));
    setWindowTitle(QStringLiteral("Signatur [ ") + m_kundenname + QStringLiteral(" ]"));
    m_ui->Label_Signaturerfassung->hide();
    m_view->show();
}

// Ids other than "Ok" and "Cancel" are ignored. "Cancel" does not run FinishCapture, so the label
// stays visible to carry the abort text.
void TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT::PadButtonPressed(const QString& id)
{
    if (id == QLatin1String("Ok")) {
        m_ui->Button_ErfassungBeenden->setEnabled(false);
        FinishCapture();
        setCloseButton(QStringLiteral("OK"), crOk);
    } else if (id == QLatin1String("Cancel")) {
        // The pad has gone: the capture text would have the desk wait for a signature.
        m_ui->Button_ErfassungBeenden->setEnabled(false);
        m_ui->Label_Signaturerfassung->setText(QStringLiteral(
            "Die Unterschrift wurde am Pad abgebrochen.\n\rDer Besuch ist ohne Unterschrift gespeichert."));
        setCloseButton(QStringLiteral("Abbrechen"), crAbort);
    }
}

void TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT::setCloseButton(const QString& text, int result)
{
    m_ui->Button_Close->setText(text);
    m_result = result;
}

// capturing() is false without a pad, so m_pad needs no check of its own inside the branch.
// Answering no leaves both capture and dialog as they were.
void TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT::CloseClicked()
{
    if (capturing()) {
        if (!AskYesNo(QStringLiteral("Die Signaturerfassung abbrechen?")))
            return;
        m_pad->Disconnect();
        done(crCancel);
        return;
    }
    done(m_result);
}

// QDialog calls this for Escape and for the window's close box, so both get the same question as
// the close button. done() does not call reject(), so there is no loop.
void TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT::reject()
{
    RunAtScreenBoundary([this] { CloseClicked(); });
}
