/*
 * Drives the main window's card readers and signature pad end to end, with a simulated card
 * terminal and a scripted pad in place of the hardware. Reader settings go into the registry, the
 * window reads them when it starts or is initialised again, and a polling reader passes an
 * inserted card to the check-in, which may ask for a signature. A finished signature is matched to
 * a visit and stored, or the desk gets a notice or a message box. The tests share the window, the
 * database and the simulator's state, so the fixture clears settings, visits and signatures after
 * each test. Settings have to be written before the window reads them, and the pad exists only
 * once a capture has started.
 */
#include <QElapsedTimer>
#include <QLabel>
#include <QLibrary>
#include <QTemporaryDir>
#include <QTest>

#include <ctapi_sim_path.h>
#include <memory>
#include <string>
#include <vector>

#include "business_stubs.h"
#include "components/cardreader/card_reader.h"
#include "components/cardreader/ctapi_sim/ctapi_sim.h"
#include "components/dropinfos/drop_info_item.h"
#include "components/dropinfos/drop_infos_control.h"
#include "components/grid/db_grid.h"
#include "components/signature/scripted_signature_pad.h"
#include "components/signature/signature_control.h"
#include "components/signature/zorv_dev_signature.h"
#include "data/core/registry.h"
#include "data/domain/kept_state.h"
#include "data/domain/visit_writers.h"
#include "main_window_test_support.h"
#include "shell/devices/card_readers.h"
#include "shell/devices/signature_host.h"
#include "shell/devices/signature_info_dialog.h"
#include "shell/infopanel/info_panel.h"
#include "support/locking_desk.h"
#include "support/preset_dialogs.h"
#include "support/rows.h"
#include "support/waiting.h"

namespace {

// The simulated card terminal, loaded as the readers load it: both share one state.
class SimTerminal {
public:
    SimTerminal() : m_library(QStringLiteral(CTAPI_SIM_LIBRARY))
    {
        // The variable applies to the whole process and is set before the library loads, so the
        // directory is already known to any code in the library that asks for it.
        qputenv("MOVANTA_CTSIM_DIR", m_controlDir.path().toLocal8Bit());
        if (!m_library.load())
            ADD_FAILURE() << m_library.errorString().toStdString();
        // resolve() returns an untyped function pointer, so each entry point is cast to the type
        // its header declares. The signatures have to agree with the library that
        // CTAPI_SIM_LIBRARY names.
        m_reset = reinterpret_cast<ctsim_reset_fn>(m_library.resolve("ctsim_reset"));
        m_insert = reinterpret_cast<ctsim_insert_card_fn>(m_library.resolve("ctsim_insert_card"));
        m_remove = reinterpret_cast<ctsim_remove_card_fn>(m_library.resolve("ctsim_remove_card"));
        m_log = reinterpret_cast<ctsim_command_log_fn>(m_library.resolve("ctsim_command_log"));
        // The state belongs to the loaded library and not to this object, so inserted cards and
        // logged commands of an earlier test would otherwise still be there.
        m_reset();
    }
    // Destroying a QLibrary does not unload the library, so the state has to be reset by hand.
    ~SimTerminal() { m_reset(); }
    // The driver answers 0 for success. insert() and remove() pass the same second argument, so
    // remove() takes out the card that insert() put in.
    bool insert(quint16 ctn, const std::string& image) { return m_insert(ctn, 1, image.c_str()) == 0; }
    bool remove(quint16 ctn) { return m_remove(ctn, 1) == 0; }
    // The terminal's commands as "<dad>:<hex>".
    QString log(quint16 ctn)
    {
        // The first call has no buffer and only yields the length; the second fills the text. The
        // extra byte is for the terminating zero, so a log of 24 characters gets 25 bytes, and
        // fromLatin1() stops at that zero.
        QByteArray text(m_log(ctn, nullptr, 0) + 1, '\0');
        m_log(ctn, text.data(), static_cast<int>(text.size()));
        return QString::fromLatin1(text.constData());
    }
    static QString library() { return QStringLiteral(CTAPI_SIM_LIBRARY); }

private:
    // Declared before m_library, so the directory exists first and is removed last, after the
    // QLibrary object is gone.
    QTemporaryDir m_controlDir;
    QLibrary m_library;
    ctsim_reset_fn m_reset = nullptr;
    ctsim_insert_card_fn m_insert = nullptr;
    ctsim_remove_card_fn m_remove = nullptr;
    ctsim_command_log_fn m_log = nullptr;
};

// Has no "<dad>:" prefix, unlike kGetStatus, so counting it in the log finds the command whatever
// address it was sent to.
const QString kEject = S("20150100");
const QString kGetStatus = S("1:2013008000");
// The seconds matter: a signature is matched to its visit by the exact second, and tests add one
// or two seconds to get a different check-in.
const QDateTime kCheckIn(QDate(2025, 3, 3), QTime(17, 2, 15));

// Holds what the device tests share: the simulator, helpers that write settings and visits, and
// helpers that read back what the window shows and stores.
class DevicesTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Also emptied in TearDown(). Clearing it here as well keeps settings left by a run that
        // broke off from connecting a reader the test did not ask for.
        DeleteRegKey(S("CTAPI"));
        sim = std::make_unique<SimTerminal>();
    }
    void TearDown() override
    {
        DeleteRegKey(S("CTAPI"));
        // Removes the SIG_Pad value that signaturesOn() inserts, so the next test starts without
        // signature settings.
        db().execute(S("DELETE FROM systab_global_values WHERE name LIKE 'SIG%'"));
        // The test's visits go through the program's delete, which keeps their month counts and
        // their prescriptions' summaries; with them their signatures.
        const SqlRows added = db().select(S("SELECT StandortID, GROUP_CONCAT(QUOTE(Verlauf_ID)) FROM "
                                            "tab_besuchsverlauf WHERE Verlauf_ID > 'BV00000100' GROUP BY StandortID"));
        // DeleteVisits() takes one location and a list of ids, hence one row per StandortID. The
        // quoted list is ready for use, such as 'BV00000201','BV00000202'. Ids compare as text, so
        // a test's visit needs the same width and a number above 100 to be found here.
        for (const QVariantList& row : added.rows)
            EXPECT_TRUE(DeleteVisits(row.value(1).toString(), row.value(0).toInt(), dvVerlaufIdList));
        // Clears the whole table, which also covers signatures whose visit was no longer there to
        // be found by the query above.
        db().execute(S("DELETE FROM tab_besuchsverlauf_dsig"));
        MainWindowTest::TearDown();
        // Destroyed after the base teardown, so the terminal keeps its state and its control
        // directory while that runs.
        sim.reset();
    }
    // Writes the settings of one reader under CTAPI and the given key. Nothing connects yet: the
    // window takes them up in showMainWindow() or InitWorkstation(). A failed ASSERT leaves only
    // this helper, and the calling test goes on.
    void reader(const QString& key, const QString& terminal, const QString& pollMode, const QString& active = S("1"),
                const QString& library = SimTerminal::library())
    {
        const QString path = S("CTAPI\\") + key;
        ASSERT_TRUE(WriteRegKey(path, S("ctapi_active"), active));
        ASSERT_TRUE(WriteRegKey(path, S("ctapi_dllname"), library));
        ASSERT_TRUE(WriteRegKey(path, S("ctapi_portnr"), S("0")));
        ASSERT_TRUE(WriteRegKey(path, S("ctapi_terminalnr"), terminal));
        ASSERT_TRUE(WriteRegKey(path, S("ctapi_pollmode"), pollMode));
    }
    // Panel 0 takes the result of the last card, panel 1 the state of the member card reader (CIK)
    // and panel 2 that of the insurance card reader (KVK).
    QString panel(int number) const { return window->findChild<QLabel*>(S("StatusBar_Panel%1").arg(number))->text(); }
    TZorvDevCardReader* members() const { return window->CardReaders()->KundenKarte(); }
    // Digital signatures on at Mitte; the pad is a scripted one.
    void signaturesOn()
    {
        // Has to be stored before LoadSignatureSettings() runs in the next statement, since that
        // reads the settings the window is switched on with.
        Rows(db()).globalValue("SIG_Pad", "STU-530").insert();
        window->SetDigitalSignaturesOn(window->LoadSignatureSettings());
        // The signature control owns each pad it asks for; the fixture keeps a plain pointer to
        // the latest one to draw and press on it. Until the first capture starts the factory has
        // not run and pad is null.
        window->ZorvDevSignature()->SetPadFactory([this](TZorvDevSigPadType type) {
            auto created = std::make_unique<ScriptedSignaturePad>(type);
            pad = created.get();
            return created;
        });
    }
    // A visit of Anna Müller's prescription; returns its id.
    QString visit(const QString& id, const QDateTime& when = kCheckIn)
    {
        // Inserted directly, without the program's check-in. The id has to be above BV00000100, or
        // TearDown() leaves the visit behind.
        Rows(db()).visit(id, "RR00000001", when).leistung(2).insert();
        return id;
    }
    QStringList storedSignatures() const
    {
        // One line per stored signature, for example "BV00000101 1 MVSIG1 0": visit, location, the
        // first six characters of the signature text and the DSImage value. Ordered by visit, so
        // whole lists can be compared.
        QStringList rows;
        const SqlRows stored = db().select(
            S("SELECT Verlauf_ID, Standort_ID, LEFT(DS, 6), DSImage FROM tab_besuchsverlauf_dsig ORDER BY Verlauf_ID"));
        for (const QVariantList& row : stored.rows)
            rows << QStringLiteral("%1 %2 %3 %4")
                        .arg(row[0].toString(), row[1].toString(), row[2].toString(), row[3].toString());
        return rows;
    }
    QStringList noticeTexts() const
    {
        // Delivers events that are already posted, so a notice handed over through the event queue
        // is in the panel before it is read.
        QCoreApplication::sendPostedEvents();
        QStringList texts;
        TFORM_INFOPANEL* infoPanel = window->GetInfoPanel();
        for (int i = 0; i < infoPanel->ScrollBox_Info()->ItemCount(); ++i) {
            const TInfoPanelMsg* message = infoPanel->ScrollBox_Info()->Item(i)->InfoPanelMsg();
            // Gives "caption: text" with the message's lines joined by blanks, so expectations do
            // not depend on where a notice breaks its lines.
            texts << message->Caption() + S(": ") + message->LineTexts().join(u' ');
        }
        return texts;
    }

    std::unique_ptr<SimTerminal> sim;
    // Not owned, and replaced whenever the factory makes another pad.
    ScriptedSignaturePad* pad = nullptr;
};

// One window runs through all the settings in turn, so each case also shows that nothing of the
// case before it lingers.
TEST_F(DevicesTest, TheReadersStartAsTheWorkstationSettingsSay)
{
    // The last two members have defaults, so most cases give only key, terminal and poll mode.
    // {"KUNDEN", "31", "2", "0"} changes just active.
    struct Setting {
        const char* key;
        const char* terminal;
        const char* pollMode;
        const char* active = "1";
        const char* library = nullptr; // the simulator
    };
    // KUNDEN and Kunden both count as member card readers, and the first usable one wins: terminal
    // 31 before 33, but 33 when the first has the terminal "x1". A poll mode of -1 connects the
    // reader without polling, so it is shown as "Aus" although Connected() is true.
    const struct {
        const char* what;
        std::vector<Setting> settings;
        const char* cik;
        const char* kvk;
        bool memberConnected;
        int memberTerminal;
        bool oneReader = false; // the insurance cards are read through the check-in reader
    } cases[] = {
        {"no settings", {}, "CIK - Aus", "KVK - Aus", false, 0},
        {"both readers", {{"KUNDEN", "31", "3"}, {"KVK", "32", "-1"}}, "CIK - Aktiv", "KVK - Aktiv", true, 31},
        {"both on one terminal",
         {{"KUNDEN", "31", "3"}, {"KVK", "31", "-1"}},
         "CIK - Aktiv",
         "KVK - Aktiv",
         true,
         31,
         true},
        {"both on one terminal, no polling",
         {{"KUNDEN", "31", "-1"}, {"KVK", "31", "-1"}},
         "CIK - Aus",
         "KVK - Aktiv",
         true,
         31,
         true},
        {"member reader without polling", {{"KUNDEN", "31", "-1"}}, "CIK - Aus", "KVK - Aus", true, 31},
        {"the first of two member readers",
         {{"KUNDEN", "31", "0"}, {"Kunden", "33", "0"}},
         "CIK - Aktiv",
         "KVK - Aus",
         true,
         31},
        {"a terminal number that is none",
         {{"KUNDEN", "x1", "0"}, {"Kunden", "33", "0"}},
         "CIK - Aktiv",
         "KVK - Aus",
         true,
         33},
        {"switched off", {{"KUNDEN", "31", "2", "0"}}, "CIK - Aus", "KVK - Aus", false, 0},
        {"a driver that is not there",
         {{"KUNDEN", "31", "2", "1", "/nicht/da/libctapi.so"}},
         "CIK - Aus",
         "KVK - Aus",
         false,
         0},
    };
    window->showMainWindow();
    for (const auto& c : cases) {
        // Without this the keys of the previous case would still count, since reader() only adds
        // or overwrites.
        DeleteRegKey(S("CTAPI"));
        for (const Setting& setting : c.settings)
            reader(S(setting.key), S(setting.terminal), S(setting.pollMode), S(setting.active),
                   setting.library ? S(setting.library) : SimTerminal::library());
        window->InitWorkstation(true);
        EXPECT_EQ(panel(1), S(c.cik)) << c.what;
        EXPECT_EQ(panel(2), S(c.kvk)) << c.what;
        EXPECT_EQ(members()->Connected(), c.memberConnected) << c.what;
        // The 0 in the cases without a connection is a filler and is not compared.
        if (c.memberConnected) {
            EXPECT_EQ(members()->CTTerminal(), c.memberTerminal) << c.what;
        }
        // Both polling states are derived from the expected panel text: panel 1 says "Aktiv"
        // exactly when the member reader polls, not merely when it is connected.
        EXPECT_EQ(window->CardReaders()->MemberReaderPolling(), S(c.cik) == S("CIK - Aktiv")) << c.what;
        EXPECT_EQ(members()->Polling(), S(c.cik) == S("CIK - Aktiv")) << c.what;
        // Compares the objects themselves. With both keys on one terminal there is a single reader
        // object for both kinds of card; otherwise KVK() is something other than the member
        // reader.
        EXPECT_EQ(window->CardReaders()->KVK() == members(), c.oneReader) << c.what;
        // The timer that checks the polling runs in every case, even with no reader set up.
        EXPECT_TRUE(window->findChild<QTimer*>(S("Timer_CheckPolling"))->isActive()) << c.what;
        EXPECT_EQ(panel(0), QString()) << c.what;
    }
    EXPECT_EQ(members()->PollSpeed(), TCTAPIPollSpeed::psSlow);
}

// Follows four kinds of card through insertion, check-in, ejection and removal on one running
// poll. Cards that can't be used reach the engine too, as "abgelehnt", and are ejected like the
// others.
TEST_F(DevicesTest, EveryCardPutInGoesToTheCheckInOnceAndComesOut)
{
    AttendanceServicesStub attendance;
    reader(S("KUNDEN"), S("41"), S("3"));
    window->showMainWindow();
    ASSERT_TRUE(window->CardReaders()->MemberReaderPolling());
    CheckInEngineStub* engine = attendance.engine;
    ASSERT_NE(engine, nullptr);

    const struct {
        const char* image;
        const char* call;
        const char* status;
    } cards[] = {
        {"demo:member:KN00000001", "Kunde KN00000001 0 0", "Kundenkarte KN00000001 gelesen"},
        {"demo:kvk", "KV A987654320 9519005 0 0", "Versichertenkarte A987654320 gelesen"},
        {"demo:other", "abgelehnt", "Keine gültige KV- oder Kundenkarte"},
        {"demo:blank", "abgelehnt", "Keine gültige KV- oder Kundenkarte"},
    };
    for (const auto& card : cards) {
        engine->calls.clear();
        // The log grows over the whole test, so ejections are counted as a difference to the state
        // before this card.
        const int ejectsBefore = sim->log(41).count(kEject);
        ASSERT_TRUE(sim->insert(41, card.image)) << card.image;
        // Polling() alone would already be true right after the insertion. Waiting for the call as
        // well makes sure the card was handled and the poll came back afterwards, so the checks
        // below see the finished state.
        ASSERT_TRUE(WaitUntil([&] { return !engine->calls.isEmpty() && members()->Polling(); })) << card.image;
        EXPECT_EQ(engine->calls, QStringList{S(card.call)}) << card.image;
        EXPECT_EQ(panel(0), S(card.status)) << card.image;
        EXPECT_EQ(sim->log(41).count(kEject), ejectsBefore + 1) << "ejected: " << card.image;
        EXPECT_FALSE(window->CardReaders()->CardInsertBusy());

        // Taken out: polling goes on (the look of its restart and the thread's first one), nothing
        // is checked in again.
        const qsizetype looks = sim->log(41).count(kGetStatus);
        ASSERT_TRUE(sim->remove(41));
        // With 10 looks logged before the removal, the wait ends at 13. Two of the three may
        // belong to the restart, so the third shows that regular polling goes on.
        ASSERT_TRUE(WaitUntil([&] { return sim->log(41).count(kGetStatus) >= looks + 3 && members()->Polling(); }))
            << card.image;
        EXPECT_EQ(engine->calls.size(), 1) << card.image;
    }
}

// No AttendanceServicesStub is created here, so the window has no check-in engine and only reports
// what it read.
TEST_F(DevicesTest, WithoutCheckInTheCardIsReadAndComesOut)
{
    reader(S("KUNDEN"), S("42"), S("3"));
    window->showMainWindow();
    EXPECT_EQ(panel(1), S("CIK - Aktiv"));
    ASSERT_TRUE(sim->insert(42, "demo:member:KN00000002"));
    ASSERT_TRUE(WaitUntil([&] { return panel(0).startsWith(S("Kundenkarte")); }));
    EXPECT_EQ(panel(0), S("Kundenkarte KN00000002 gelesen - kein Check-in in dieser Programmversion"));
    // The ejection is counted only once the poll runs again, when the handling of the card is
    // complete.
    EXPECT_TRUE(WaitUntil([&] { return members()->Polling(); }));
    EXPECT_EQ(sim->log(42).count(kEject), 1);
}

TEST_F(DevicesTest, APollThatStoppedIsStartedAgainOrLeftOnAbort)
{
    // CheckPolling() is called directly below, so the test does not wait for the timer's 1000 ms.
    reader(S("KUNDEN"), S("43"), S("3"));
    window->showMainWindow();
    QTimer* check = window->findChild<QTimer*>(S("Timer_CheckPolling"));
    EXPECT_EQ(check->interval(), 1000);
    // The reader went away: polling can't start.
    members()->Disconnect();
    {
        // Each block has its own PresetDialogs, so shown() and texts() start empty and the answer
        // applies to this block's message only.
        PresetDialogs dialogs;
        dialogs.answer(DlgButton::Abort);
        window->CardReaders()->CheckPolling();
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_TRUE(dialogs.texts()[0].startsWith(S("Es ist ein Fehler beim Kundenkarten-Lesegeräte-Polling "
                                                    "aufgetreten:\n")));
        EXPECT_EQ(dialogs.shown()[0].buttons, DlgButton::Abort | DlgButton::Retry);
        EXPECT_FALSE(check->isActive()) << "Abort: no more checks";
    }
    {
        PresetDialogs dialogs;
        dialogs.answer(DlgButton::Retry);
        window->CardReaders()->CheckPolling();
        // The Abort above had stopped the timer, so it being active here means that Retry started
        // it again.
        EXPECT_TRUE(check->isActive()) << "Retry: the checks go on";
    }
    // Back: the next check starts the poll without a word.
    ASSERT_TRUE(members()->Reconnect());
    // No answer is set, because no dialog may appear once the reader is connected again.
    PresetDialogs dialogs;
    window->CardReaders()->CheckPolling();
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_TRUE(members()->Polling());
}

TEST_F(DevicesTest, TakingTheCardOutCompletesTheSignatureOfACardCheckIn)
{
    AttendanceServicesStub attendance;
    reader(S("KUNDEN"), S("44"), S("3"));
    window->showMainWindow();
    signaturesOn();
    // As the engine does after writing the visit.
    attendance.engine->onCheckIn = [this](const QString&) {
        // The visit and the request use the same prescription, location and second. That is what
        // ties the signature to BV00000101 later.
        visit(S("BV00000101"));
        window->SetVisitSignatureRequest(S("RR00000001"), 1, 0, kCheckIn, S("Müller, Anna"));
    };
    ASSERT_TRUE(sim->insert(44, "demo:member:KN00000001"));
    // pad is tested first because it stays null until the poll has seen the card and the check-in
    // has started the capture.
    ASSERT_TRUE(WaitUntil([&] { return pad && window->ZorvDevSignature()->PadConnected(); }));
    // Marks the request as coming from a card, in which case removing the card finishes the
    // signature as Ok would.
    EXPECT_TRUE(window->PendingSignature().IstKartenCheckIn);
    const QStringList screen = pad->calls();
    EXPECT_TRUE(screen.contains(S("text|txt|left|5|Teilnahmebestätigung - REHASPORT")));
    // 50 units, two used before and this visit.
    EXPECT_TRUE(screen.contains(S("text|VRE|left|120|- offene Einheiten nach dieser Teilnahme: 47")));
    EXPECT_TRUE(screen.contains(S("text|txt|440|420|die Chipkarte entnehmen!")));
    EXPECT_EQ(window->SignatureHost()->SymbolImage(), TSignatureHost::kSignatureImageLit);
    EXPECT_TRUE(window->findChild<QTimer*>(S("Timer_DSignature"))->isActive());

    // The participant signs and takes the card out without pressing anything.
    ASSERT_TRUE(pad->drawStroke({{60, 330}, {90, 320}, {120, 340}}));
    ASSERT_TRUE(sim->remove(44));
    // The removal is noticed by the poll and not by remove() itself, so the stored row has to be
    // waited for.
    ASSERT_TRUE(WaitUntil([&] { return !storedSignatures().isEmpty(); }));
    EXPECT_EQ(storedSignatures(), QStringList{S("BV00000101 1 MVSIG1 0")});
    EXPECT_FALSE(window->ZorvDevSignature()->PadConnected());
    EXPECT_FALSE(window->findChild<QTimer*>(S("Timer_DSignature"))->isActive());
    EXPECT_EQ(window->SignatureHost()->SymbolImage(), TSignatureHost::kSignatureImage);

    // The next card clears the request.
    attendance.engine->onCheckIn = nullptr;
    ASSERT_TRUE(sim->insert(44, "demo:member:KN00000002"));
    // The calls were not cleared in this test, so two means one for each card.
    ASSERT_TRUE(WaitUntil([&] { return attendance.engine->calls.size() == 2; }));
    EXPECT_TRUE(window->PendingSignature().RKV_ID.isEmpty());
}

TEST_F(DevicesTest, AVisitSignatureIsStoredOnceForExactlyOneVisit)
{
    window->showMainWindow();
    signaturesOn();
    // Runs one whole capture for the given second. x is where the stroke starts, which lets the
    // stored text tell one signature from another. A failed ASSERT ends only this lambda, not the
    // test.
    const auto sign = [this](const QDateTime& when, double x) {
        window->SetVisitSignatureRequest(S("RR00000001"), 1, 0, when, S("Müller, Anna"));
        ASSERT_TRUE(window->StartSignaturePad(TZorvDevSigPadGUI::spsRehaFktSimple));
        ASSERT_TRUE(pad->drawStroke({{x, 330}, {x + 30, 320}}));
        ASSERT_TRUE(pad->press(S("Ok")));
    };
    // Reads a single value, which is clear only while the table has one row; the tests below check
    // that first.
    const auto stored = [] { return db().scalar(S("SELECT DS FROM tab_besuchsverlauf_dsig")).toString(); };
    visit(S("BV00000201"));
    sign(kCheckIn, 60);
    EXPECT_EQ(storedSignatures(), QStringList{S("BV00000201 1 MVSIG1 0")});
    // The request names "Müller, Anna", while the signature text has the first name in front.
    EXPECT_TRUE(stored().contains(S("\nwho=Anna Müller\nwhy=Teilnahmebestätigung Rehasport\n")));
    EXPECT_TRUE(stored().contains(S("stroke=60,")));
    // Same prescription and same second, so the same visit: the row is replaced and no second one
    // is added.
    sign(kCheckIn, 200);
    EXPECT_EQ(storedSignatures(), QStringList{S("BV00000201 1 MVSIG1 0")}) << "signed again: one row";
    EXPECT_TRUE(stored().contains(S("stroke=200,"))) << "the new signature replaced the old";
    EXPECT_FALSE(window->ZorvDevSignature()->PadConnected());
    EXPECT_TRUE(noticeTexts().isEmpty());

    // No visit at that second, and two: nothing stored, and the desk is told.
    sign(kCheckIn.addSecs(1), 60);
    visit(S("BV00000202"), kCheckIn.addSecs(2));
    visit(S("BV00000203"), kCheckIn.addSecs(2));
    // Both visits were inserted for 17:02:17 just before, so this signature has two candidates and
    // must not pick one.
    sign(kCheckIn.addSecs(2), 60);
    EXPECT_EQ(storedSignatures().size(), 1);
    // Compares the full list, so the order is checked too, and the successful signatures before
    // have added no notice.
    EXPECT_EQ(noticeTexts(),
              (QStringList{S("Unterschrift nicht gespeichert: Die Unterschrift von Müller, Anna zum Check-in am "
                             "03.03.2025 17:02:16 passt zu keinem Besuch. Bitte die Teilnahme erneut unterschreiben "
                             "lassen."),
                           S("Unterschrift nicht gespeichert: Die Unterschrift von Müller, Anna zum Check-in am "
                             "03.03.2025 17:02:17 passt zu mehreren Besuchen. Bitte die Teilnahme erneut "
                             "unterschreiben lassen.")}));

    // Cancel on the pad stores nothing and ends the capture.
    window->SetVisitSignatureRequest(S("RR00000001"), 1, 0, kCheckIn, S("Müller, Anna"));
    ASSERT_TRUE(window->StartSignaturePad(TZorvDevSigPadGUI::spsRehaFktSimple));
    // Here a valid visit exists at that second, so Cancel alone is the reason that nothing is
    // stored.
    pad->press(S("Cancel"));
    EXPECT_FALSE(window->ZorvDevSignature()->PadConnected());
    EXPECT_FALSE(window->findChild<QTimer*>(S("Timer_DSignature"))->isActive());
}

// Another desk deletes the visit while the participant signs, or holds its prescription longer
// than a desk waits: nothing is stored, and the desk is told so, and whether to sign again.
TEST_F(DevicesTest, ASignatureThatMeetsAnotherDeskIsNotStoredAndTheDeskIsTold)
{
    window->showMainWindow();
    signaturesOn();
    // The two endings decide what the signature finds after its wait: with Commits the visit is
    // gone, with ServerTimeout the lock outlasts the desk's patience.
    const struct {
        const char* name;
        LockingDesk::Ending ending;
        const char* statement;
        const char* notice;
    } cases[] = {
        {"the visit deleted", LockingDesk::Ending::Commits,
         "DELETE FROM tab_besuchsverlauf WHERE Verlauf_ID='BV00000301'",
         "wurde nicht gespeichert: der Besuch wurde inzwischen an einem anderen Arbeitsplatz gelöscht."},
        {"the prescription held", LockingDesk::Ending::ServerTimeout,
         "SELECT * FROM tab_rezepte WHERE Rezept_ID='RR00000001' FOR UPDATE",
         "konnte nicht gespeichert werden (Die Daten werden gerade an einem anderen Arbeitsplatz bearbeitet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        visit(S("BV00000301"));
        LockingDesk other(databaseName(), c.ending, {S(c.statement)});
        // The other desk must hold its lock before the pad is used. Otherwise the signature could
        // be stored first and the two would never meet.
        ASSERT_TRUE(other.waitUntilLocked());
        window->SetVisitSignatureRequest(S("RR00000001"), 1, 0, kCheckIn, S("Müller, Anna"));
        ASSERT_TRUE(window->StartSignaturePad(TZorvDevSigPadGUI::spsRehaFktSimple));
        ASSERT_TRUE(pad->drawStroke({{60, 330}, {90, 320}}));
        ASSERT_TRUE(pad->press(S("Ok")));
        // The line "waited" shows that the signature really ran into the lock, so the empty table
        // below is not just a matter of timing.
        EXPECT_EQ(other.finish().lines.value(0), S("waited"));
        EXPECT_TRUE(storedSignatures().isEmpty());
        const QStringList notices = noticeTexts();
        ASSERT_FALSE(notices.isEmpty());
        // The last notice is the one of this case, because those of earlier cases stay in the
        // panel.
        EXPECT_TRUE(notices.back().startsWith(S("Unterschrift nicht gespeichert: Die Unterschrift von Müller, Anna "
                                                "zum Check-in am 03.03.2025 17:02:15 ") +
                                              S(c.notice)))
            << notices.back().toStdString();
        // Signing again only helps while the visit still exists, so the request to do so is
        // expected after the timeout and not after the deletion.
        EXPECT_EQ(notices.back().endsWith(S("Bitte die Teilnahme erneut unterschreiben lassen.")),
                  c.ending != LockingDesk::Ending::Commits)
            << notices.back().toStdString();
        // The desk deleted the visit alone; its prescription's kept values follow it here.
        RepairKeptState(db());
        (void)DeleteVisits(S("BV00000301"), 1, dvVerlaufId);
    }
}

// The billing dialog while it waits for the signature.
class BillingDialogStub : public BillingSignatureDialog {
public:
    // Only records the button ids, so the test can check that the window passes the pad's buttons
    // on to the dialog.
    void SignaturePadButton(const QString& id) override { buttons << id; }
    QStringList buttons;
};

TEST_F(DevicesTest, TheBillingConfirmationsGetIdsOfTheirOwn)
{
    window->showMainWindow();
    signaturesOn();
    BillingDialogStub dialog;
    // The window keeps a pointer to a dialog on this test's stack, which is why the last line of
    // the test sets it back to null.
    window->SetFormSignaturUelLeb(&dialog);
    // A reference to the window's own request: the names filled in here are used by the captures,
    // and the id given to each signature is read back from it.
    ZorvDevDSData& request = window->PendingSignature();
    request.UEL_Vorname = S("Julia");
    request.UEL_Nachname = S("Hoffmann");
    request.LEB_Vorname = S("Thomas");
    request.LEB_Nachname = S("Becker");
    request.Leistungsart = S("Durchführung der Übungsveranstaltungen");
    // Both kinds draw on one number sequence and differ in the prefix only: after 6231 comes
    // UL00006232, then LB00006233 and not LB00006232.
    const struct {
        TZorvDevSigPadGUI layout;
        const char* who;
        const char* id;
    } cases[] = {// The numbers go on after the demo's signatures of the billing stages (6231).
                 {TZorvDevSigPadGUI::spsUEL, "Julia Hoffmann", "UL00006232"},
                 {TZorvDevSigPadGUI::spsLEB, "Thomas Becker", "LB00006233"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(window->StartSignaturePad(c.layout));
        EXPECT_TRUE(pad->calls().contains(S("text|who|right|1000|") + S(c.who)));
        pad->drawStroke({{60, 330}, {90, 320}});
        pad->press(S("Ok"));
        EXPECT_EQ(request.Signatur_ID, S(c.id));
        EXPECT_EQ(
            db().scalar(S("SELECT LEFT(DS, 6) FROM tab_rezepte_ar_dsig WHERE Signatur_ID = ?"), {S(c.id)}).toString(),
            S("MVSIG1"));
    }
    // An id is reserved through a row in the lock table while the confirmation is stored; a row
    // left behind would keep that number taken.
    EXPECT_EQ(
        db().scalar(S("SELECT COUNT(*) FROM systab_sperrtabelle WHERE Tabellennamen = 'tab_rezepte_ar_dsig'")).toInt(),
        0)
        << "the reserved ids are free again";
    EXPECT_EQ(dialog.buttons, (QStringList{S("Ok"), S("Ok")}));

    // Another desk is storing a confirmation under the next id: the signature waits a few seconds,
    // is not stored, and the desk is asked to have it signed again.
    request.Signatur_ID.clear();
    // The other desk inserts UL00006234, the very number that follows LB00006233, without
    // committing. The window's own insert has to wait on that row.
    LockingDesk other(databaseName(), LockingDesk::Ending::ServerTimeout,
                      {S("INSERT INTO tab_rezepte_ar_dsig (Signatur_ID, DS) VALUES ('UL00006234', 'MVSIG1')")});
    ASSERT_TRUE(other.waitUntilLocked());
    PresetDialogs boxes;
    ASSERT_TRUE(window->StartSignaturePad(TZorvDevSigPadGUI::spsUEL));
    pad->drawStroke({{60, 330}, {90, 320}});
    pad->press(S("Ok"));
    // "timed out" shows that the other desk still held the row when the window gave up, so the
    // failure comes from the wait and not from a duplicate id.
    EXPECT_EQ(other.finish().lines, (QStringList{S("waited"), S("timed out")}));
    // The id was cleared beforehand, so an empty one means the failed attempt left no number that
    // the billing could take for a stored signature.
    EXPECT_TRUE(request.Signatur_ID.isEmpty());
    ASSERT_FALSE(boxes.texts().empty());
    EXPECT_TRUE(boxes.texts().back().startsWith(S("Die Unterschrift wurde nicht gespeichert. Bitte erneut "
                                                  "unterschreiben lassen.\nDie Daten werden gerade an einem "
                                                  "anderen Arbeitsplatz bearbeitet")))
        << boxes.texts().back().toStdString();
    // Has to happen before dialog goes out of scope, as the window outlives it.
    window->SetFormSignaturUelLeb(nullptr);
}

TEST_F(DevicesTest, OnlyPrescriptionsOfAVisitAskForASignature)
{
    window->showMainWindow();
    const QDateTime when = kCheckIn;
    // The id's prefix decides: RR gives Rehasport and FR Funktionstraining, in small letters too.
    // VG, location 0 and an invalid time are ignored, the latter two even with an id that is
    // otherwise accepted.
    const struct {
        const char* id;
        int standort;
        QDateTime time;
        const char* leistungsart; // nullptr: ignored
    } cases[] = {
        {"RR00000001", 1, when, "Rehasport"},    {"fr00000002", 1, when, "Funktionstraining"},
        {"VG00000001", 1, when, nullptr},        {"RR00000001", 0, when, nullptr},
        {"RR00000001", 1, QDateTime(), nullptr},
    };
    for (const auto& c : cases) {
        // An ignored call leaves the request as it was, so without this the values of the previous
        // case would show through.
        window->PendingSignature().Clear();
        window->SetVisitSignatureRequest(S(c.id), c.standort, 7, c.time, S("Müller, Anna"));
        const ZorvDevDSData& request = window->PendingSignature();
        EXPECT_EQ(request.RKV_ID, c.leistungsart ? S(c.id) : QString()) << c.id;
        EXPECT_EQ(request.Leistungsart, c.leistungsart ? S(c.leistungsart) : QString()) << c.id;
        if (c.leistungsart) {
            EXPECT_EQ(request.Zusatznummer, 7);
        }
    }
    // Clearing is for locations with signatures only.
    window->SetVisitSignatureRequest(S("RR00000001"), 1, 7, when, S("Müller, Anna"));
    // Signatures are still off here, so the call leaves the request in place; the same call after
    // signaturesOn() empties it.
    window->ClearSignatureRequest();
    EXPECT_EQ(window->PendingSignature().RKV_ID, S("RR00000001"));
    signaturesOn();
    window->ClearSignatureRequest();
    EXPECT_TRUE(window->PendingSignature().RKV_ID.isEmpty());
    // A cleared request has -1 here, not 0, which is a value that callers do pass.
    EXPECT_EQ(window->PendingSignature().Zusatznummer, -1);
}

// The rows of the status dialog, "Wert=Value".
QStringList statusRows(const TForm_DLG_InfoDigitaleSignatur& dialog)
{
    // Walks the dataset from the first row to its end and leaves the cursor there.
    QStringList rows;
    Dataset* status = dialog.ClientDataSet_DSigStatus();
    for (status->first(); !status->eof(); status->next())
        rows << status->fieldByName(S("Wert")).asString() + u'=' + status->fieldByName(S("Value")).asString();
    return rows;
}

TEST_F(DevicesTest, TheSignatureHintShowsWholeSentencesWithoutScrolling)
{
    TForm_DLG_InfoDigitaleSignatur dialog(*window, window);
    dialog.RefreshStatus();
    // The sizes below are meaningful only after the layout has settled, so the dialog is really
    // shown first.
    ASSERT_TRUE(ShowSettled(dialog));
    auto* hint = dialog.findChild<QLabel*>(S("Memo_DS_Infotext"));
    ASSERT_NE(hint, nullptr) << "a label that wraps at words";
    EXPECT_TRUE(hint->wordWrap());
    // Lines break between paragraphs only; within one the label wraps at its width.
    for (const QString& paragraph : hint->text().split(S("\n\n")))
        EXPECT_FALSE(paragraph.contains(u'\n')) << paragraph.toStdString();
    // A label lower than the height its text needs at this width would cut off the last lines.
    EXPECT_GE(hint->height(), hint->heightForWidth(hint->width()));
    // A width that reads well: neither a narrow column nor one line across the screen.
    const int chars = hint->width() / hint->fontMetrics().averageCharWidth();
    // The width is measured in average characters: 490 pixels at 7 pixels each would be 70, within
    // the limits of 50 and 100.
    EXPECT_GE(chars, 50);
    EXPECT_LE(chars, 100);
    // Every status row is in sight with its whole text.
    TZorvDevDbGrid* grid = dialog.ZorvDevDbGrid1();
    const int rows = grid->model()->rowCount();
    ASSERT_EQ(rows, 2);
    // The top of the last row plus its height is its lower edge. If that lies within the viewport,
    // no row needs scrolling.
    EXPECT_LE(grid->rowViewportPosition(rows - 1) + grid->rowHeight(rows - 1), grid->viewport()->height());
    for (int row = 0; row < rows; ++row) {
        const QString text = grid->model()->index(row, 0).data().toString();
        // Strictly less, so the text has some room left in its column and is not cut short.
        EXPECT_LT(grid->fontMetrics().horizontalAdvance(text), grid->columnWidth(0)) << text.toStdString();
    }
}

TEST_F(DevicesTest, TheSignatureStatusTriesThePadAndNeverKeepsIt)
{
    // Signatures off: both rows 0, and the pad is left alone.
    int padsMade = 0;
    // Counts the pads asked for. Zero proves that the dialog did not even try the hardware while
    // signatures are off.
    window->ZorvDevSignature()->SetPadFactory([&padsMade](TZorvDevSigPadType type) {
        ++padsMade;
        return std::make_unique<ScriptedSignaturePad>(type);
    });
    {
        TForm_DLG_InfoDigitaleSignatur dialog(*window, window);
        dialog.RefreshStatus();
        EXPECT_EQ(statusRows(dialog), (QStringList{S("Zertifikat=0"), S("Signaturpad=0")}));
        EXPECT_EQ(padsMade, 0);
    }

    // Installs its own pad factory as well, which each case below replaces with one for its
    // situation.
    signaturesOn();
    const struct {
        const char* title;
        bool present;
        bool failAfterConnect;
        const char* padRow;
    } cases[] = {
        {"pad answers", true, false, "Signaturpad=1"},
        {"no pad plugged in", false, false, "Signaturpad=0"},
        {"error after connecting", true, true, "Signaturpad=0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // c is captured by reference, which holds because the factory is used only within this
        // pass of the loop and the next pass sets a new one.
        window->ZorvDevSignature()->SetPadFactory([this, &c](TZorvDevSigPadType type) {
            auto created = std::make_unique<ScriptedSignaturePad>(type);
            created->setPresent(c.present);
            pad = created.get();
            return created;
        });
        // Kept so that the throwing handler of the third case can be undone after the refresh.
        const auto screenData = window->ZorvDevSignature()->onGetSignatureData;
        if (c.failAfterConnect)
            window->ZorvDevSignature()->onGetSignatureData = [](SignatureScreenData&) {
                // Thrown when the screen data is asked for, at which point the pad is already
                // connected. The dialog has to catch it, report 0 and still let the pad go.
                throw SignaturePadError(S("Signaturpad antwortet nicht"));
            };
        TForm_DLG_InfoDigitaleSignatur dialog(*window, window);
        dialog.RefreshStatus();
        window->ZorvDevSignature()->onGetSignatureData = screenData;
        EXPECT_EQ(statusRows(dialog), (QStringList{S("Zertifikat=1"), S(c.padRow)}));
        EXPECT_FALSE(window->ZorvDevSignature()->PadConnected());
        // Even with no pad present the factory has run: the absence is found by trying to connect.
        ASSERT_NE(pad, nullptr);
        // A pad that answered was let go after the try.
        if (c.present) {
            // lastIndexOf() gives -1 for a call that never came, so a missing disconnect fails
            // here as well as one that came before the last connect.
            EXPECT_GT(pad->calls().lastIndexOf(S("disconnect")), pad->calls().lastIndexOf(S("connect")));
        }
        // A failed try changes only the row in the dialog; the signatures stay switched on for the
        // window.
        EXPECT_TRUE(window->DigitalSignaturesOn());
    }
}

} // namespace
