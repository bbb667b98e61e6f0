/*
 * Lets one person sign once on the pad for a whole list of billing cases and attaches that
 * signature to the provided stage of each. The caller sets the mode, which fills the signer list,
 * and the cases. Starting the pad writes the chosen signer's names into the main window's pending
 * request, and the signature id found in that request later is what gets displayed and saved. The
 * pad screen remembered at the start, not the mode, decides at saving in which role the signature
 * counts.
 */
#include "billing/run/signatures/billing_signature_dialog.h"

#include <QHeaderView>
#include <QStringList>

#include "billing/cases/case_data.h"
#include "billing/run/signatures/billing_signature_sql.h"
#include "components/signature/signature_control.h"
#include "components/signature/signature_request.h"
#include "components/signature/signature_view.h"
#include "components/signature/zorv_dev_signature.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"
#include "ui_billing_signature_dialog.h"

TFORM_DLG_DIGITALE_SIGNATUR_UEL_LEB::TFORM_DLG_DIGITALE_SIGNATUR_UEL_LEB(DbConnection& db, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TFORM_DLG_DIGITALE_SIGNATUR_UEL_LEB>()), m_db(db),
      m_view(new SignatureView)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The view is created without a parent; adding it to the panel's layout gives it one, and the
    // panel then deletes it. The layout comes from the form, so setupUi has to run first.
    m_ui->Panel_Signatur->layout()->addWidget(m_view);
    m_view->hide();
    QTableWidget* grid = m_ui->ZorvDevDbGrid1;
    grid->setColumnCount(3);
    grid->setHorizontalHeaderLabels({QStringLiteral("Verordnung"), QStringLiteral("Kunde"), QStringLiteral("TN bis")});
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    connect(m_ui->BitBtn_StartSignatur, &QPushButton::clicked, this, [this] { StartSignatureClick(); });
    connect(m_ui->BitBtn_Save, &QPushButton::clicked, this, [this] { SaveClick(); });
    connect(m_ui->BitBtn_Close, &QPushButton::clicked, this, &QDialog::reject);
    // The main window reaches the open dialog through this pointer to pass on the pad's buttons;
    // the destructor takes it back so that no deleted dialog is called.
    if (MainWindowServices* window = MainWindow())
        window->SetFormSignaturUelLeb(this);
}

TFORM_DLG_DIGITALE_SIGNATUR_UEL_LEB::~TFORM_DLG_DIGITALE_SIGNATUR_UEL_LEB()
{
    if (MainWindowServices* window = MainWindow())
        window->SetFormSignaturUelLeb(nullptr);
}

void TFORM_DLG_DIGITALE_SIGNATUR_UEL_LEB::DisconnectPad()
{
    // Without a main window, a pad or a connection there is nothing to do, so this may be called
    // repeatedly, as showing and closing the dialog do.
    if (MainWindowServices* window = MainWindow()) {
        if (TZorvDevSignature* pad = window->ZorvDevSignature(); pad && pad->PadConnected())
            pad->Disconnect();
    }
}

void TFORM_DLG_DIGITALE_SIGNATUR_UEL_LEB::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    DisconnectPad();
}

// Qt leads accept, reject, Escape and the window's close button through done, so the pad is
// released here whichever way the dialog ends.
void TFORM_DLG_DIGITALE_SIGNATUR_UEL_LEB::done(int result)
{
    DisconnectPad();
    QDialog::done(result);
}

void TFORM_DLG_DIGITALE_SIGNATUR_UEL_LEB::SetMode(int mode)
{
    m_mode = mode;
    // Only mode 1 means the course leader; any other value is handled as the provider.
    const bool leader = mode == 1;
    setWindowTitle(QStringLiteral("Bestätigung der Übungsveranstaltungen durch den ") +
                   (leader ? QStringLiteral("Übungsleiter") : QStringLiteral("Leistungserbringer")));
    m_ui->GroupBox_Mitarbeiter->setTitle(leader ? QStringLiteral(" Übungsleiter ")
                                                : QStringLiteral(" Mitarbeiter / Leistungserbringer "));
    QComboBox* box = m_ui->DBLookupComboBox_MA_Kursleiter;
    box->clear();
    const SqlRows signers = m_db.select(leader ? SqlCourseLeaders() : SqlProviderUsers());
    for (const QVariantList& row : signers.rows) {
        // VoNa: surname, comma, first name; the names themselves go to the pad.
        box->addItem(row.value(1).toString() + QStringLiteral(", ") + row.value(2).toString(), row.value(0));
        // The entry carries the signer's id in its normal data and the names in the next role,
        // surname first. StartSignatureClick reads them by that position, because the shown text
        // could not be split reliably if a name contained a comma.
        box->setItemData(box->count() - 1, QStringList{row.value(1).toString(), row.value(2).toString()},
                         Qt::UserRole + 1);
    }
    // Qt selects the first entry added to an empty box. Resetting to -1 makes the user choose, and
    // StartSignatureClick refuses to start without a choice.
    box->setCurrentIndex(-1);
}

void TFORM_DLG_DIGITALE_SIGNATUR_UEL_LEB::SetCases(std::vector<SignatureCase> cases)
{
    // Saving works from this list, not from the grid, which only displays it. A later call
    // replaces both.
    m_cases = std::move(cases);
    QTableWidget* grid = m_ui->ZorvDevDbGrid1;
    grid->setRowCount(static_cast<int>(m_cases.size()));
    for (int i = 0; i < grid->rowCount(); ++i) {
        const SignatureCase& c = m_cases[static_cast<size_t>(i)];
        // The grid owns its items and deletes the one an earlier call left in the cell.
        grid->setItem(i, 0, new QTableWidgetItem(c.rezeptId));
        grid->setItem(i, 1, new QTableWidgetItem(c.kunde));
        grid->setItem(i, 2, new QTableWidgetItem(c.provision.arDatum.date().toString(QStringLiteral("dd.MM.yyyy"))));
    }
}

void TFORM_DLG_DIGITALE_SIGNATUR_UEL_LEB::StartSignatureClick()
{
    QComboBox* box = m_ui->DBLookupComboBox_MA_Kursleiter;
    if (box->currentIndex() < 0) {
        ShowHint(QStringLiteral("Übungsleiter bzw. Mitarbeiter auswählen!"));
        return;
    }
    MainWindowServices* window = MainWindow();
    if (!window)
        return;
    // Clearing comes before the names are filled in; the other way round it would act on the new
    // request.
    if (Session().signaturesOn)
        window->ClearSignatureRequest();
    const QStringList names = box->currentData(Qt::UserRole + 1).toStringList();
    // A reference to the main window's own request, so the lines below change what the pad is
    // started with.
    ZorvDevDSData& request = window->PendingSignature();
    // Kept for SaveClick. Until the pad has been started once it is spsNone, and saving then does
    // nothing.
    m_padScreen = m_mode == 1 ? TZorvDevSigPadGUI::spsUEL : TZorvDevSigPadGUI::spsLEB;
    if (m_mode == 1) {
        request.UEL_Nachname = names.value(0);
        request.UEL_Vorname = names.value(1);
    } else {
        request.LEB_Nachname = names.value(0);
        request.LEB_Vorname = names.value(1);
    }
    request.Leistungsart = QStringLiteral("Durchführung der Übungsveranstaltungen");
    request.SigPadGUI = m_padScreen;
    (void)window->StartSignaturePad(m_padScreen);
}

void TFORM_DLG_DIGITALE_SIGNATUR_UEL_LEB::SignaturePadButton(const QString& id)
{
    if (id == QLatin1String("Cancel")) {
        reject();
        return;
    }
    if (id != QLatin1String("Ok"))
        return;
    // The main window has stored the signature and keeps its id.
    MainWindowServices* window = MainWindow();
    const QString signaturId = window ? window->PendingSignature().Signatur_ID : QString();
    if (signaturId.isEmpty())
        return;
    // The view appears only if the stored signature could be loaded; otherwise it is hidden, even
    // when an earlier one was showing.
    m_view->setVisible(m_view->loadText(LoadBillingSignatureData(m_db, signaturId)));
}

void TFORM_DLG_DIGITALE_SIGNATUR_UEL_LEB::SaveClick()
{
    MainWindowServices* window = MainWindow();
    const QString signaturId = window ? window->PendingSignature().Signatur_ID : QString();
    // Nothing captured yet: saving ends without a message and the dialog stays open.
    if (signaturId.isEmpty())
        return;
    // The role follows the screen the signature was made on, so a mode set afterwards does not
    // turn a leader's signature into a provider's.
    BillingSigner signer = BillingSigner::CourseLeader;
    if (m_padScreen == TZorvDevSigPadGUI::spsLEB)
        signer = BillingSigner::Provider;
    else if (m_padScreen != TZorvDevSigPadGUI::spsUEL)
        return;
    std::vector<ShownSignatureCase> shown;
    shown.reserve(m_cases.size());
    for (const SignatureCase& c : m_cases)
        shown.push_back({c.rezeptId, c.standort, c.provision});
    // Each case as the list showed it, or it is left out: the signature confirms that stage's
    // exercises. A failing server stores nothing.
    std::vector<ShownSignatureCase> changed;
    try {
        // Returns the cases that were left out; an empty result means that every case got the
        // signature.
        changed = AttachBillingSignature(m_db, signer, signaturId, shown);
    } catch (const DataError& e) {
        // The dialog stays open and the request keeps its signature id, so the user can save again
        // without signing anew.
        ShowError(QStringLiteral("Die Unterschrift wurde nicht gespeichert.\n\n") + e.message());
        return;
    }
    // With 5 cases shown and 2 returned as changed, the message counts 3.
    const QString stored = QStringLiteral("Die Unterschrift wurde zu %1 bereitgestellten Verordnungen gespeichert.")
                               .arg(shown.size() - changed.size());
    if (changed.empty()) {
        ShowInfo(stored);
        return;
    }
    QStringList names;
    for (const ShownSignatureCase& c : changed)
        names << c.rezeptId;
    ShowWarning(stored +
                QStringLiteral("\n\nDie Abrechnungsdaten dieser Verordnungen wurden inzwischen an einem anderen "
                               "Arbeitsplatz geändert, ihnen wurde die Unterschrift nicht zugeordnet: ") +
                names.join(QStringLiteral(", ")) + QStringLiteral(". Bitte aktualisieren Sie die Anzeige."));
}

// This and the following accessors hand out widgets the form owns: callers must not delete them,
// and the pointers end with the dialog.
QComboBox* TFORM_DLG_DIGITALE_SIGNATUR_UEL_LEB::DBLookupComboBox_MA_Kursleiter() const
{
    return m_ui->DBLookupComboBox_MA_Kursleiter;
}
QTableWidget* TFORM_DLG_DIGITALE_SIGNATUR_UEL_LEB::ZorvDevDbGrid1() const
{
    return m_ui->ZorvDevDbGrid1;
}
QPushButton* TFORM_DLG_DIGITALE_SIGNATUR_UEL_LEB::BitBtn_StartSignatur() const
{
    return m_ui->BitBtn_StartSignatur;
}
QPushButton* TFORM_DLG_DIGITALE_SIGNATUR_UEL_LEB::BitBtn_Save() const
{
    return m_ui->BitBtn_Save;
}
QPushButton* TFORM_DLG_DIGITALE_SIGNATUR_UEL_LEB::BitBtn_Close() const
{
    return m_ui->BitBtn_Close;
}
