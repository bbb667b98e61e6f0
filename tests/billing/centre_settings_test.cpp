// The data centres' settings as movanta-admin writes them: secrets only from standard input,
// into the owner-only settings file, read back by the billing.
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include "billing/centres/centre_settings.h"
#include "data/core/registry.h"
#include "support/qstring_print.h"
#include "support/text.h"

namespace {

int Admin(const QStringList& arguments, const QByteArray& input = {})
{
    QProcess admin;
    admin.start(S(MOVANTA_ADMIN_PROGRAM), arguments);
    EXPECT_TRUE(admin.waitForStarted());
    admin.write(input);
    admin.closeWriteChannel();
    admin.waitForFinished();
    return admin.exitStatus() == QProcess::NormalExit ? admin.exitCode() : -1;
}

TEST(CentreSettings, AdminTakesSecretsFromStandardInputOnly)
{
    const QString md5 = S("ssh-rsa 2048 65:7f:88:d7:6d:f0:21:b9:63:86:1e:23:e1:8a:90:04");
    ASSERT_EQ(Admin({S("write-sftp-centre"), S("AS-Berlin"), S("sftp.as.example"), S("2222"), md5, S("K-Berlin")},
                    "Ber\"lin;pw 12\n"),
              0);
    ASSERT_EQ(Admin({S("write-sftp-centre"), S("ARNI"), S("arni.example"), S("22"), S("SHA256:abc"), S("K-Arni")},
                    "arni-pw\n"),
              0);
    const SftpCentreSettings berlin = ReadSftpCentreSettings(SftpCentre::AsBerlin);
    EXPECT_EQ(berlin.Host, S("sftp.as.example"));
    EXPECT_EQ(berlin.Port, 2222);
    EXPECT_EQ(berlin.HostKey, md5);
    EXPECT_EQ(berlin.UserName, S("K-Berlin"));
    EXPECT_EQ(berlin.Password, S("Ber\"lin;pw 12"));
    // AS-Bremen reaches the same server with an account of its own.
    const SftpCentreSettings bremen = ReadSftpCentreSettings(SftpCentre::AsBremen);
    EXPECT_EQ(bremen.Host, S("sftp.as.example"));
    EXPECT_EQ(bremen.UserName, QString());
    EXPECT_EQ(ReadSftpCentreSettings(SftpCentre::Arni).Host, S("arni.example"));

    ASSERT_EQ(Admin({S("write-srzh"), S("srzh.example"), S("3307"), S("srzh"), S("--ca"), S("/etc/srzh-ca.pem")},
                    "MIIBOgIBAAJBAL\n"),
              0);
    const SrzhConnectionSettings srzh = ReadSrzhConnectionSettings();
    EXPECT_EQ(srzh.Host, S("srzh.example"));
    EXPECT_EQ(srzh.Port, 3307);
    EXPECT_EQ(srzh.Database, S("srzh"));
    EXPECT_EQ(srzh.ClientKey, S("MIIBOgIBAAJBAL"));
    EXPECT_EQ(srzh.CaFile, S("/etc/srzh-ca.pem"));

    ASSERT_EQ(
        Admin({S("write-centre-contact"), S("SRZH"), S("0208 1234"), S("www.srzh.example"), S("rz@srzh.example")}), 0);
    EXPECT_EQ(ReadCentreContactSettings(CentreKind::Srzh).WebSite, S("www.srzh.example"));

    const struct {
        QStringList arguments;
        QByteArray input;
    } refused[] = {
        {{S("write-setting"), S("Abrechnung\\Rechenzentren\\ARNI"), S("Passwort"), S("auf-der-Befehlszeile")}, {}},
        {{S("write-setting"), S("Abrechnung\\Rechenzentren\\SRZH"), S("ClientKey"), S("AAAA")}, {}},
        // Spelled otherwise, the settings layer finds the same keys.
        {{S("write-setting"), S("Abrechnung/Rechenzentren/ARNI"), S("Passwort"), S("auf-der-Befehlszeile")}, {}},
        {{S("write-setting"), S("\\Abrechnung\\\\Rechenzentren\\ARNI\\"), S("passwort"), S("x")}, {}},
        {{S("write-setting"), S("Abrechnung"), S("Rechenzentren/SRZH/ClientKey"), S("AAAA")}, {}},
        {{S("write-srzh"), S("srzh.example"), S("3307"), S("srzh")}, "kein Base64!\n"},
        {{S("write-sftp-centre"), S("AS-Hamburg"), S("h"), S("22"), md5, S("K")}, "pw\n"},
        {{S("write-sftp-centre"), S("ARNI"), S("h"), S("0"), md5, S("K")}, "pw\n"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.arguments.join(u' ').toStdString());
        EXPECT_NE(Admin(r.arguments, r.input), 0);
    }
    EXPECT_EQ(ReadSftpCentreSettings(SftpCentre::Arni).Password, S("arni-pw"));
    EXPECT_EQ(ReadSrzhConnectionSettings().ClientKey, S("MIIBOgIBAAJBAL"));
    EXPECT_EQ(QFile(RegistryFilePath()).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

} // namespace
