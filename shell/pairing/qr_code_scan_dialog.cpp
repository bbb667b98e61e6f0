/*
 * Asks the user for their password once more and then puts a pairing code on the panel. A click
 * leads to Button_QRCodeClick, which calls CheckPassword first; that reads the user's row and
 * leaves the administrator flag in m_administrator. Only when both hold is a ZorvQRCode filled
 * with the keys and the login of the active connection.
 */
#include "shell/pairing/qr_code_scan_dialog.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/session/connection_profiles.h"
#include "data/session/password_hash.h"
#include "shell/frames/screen_boundary.h"
#include "shell/pairing/pairing_sql.h"
#include "shell/pairing/zorv_qr_code.h"
#include "ui_qr_code_scan_dialog.h"

TForm_QRCodeScan::TForm_QRCodeScan(const QString& benutzername, const AppPairingKeys& keys, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TForm_QRCodeScan>()), m_benutzername(benutzername), m_keys(keys)
{
    m_ui->setupUi(this);
    m_ui->Memo_QRCodeInfo->setPlainText(
        QStringLiteral("Tragen Sie nachfolgend Ihr Passwort zur Anmeldung an Movanta ein.\n"
                       "Anschließend klicken Sie auf QR-Code generieren.\n"
                       "Nach erfolgreicher Prüfung der Zugriffsberechtigung wird der QR-Code angezeigt.\n"
                       "\n"
                       "Hinweis: Die QR-Code Generierung muss unter dem eigenen Anmeldeaccount erfolgen!\n"
                       "\n"
                       "Achtung: Alles PC's müssen unmittelbar auf die neueste Movanta-Version aktualisierte werden!"));
    m_ui->Edit_Benutzername->setText(m_benutzername);
    m_ui->Edit_Passwort->setFocus();
    connect(m_ui->Button_QRCode, &QPushButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { Button_QRCodeClick(); }); });
    connect(m_ui->Button_Close, &QPushButton::clicked, this, &QDialog::reject);
}

TForm_QRCodeScan::~TForm_QRCodeScan() = default;

bool TForm_QRCodeScan::CheckPassword()
{
    // Cleared first, so a failed check after a passed one leaves no administrator flag behind.
    m_administrator = false;
    // The name is the one given to the constructor, not the text of Edit_Benutzername, so typing
    // there cannot select another account.
    const SqlRows rows = DbConnection::mainOrThrow().select(SqlUserPasswordCheck(), {m_benutzername.trimmed()});
    // No row, several rows and a locked account all fail alike, before the password is looked at.
    if (rows.rows.size() != 1 || rows.value(0, QStringLiteral("gesperrt")).toInt() != 0)
        return false;
    if (!VerifyPassword(m_ui->Edit_Passwort->text().trimmed(), rows.value(0, QStringLiteral("Passwort")).toString()))
        return false;
    m_administrator = rows.value(0, QStringLiteral("IstAdmin")).toInt() == 1;
    return true;
}

void TForm_QRCodeScan::Button_QRCodeClick()
{
    if (!CheckPassword()) {
        ShowError(QStringLiteral("Falsches Passwort oder Account gesperrt!"));
        return;
    }
    // The code carries the database login: the account is checked here as well, not only the button.
    if (!m_administrator) {
        ShowError(QStringLiteral("Der QR-Code für die Movanta APP kann nur von einem Administrator erzeugt werden."));
        return;
    }
    auto* code = new ZorvQRCode(m_ui->Panel_QR_Code);
    // The control gets its own copy of the keys. BuildCodeText advances only that copy, so each
    // new code starts from the same key1.
    code->Key1 = m_keys.key1;
    code->Key2 = m_keys.key2;
    code->Key3 = m_keys.key3;
    const TDBConnection& connection = ActiveConnection();
    code->UserName = connection.User;
    code->Pword = connection.Password;
    code->DBName = connection.Database;
    code->setGeometry(15, 15, 125, 125);
    // The order matters: RenderCode encodes the text that BuildCodeText leaves behind.
    code->BuildCodeText();
    code->RenderCode();
    // Each code gets the same geometry on the panel, so the newest has to be raised above the
    // earlier ones.
    code->raise();
    code->show();
    m_codes << code;
}

QList<ZorvQRCode*> TForm_QRCodeScan::Codes() const
{
    QList<ZorvQRCode*> codes;
    // A QPointer turns null when its control is destroyed; such entries are skipped here and stay
    // in m_codes.
    for (const QPointer<ZorvQRCode>& code : m_codes) {
        if (code)
            codes << code;
    }
    return codes;
}
