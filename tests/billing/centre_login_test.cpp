// The data-centre login: what the dialog shows per centre, and the SRZH connection it opens over
// TLS to a real server (a second MariaDB instance with certificates made by the test).
#include <QCheckBox>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSqlError>

#include <gtest/gtest.h>

#include "billing/centres/centre_login.h"
#include "billing/centres/centre_login_dialog.h"
#include "billing/centres/centre_settings.h"
#include "data/core/db_connection.h"
#include "srzh_centre_fixture.h"
#include "support/preset_dialogs.h"
#include "support/qstring_print.h"
#include "support/test_environment.h"
#include "support/text.h"

namespace {

QString LabelText(const QDialog& dialog, const char* name)
{
    const auto* label = dialog.findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : S("<fehlt>");
}

void Type(QDialog& dialog, const QString& customer, const QString& code)
{
    dialog.findChild<QLineEdit*>(S("Edit_Benutzername"))->setText(customer);
    dialog.findChild<QLineEdit*>(S("Edit_Passwort"))->setText(code);
}

TEST(CentreLoginDialog, ShowsEachCentreItsLabelsAndContact)
{
    ASSERT_TRUE(WriteCentreContactSettings(CentreKind::Arni,
                                           {S("0421 123456"), S("www.arni.example"), S("info@arni.example")}));
    const struct {
        CentreKind centre;
        const char* caption;
        const char* codeLabel;
        bool prescriptions;
        const char* phone;
    } cases[] = {
        {CentreKind::Srzh, "Anmeldedaten für NOVENTI HealthCare GmbH - SRZH", "Zugangscode", false, ""},
        {CentreKind::AsBremen, "Anmeldedaten für die AS-Bremen", "Passwort", true, ""},
        {CentreKind::Arni, "Anmeldedaten für die ARNI", "Passwort", true, "0421 123456"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        TForm_DLG_ABRECHNUNG_Rechenzentrum_LOGIN dialog;
        EXPECT_FALSE(dialog.checkBoxTransferVO()->isChecked());
        // The caller may tick it before showing; SRZH never takes the prescriptions along.
        dialog.checkBoxTransferVO()->setChecked(true);
        dialog.SetCentre(c.centre);
        EXPECT_EQ(dialog.windowTitle(), S(c.caption));
        EXPECT_EQ(LabelText(dialog, "Label_Benutzername"), S("Kundennummer"));
        EXPECT_EQ(LabelText(dialog, "Label_Passwort"), S(c.codeLabel));
        EXPECT_EQ(dialog.checkBoxTransferVO()->isEnabled(), c.prescriptions);
        EXPECT_EQ(dialog.TransferVO(), c.prescriptions);
        EXPECT_EQ(LabelText(dialog, "Label_RZ_Tel"), S(c.phone));
        if (c.centre == CentreKind::Arni) {
            EXPECT_EQ(LabelText(dialog, "Label_RZ_EMail"), S("info@arni.example"));
            Type(dialog, S("K1001"), S("geheim"));
            EXPECT_TRUE(KeepWidgetPicture(dialog, S("billing-centre-login.png"), QSize(470, 330)));
            // The SFTP centres' dialog checks nothing itself: the caller compares the login file.
            dialog.Login();
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        }
    }
}

TEST(CentreLoginDialog, ComparesTheTypedDataWithTheLoginFile)
{
    QDomDocument loginData;
    ASSERT_TRUE(loginData.setContent(
        QByteArray("<Zugangsdaten><Mandant IK=\"260000011\"><Zugang Name=\"K-1001\" Passwort=\"abc\"/></Mandant>"
                   "<Mandant IK=\"260000011\"><Zugang Name=\"K 2\" Passwort=\"def\"/></Mandant></Zugangsdaten>")));
    const struct {
        const char* name;
        bool withFile;
        int answer;
        const char* customer;
        const char* code;
        int scanned;
        CentreLoginResult expected;
        bool dialogShown;
    } cases[] = {
        {"match", true, QDialog::Accepted, " K-1001 ", " abc", 2, {true, S("K-1001"), true}, true},
        {"no scans", true, QDialog::Accepted, "K-1001", "abc", 0, {true, S("K-1001"), false}, true},
        {"wrong code", true, QDialog::Accepted, "K-1001", "abd", 1, {false, {}, true}, true},
        {"not a folder name", true, QDialog::Accepted, "K 2", "def", 0, {false, {}, false}, true},
        {"cancelled", true, QDialog::Rejected, "K-1001", "abc", 0, {false, {}, false}, true},
        {"no login file", false, QDialog::Accepted, "K-1001", "abc", 0, {false, {}, false}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool shown = false;
        PresetModal<TForm_DLG_ABRECHNUNG_Rechenzentrum_LOGIN>([&](TForm_DLG_ABRECHNUNG_Rechenzentrum_LOGIN& dialog) {
            shown = true;
            EXPECT_EQ(dialog.windowTitle(), S("Anmeldedaten für die AS-Bremen"));
            Type(dialog, S(c.customer), S(c.code));
            return c.answer;
        });
        const CentreLoginResult result = CheckCentreLogin(nullptr, c.withFile ? &loginData : nullptr,
                                                          SftpCentre::AsBerlin, S("260000011"), c.scanned);
        PresetModal<TForm_DLG_ABRECHNUNG_Rechenzentrum_LOGIN>({});
        EXPECT_EQ(shown, c.dialogShown);
        EXPECT_EQ(result.ok, c.expected.ok);
        EXPECT_EQ(result.customerNo, c.expected.customerNo);
        EXPECT_EQ(result.transferPrescriptions, c.expected.transferPrescriptions);
    }
}

// Logs in with the settings; answers whether the dialog closed with OK, and the boxes it showed.
bool LoginToSrzh(DbConnection& connection, const SrzhConnectionSettings& settings, const QString& customer,
                 const QString& code, std::vector<QString>* boxes = nullptr)
{
    EXPECT_TRUE(WriteSrzhConnectionSettings(settings));
    PresetDialogs dialogs;
    TForm_DLG_ABRECHNUNG_Rechenzentrum_LOGIN dialog;
    dialog.SetCentre(CentreKind::Srzh);
    dialog.SetCentreConnection(&connection);
    Type(dialog, customer, code);
    dialog.Login();
    if (boxes)
        *boxes = dialogs.texts();
    return dialog.result() == QDialog::Accepted;
}

TEST_F(SrzhCentre, OpensTheCentreConnectionOverVerifiedTls)
{
    ASSERT_TRUE(LoginToSrzh(m_connection, m_settings, S("  K1001 "), S(" Z-7;x\"1  ")));
    ASSERT_TRUE(m_connection.isOpen());
    EXPECT_NE(m_connection
                  .scalar(S("SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS "
                            "WHERE VARIABLE_NAME = 'Ssl_cipher'"))
                  .toString(),
              QString());
    EXPECT_EQ(m_connection.scalar(S("SELECT CURRENT_USER()")).toString(), S("K1001@%"));
}

TEST_F(SrzhCentre, RefusesWrongCodesAndForeignCertificates)
{
    const struct {
        const char* name;
        QString code;
        QString caFile;
        QString keyBase64;
        const char* message;
    } cases[] = {
        {"wrong code", S("Z-7;x\"2"), {}, {}, "Access denied for user 'K1001'"},
        // A ";" in the code cannot switch the checks off: it is no option text.
        {"code with options", S("x;SSLVERIFY=NO;PWD=Z-7;x\"1"), {}, {}, "Access denied for user 'K1001'"},
        {"server certificate of another CA", S("Z-7;x\"1"), s_server->file(S("other-ca.pem")), {}, "certificate"},
        {"no client key", S("Z-7;x\"1"), {}, S("AAAA"), "Client-Schlüssel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SrzhConnectionSettings good = m_settings;
        if (!c.caFile.isEmpty())
            m_settings.CaFile = c.caFile;
        if (!c.keyBase64.isEmpty())
            m_settings.ClientKey = c.keyBase64;
        std::vector<QString> boxes;
        EXPECT_FALSE(LoginToSrzh(m_connection, m_settings, S("K1001"), c.code, &boxes));
        EXPECT_FALSE(m_connection.isOpen());
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].startsWith(S("Fehler beim Verbindungsaufbau\n"))) << boxes[0].toStdString();
        EXPECT_TRUE(boxes[0].contains(S(c.message), Qt::CaseInsensitive)) << boxes[0].toStdString();
        m_settings = good;
    }
    // The same server with its own CA: the refusals came from the cases, not from the server.
    EXPECT_TRUE(LoginToSrzh(m_connection, m_settings, S("K1001"), S("Z-7;x\"1")));
}

TEST_F(SrzhCentre, RefusesACertificateOfTheTrustedCaForAnotherHost)
{
    // Both certificates come from the CA the settings trust: only the name they give tells them apart.
    const struct {
        const char* served;
        bool opens;
    } cases[] = {{"elsewhere", false}, {"host", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.served);
        ASSERT_TRUE(s_server->serveCertificate(S(c.served))) << s_server->problem().toStdString();
        std::vector<QString> boxes;
        EXPECT_EQ(LoginToSrzh(m_connection, m_settings, S("K1001"), S("Z-7;x\"1"), &boxes), c.opens);
        EXPECT_EQ(m_connection.isOpen(), c.opens);
        if (c.opens) {
            EXPECT_EQ(m_connection.scalar(S("SELECT CURRENT_USER()")).toString(), S("K1001@%"));
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].startsWith(S("Fehler beim Verbindungsaufbau\n"))) << boxes[0].toStdString();
        EXPECT_TRUE(boxes[0].contains(S("certificate"), Qt::CaseInsensitive)) << boxes[0].toStdString();
    }
}

TEST(CentreKeys, PemOfTheDerKeyForms)
{
    EXPECT_EQ(PrivateKeyPem(QByteArray::fromHex("3003020100")), QByteArray());
    EXPECT_TRUE(PrivateKeyPem(QByteArray::fromHex("300d020100020101020101020101"))
                    .startsWith("-----BEGIN RSA PRIVATE KEY-----\nMA0CAQACAQECAQECAQE=\n"));
    EXPECT_TRUE(PrivateKeyPem(QByteArray::fromHex("300e0201003009020101020101020101"))
                    .startsWith("-----BEGIN PRIVATE KEY-----\n"));
    EXPECT_EQ(PrivateKeyPem(QByteArray("kein Schlüssel")), QByteArray());
}

} // namespace
