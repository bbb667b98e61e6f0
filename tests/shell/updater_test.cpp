/*
 * Tests the updater from its rules for versions, addresses and file replacement up to whole runs
 * against a server on the loopback address. The fixture lays an old program file in a temporary
 * folder and serves an information document, a new program and its signature. A run reads the
 * document, asks the user, fetches size, file and signature, then replaces the program and calls
 * OnRestart. Dialog answers are queued before the run that needs them. Afterwards the tests
 * compare the dialog texts, the requests the server saw and the files in the folder.
 */
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <sodium.h>

#include "data/core/db_connection.h"
#include "data/core/registry.h"
#include "shell/settings/workstation_settings.h"
#include "shell/updater/update_rules.h"
#include "shell/updater/updater.h"
#include "support/descriptors.h"
#include "support/loopback_server.h"
#include "support/preset_dialogs.h"
#include "support/test_database.h"
#include "support/text.h"
#include "support/waiting.h"

namespace {

// Makes a new key pair for every instance, so two instances don't accept each other's signatures.
// The case "signed by another key" rests on that.
struct KeyPair {
    // Both buffers get their full length here, because crypto_sign_keypair writes through raw
    // pointers and can't resize them.
    QByteArray publicKey{crypto_sign_PUBLICKEYBYTES, '\0'};
    QByteArray secretKey{crypto_sign_SECRETKEYBYTES, '\0'};
    KeyPair()
    {
        // sodium_init returns 0 the first time and 1 when the library is already initialised, so a
        // second KeyPair in the same process must accept both; only a negative value is a failure.
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(reinterpret_cast<unsigned char*>(publicKey.data()),
                            reinterpret_cast<unsigned char*>(secretKey.data()));
    }
    // The signature file: the detached signature of the bytes in Base64.
    QByteArray signBytes(const QByteArray& message) const
    {
        QByteArray signature(crypto_sign_BYTES, '\0');
        // The null pointer leaves out the signature's length, which isn't needed: a detached
        // signature here fills the crypto_sign_BYTES of the buffer.
        crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(message.constData()),
                             static_cast<unsigned long long>(message.size()),
                             reinterpret_cast<const unsigned char*>(secretKey.constData()));
        return signature.toBase64() + '\n';
    }
    // As the publisher signs a release: the manifest of the file as that version, built here by
    // hand so that a change of its form shows.
    QByteArray sign(const QByteArray& content, int build = 16, const char* file = "movanta.bin",
                    const char* application = "movanta") const
    {
        return signBytes(QByteArray("movanta-update 1\napplication: ") + application + "\nfile: " + file +
                         "\nversion: 3.2.0." + QByteArray::number(build) +
                         "\nsize: " + QByteArray::number(content.size()) +
                         "\nsha512: " + QCryptographicHash::hash(content, QCryptographicHash::Sha512).toHex() + '\n');
    }
};

QByteArray infoDocument(const char* application, int build)
{
    return QByteArray("<?xml version=\"1.0\"?><download><") + application +
           "><produktname>Movanta</produktname><version>3.2 Ausgabe " + QByteArray::number(build) +
           "</version><hauptversion>3</hauptversion><nebenversion>2</nebenversion><ausgabe>0</ausgabe><build>" +
           QByteArray::number(build) +
           "</build><url>/files/movanta.bin</url><ausgabedatum>01.04.2025</ausgabedatum></" + application +
           "></download>";
}

TEST(UpdateRules, VersionsCompareNumberByNumber)
{
    const TZorvDevVersion program = *ParseProgramVersion(S("3.2.0.15"));
    const struct {
        TZorvDevVersion announced;
        bool newer;
    } cases[] = {
        {{3, 2, 0, 16}, true}, {{3, 1, 9, 99}, false}, {{3, 2, 0, 15}, false},   {{4, 0, 0, 0}, true},
        {{3, 2, 1, 0}, true},  {{3, 3, 0, 0}, true},   {{2, 99, 99, 99}, false}, {{3, 2, 0, 14}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsNewerVersion(c.announced, program), c.newer) << VersionText(c.announced).toStdString();
    // A missing fourth number counts as 0, while an empty text, a part that isn't a number and a
    // fifth number give no version at all.
    EXPECT_EQ(ParseProgramVersion(S("0.1.0")), (TZorvDevVersion{0, 1, 0, 0}));
    EXPECT_FALSE(ParseProgramVersion(QString()));
    EXPECT_FALSE(ParseProgramVersion(S("3.2.x")));
    EXPECT_FALSE(ParseProgramVersion(S("1.2.3.4.5")));
    // 1234567 / 1024 is about 1205.6, so the text shows rounded kilobytes, with a dot between the
    // thousands.
    EXPECT_EQ(KilobyteText(1234567), S("1.206 kb"));
}

TEST(UpdateRules, AddressesStayOnTheUpdateServer)
{
    const QUrl server(S("https://updates.example.de/base"));
    // The information address keeps the "/base" of the server's address; the download path below
    // starts at the root and replaces it.
    EXPECT_EQ(UpdateInfoUrl(server, S("download/movanta"), S("download.php")).toString(),
              S("https://updates.example.de/base/download/movanta/download.php"));
    EXPECT_EQ(DownloadUrl(server, S("/files/movanta.bin")).toString(),
              S("https://updates.example.de/files/movanta.bin"));
    // Ordinary URL resolution would take the first two to another host. The one with "@" would do
    // so if it were simply appended to the server's name, which would then become the user part. A
    // path without a leading slash and an empty one are refused too.
    for (const char* path : {"//evil.example/x", "http://evil.example/x", "files/x", "@evil.example/x", ""})
        EXPECT_FALSE(DownloadUrl(server, S(path)).isValid()) << path;

    // A bare host name gets https in front, while a written http is kept for the loopback address.
    // An empty url means that the setting yields no server, as with ftp or a user name in the
    // address.
    const struct {
        const char* setting;
        const char* url;
    } servers[] = {
        {"updates.example.de", "https://updates.example.de"},
        {"https://updates.example.de", "https://updates.example.de"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"", ""},
        {"ftp://updates.example.de", ""},
        {"https://nutzer@updates.example.de", ""},
    };
    for (const auto& c : servers) {
        ASSERT_TRUE(WriteRegKey(S("Deployment"), S("UpdateServer"), S(c.setting)));
        EXPECT_EQ(UpdateServerUrl().toString(), S(c.url)) << c.setting;
    }
    // The setting lies outside the test's objects, so it is removed here and later tests start
    // without an update server.
    DeleteRegKey(S("Deployment"));
}

TEST(UpdateRules, OnlyTheOneProgramFileIsReplaced)
{
    QTemporaryDir folder;
    const QString program = folder.filePath(S("movanta"));
    const QString download = folder.filePath(S("neu"));
    // The lambda returns nothing because ASSERT_TRUE needs a void function, and a failure leaves
    // only the lambda. The file is closed when it returns, so the content is complete before the
    // next step reads it.
    const auto write = [](const QString& path, const QByteArray& content) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
    // "<fehlt>" stands for a file that can't be opened, which keeps it apart from an empty one.
    const auto read = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<fehlt>");
    };
    write(program, "Version 1");
    // Only the installed program is made executable, not the download. The check after the
    // replacement therefore shows that the new file takes over the right to be run.
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    write(download, "Version 2");
    ASSERT_TRUE(ReplaceProgramFile(program, download));
    EXPECT_EQ(read(program), "Version 2");
    EXPECT_EQ(read(folder.filePath(S("movanta.old"))), "Version 1");
    EXPECT_TRUE(QFile::permissions(program) & QFileDevice::ExeOwner);
    // The next update replaces the ".old" file.
    write(download, "Version 3");
    ASSERT_TRUE(ReplaceProgramFile(program, download));
    EXPECT_EQ(read(program), "Version 3");
    EXPECT_EQ(read(folder.filePath(S("movanta.old"))), "Version 2");
    // A download that can't be copied leaves the program as it was.
    QString reason;
    // Before this call the program holds "Version 3"; the missing source must yield a reason and
    // leave that content in place.
    EXPECT_FALSE(ReplaceProgramFile(program, folder.filePath(S("gibt-es-nicht")), &reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(read(program), "Version 3");
}

class UpdaterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeProgram("alte Version");
        updater.ApplicationData.Applicationname = S("movanta");
        updater.UpdateParams.Servername = server.url();
        updater.UpdateParams.DownloadDirectory = S("download/movanta");
        updater.UpdateParams.DownloadInfoFileName = S("download.php");
        // The download gets a folder of its own below the temporary one, since it has the same
        // file name as the installed program.
        updater.UpdateParams.LocalDWLDirectory = folder.filePath(S("Download"));
        updater.UpdateParams.LocalDWLFileName = S("movanta");
        // The updater knows only the public half, so what it accepts must have been signed with
        // this fixture's keys.
        updater.PublisherKey = keys.publicKey;
        updater.ProgramFile = folder.filePath(S("movanta"));
        updater.ProgramVersion = S("3.2.0.15");
        // The restart is only noted, so that no program is started; the list also shows how often
        // it was asked for.
        updater.OnRestart = [this](const QString& program) { restarted << program; };
        server.set(S("/download/movanta/download.php"), {200, infoDocument("movanta", 16)});
        server.set(S("/files/movanta.bin"), {200, newProgram});
        server.set(S("/files/movanta.bin.sig"), {200, keys.sign(newProgram)});
    }
    void writeProgram(const QByteArray& content)
    {
        QFile file(folder.filePath(S("movanta")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QByteArray program(const char* name = "movanta") const
    {
        QFile file(folder.filePath(S(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<fehlt>");
    }
    bool downloadLeft() const { return QFile::exists(folder.filePath(S("Download/movanta"))); }
    // Starts a run and waits for its end.
    void run(bool silent = false)
    {
        // The spy exists before the start, so that an end signalled early isn't missed. Its wait
        // runs the event loop, which the run needs to get on.
        QSignalSpy ended(&updater, &TZorvDevUpdater::runEnded);
        updater.Silent = silent;
        updater.StartUpdate();
        ASSERT_TRUE(ended.wait(20000));
        // Checked after every run made through here, failed ones included: the updater must be
        // idle and its progress window gone, or the next start would be ignored.
        EXPECT_FALSE(updater.Running());
        EXPECT_EQ(updater.ProgressForm(), nullptr);
    }

    // At 39000 bytes this is well above the 1024 bytes that the test of the download bounds
    // allows.
    const QByteArray newProgram = QByteArray("neue Version ").repeated(3000);
    const QByteArray oldBuild = QByteArray("Version 3.2.0.14 ").repeated(2000);
    QTemporaryDir folder;
    LoopbackServer server;
    KeyPair keys;
    PresetDialogs dialogs;
    TZorvDevUpdater updater;
    QStringList restarted;
};

TEST_F(UpdaterTest, NoUpdateAndAnUnknownProduct)
{
    // Build 15 equals the installed version, so there is nothing to offer. The user is told so in
    // an ordinary run, but not in a silent one.
    server.set(S("/download/movanta/download.php"), {200, infoDocument("movanta", 15)});
    run();
    EXPECT_EQ(dialogs.texts(), (std::vector<QString>{S("Kein Update verfügbar!")}));
    dialogs.clear();
    run(true);
    EXPECT_TRUE(dialogs.texts().empty());

    // Without the application's element the run ends with its message and may start again.
    server.set(S("/download/movanta/download.php"), {200, infoDocument("WacomSDK", 99)});
    // Build 99 would be newer, but it stands under another product's element and must not be
    // offered.
    run();
    EXPECT_EQ(dialogs.texts(), (std::vector<QString>{S("Updateinformation für dieses Produkt nicht verfügbar!")}));
    EXPECT_EQ(program(), "alte Version");
    EXPECT_TRUE(restarted.isEmpty());
}

TEST_F(UpdaterTest, AnUnreachableServerIsReportedOnlyWhenAsked)
{
    // Listening once lets the system pick a free port, and closing it again leaves an address
    // where nobody answers, so the connection fails without relying on a fixed port number.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    updater.UpdateParams.Servername = QUrl(S("http://127.0.0.1:%1").arg(port));
    run(true);
    EXPECT_TRUE(dialogs.texts().empty());
    run();
    EXPECT_EQ(dialogs.texts(), (std::vector<QString>{S("Verbindungsaufbau ist fehlgeschlagen!")}));
}

TEST_F(UpdaterTest, AnAcceptedUpdateReplacesTheProgramAndRestartsIt)
{
    dialogs.answer(DlgButton::Yes);
    run();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown().front().caption, S("Update verfügbar!"));
    EXPECT_EQ(dialogs.shown().front().text, S("Neue Programmversion verfügbar...\n\nVersionsnummer: 3.2 Ausgabe 16\n"
                                              "Ausgabedatum: 01.04.2025\n\nWollen Sie das Update jetzt durchführen?"));
    EXPECT_EQ(program(), newProgram);
    EXPECT_EQ(program("movanta.old"), "alte Version");
    EXPECT_EQ(restarted, QStringList{updater.ProgramFile});
    // The order matters: HEAD tells the size before the file is fetched, and the signature comes
    // last. The user's answer falls between the first and second request, as the run with "No"
    // shows.
    EXPECT_EQ(server.requests, (QStringList{S("GET /download/movanta/download.php"), S("HEAD /files/movanta.bin"),
                                            S("GET /files/movanta.bin"), S("GET /files/movanta.bin.sig")}));

    // "No" downloads nothing.
    dialogs.clear();
    server.requests.clear();
    dialogs.answer(DlgButton::No);
    run();
    EXPECT_EQ(server.requests, QStringList{S("GET /download/movanta/download.php")});
    EXPECT_EQ(restarted.size(), 1);
}

// A program larger than the small documents' bound (1 MB) is announced by its HEAD and downloaded
// within the download's own bound.
TEST_F(UpdaterTest, AProgramLargerThanAnAnnouncementIsInstalled)
{
    QByteArray large(3 * 1024 * 1024, 'x');
    // Marks each of the 768 blocks of 4096 bytes with its number modulo 256, so that neighbouring
    // blocks differ and one lost or swapped on the way shows in the comparison.
    for (qsizetype i = 0; i < large.size(); i += 4096)
        large[i] = char(i / 4096);
    server.set(S("/files/movanta.bin"), {200, large});
    server.set(S("/files/movanta.bin.sig"), {200, keys.sign(large)});
    dialogs.answer(DlgButton::Yes);
    run();
    EXPECT_EQ(program(), large);
    EXPECT_EQ(restarted, QStringList{updater.ProgramFile});
}

// The program started after an update gets the standard channels of the old one and nothing else:
// not its database connection, not another file it holds.
TEST_F(UpdaterTest, TheRestartedProgramHoldsOnlyItsStandardChannels)
{
    DbConnection database(S("updater_restart"));
    database.open(TestServerParams());
    const InheritableDescriptor file;
    DescriptorProbe probe;
    // The new version is the probe, which notes what it got.
    QFile probeFile(DescriptorProbe::program());
    ASSERT_TRUE(probeFile.open(QIODevice::ReadOnly));
    const QByteArray probeProgram = probeFile.readAll();
    server.set(S("/files/movanta.bin"), {200, probeProgram});
    server.set(S("/files/movanta.bin.sig"), {200, keys.sign(probeProgram)});
    // The replaced file passes its permissions on to the new one, so the old program must be
    // executable for the probe to start.
    ASSERT_TRUE(QFile::setPermissions(updater.ProgramFile, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // As the main window restarts.
    updater.OnRestart = [](const QString& program) { StartProgramAfterUpdate(program); };
    dialogs.answer(DlgButton::Yes);
    // If the connection were closed by now, its absence in the started program would prove
    // nothing.
    ASSERT_TRUE(database.isOpen());
    run();
    ASSERT_EQ(program(), probeProgram);
    // The probe runs as a process of its own, after the run has ended, so its line has to be
    // waited for.
    ASSERT_TRUE(WaitUntil([&] { return !probe.lines().isEmpty(); }, 20000));
    // 0, 1 and 2 are standard input, output and error; any further number would be a descriptor
    // passed on by mistake.
    EXPECT_EQ(probe.lines(), QStringList{S("movanta: 0 1 2")});
}

// Whatever fails, nothing is installed and no download is left behind.
TEST_F(UpdaterTest, AFailedDownloadInstallsNothing)
{
    KeyPair stranger;
    // An answer's third value, where it isn't -1, is the size announced for the content. The
    // signature cases each break one thing: the key, the content, the encoding, or a single
    // manifest line. In the downgrade case the document promises build 16 while the signed
    // manifest says 14.
    const struct {
        const char* title;
        LoopbackServer::Answer file;
        LoopbackServer::Answer signature;
        const char* message;
    } cases[] = {
        {"file missing", {404, "", -1}, {200, keys.sign(newProgram), -1}, "Downloaddatei nicht gefunden!"},
        {"HEAD not 200", {204, "", -1}, {200, keys.sign(newProgram), -1}, "Fehler beim Download"},
        {"size differs",
         {200, newProgram, newProgram.size() + 10},
         {200, keys.sign(newProgram), -1},
         "Fehler beim Download"},
        {"signed by another key", {200, newProgram, -1}, {200, stranger.sign(newProgram), -1}, "Fehler beim Download"},
        {"signature of other content",
         {200, newProgram, -1},
         {200, keys.sign("etwas anderes"), -1},
         "Fehler beim Download"},
        {"no signature", {200, newProgram, -1}, {404, "", -1}, "Fehler beim Download"},
        {"signature unreadable", {200, newProgram, -1}, {200, "kein Base64 !", -1}, "Fehler beim Download"},
        {"signature of the bytes alone",
         {200, newProgram, -1},
         {200, keys.signBytes(newProgram), -1},
         "Fehler beim Download"},
        // A genuine older build announced as the newer one: a downgrade.
        {"older build announced as newer",
         {200, oldBuild, -1},
         {200, keys.sign(oldBuild, 14), -1},
         "Fehler beim Download"},
        {"signed as another file",
         {200, newProgram, -1},
         {200, keys.sign(newProgram, 16, "x.bin"), -1},
         "Fehler beim Download"},
        {"signed for another product",
         {200, newProgram, -1},
         {200, keys.sign(newProgram, 16, "movanta.bin", "WacomSDK"), -1},
         "Fehler beim Download"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        dialogs.clear();
        server.set(S("/files/movanta.bin"), c.file);
        server.set(S("/files/movanta.bin.sig"), c.signature);
        dialogs.answer(DlgButton::Yes);
        run();
        // The first text is the question about the update, taken from the dialogs themselves, so
        // that in effect only the message after it is compared.
        EXPECT_EQ(dialogs.texts(), (std::vector<QString>{dialogs.shown().front().text, S(c.message)}));
        EXPECT_FALSE(downloadLeft());
        EXPECT_EQ(program(), "alte Version");
        // No ".old" file may exist, which shows that the replacement wasn't even begun.
        EXPECT_EQ(program("movanta.old"), "<fehlt>");
        EXPECT_TRUE(restarted.isEmpty());
    }
}

// The information document comes from outside: past the bounds of outside input it is refused at
// once with a message that names it, and nothing is downloaded.
TEST_F(UpdaterTest, AHostileInformationDocumentIsRefusedAtOnce)
{
    const QByteArray head = "<?xml version=\"1.0\"?>";
    // The sizes make sure that the intended bound is met. 233000 times "<a>" is about 699 KB and
    // the closed variant 700 KB, both below 1 MB, so the depth is what is refused. 400000 times
    // "<x/>" is 1.6 MB and fails by size. The entity case puts its DOCTYPE between the XML
    // declaration and an otherwise valid document.
    const struct {
        const char* title;
        QByteArray document;
        const char* reason;
    } cases[] = {
        {"deep nesting, unclosed", head + "<download>" + QByteArray("<a>").repeated(233000),
         "Elemente zu tief verschachtelt"},
        {"deep nesting, closed", head + QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000),
         "Elemente zu tief verschachtelt"},
        {"huge and flat", head + "<download>" + QByteArray("<x/>").repeated(400000) + "</download>", "größer als 1 MB"},
        {"entities", head + "<!DOCTYPE download [<!ENTITY v \"16\">]>" + infoDocument("movanta", 16).mid(head.size()),
         "DTD nicht erlaubt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        dialogs.clear();
        server.requests.clear();
        server.set(S("/download/movanta/download.php"), {200, c.document});
        QElapsedTimer clock;
        clock.start();
        run();
        // Stricter than the 20 s that run() waits, so a document that is refused only after long
        // parsing fails here.
        EXPECT_LT(clock.elapsed(), 10000);
        // No answer was queued: the refusal must be the only dialog, without a question about an
        // update before it.
        ASSERT_EQ(dialogs.texts().size(), 1u);
        const QString text = dialogs.texts().front();
        EXPECT_TRUE(text.contains(S("„download.php“"))) << text.toStdString();
        EXPECT_TRUE(text.contains(S(" wird nicht gelesen: ") + S(c.reason))) << text.toStdString();
        EXPECT_EQ(server.requests, QStringList{S("GET /download/movanta/download.php")});
    }
}

// The download has one size and one deadline in all: a server that sends more, or keeps sending a
// byte now and then, is given up with a message that names the file.
TEST_F(UpdaterTest, TheDownloadEndsAtItsSizeAndItsDeadline)
{
    // These limits appear in the messages as "1 KB" and "1 s", and hold for all three cases.
    updater.DownloadBounds.bytes = 1024;
    updater.DownloadBounds.milliseconds = 1000;
    // The first case is stopped by the announced 39000 bytes. The second announces 1000, which is
    // allowed, and is stopped once the content passes 1024. The third has just 1000 bytes in all,
    // so only the deadline can end it. The differing beginnings of the messages tell the
    // announcement from the transfer.
    const struct {
        const char* title;
        LoopbackServer::Answer file;
        const char* message;
    } cases[] = {
        {"announced too large",
         {200, newProgram},
         "Die Downloaddatei „movanta.bin“ wird nicht gelesen: größer als 1 KB."},
        {"larger than announced",
         {200, newProgram, 1000},
         "Die Datei „movanta.bin“ des Updateservers wird nicht gelesen: größer als 1 KB."},
        {"a byte now and then",
         {200, QByteArray(1000, 'x'), -1, "application/octet-stream", 20},
         "Die Datei „movanta.bin“ des Updateservers wird nicht gelesen: nicht in 1 s beendet."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        dialogs.clear();
        server.set(S("/files/movanta.bin"), c.file);
        dialogs.answer(DlgButton::Yes);
        run();
        EXPECT_EQ(dialogs.texts(), (std::vector<QString>{dialogs.shown().front().text, S(c.message)}));
        EXPECT_FALSE(downloadLeft());
        EXPECT_EQ(program(), "alte Version");
        EXPECT_TRUE(restarted.isEmpty());
    }
}

TEST_F(UpdaterTest, CancelAsksAtTheNextProgressReport)
{
    // "Update abbrechen?" - No: the run goes on.
    dialogs.answer(DlgButton::Yes).answer(DlgButton::No);
    updater.StartUpdate();
    // The request is only noted here; the question follows once the run reports progress. That is
    // why the first queued answer belongs to the update question and the second to this one.
    updater.RequestCancel();
    QSignalSpy ended(&updater, &TZorvDevUpdater::runEnded);
    ASSERT_TRUE(ended.wait(20000));
    EXPECT_EQ(dialogs.texts().at(1), S("Update abbrechen?"));
    EXPECT_EQ(restarted.size(), 1);

    // Yes: the run ends without installing.
    writeProgram("alte Version");
    dialogs.clear();
    dialogs.answer(DlgButton::Yes).answer(DlgButton::Yes);
    updater.StartUpdate();
    updater.RequestCancel();
    // The same spy serves both runs, since wait() looks for the next signal and not for one
    // already counted.
    ASSERT_TRUE(ended.wait(20000));
    EXPECT_EQ(dialogs.texts().size(), 2u);
    EXPECT_EQ(program(), "alte Version");
    EXPECT_FALSE(downloadLeft());
    EXPECT_EQ(restarted.size(), 1);
    EXPECT_FALSE(updater.Running());
    EXPECT_EQ(updater.ProgressForm(), nullptr);
}

TEST_F(UpdaterTest, ASecondStartWhileOneRunsDoesNothing)
{
    // With build 15 a run ends after one request, so a second request in the server's list could
    // only come from a second run.
    server.set(S("/download/movanta/download.php"), {200, infoDocument("movanta", 15)});
    QSignalSpy ended(&updater, &TZorvDevUpdater::runEnded);
    updater.StartUpdate();
    updater.StartUpdate();
    EXPECT_TRUE(updater.Running());
    ASSERT_TRUE(ended.wait(20000));
    // A second run would still be running, or waiting among the posted events.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(updater.Running());
    // Exactly one end for two starts: the second call neither restarts the run nor queues another
    // behind it.
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(server.requests, QStringList{S("GET /download/movanta/download.php")});
}

} // namespace
