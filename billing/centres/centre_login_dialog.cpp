/*
 * Asks for customer number and code of a billing centre and, for Srzh, proves them by opening a
 * database connection with them. SetCentre has to run before the dialog is shown, as it sets the
 * labels and the centre that Login branches on. For the other centres Login accepts whatever was
 * typed, and the comparison is left to the caller. A failed connection leaves the dialog open for
 * another try.
 */
#include "billing/centres/centre_login_dialog.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QSqlError>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/verified_tls_driver.h"
#include "data/core/widget_helpers.h"
#include "ui_centre_login_dialog.h"

namespace {
// Where Debian keeps the system's CAs as one file.
const QString kSystemCaFile = QStringLiteral("/etc/ssl/certs/ca-certificates.crt");
} // namespace

// Wraps a DER key as PEM under the label that fits its format; empty when the start does not look
// like either format.
QByteArray PrivateKeyPem(const QByteArray& der)
{
    // SEQUENCE { INTEGER 0, … }: PKCS#8 goes on with the algorithm's SEQUENCE, PKCS#1 with the modulus.
    if (der.size() < 8 || quint8(der[0]) != 0x30)
        return {};
    // Content starts after the tag and one length byte. If that byte's top bit is set, its low
    // seven bits count further length bytes: for 30 82 04 A4 the content starts at 4.
    int at = 2;
    if (quint8(der[1]) & 0x80)
        at += quint8(der[1]) & 0x7f;
    // The size test covers the byte after the version too, which picks the label below.
    if (der.size() < at + 4 || der.mid(at, 3) != QByteArray("\x02\x01\x00", 3))
        return {};
    const char* label = quint8(der[at + 3]) == 0x30 ? "PRIVATE KEY" : "RSA PRIVATE KEY";
    QByteArray pem = QByteArray("-----BEGIN ") + label + "-----\n";
    const QByteArray base64 = der.toBase64();
    // PEM lines hold 64 characters: a 100-byte key gives 136 characters of base64, split 64, 64
    // and 8.
    for (int i = 0; i < base64.size(); i += 64)
        pem += base64.mid(i, 64) + '\n';
    return pem + "-----END " + label + "-----\n";
}

TForm_DLG_ABRECHNUNG_Rechenzentrum_LOGIN::TForm_DLG_ABRECHNUNG_Rechenzentrum_LOGIN(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TForm_DLG_ABRECHNUNG_Rechenzentrum_LOGIN>())
{
    m_ui->setupUi(this);
    m_statusPanel = new QLabel(this);
    m_ui->StatusBar1->addWidget(m_statusPanel, 1);
    m_ui->CheckBox_TransferVO->setChecked(false);
    connect(m_ui->Button_Anmelden, &QPushButton::clicked, this, &TForm_DLG_ABRECHNUNG_Rechenzentrum_LOGIN::Login);
    connect(m_ui->Button_Abbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because unique_ptr needs the complete Ui type to delete it.
TForm_DLG_ABRECHNUNG_Rechenzentrum_LOGIN::~TForm_DLG_ABRECHNUNG_Rechenzentrum_LOGIN() = default;

void TForm_DLG_ABRECHNUNG_Rechenzentrum_LOGIN::SetCentre(CentreKind centre)
{
    m_centre = centre;
    // Indexed by the value of CentreKind, so the order must match the enum and a new centre needs
    // its entry here.
    const char* names[] = {"NOVENTI HealthCare GmbH - SRZH", "die AS-Bremen", "die ARNI"};
    setWindowTitle(QStringLiteral("Anmeldedaten für ") + QString::fromUtf8(names[int(centre)]));
    const CentreContactSettings contact = ReadCentreContactSettings(centre);
    m_ui->Label_RZ_Tel->setText(contact.Phone);
    m_ui->Label_RZ_Webseite->setText(contact.WebSite);
    m_ui->Label_RZ_EMail->setText(contact.EMail);
    m_ui->Label_Benutzername->setText(QStringLiteral("Kundennummer"));
    if (centre == CentreKind::Srzh)
        m_ui->Label_Passwort->setText(QStringLiteral("Zugangscode"));
    // Disabling the box also makes TransferVO() false, even if the caller ticks it.
    m_ui->CheckBox_TransferVO->setEnabled(centre != CentreKind::Srzh);
}

void TForm_DLG_ABRECHNUNG_Rechenzentrum_LOGIN::Login()
{
    if (m_centre == CentreKind::Srzh && !m_connection)
        return;
    ShowStatus(QStringLiteral("Verbindungsaufbau zum Rechenzentrum..."), 10);
    if (m_centre == CentreKind::Srzh) {
        try {
            if (!OpenCentreConnection())
                return;
        } catch (const DataError& e) {
            // Clears the connecting message before the error box appears; returning without
            // accept() keeps the typed data for a retry.
            ShowStatus(QString(), 0);
            ShowError(QStringLiteral("Fehler beim Verbindungsaufbau\n") + e.message());
            return;
        }
    }
    ShowStatus(QStringLiteral("Verbindung hergestellt..."), 150);
    accept();
}

void TForm_DLG_ABRECHNUNG_Rechenzentrum_LOGIN::ShowStatus(const QString& text, int milliseconds)
{
    m_statusPanel->setText(text);
    ProcessMessages();
    if (milliseconds > 0) {
        // A local event loop instead of a sleep, so the window keeps painting while the status is
        // shown.
        QEventLoop pause;
        QTimer::singleShot(milliseconds, &pause, &QEventLoop::quit);
        pause.exec();
    }
}

bool TForm_DLG_ABRECHNUNG_Rechenzentrum_LOGIN::OpenCentreConnection()
{
    // A retry after a failed attempt starts from a closed connection.
    m_connection->close();
    const SrzhConnectionSettings settings = ReadSrzhConnectionSettings();
    // The key lives in a file of an owner-only folder for the moment of the connect only.
    QTemporaryDir keyFolder;
    const QByteArray pem = PrivateKeyPem(QByteArray::fromBase64(settings.ClientKey.toLatin1()));
    QFile key(keyFolder.filePath(QStringLiteral("client-key.pem")));
    // The tests run left to right, so nothing is written without a valid folder and a readable
    // key, and a short write counts as failure.
    if (!keyFolder.isValid() || pem.isEmpty() || !key.open(QIODevice::WriteOnly) || key.write(pem) != pem.size())
        throw DbError(QStringLiteral("Der Client-Schlüssel des Rechenzentrums fehlt oder ist unlesbar."), 0);
    // Closing flushes the buffered bytes, so the driver finds the whole key. The folder vanishes
    // when this function returns or throws, hence the connection has to be opened before that.
    key.close();

    ConnectionParams params;
    params.host = settings.Host;
    params.port = settings.Port;
    params.database = settings.Database;
    // Customer number and code are properties of the connection, never part of an option text.
    params.user = UserName().trimmed();
    // Blanks around a pasted number or code are removed, so "12345 " logs in as "12345".
    params.password = Password().trimmed();
    params.sslKey = key.fileName();
    params.sslCert = settings.ClientCertificateFile;
    params.sslCa = settings.CaFile.isEmpty() ? kSystemCaFile : settings.CaFile;
    // Checks the server's host name too, not only that a trusted CA signed its certificate.
    params.driver = kVerifiedTlsDriver;
    try {
        m_connection->open(params);
    } catch (const DbError& e) {
        // The user sees the driver's own description.
        const QSqlError error = m_connection->database().lastError();
        // The server's own text is preferred; a failure without one falls back to Qt's general
        // text.
        throw DbError(error.databaseText().isEmpty() ? error.text() : error.databaseText(), e.nativeCode());
    }
    return m_connection->isOpen();
}

QString TForm_DLG_ABRECHNUNG_Rechenzentrum_LOGIN::UserName() const
{
    return m_ui->Edit_Benutzername->text();
}

QString TForm_DLG_ABRECHNUNG_Rechenzentrum_LOGIN::Password() const
{
    return m_ui->Edit_Passwort->text();
}

bool TForm_DLG_ABRECHNUNG_Rechenzentrum_LOGIN::TransferVO() const
{
    // A ticked but disabled box counts as no, which is the case for Srzh.
    return m_ui->CheckBox_TransferVO->isEnabled() && m_ui->CheckBox_TransferVO->isChecked();
}

QCheckBox* TForm_DLG_ABRECHNUNG_Rechenzentrum_LOGIN::checkBoxTransferVO() const
{
    return m_ui->CheckBox_TransferVO;
}

QString TForm_DLG_ABRECHNUNG_Rechenzentrum_LOGIN::statusText() const
{
    return m_statusPanel->text();
}
