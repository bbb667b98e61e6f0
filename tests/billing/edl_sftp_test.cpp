// The data-centre channels (AS-Bremen, AS-Berlin, ARNI) against a real OpenSSH server: what arrives
// where, byte for byte; what a refused file, Retry or Abort and a failure before the closing leave;
// and the run dialog after an upload.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDirIterator>
#include <QDomDocument>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <functional>
#include <gtest/gtest.h>
#include <utility>

#include "billing/centres/centre_login_dialog.h"
#include "billing/centres/centre_settings.h"
#include "billing/centres/upload_progress_form.h"
#include "billing/run/billing_run_dialog.h"
#include "billing/run/edl/edl_export.h"
#include "billing/run/edl/edl_sftp_delivery.h"
#include "billing/run/edl/edl_work_folder.h"
#include "data/domain/receipt_number.h"
#include "edl_fixture.h"
#include "sftp_test_server.h"
#include "support/preset_dialogs.h"
#include "support/qstring_print.h"
#include "support/shell/leaving_during_work.h"
#include "support/shell/test_main_window.h"

namespace {
const QString kCentreCustomer = QStringLiteral("K-4711");
// The quote would end an XML attribute early, so SetUp escapes this value when it writes the login
// file. The login preset types it unescaped.
const QString kCentreCode = QStringLiteral("Zugang;\"7");
const QString kUploadedText = QStringLiteral("Abrechnung erfolgreich übertragen!");

// Every file below the folder, relative to it, sorted.
QStringList FilesBelow(const QString& folder)
{
    QStringList files;
    // Folders themselves are not listed, so an empty folder and a missing one both give an empty
    // list. Hidden files do count, so a leftover dot file shows up in a comparison.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// The contents of a stored scan: 200 times 14 bytes and then the id, 2808 bytes for "D0000001".
// Two scans differ just in their id at the end, so a swapped or shortened upload fails the byte
// comparison.
QByteArray ScanOf(const char* id)
{
    return QByteArray(QByteArray("%PDF-1.4 Scan ").repeated(200) + QByteArray(id));
}

// A message service that can change the world when a box shows (the server comes back).
class CentreDialogs : public PresetDialogs {
public:
    DlgButton message(DlgType type, const QString& caption, const QString& text, DlgButtons buttons,
                      const DlgButtonLabels& labels = {}, DlgButton defaultButton = DlgButton::None) override
    {
        // The hook runs before the base class gives the preset answer, so whatever it changes is
        // in place when the caller acts on that answer.
        if (onBox)
            onBox(text);
        return PresetDialogs::message(type, caption, text, buttons, labels, defaultButton);
    }
    // May be empty. A hook that captures locals by reference has to be cleared before they go out
    // of scope.
    std::function<void(const QString&)> onBox;
};

// The fixture for runs over the SFTP channels. The server lives as long as the suite, while cases,
// settings and folders are made anew by SetUp. Tests that loop over cases call TearDown and SetUp
// themselves, so the two have to stay repeatable as a pair within one test.
class EdlSftpRun : public EdlRunDb {
public:
    static void SetUpTestSuite()
    {
        // Static suite functions hide those of the base class instead of overriding them, so the
        // base setup has to be called by name.
        EdlRunDb::SetUpTestSuite();
        s_server = new SftpTestServer;
    }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
        EdlRunDb::TearDownTestSuite();
    }

protected:
    void SetUp() override
    {
        EdlRunDb::SetUp();
        // A server that did not come up ends SetUp here with its own message, instead of letting
        // the test fail later with a misleading connection error.
        ASSERT_EQ(server().problem(), QString());
        truncate({S("tab_kunden_dokumente_daten")});
        Rows(db()).globalValue(S("TARIFBEREICH"), S("2")).insert();
        // Three visits with the first two signed: this is where the eTNB values 1, 1, 0 in the
        // upload test come from. The second case has one signed visit and gets no scans.
        signedCase("RR00000011", "KN00000011", 604503, {S("2024-03-05"), S("2024-03-12"), S("2024-04-02")}, 2);
        signedCase("RR00000013", "KN00000013", 604509, {S("2024-04-09")}, 1, "Schulz");
        db().execute(S("UPDATE tab_rezepte SET Genehmigungsdatum='2024-01-12' WHERE Rezept_ID='RR00000011'"));
        // Both scans belong to the first prescription, one named "Verordnung" and one "VO". The
        // upload test expects both to be sent, as _1.pdf and _2.pdf.
        scan("D0000001", "RR00000011", "Verordnung Seite 1");
        scan("D0000002", "RR00000011", "VO Seite 2");
        // The work folder lies inside the test's own export folder, where localRun() and the
        // checks for leftover files look.
        ASSERT_TRUE(SetBillingWorkFolder(QDir(folder.path()).filePath(S("work"))));
        // Tests overwrite the stored centre settings, so each setup writes working ones again.
        setServerReachable(true);
        server().writeLoginFile(QStringLiteral("<Zugangsdaten><Mandant IK=\"260000011\"><Zugang Name=\"%1\" "
                                               "Passwort=\"%2\"/></Mandant></Zugangsdaten>")
                                    .arg(kCentreCustomer, kCentreCode.toHtmlEscaped())
                                    .toUtf8());
        // The server outlives the single test, so run folders of an earlier one have to go before
        // remoteRuns() is counted.
        QDir(customerFolder()).removeRecursively();
        // The transfer's private work folder is made here, so that the test sees it go.
        m_oldTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
        // A test that loops would otherwise still find the boxes of its previous pass with
        // wasShown().
        dialogs.clear();
        // typed and transferVO return to their defaults here, so a test sets them after SetUp.
        // loginAnswer is not reset: a test with several cases sets it for each of them.
        typed = kCentreCustomer;
        transferVO = true;
        // Stands in for the user at the centre's login. The members are read when the dialog
        // opens, not when the preset is made, so values set after SetUp still take effect.
        PresetModal<TForm_DLG_ABRECHNUNG_Rechenzentrum_LOGIN>([this](TForm_DLG_ABRECHNUNG_Rechenzentrum_LOGIN& d) {
            d.findChild<QLineEdit*>(S("Edit_Benutzername"))->setText(typed);
            d.findChild<QLineEdit*>(S("Edit_Passwort"))->setText(kCentreCode);
            d.checkBoxTransferVO()->setChecked(transferVO);
            return loginAnswer;
        });
    }
    void TearDown() override
    {
        // The preset captures this fixture, so it is taken back before the fixture goes.
        PresetModal<TForm_DLG_ABRECHNUNG_Rechenzentrum_LOGIN>({});
        // SetUp saves the old value each time, so TearDown has to come between two setups.
        // Otherwise the saved value would be the test's own folder.
        qputenv("TMPDIR", m_oldTemp);
        EdlRunDb::TearDown();
    }
    static SftpTestServer& server() { return *s_server; }

    // Every SFTP centre on the test server, or on a port where nothing listens.
    static void setServerReachable(bool reachable)
    {
        // Starts from the server's working settings, so the port is the one thing that differs
        // when the centre is to be unreachable.
        SftpCentreSettings settings = server().settings();
        if (!reachable)
            settings.Port = 1;
        // The settings are stored, not handed to a running channel. The Retry test changes them
        // while a question is open and relies on the next attempt reading them again.
        for (const SftpCentre centre : {SftpCentre::AsBremen, SftpCentre::AsBerlin, SftpCentre::Arni})
            ASSERT_TRUE(WriteSftpCentreSettings(centre, settings));
    }
    // Stores a scan as two rows joined by the id: the document with its name and prescription, and
    // its bytes. The customer is fixed, so it fits prescriptions of KN00000011.
    static void scan(const char* id, const char* rezeptId, const char* name)
    {
        const Rows rows(db());
        rows.row(S("tab_kunden_dokumente"), S("Standort_ID"))
            .set({{S("Dokument_ID"), S(id)},
                  {S("Kunden_ID"), S("KN00000011")},
                  {S("Bezeichnung"), S(name)},
                  {S("Dateiname"), QString(S(id) + S(".pdf"))},
                  {S("DocZuordnung"), S(rezeptId)}})
            .insert();
        rows.row(S("tab_kunden_dokumente_daten"), S("Standort_ID"))
            .set({{S("Dokument_ID"), S(id)}, {S("Data"), ScanOf(id)}})
            .insert();
    }
    // Bills both prescriptions of the fixture in one run over the channel and returns the run's
    // hints. `failed` receives whether the run failed; `step` gets the run while it is under way,
    // so that a test can disturb it or throw out of it.
    QString run(int channel, bool* failed = nullptr, std::function<void(BillingRun&)> step = {})
    {
        BillingRun billingRun(db(), runData({{S("RR00000011"), 1, 0}, {S("RR00000013"), 1, 0}}));
        return RunChannel(
            billingRun, [channel](BillingRun& r) { ExportXmlChannel(r, channel); }, failed, step);
    }
    static QString customerFolder() { return server().uploadFolder() + u'/' + kCentreCustomer; }
    // The run folders on the server.
    static QStringList remoteRuns() { return QDir(customerFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot); }
    // The local run folder of the centre, or an empty string unless there is exactly one. The
    // channel must be one that has an SFTP centre, as the result of the lookup is dereferenced
    // unchecked.
    QString localRun(int channel) const
    {
        const QDir centre(QDir(folder.path()).filePath(S("work/") + SftpCentreName(*SftpCentreOfChannel(channel))));
        const QStringList runs = centre.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        return runs.size() == 1 ? centre.filePath(runs[0]) : QString();
    }
    // Counts those of the two cases that have reached the stage "TA": 2 after a completed closing,
    // 0 when nothing was closed.
    static int closedCases()
    {
        return db()
            .scalar(S("SELECT COUNT(*) FROM tab_rezepte_ar WHERE Rezept_ID IN ('RR00000011','RR00000013') AND "
                      "Stufe='TA'"))
            .toInt();
    }
    // Looks in the folder that SetUp puts into TMPDIR, so work folders of other processes do not
    // count.
    QStringList workFolders() const
    {
        return QDir(m_temp.path()).entryList({S("movanta-sftp-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    }

    CentreDialogs dialogs;
    QString typed;
    bool transferVO = true;
    int loginAnswer = QDialog::Accepted;

private:
    static SftpTestServer* s_server;
    // Kept apart from the export folder, so that the transfer's temporary files do not mix with
    // the files of the run.
    QTemporaryDir m_temp;
    QByteArray m_oldTemp;
};
SftpTestServer* EdlSftpRun::s_server = nullptr;

TEST_F(EdlSftpRun, UploadsTheRunByteForByteAndThePrescriptionsOnlyWhenAsked)
{
    const struct {
        int channel;
        bool transferVO;
        const char* xml;
        const char* prefix;
    } cases[] = {
        {kEdlAsBremen, true, "ASB-IK260000011-240614093015.xml", "ASB20240614"},
        {kEdlArni, false, "ARNI-IK260000011-240614093015.xml", "ARNI20240614"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        // gtest has already run SetUp once. Each pass closes the previous setup and opens its own,
        // and the last one is closed by gtest.
        TearDown();
        SetUp();
        transferVO = c.transferVO;
        const QString hints = run(c.channel);
        EXPECT_TRUE(dialogs.wasShown(kUploadedText));
        const QStringList runs = remoteRuns();
        ASSERT_EQ(runs.size(), 1);
        const QString remote = customerFolder() + u'/' + runs[0];
        const QString local = localRun(c.channel);
        ASSERT_EQ(QDir(local).dirName(), runs[0]) << "the remote run folder is named as the local one";
        // The confirmations stay on the workstation; the XML and the prescriptions go once sent.
        const QStringList confirmations = FilesBelow(local);
        ASSERT_EQ(confirmations.filter(QRegularExpression(S("^ZRW_.*\\.PDF$"))).size(), 2) << hints.toStdString();
        // The local list is the base of the expected remote one. An XML still lying in the local
        // folder would be listed twice and fail the comparison.
        QStringList expected = confirmations;
        expected << S(c.xml);
        const QString first = S("Verordnungen/VO_") + BuildBelegnummer(S("260000011"), S("RR00000011"), 1);
        if (c.transferVO)
            expected << first + S("_1.pdf") << first + S("_2.pdf");
        // FilesBelow() returns sorted names and lists compare in order, so the appended names have
        // to be sorted in.
        expected.sort();
        EXPECT_EQ(FilesBelow(remote), expected);
        // The file list cannot show an empty folder, so without the transfer the absence of the
        // folder itself is checked here.
        EXPECT_EQ(QDir(remote + S("/Verordnungen")).exists(), c.transferVO);
        for (const QString& file : confirmations)
            EXPECT_EQ(ReadAll(remote + u'/' + file), ReadAll(local + u'/' + file)) << file.toStdString();
        if (c.transferVO) {
            EXPECT_EQ(ReadAll(remote + u'/' + first + S("_1.pdf")), ScanOf("D0000001"));
            EXPECT_EQ(ReadAll(remote + u'/' + first + S("_2.pdf")), ScanOf("D0000002"));
        }
        EXPECT_EQ(workFolders(), QStringList()) << "the private work folder is gone";

        // The data centres' attributes, checked by their own schema.
        const QString xml = remote + u'/' + S(c.xml);
        ExpectSchemaValid(xml, "edl-centre.xsd");
        QDomDocument document;
        ASSERT_TRUE(document.setContent(ReadAll(xml)));
        const QDomElement anna = document.documentElement().firstChildElement(S("Rezept"));
        EXPECT_EQ(anna.attribute(S("GKZ")), S("K1"));
        EXPECT_EQ(anna.attribute(S("Genehmigungsdatum")), S("2024-01-12"));
        // VO gives the number of scans sent along: two for this prescription when the user asked
        // for the transfer, otherwise 0.
        EXPECT_EQ(anna.attribute(S("VO")), c.transferVO ? S("2") : S("0"));
        EXPECT_EQ(anna.attribute(S("TK")), S("2000"));
        QStringList visits;
        // The visits lie two levels below the prescription; the loop takes the first one and then
        // its siblings.
        for (QDomElement v = anna.firstChildElement().firstChildElement(); !v.isNull(); v = v.nextSiblingElement())
            visits << v.attribute(S("Betrag")) + u'/' + v.attribute(S("eTNB"));
        // Each visit carries the fee of 12.50, written without the trailing zero. The 1 or 0
        // behind the slash follows the signature: visits one and two have one, the third has none.
        EXPECT_EQ(visits, (QStringList{S("12.5/1"), S("12.5/1"), S("12.5/0")}));
        // The second prescription has no scans, so it shows 0 even when the transfer was asked
        // for.
        EXPECT_EQ(anna.nextSiblingElement().attribute(S("VO")), S("0"));

        // Both cases of a run share one invoice number, so the query gives the same number twice,
        // for example ASB20240614101234567,ASB20240614101234567.
        EXPECT_EQ(db().scalar(S("SELECT GROUP_CONCAT(RN ORDER BY Rezept_ID) FROM tab_rezepte_ar WHERE Stufe='TA'"))
                      .toString(),
                  S(c.prefix) + S("101234567,") + S(c.prefix) + S("101234567"));
        const QString centre = SftpCentreName(*SftpCentreOfChannel(c.channel));
        EXPECT_TRUE(hints.endsWith(S("Dateitransfer zur ") + centre + S(" beendet...\r\n"))) << hints.toStdString();
    }
}

TEST_F(EdlSftpRun, ARefusedFileAfterTheClosingIsNoSuccess)
{
    // The XML's name is taken by a folder on the server once the run folder stands.
    const auto refuseXml = [](BillingRun& r) {
        // A file cannot be written under a name that a folder holds, so the XML is refused while
        // the connection and the other uploads work. The size check also guards the index, as the
        // run folder may not exist yet.
        if (r.CaseIndex == 1 && remoteRuns().size() == 1)
            QDir().mkdir(customerFolder() + u'/' + remoteRuns()[0] + S("/ASB-IK260000011-240614093015.xml"));
    };
    bool failed = false;
    const QString hints = run(kEdlAsBremen, &failed, refuseXml);
    EXPECT_TRUE(failed);
    EXPECT_TRUE(dialogs.wasShown(S("Übertragung der Abrechnung ist fehlgeschlagen")));
    EXPECT_FALSE(dialogs.wasShown(kUploadedText));
    EXPECT_FALSE(hints.contains(S("beendet"))) << hints.toStdString();
    // The box says the cases are closed, how to bill them again and what stays on the server.
    ASSERT_EQ(remoteRuns().size(), 1);
    EXPECT_TRUE(dialogs.wasShown(S("Die Verordnungen dieser Abrechnung sind abgeschlossen. Um sie erneut "
                                   "abzurechnen, setzen Sie den Abrechnungslauf unter \"Bisherige Abrechnungen\" "
                                   "zurück.\nAuf dem Server der AS-Bremen bleibt der Ordner \"upload/K-4711/") +
                                 remoteRuns()[0] + S("\" unvollständig oder leer zurück.")));
    // A closed run that was not delivered, for the runs list to reset; the XML stays here.
    EXPECT_EQ(closedCases(), 2);
    // Unlike after a successful upload, the XML remains in the local run folder, since it never
    // reached the centre.
    EXPECT_TRUE(QFileInfo::exists(localRun(kEdlAsBremen) + S("/ASB-IK260000011-240614093015.xml")));
    EXPECT_EQ(workFolders(), QStringList());
}

TEST_F(EdlSftpRun, RetryRunsTheChannelOnceMoreAndAbortSendsNothing)
{
    for (const DlgButton answer : {DlgButton::Retry, DlgButton::Abort}) {
        SCOPED_TRACE(answer == DlgButton::Retry ? "Retry" : "Abort");
        TearDown();
        SetUp();
        // Has to follow SetUp, which makes the centres reachable.
        setServerReachable(false);
        int questions = 0;
        // While the question shows the server comes back.
        dialogs.onBox = [&questions](const QString& text) {
            // Compares the whole text, so other boxes of the run are neither counted nor change
            // the server.
            if (text == S("Keine Verbindung zum Server der AS-Berlin!")) {
                ++questions;
                // The server comes back for Abort too. That nothing is sent then is due to the
                // answer and not to a missing connection.
                setServerReachable(true);
            }
        };
        dialogs.answer(answer);
        bool failed = false;
        run(kEdlAsBerlin, &failed);
        // The hook refers to `questions`, which ends with this pass of the loop.
        dialogs.onBox = {};
        // One question also for Retry: the second attempt gets through and does not ask again.
        EXPECT_EQ(questions, 1);
        EXPECT_EQ(failed, answer == DlgButton::Abort);
        EXPECT_EQ(dialogs.wasShown(S("Abrechnungsdaten wurden nicht übertragen!")), answer == DlgButton::Abort);
        EXPECT_EQ(dialogs.wasShown(kUploadedText), answer == DlgButton::Retry);
        EXPECT_EQ(closedCases(), answer == DlgButton::Retry ? 2 : 0);
        EXPECT_EQ(remoteRuns().size(), answer == DlgButton::Retry ? 1 : 0);
        // One XML after Retry shows that the failed first attempt left no second copy on the
        // server.
        EXPECT_EQ(FilesBelow(customerFolder()).filter(S(".xml")).size(), answer == DlgButton::Retry ? 1 : 0);
    }
}

// A cause that a new attempt cannot mend is named, without Retry, before anything is written.
TEST_F(EdlSftpRun, NamesMissingSettingsAForeignServerKeyAndARefusedLogin)
{
    const struct {
        const char* what;
        // Changes the working settings in one respect, so that each case has a single cause. The
        // foreign key differs from the real one just in its last character, which becomes 1 if it
        // was 0 and 0 otherwise.
        std::function<void(SftpCentreSettings&)> change;
        const char* box;
    } cases[] = {
        {"no host and no key",
         [](SftpCentreSettings& s) {
             s.Host.clear();
             s.HostKey.clear();
         },
         "Die Einstellungen für den Server der AS-Berlin sind unvollständig. Es fehlt: Server, Fingerabdruck des "
         "Serverschlüssels."},
        {"another server key",
         [](SftpCentreSettings& s) { s.HostKey[s.HostKey.size() - 1] = s.HostKey.endsWith(u'0') ? u'1' : u'0'; },
         "Der Schlüssel des Servers der AS-Berlin stimmt nicht mit dem hinterlegten Fingerabdruck überein. Es wurden "
         "keine Daten übertragen. Prüfen Sie den Fingerabdruck in den Einstellungen."},
        {"a wrong password", [](SftpCentreSettings& s) { s.Password += S("x"); },
         "Der Server der AS-Berlin hat die Anmeldung abgelehnt: Benutzername oder Passwort stimmen nicht. Es wurden "
         "keine Daten übertragen. Prüfen Sie die Zugangsdaten in den Einstellungen."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        SftpCentreSettings settings = server().settings();
        c.change(settings);
        ASSERT_TRUE(WriteSftpCentreSettings(SftpCentre::AsBerlin, settings));
        bool failed = false;
        const QString hints = run(kEdlAsBerlin, &failed);
        EXPECT_TRUE(failed);
        // Compares the complete list of boxes: one box with the cause, and neither a question
        // offering Retry nor a message of success beside it.
        EXPECT_EQ(dialogs.texts(), std::vector<QString>{S(c.box)});
        EXPECT_TRUE(hints.contains(S(c.box))) << hints.toStdString();
        EXPECT_EQ(closedCases(), 0);
        EXPECT_EQ(FilesBelow(customerFolder()), QStringList());
    }
}

TEST_F(EdlSftpRun, AFailureBeforeTheClosingClosesNothingAndLeavesNoFile)
{
    const struct {
        const char* what;
        const char* customer;
        int loginAnswer;
        // Empty where the login alone makes the run fail. The other cases throw out of the run or
        // change the database under it.
        std::function<void(BillingRun&)> step;
        // Null where the case expects no particular text.
        const char* box;
    } cases[] = {
        {"wrong customer",
         "K-4712",
         QDialog::Accepted,
         {},
         "Anmeldung war nicht erfolgreich - kontaktieren Sie bitte die ARNI"},
        {"login cancelled",
         "K-4711",
         QDialog::Rejected,
         {},
         "Anmeldung war nicht erfolgreich - kontaktieren Sie bitte die ARNI"},
        {"abort", "K-4711", QDialog::Accepted, [](BillingRun&) { throw RunAborted(); }, nullptr},
        {"closing fails", "K-4711", QDialog::Accepted,
         [](BillingRun& r) {
             // Moves the second case to the closed stage behind the run's back, so the closing no
             // longer finds it as it was prepared. The first case must then stay open as well.
             if (r.CaseIndex == 1)
                 db().execute(S("UPDATE tab_rezepte_ar SET Stufe='TA' WHERE Rezept_ID='RR00000013'"));
         },
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        typed = S(c.customer);
        loginAnswer = c.loginAnswer;
        bool failed = false;
        run(kEdlArni, &failed, c.step);
        EXPECT_TRUE(failed);
        if (c.box) {
            EXPECT_TRUE(dialogs.wasShown(S(c.box)));
        }
        // Asks for the first case alone. closedCases() would also count the second one, which the
        // step of the last case has set to "TA" itself.
        EXPECT_EQ(
            db().scalar(S("SELECT COUNT(*) FROM tab_rezepte_ar WHERE Rezept_ID='RR00000011' AND Stufe='TA'")).toInt(),
            0);
        EXPECT_EQ(FilesBelow(QDir(folder.path()).filePath(S("work"))), QStringList());
        EXPECT_EQ(FilesBelow(customerFolder()), QStringList());
        EXPECT_FALSE(dialogs.wasShown(kUploadedText));
        EXPECT_EQ(workFolders(), QStringList());
    }
}

TEST_F(EdlSftpRun, TheRunDialogUploadsAnAsBremenRun)
{
    TestMainWindow window;
    SetMainWindow(&window);
    TForm_Abrechnung_GKV dialog;
    // One scanned case is announced, as just the first prescription has scans.
    prepareRunDialog(dialog, {{S("RR00000011"), 1, 0}, {S("RR00000013"), 1, 0}}, 1);
    dialog.show();
    dialog.ComboBoxFormat()->setCurrentIndex(dialog.ComboBoxFormat()->findText(kChannelAsBremen));
    dialog.ButtonStartClick();
    // The window is a local of this test, so the global pointer to it is cleared before it goes.
    SetMainWindow(nullptr);
    EXPECT_TRUE(dialogs.wasShown(kUploadedText));
    EXPECT_EQ(dialog.GroupBoxProgress()->title(), S(" Abrechnungsdaten wurden exportiert (100%) "));
    // The text box gives back plain line feeds, whereas the hints of the run itself end in \r\n.
    EXPECT_TRUE(dialog.MemoHints()->toPlainText().endsWith(S("Dateitransfer zur AS-Bremen beendet...\n")))
        << dialog.MemoHints()->toPlainText().toStdString();
    EXPECT_EQ(closedCases(), 2);
    EXPECT_TRUE(KeepWidgetPicture(dialog, S("billing-abrechnungslauf-upload.png"), QSize(620, 460)));
}

// Runs `then` once, when the first upload window of a run shows.
class WhenUploadShows : public QObject {
public:
    explicit WhenUploadShows(std::function<void(TForm_UploadProgress&)> then) : m_then(std::move(then))
    {
        // The upload window is created inside the run, where the test has no pointer to it. A
        // filter on the application sees the events of every object in its thread, including that
        // window's Show.
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~WhenUploadShows() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* form = qobject_cast<TForm_UploadProgress*>(watched);
        // The function is taken out of m_then before it is called, so a further Show event, even
        // one during the call, finds it empty and does nothing.
        if (form && event->type() == QEvent::Show && m_then)
            std::exchange(m_then, {})(*form);
        // The event is passed on, so the window shows as it would without the filter.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(TForm_UploadProgress&)> m_then;
};

// The run dialog asked to go by its ✕ and Escape, and the upload window by its ✕, while the files go
// to the centre: the upload goes to its end, the cases are closed, and the dialog stays to say so.
TEST_F(EdlSftpRun, TheUploadGoesToItsEndWhateverIsAskedMeanwhile)
{
    TestMainWindow window;
    SetMainWindow(&window);
    TForm_Abrechnung_GKV dialog;
    prepareRunDialog(dialog, {{S("RR00000011"), 1, 0}, {S("RR00000013"), 1, 0}}, 1);
    QueuedLeaving queued;
    // Stays -1 if the work never gets as far as reading the count, so it cannot match the number
    // of queued requests by chance.
    int taken = -1;
    // Runs when the upload window shows, inside ButtonStartClick(). The requests are queued there
    // and handled while the files are being sent.
    WhenUploadShows asking([&](TForm_UploadProgress& upload) {
        queued.closeWindow(dialog);
        queued.pressKey(dialog, Qt::Key_Escape);
        queued.closeWindow(upload);
    });
    ExecWithWork(dialog, [&] {
        dialog.ComboBoxFormat()->setCurrentIndex(dialog.ComboBoxFormat()->findText(kChannelAsBremen));
        dialog.ButtonStartClick();
        // Read directly after the run returns, before the dialog's own loop could handle a request
        // that is still waiting.
        taken = queued.takenDuringWork();
        EXPECT_TRUE(dialog.isVisible());
        // Ends the dialog by its own button, now that the work is done, so that ExecWithWork
        // returns.
        dialog.ButtonExit()->click();
    });
    SetMainWindow(nullptr);
    // Two requests went to the dialog and one to the upload window. The next check wants all three
    // handled during the upload, as otherwise the test would prove nothing about leaving in the
    // middle of it.
    EXPECT_EQ(queued.queued(), 3);
    EXPECT_EQ(taken, queued.queued()) << "asked while the files went to the centre";
    EXPECT_TRUE(dialogs.wasShown(kUploadedText));
    EXPECT_EQ(dialog.GroupBoxProgress()->title(), S(" Abrechnungsdaten wurden exportiert (100%) "));
    EXPECT_EQ(closedCases(), 2);
    EXPECT_EQ(remoteRuns().size(), 1);
}

} // namespace
