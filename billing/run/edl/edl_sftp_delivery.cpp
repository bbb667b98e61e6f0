/*
 * Carries a closed run's output to a data centre through one TSFTPTrans object, whose local and
 * remote folder fields are pointed anew before each transfer. The constructor only notes gaps in
 * the settings, and Connect raises them. Connect also stores the customer number and the
 * prescription choice that CreateRunFolder and Upload build on, so the calls go in that order,
 * once Connect has returned true. Upload gives the transfer object up at its end, so an instance
 * serves a single delivery.
 */
#include "billing/run/edl/edl_sftp_delivery.h"

#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>

#include "billing/centres/centre_login.h"
#include "billing/centres/sftp_rules.h"
#include "billing/centres/sftp_trans.h"
#include "billing/run/billing_run.h"
#include "data/core/dialogs.h"

namespace {
// The literal is decoded as UTF-8 so that its umlauts survive. The centre's name goes at the end,
// so callers break their sentence off just before it.
QString CentreText(const char* text, SftpCentre centre)
{
    return QString::fromUtf8(text) + SftpCentreName(centre);
}
} // namespace

// Collects what is missing instead of raising, so that Connect can name all gaps in one message.
// The transfer object is built even with gaps, as Connect stops before using it.
EdlSftpDelivery::EdlSftpDelivery(BillingRun& run, SftpCentre centre) : m_run(run), m_centre(centre)
{
    const SftpCentreSettings settings = ReadSftpCentreSettings(centre);
    if (settings.Host.trimmed().isEmpty())
        m_missingSettings << QStringLiteral("Server");
    if (settings.UserName.trimmed().isEmpty())
        m_missingSettings << QStringLiteral("Benutzer");
    // Unlike the server and the user name, the password is not trimmed: one made of blanks counts
    // as given.
    if (settings.Password.isEmpty())
        m_missingSettings << QStringLiteral("Passwort");
    // A fingerprint that cannot be parsed is listed as missing too, not only an empty one.
    if (!ParseHostKeyFingerprint(settings.HostKey))
        m_missingSettings << QStringLiteral("Fingerabdruck des Serverschlüssels");
    m_sftp = std::make_unique<TSFTPTrans>(settings.Host, settings.UserName, settings.Password, settings.Port,
                                          settings.HostKey);
}

// The private work folder goes with the transfer object.
EdlSftpDelivery::~EdlSftpDelivery() = default;

// The same error object goes into the hints and is thrown, so both carry one text. The case key is
// empty because the failure concerns the whole run. Callers show their box first, as nothing after
// this call is reached.
void EdlSftpDelivery::fail(const QString& text)
{
    const DataError failure(text);
    m_run.AddFailureHint(failure, {});
    throw failure;
}

bool EdlSftpDelivery::Connect()
{
    // Causes a new attempt cannot mend are named, and the run stops before anything is written.
    if (!m_missingSettings.isEmpty()) {
        const QString text = CentreText("Die Einstellungen für den Server der ", m_centre) +
                             QStringLiteral(" sind unvollständig. Es fehlt: ") +
                             m_missingSettings.join(QStringLiteral(", ")) + QLatin1Char('.');
        ShowError(text);
        fail(text);
    }
    // The branches below ask the transfer object why the test failed, from the specific cause to
    // the general one. Only a failure that is neither a wrong host key nor a refused login offers
    // Retry, since repeating would not change those two.
    const bool connected = m_sftp->TestConnection();
    if (!connected && m_sftp->HostKeyMismatch()) {
        const QString text = CentreText("Der Schlüssel des Servers der ", m_centre) +
                             QStringLiteral(" stimmt nicht mit dem hinterlegten Fingerabdruck überein. Es wurden "
                                            "keine Daten übertragen. Prüfen Sie den Fingerabdruck in den "
                                            "Einstellungen.");
        ShowError(text);
        fail(text);
    }
    if (!connected && m_sftp->LoginRefused()) {
        const QString text = CentreText("Der Server der ", m_centre) +
                             QStringLiteral(" hat die Anmeldung abgelehnt: Benutzername oder Passwort stimmen nicht. "
                                            "Es wurden keine Daten übertragen. Prüfen Sie die Zugangsdaten in den "
                                            "Einstellungen.");
        ShowError(text);
        fail(text);
    }
    if (!connected) {
        const DlgButton answer = Dialogs().message(
            DlgType::Error, QString(), CentreText("Keine Verbindung zum Server der ", m_centre) + QLatin1Char('!'),
            DlgButton::Abort | DlgButton::Retry);
        // Retry leaves without a hint or an exception, so the repeated channel does not start with
        // a failure text.
        if (answer == DlgButton::Retry)
            return false;
        const QString text = QStringLiteral("Abrechnungsdaten wurden nicht übertragen!");
        ShowInfo(text);
        m_run.AddHint(text + QStringLiteral("\r\n"));
        // An exception type of its own lets callers tell the user's Abort from a failed delivery.
        const RunAborted aborted;
        m_run.AddFailureHint(aborted, {});
        throw aborted;
    }
    const std::unique_ptr<QDomDocument> loginData = m_sftp->FetchLoginData();
    // Only a missing file with a refusal text ends here. Without such a text the null pointer goes
    // on to CheckCentreLogin, whose result then decides.
    if (!loginData && !m_sftp->Refusal().isEmpty()) {
        const QString text = m_sftp->Refusal() + QStringLiteral(" Es wurden keine Daten übertragen.");
        ShowError(text);
        fail(text);
    }
    const CentreLoginResult login = CheckCentreLogin(QApplication::activeWindow(), loginData.get(), m_centre,
                                                     m_run.data().billingIk, m_run.data().scannedCaseCount);
    if (!login.ok) {
        const QString text = CentreText("Anmeldung war nicht erfolgreich - kontaktieren Sie bitte die ", m_centre);
        ShowError(text);
        fail(text);
    }
    // Stored only after a successful login. RemoteFolder now names the customer's folder, and
    // CreateRunFolder relies on that, as it sets the local side alone.
    m_customerNo = login.customerNo;
    m_transferPrescriptions = login.transferPrescriptions;
    m_sftp->RemoteFolder = m_customerNo;
    m_sftp->BillingIK = m_run.data().billingIk;
    return true;
}

void EdlSftpDelivery::CreateRunFolder(const QString& localRunFolder)
{
    m_sftp->LocalFolder = localRunFolder;
    if (!m_sftp->CreateRemoteFolder()) {
        const QString text = QStringLiteral("Abrechnungsordner auf dem Server konnte nicht erstellt werden!");
        ShowError(text);
        fail(text);
    }
}

// Works in two passes over the same transfer object: first the "Verordnungen" folder if the user
// asked for it, then the run folder itself. A failure in either pass ends the upload by exception,
// so the success box is reached only when both went through.
void EdlSftpDelivery::Upload(const QString& runFolder, const QString& xmlFile)
{
    const auto hint = [this](const QString& text) { m_run.AddHint(text + QStringLiteral("\r\n")); };
    // The cases are closed by now: the box says so, how to bill them again, and what is left on
    // the server.
    const QString left = QStringLiteral("\n\nDie Verordnungen dieser Abrechnung sind abgeschlossen. Um sie erneut "
                                        "abzurechnen, setzen Sie den Abrechnungslauf unter \"Bisherige "
                                        "Abrechnungen\" zurück.\n") +
                         CentreText("Auf dem Server der ", m_centre) +
                         QStringLiteral(" bleibt der Ordner \"upload/%1/%2\" unvollständig oder leer zurück.")
                             .arg(m_customerNo, QDir(runFolder).dirName());
    // Box and hint both get the closing remarks, so the way to reset the run can still be read in
    // the hints once the box is gone.
    const auto failWithBox = [this, &left](const QString& text) {
        ShowError(text + left);
        fail(text + left);
    };
    if (m_run.clearHints)
        m_run.clearHints();
    hint(CentreText("Dateitransfer zur ", m_centre) + QStringLiteral(" wird gestartet, bitte warten..."));
    QWidget* window = QApplication::activeWindow();
    const QString stamp = QDir(runFolder).dirName();
    const QString prescriptions = QDir(runFolder).filePath(kEdlPrescriptionFolder);
    // The prescriptions before the XML, which names them: an interrupted upload never leaves an XML
    // whose files are missing.
    if (m_transferPrescriptions) {
        hint(QStringLiteral("Transfer der Verordnungen wird gestartet, bitte warten..."));
        // The remote folder takes its name from the last component of LocalFolder, so its parent
        // must be the run's folder here. Customer "4711" and stamp "2024-05-03_10-15-00" give
        // "4711/2024-05-03_10-15-00" with "Verordnungen" below it.
        m_sftp->RemoteFolder = m_customerNo + QLatin1Char('/') + stamp;
        m_sftp->LocalFolder = prescriptions;
        if (!m_sftp->CreateRemoteFolder())
            failWithBox(QStringLiteral("Uplaodordner für Verordnungen auf dem Server konnte nicht erstellt werden!"));
        // A run without scanned prescriptions has nothing to send.
        if (!QDir(prescriptions).isEmpty(QDir::Files) && !m_sftp->UploadFolder(window))
            failWithBox(QStringLiteral("Übertragung der Verordnungen ist fehlgeschlagen"));
        hint(QStringLiteral("Transfer der Verordnungen erfolgreich"));
        hint(QStringLiteral("Temporäre Dateien werden gelöscht, bitte warten..."));
        QDir(prescriptions).removeRecursively();
    }
    // Back to the customer's folder as parent. With the value of the first pass the run folder's
    // name would be appended to itself and the XML would land one level too deep.
    m_sftp->RemoteFolder = m_customerNo;
    m_sftp->LocalFolder = runFolder;
    if (!m_sftp->UploadFolder(window))
        failWithBox(QStringLiteral("Übertragung der Abrechnung ist fehlgeschlagen"));
    // The confirmations stay in the run folder.
    QFile::remove(QDir(runFolder).filePath(xmlFile));
    // Needed for a run whose prescriptions were not transferred, because the branch above has not
    // removed the folder then.
    QDir(prescriptions).removeRecursively();
    // From here m_sftp is null, so neither Connect nor CreateRunFolder nor Upload may be called on
    // this object again.
    m_sftp.reset();
    hint(CentreText("Dateitransfer zur ", m_centre) + QStringLiteral(" beendet..."));
    ShowInfo(QStringLiteral("Abrechnung erfolgreich übertragen!"));
}
