// Delivery to an SFTP data centre against a real OpenSSH server: what arrives where, what a wrong
// host key, a refused file or an unsafe name leave behind, and where the password never shows.
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "billing/centres/centre_settings.h"
#include "billing/centres/sftp_rules.h"
#include "billing/centres/sftp_trans.h"
#include "data/core/db_connection.h"
#include "data/core/scope_guard.h"
#include "sftp_test_server.h"
#include "support/descriptors.h"
#include "support/qstring_print.h"
#include "support/test_database.h"
#include "support/text.h"

namespace {

// A file that cannot be opened yields "<fehlt>", which keeps it apart from an empty one. Two
// missing files would compare equal, so the upload test checks the names that arrived before it
// compares contents.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<fehlt>");
}

// ASSERT_TRUE needs a function returning void, and it leaves only this function: the caller runs
// on after a failure, though the test is marked as failed.
void WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

// The settings are taken apart here, so a test that needs another host key changes its own copy of
// them before the call.
std::unique_ptr<TSFTPTrans> Transfer(const SftpCentreSettings& s)
{
    return std::make_unique<TSFTPTrans>(s.Host, s.UserName, s.Password, s.Port, s.HostKey);
}

// Wrappers in front of the OpenSSH tools on PATH note every command line the delivery starts.
class CommandLines {
public:
    // Works only for tools started by name through PATH, and PATH belongs to the whole process.
    // The object therefore has to exist before the first tool starts and outlive the last one.
    CommandLines() : m_oldPath(qgetenv("PATH"))
    {
        for (const char* tool : {"sftp", "ssh", "ssh-keyscan", "ssh-keygen"}) {
            const QString wrapper = m_dir.filePath(QLatin1String(tool));
            // The script appends its own path and arguments to the log, then exec replaces it with
            // the real tool, which keeps the arguments, channels and exit code. The full /usr/bin
            // path is needed because a bare name would find the wrapper again. QString::arg fills
            // %1 and %2 and leaves the %s for printf.
            WriteFile(wrapper, S("#!/bin/sh\nprintf '%s\\n' \"$0 $*\" >> \"%1\"\nexec /usr/bin/%2 \"$@\"\n")
                                   .arg(log(), QLatin1String(tool))
                                   .toUtf8());
            // Without the execute bit the search through PATH would pass over the wrapper, and the
            // real tool would run unrecorded.
            QFile::setPermissions(wrapper, QFile::ReadOwner | QFile::ExeOwner);
        }
        qputenv("PATH", QFile::encodeName(m_dir.path()) + ':' + m_oldPath);
    }
    // The destructor body runs before m_dir is removed, so PATH never points at a deleted folder.
    ~CommandLines() { qputenv("PATH", m_oldPath); }
    QString log() const { return m_dir.filePath(S("commands.log")); }
    QByteArray lines() const { return FileBytes(log()); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};

// One server serves the whole suite. Its log keeps growing, so tests look only at the part added
// since they began, and nothing here empties its upload folder, so each uploading test takes a
// customer name of its own.
class SftpDelivery : public ::testing::Test {
public:
    static void SetUpTestSuite() { s_server = new SftpTestServer; }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }

protected:
    // A fatal failure here makes GoogleTest skip the test body, so a server that did not start is
    // reported by its problem text and not by a series of failed transfers.
    void SetUp() override { ASSERT_EQ(s_server->problem(), QString()); }
    static SftpTestServer& server() { return *s_server; }

    // A local run folder with confirmations, the XML and a sub-folder that is not uploaded.
    QString makeRun(const QStringList& files)
    {
        const QString run = m_local.filePath(S("2024-03-05_14-07-09"));
        // mkpath makes the run folder and the sub-folder in one go. The sub-folder stays empty and
        // must not turn up among the uploaded names.
        QDir().mkpath(run + S("/Verordnungen"));
        for (const QString& f : files)
            WriteFile(run + u'/' + f, (f + S(" Inhalt ")).toUtf8().repeated(500));
        return run;
    }

    QTemporaryDir m_local;

private:
    static SftpTestServer* s_server;
};
SftpTestServer* SftpDelivery::s_server = nullptr;

TEST_F(SftpDelivery, UploadsTheRunIntoTheCustomerFolderItCreatesFirst)
{
    CommandLines commands;
    // The XML stands between the confirmations on purpose: the order expected below has to come
    // from the transfer, not from the order of creation.
    const QString run = makeRun({S("ZRW_0000000001.PDF"), S("abrechnung.xml"), S("ZRW_0000000002.PDF")});
    std::vector<std::tuple<int, int, QString>> shown;
    QString work;
    const qsizetype logBefore = server().log().size();
    {
        auto sftp = Transfer(server().settings());
        QObject::connect(sftp.get(), &TSFTPTrans::uploadProgress, [&](int position, int maximum, const QString& file) {
            shown.emplace_back(position, maximum, file);
        });
        // Noted while the transfer lives, because its removal can be checked only after the inner
        // block has destroyed the object.
        work = sftp->WorkFolder();
        ASSERT_TRUE(sftp->TestConnection());
        sftp->RemoteFolder = S("K-4711_a.1");
        sftp->LocalFolder = run;
        // Proves that the customer folder is made by the next call and is not left from elsewhere.
        ASSERT_FALSE(QDir(server().uploadFolder() + S("/K-4711_a.1")).exists());
        ASSERT_TRUE(sftp->CreateRemoteFolder());
        ASSERT_TRUE(sftp->UploadFolder());
    }
    const QString remote = server().uploadFolder() + S("/K-4711_a.1/2024-03-05_14-07-09/");
    QStringList arrived = QDir(remote).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // The sort is case-sensitive, so "ZRW_" comes before "abrechnung.xml".
    arrived.sort();
    EXPECT_EQ(arrived, (QStringList{S("ZRW_0000000001.PDF"), S("ZRW_0000000002.PDF"), S("abrechnung.xml")}));
    for (const QString& f : {S("ZRW_0000000001.PDF"), S("ZRW_0000000002.PDF"), S("abrechnung.xml")})
        EXPECT_EQ(FileBytes(remote + f), FileBytes(run + u'/' + f)) << f.toStdString();
    // The XML last: an interrupted upload never leaves it without its confirmations.
    const std::vector<std::tuple<int, int, QString>> expected{
        {1, 3, S("ZRW_0000000001.PDF")}, {2, 3, S("ZRW_0000000002.PDF")}, {3, 3, S("abrechnung.xml")}};
    EXPECT_EQ(shown, expected);
    EXPECT_FALSE(QFileInfo::exists(work));
    // One login for the whole run, over the shared connection.
    EXPECT_EQ(server().log().mid(logBefore).count(
                  QByteArray(QByteArray("Accepted password for ") + server().settings().UserName.toUtf8())),
              1);
    const QByteArray lines = commands.lines();
    // Shows that the wrappers were really used; without it the password check below would also
    // pass on an empty record.
    EXPECT_TRUE(lines.contains("sftp ")) << lines.constData();
    EXPECT_FALSE(lines.contains(server().settings().Password.toUtf8())) << lines.constData();
}

// Every tool of a delivery starts with its standard channels only: the program's database connection
// and the other files it holds stay out of reach of the tools and of what they run.
TEST_F(SftpDelivery, EveryToolHoldsOnlyItsStandardChannels)
{
    DbConnection database(S("sftp_tools"));
    // Opened before any tool starts, so the process really holds a connection that a child could
    // inherit, next to the descriptor made inheritable on the following line.
    database.open(TestServerParams());
    const InheritableDescriptor file;
    DescriptorProbe probe;
    for (const char* tool : {"sftp", "ssh", "ssh-keyscan", "ssh-keygen"})
        probe.wrap(S(tool), S("/usr/bin/") + S(tool));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(probe.wrapperFolder()) + ':' + path);
    // Declared after the probe and so run before the probe is destroyed: PATH is restored while
    // the wrapper folder still exists, also when an ASSERT leaves the test early.
    ScopeGuard restore([path] { qputenv("PATH", path); });
    {
        auto sftp = Transfer(server().settings());
        ASSERT_TRUE(database.isOpen());
        ASSERT_TRUE(sftp->TestConnection());
        sftp->RemoteFolder = S("K-0815");
        sftp->LocalFolder = makeRun({S("ZRW_0000000003.PDF"), S("abrechnung.xml")});
        ASSERT_TRUE(sftp->CreateRemoteFolder());
        ASSERT_TRUE(sftp->UploadFolder());
    }
    QStringList tools;
    for (const QString& line : probe.lines()) {
        // A line has the form "sftp: 0 1 2", the tool and its open descriptors. 0, 1 and 2 are
        // standard input, output and error; a further number would be something inherited from
        // this process.
        EXPECT_TRUE(line.endsWith(S(": 0 1 2"))) << line.toStdString();
        tools << line.section(u':', 0, 0);
    }
    tools.removeDuplicates();
    // Guards against a loop that passed because no line was recorded. ssh-keygen is wrapped too,
    // but its start is not required.
    for (const char* tool : {"ssh-keyscan", "sftp", "ssh"})
        EXPECT_TRUE(tools.contains(S(tool))) << tool << " not started: " << tools.join(u' ').toStdString();
}

TEST_F(SftpDelivery, SendsNothingUnlessTheServerKeyMatchesTheSetting)
{
    const QString md5 = server().md5Fingerprint();
    const QString sha = server().sha256Fingerprint();
    QString otherMd5 = md5;
    // Only the last digit changes, to 1 if it was 0 and to 0 otherwise, so the fingerprint stays
    // well-formed and is simply a different one.
    otherMd5[otherMd5.size() - 1] = otherMd5.endsWith(u'0') ? u'1' : u'0';
    // Three groups: spellings of the right key, with MD5 digits in either case and SHA-256 with or
    // without type and length; complete settings where type, length or fingerprint differs; and
    // settings without a fingerprint. The last group is refused as well but is no mismatch, since
    // there is nothing to compare.
    const struct {
        QString hostKey;
        bool sent;
        bool mismatch; // the server offered keys, none of them the setting's
    } cases[] = {
        {md5, true, false},
        {md5.toUpper().replace(S("SSH-RSA"), S("ssh-rsa")), true, false},
        {sha, true, false},
        {S("ssh-rsa 2048 ") + sha, true, false},
        {otherMd5, false, true},
        {S("ssh-rsa 4096 ") + md5.section(u' ', 2), false, true},
        {S("ssh-ed25519 256 ") + sha, false, true},
        {sha.left(sha.size() - 1) + (sha.endsWith(u'A') ? u'B' : u'A'), false, true},
        {S("ssh-rsa 2048"), false, false},
        {QString(), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hostKey.toStdString());
        const QByteArray before = server().log();
        SftpCentreSettings settings = server().settings();
        settings.HostKey = c.hostKey;
        auto sftp = Transfer(settings);
        EXPECT_EQ(sftp->TestConnection(), c.sent);
        EXPECT_EQ(sftp->HostKeyRefused(), !c.sent);
        EXPECT_EQ(sftp->HostKeyMismatch(), c.mismatch);
        // No password offered to a server that was not proven.
        const QByteArray logins = server().log().mid(before.size());
        // sshd writes "password for" on accepted and on failed logins alike, so its absence means
        // that no password was tried, not just that none was accepted.
        EXPECT_EQ(logins.contains("password for"), c.sent) << logins.constData();
    }
}

TEST_F(SftpDelivery, StopsAtTheFirstRefusedFileAndKeepsTheXmlBack)
{
    const QString run = makeRun({S("ZRW_0000000001.PDF"), S("ZRW_0000000002.PDF"), S("abrechnung.xml")});
    auto sftp = Transfer(server().settings());
    sftp->RemoteFolder = S("K0815");
    sftp->LocalFolder = run;
    ASSERT_TRUE(sftp->CreateRemoteFolder());
    // A folder of the second file's name on the server refuses that put.
    const QString remote = server().uploadFolder() + S("/K0815/2024-03-05_14-07-09/");
    // mkdir makes only the last level, so it depends on the run folder created just before.
    ASSERT_TRUE(QDir().mkdir(remote + S("ZRW_0000000002.PDF")));
    EXPECT_FALSE(sftp->UploadFolder());
    // The first file is through, the second is refused and the XML would have been third, so its
    // absence shows that the upload stopped there.
    EXPECT_TRUE(QFileInfo(remote + S("ZRW_0000000001.PDF")).isFile());
    EXPECT_FALSE(QFileInfo::exists(remote + S("abrechnung.xml")));

    // A run folder that cannot be made is a failure as well.
    server().refuseWrites(S("K0815"));
    // Another run name, because the folder of the first run already exists on the server.
    sftp->LocalFolder = m_local.filePath(S("2024-03-06_09-00-00"));
    EXPECT_FALSE(sftp->CreateRemoteFolder());
}

TEST_F(SftpDelivery, RefusesFolderNamesThatCouldChangeTheCommands)
{
    const QString run = makeRun({S("abrechnung.xml")});
    for (const QString& customer :
         {S("K1\"; rm -r upload"), S("K1\nmkdir x"), S(".."), S("."), S("K1/../login"), S("K 1"), S("*"), QString()}) {
        SCOPED_TRACE(customer.toStdString());
        EXPECT_FALSE(IsSafeFolderName(customer));
        auto sftp = Transfer(server().settings());
        sftp->RemoteFolder = customer;
        sftp->LocalFolder = run;
        EXPECT_FALSE(sftp->CreateRemoteFolder());
        // Asked although the folder was already refused: the upload has to reject the name by
        // itself and not rely on the caller having stopped.
        EXPECT_FALSE(sftp->UploadFolder());
    }
    // Had the line break in "K1\nmkdir x" started a second command, an entry with an x in its name
    // would be here.
    EXPECT_EQ(QDir(server().uploadFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).filter(S("x")),
              QStringList());
    for (const QString& name : {S("K-4711"), S("k_1.2"), S("2024-03-05_14-07-09")})
        EXPECT_TRUE(IsSafeFolderName(name)) << name.toStdString();
    // Anything that sftp would read otherwise is never quoted into a batch line.
    for (const QString& text : {S("a\"b"), S("a\\b"), S("a*"), S("a?"), S("a[1]"), S("a\rb"), S("-x"), QString()})
        EXPECT_EQ(SftpQuoted(text), std::nullopt) << text.toStdString();
    // Spaces and umlauts are fine inside quotes. This rule is wider than the one for folder names,
    // which turns down "K 1" above.
    EXPECT_EQ(SftpQuoted(S("upload/K 1/ä.xml")), S("\"upload/K 1/ä.xml\""));
}

TEST_F(SftpDelivery, FetchesTheLoginFileAndComparesOnlyTheRunsIk)
{
    server().writeLoginFile("<?xml version=\"1.0\"?><Zugangsdaten>"
                            "<Mandant IK=\"300000001\"><Zugang Name=\"K1001\" Passwort=\"abc-123\"/></Mandant>"
                            "<Mandant IK=\"300000002\"><Zugang Name=\" K2002 \" Passwort=\" geheim \"/></Mandant>"
                            "<Mandant><Zugang Name=\"K3003\" Passwort=\"ohne-ik\"/></Mandant>"
                            "</Zugangsdaten>");
    auto sftp = Transfer(server().settings());
    const auto document = sftp->FetchLoginData();
    // Fatal, because the document is dereferenced for every case below.
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(QDir(sftp->WorkFolder()).entryList({S("*.xml")}, QDir::Files), QStringList()); // read and gone
    // Names and codes are compared without surrounding spaces on both sides, so "  K2002" matches
    // the stored " K2002 " and the trimmed name is returned. An empty IK must not find the entry
    // that has none, and an empty name with an empty code finds nobody.
    const struct {
        const char* ik;
        const char* name;
        const char* code;
        std::optional<QString> customer;
    } cases[] = {
        {"300000001", "K1001", "abc-123", S("K1001")},
        {"300000002", "  K2002", "geheim  ", S("K2002")},
        {"300000001", "K1001", "abc-124", std::nullopt},
        {"300000002", "K1001", "abc-123", std::nullopt}, // another customer's IK
        {"300000009", "K1001", "abc-123", std::nullopt}, // no Mandant for the IK
        {"", "K3003", "ohne-ik", std::nullopt},
        {"300000001", "", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindCentreLogin(*document, S(c.ik), S(c.name), S(c.code)), c.customer);
    }

    server().writeLoginFile("kein XML <");
    EXPECT_EQ(Transfer(server().settings())->FetchLoginData(), nullptr);
}

// The login file comes from outside: past the bounds of outside input it is refused at once, with
// a message that names it, and it is gone from the work folder all the same.
TEST_F(SftpDelivery, AHostileLoginFileIsRefusedAtOnce)
{
    const QByteArray head = "<?xml version=\"1.0\"?>";
    // Each file is meant to meet one bound. The nested ones have about 700 KB (233,000 times 3
    // bytes, or 100,000 times 7), far below 8 MB, so depth has to stop them. The flat one reaches
    // 30 MB with 1,200,000 times 25 bytes. The 300,000 small elements take only 1.2 MB and are
    // barely nested, which leaves their number.
    const struct {
        const char* title;
        QByteArray file;
        const char* reason;
    } cases[] = {
        {"deep nesting, unclosed", head + "<Zugangsdaten>" + QByteArray("<a>").repeated(233000), "verschachtelt"},
        {"deep nesting, closed", head + QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000),
         "verschachtelt"},
        {"huge and flat",
         head + "<Zugangsdaten>" + QByteArray("<Mandant IK=\"300000001\"/>").repeated(1200000) + "</Zugangsdaten>",
         "größer als 8 MB"},
        {"many elements", head + "<Zugangsdaten>" + QByteArray("<b/>").repeated(300000) + "</Zugangsdaten>",
         "zu viele Elemente"},
        {"entities", head + "<!DOCTYPE z [<!ENTITY a \"aaaa\">]><Zugangsdaten>&a;</Zugangsdaten>", "DTD nicht erlaubt"},
        {"not a document", "", "kein Dokument"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        server().writeLoginFile(c.file);
        auto sftp = Transfer(server().settings());
        QElapsedTimer clock;
        // Started after the file is written and the transfer built, so only fetching and refusing
        // are timed.
        clock.start();
        EXPECT_EQ(sftp->FetchLoginData(), nullptr);
        // Minutes before the bounds (100,000 closed levels took 28 s, 700 KB of open ones never ended).
        EXPECT_LT(clock.elapsed(), 10000);
        EXPECT_TRUE(
            sftp->Refusal().startsWith(S("Die Anmeldedatei „logindata.xml“ des Rechenzentrums wird nicht gelesen: ")))
            << sftp->Refusal().toStdString();
        EXPECT_TRUE(sftp->Refusal().contains(S(c.reason))) << sftp->Refusal().toStdString();
        EXPECT_EQ(QDir(sftp->WorkFolder()).entryList({S("*.xml")}, QDir::Files), QStringList());
    }
}

// A tool that does not end in time is ended, and the transfer says so.
TEST_F(SftpDelivery, AToolPastItsTimeIsEnded)
{
    auto sftp = Transfer(server().settings());
    // One millisecond is too short for a key scan over a connection. ssh-keyscan is the tool named
    // below because the host key is looked up before any login.
    sftp->ToolBounds.milliseconds = 1;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(sftp->TestConnection());
    // A generous limit that only shows the call returns instead of waiting for the tool.
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(sftp->Refusal(), (S("Die Ausgabe von ssh-keyscan wird nicht gelesen: nicht in 1 ms beendet.")))
        << sftp->Refusal().toStdString();
}

} // namespace
