/*
 * Edits or creates one bank account through a dataset whose fields are bound to the form's inputs.
 * LoadKonto opens the dataset and binds the inputs, so it comes before the dialog is shown;
 * Speichern then collects the input, checks it, has it written and closes the dialog. The
 * dataset's state carries the progress between the two: it tells Speichern whether there is
 * anything to write and whether writing succeeded.
 */
#include "customers/contacts/bank_edit_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "customers/record/bank_account.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"
#include "data/dataset/dataset_helpers.h"
#include "data/dataset/field_link.h"
#include "data/domain/domain_records.h"
#include "shell/session/session_context.h"
#include "ui_bank_edit_dialog.h"

TFORM_DLG_KUNDE_BANK_EDIT::TFORM_DLG_KUNDE_BANK_EDIT(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TFORM_DLG_KUNDE_BANK_EDIT>()), m_konto(new Dataset(this))
{
    m_ui->setupUi(this);
    m_konto->setObjectName(QStringLiteral("ADOQuery_Konto"));
    connect(m_ui->BitBtn_Speichern, &QPushButton::clicked, this, &TFORM_DLG_KUNDE_BANK_EDIT::Speichern);
    connect(m_ui->BitBtn_Abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    // The IBAN label has no FieldLink, so it is refreshed by hand, both when a field changes and
    // when the current row does.
    auto showIban = [this] { m_ui->DBText_IBAN->setText(IbanText()); };
    connect(m_konto, &Dataset::fieldChanged, this, showIban);
    connect(m_konto, &Dataset::currentChanged, this, showIban);
}

TFORM_DLG_KUNDE_BANK_EDIT::~TFORM_DLG_KUNDE_BANK_EDIT() = default;

QPushButton* TFORM_DLG_KUNDE_BANK_EDIT::BitBtn_Speichern() const
{
    return m_ui->BitBtn_Speichern;
}

QString TFORM_DLG_KUNDE_BANK_EDIT::IbanText() const
{
    // The field is read only with an open dataset that has a row; before loading, the label simply
    // gets an empty text.
    return m_konto->active() && !m_konto->isEmpty() ? m_konto->fieldByName(QStringLiteral("IBAN")).asString()
                                                    : QString();
}

bool TFORM_DLG_KUNDE_BANK_EDIT::LoadKonto(const QString& bkId, const QString& klmId, int mode,
                                          const QString& displayName, const QString& standort)
{
    // The right is checked before the dataset is touched, so a refusal runs no query and leaves
    // the dataset as it was.
    const SessionContext context = Session();
    // A new account shows only what is typed; a stored one is bank data under the money right.
    if (mode != 1 && !context.may(Right::UseMoneyScreens)) {
        ShowError(QStringLiteral("Bankverbindungen darf nur einsehen, wer die Abrechnung und die Rechnungen öffnen "
                                 "darf. Eine neue Bankverbindung können Sie erfassen."));
        return false;
    }
    m_konto->close();
    // Old fields are dropped before the IBAN field is added, so it cannot end up in the list
    // twice.
    m_konto->clearFields();
    AddIbanField(*m_konto);
    m_konto->setConnection(&context.connection());
    m_konto->setCommandText(SqlBankKonto(bkId, klmId, mode, standort.toInt()).join(QStringLiteral("\r\n")));
    m_konto->open();
    m_konto->fieldByName(QStringLiteral("BLZ")).setDisplayLabel(QStringLiteral("Bankleitzahl"));
    m_konto->fieldByName(QStringLiteral("Kontonummer")).setDisplayLabel(QStringLiteral("Kontonummer"));
    m_konto->fieldByName(QStringLiteral("Kontoinhaber")).setDisplayLabel(QStringLiteral("Kontoinhaber"));
    new FieldLink(m_ui->DBEdit_Kontonummer, m_konto, QStringLiteral("Kontonummer"), this);
    new FieldLink(m_ui->DBEdit_BLZ, m_konto, QStringLiteral("BLZ"), this);
    new FieldLink(m_ui->DBEdit_Kontoinhaber, m_konto, QStringLiteral("Kontoinhaber"), this);
    new FieldLink(m_ui->DBEdit_Beschreibung, m_konto, QStringLiteral("Beschreibung"), this);
    (new FieldLink(m_ui->DBCheckBox_Aktiv, m_konto, QStringLiteral("aktive"), this))->setCheckValues(1, 0);
    setWindowTitle(QStringLiteral("Kontodaten - ") + displayName);
    // The defaults of a new account need the open dataset, and they go in after the inputs are
    // bound.
    if (mode == 1) {
        InitNewBankKonto(*m_konto, klmId, standort.toInt(), displayName);
        m_ui->DBEdit_Kontonummer->setFocus();
    }
    // Set explicitly, so the label is right even if loading raised neither of the connected
    // signals.
    m_ui->DBText_IBAN->setText(IbanText());
    return m_konto->active();
}

void TFORM_DLG_KUNDE_BANK_EDIT::Speichern()
{
    // Neither editing nor inserting means there is nothing to write, which counts as success.
    if (m_konto->state() != DatasetState::Edit && m_konto->state() != DatasetState::Insert) {
        accept();
        return;
    }
    // Brings input still pending in the controls into the record; the required-field check and the
    // comparison below would otherwise judge old values.
    m_konto->updateRecord();
    if (!CheckRequiredFields(m_konto,
                             {QStringLiteral("Kontonummer"), QStringLiteral("BLZ"), QStringLiteral("Kontoinhaber")}))
        return;
    // Only an existing account can skip the write. A new one in Insert state goes on to be saved
    // even if the user kept the defaults.
    if (m_konto->state() == DatasetState::Edit && !IsRecordModified(m_konto)) {
        accept();
        return;
    }
    // A DataError keeps the dialog open with the input in place, so the user can correct it and
    // try again; other exceptions pass through to the caller.
    try {
        (void)SaveBankKonto(Session(), *m_konto);
    } catch (const DataError& error) {
        ShowError(error.message());
        return;
    }
    // The call's result is ignored and the dataset state decides: unless it is back in Browse, the
    // dialog stays open.
    if (m_konto->state() == DatasetState::Browse)
        accept();
}
