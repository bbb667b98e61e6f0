/*
 * Drives the card reader against a simulated CT-API driver and checks its return values, its
 * result codes and the commands the simulator logged. The fixture resets the simulator, the reader
 * loads the driver and connects, and a polling thread then asks for the slot status and queues a
 * change for the event loop, where the insert and remove callbacks run. Tests therefore have to
 * run the loop to see a callback, and have to start polling again after each change. Faults given
 * to the simulator as text alter single replies. The last test runs in a separate process because
 * it watches the driver being unloaded.
 */
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "components/cardreader/card_reader.h"
#include "components/cards/card_test_support.h"
#include "support/preset_dialogs.h"
#include "support/waiting.h"

namespace {

// The simulator commands given as text, such as "remove 5 1" and "insert 5 1", spell this number
// out. Changing it here means changing them too.
constexpr quint16 Ctn = 5;

// Log entries are the destination, 1 for the terminal and 0 for the card, then a colon and the
// command in hex. They are compared as whole strings, so one changed parameter byte in the reader
// makes countInLog return 0 for that command.
const QString ResetCT = QStringLiteral("1:20110000");
const QString GetStatus = QStringLiteral("1:2013008000");
const QString RequestICC = QStringLiteral("1:20120100");
const QString EjectICC = QStringLiteral("1:20150100");
const QString SelectKVK = QStringLiteral("0:00A4040006D27600000101");
const QString SelectMF = QStringLiteral("0:00A40000023F00");

class CardReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim().reset();
        reader.setCTDll(sim().libraryPath());
        reader.setCTTerminal(Ctn);
        reader.OnCardInsert = [this](TZorvDevCardReader& r) {
            ++inserts;
            // Latches: a single callback on another thread leaves the flag false for the rest of
            // the test.
            onMainThread = onMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
            EXPECT_TRUE(r.CardInserted());
        };
        reader.OnCardRemove = [this](TZorvDevCardReader&) {
            ++removes;
            onMainThread = onMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        };
    }

    static SimulatedTerminal& sim() { return SimulatedTerminal::instance(); }
    QStringList log() { return sim().log(Ctn); }
    int countInLog(const QString& command) { return static_cast<int>(log().count(command)); }
    // Runs the event loop until the polling thread has looked at the slot `looks` more times: what
    // it would have reported by then has arrived.
    ::testing::AssertionResult lookedAgain(int looks = 2)
    {
        // With two looks asked for, the second status request shows that the thread has finished
        // the first one, since one thread sends them in turn. A single new entry would only show
        // that a look had begun.
        const int before = countInLog(GetStatus);
        if (WaitUntil([&] { return countInLog(GetStatus) >= before + looks; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the thread stopped looking";
    }
    void startFastPolling()
    {
        // Connects only if the test has not done so already. A failed ASSERT leaves this helper
        // but not the calling test, which goes on with its own checks.
        ASSERT_TRUE(reader.Connected() || reader.Connect());
        reader.setPollSpeed(TCTAPIPollSpeed::psFastest);
        ASSERT_TRUE(reader.StartPolling());
    }

    PresetDialogs dialogs;
    TZorvDevCardReader reader;
    int inserts = 0;
    int removes = 0;
    bool onMainThread = true;
};

TEST_F(CardReaderTest, ConnectResetsTheTerminalAndDisconnectClosesIt)
{
    // 255 stands for "no library loaded", the state before the first Connect.
    EXPECT_EQ(reader.CTResult(), 255);
    ASSERT_TRUE(reader.Connect());
    EXPECT_TRUE(reader.Connected());
    EXPECT_TRUE(reader.SlotReady());
    EXPECT_EQ(reader.CTResult(), 0x9000);
    EXPECT_EQ(log(), QStringList{ResetCT});

    reader.Disconnect();
    EXPECT_FALSE(reader.Connected());
    EXPECT_EQ(reader.CTResult(), 0); // CT_close

    EXPECT_TRUE(reader.Reconnect());
    EXPECT_TRUE(reader.Reconnect()); // the terminal was closed in between, else CT_init would refuse
    // Changing the terminal number drops the connection, so the reader cannot go on talking to the
    // old terminal under the new number. The reset for the new one then shows up in that
    // terminal's own log.
    reader.setCTTerminal(Ctn + 1);
    EXPECT_FALSE(reader.Connected());
    reader.setConnected(true);
    EXPECT_TRUE(reader.Connected());
    EXPECT_EQ(sim().log(Ctn + 1), QStringList{ResetCT});
}

TEST_F(CardReaderTest, ConnectFailuresLeaveTheReaderUnconnected)
{
    const struct {
        const char* name;
        QString library;
        // A fault names the command it hits by its hex digits, or a driver call. Then rc is the
        // driver's return code, sw the status word of the reply, short and long alter the reply
        // length, and delay holds the answer back. Without a count the fault is used up by one
        // match; the tests give count=0 where it has to last.
        const char* fault;
        // Negative driver codes come out positive, so rc=-8 gives 8. A status word is passed on
        // unchanged, and a reply too short to hold one counts as the transfer error 10.
        int result;
    } cases[] = {
        {"missing library", QStringLiteral("/nonexistent/libctapi.so"), nullptr, 255},
        {"library without CT-API", QStringLiteral("libz.so.1"), nullptr, 255},
        {"CT_init fails", {}, "call=init rc=-8", 8},
        {"reset refused", {}, "match=2011 sw=6400", 0x6400},
        {"reset lost", {}, "match=2011 rc=-10", 10},
        {"reset reply without status word", {}, "match=2011 short=1", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim().reset();
        reader.setCTDll(c.library.isEmpty() ? sim().libraryPath() : c.library);
        if (c.fault) {
            ASSERT_TRUE(sim().fault(Ctn, c.fault));
        }
        EXPECT_FALSE(reader.Connect());
        EXPECT_FALSE(reader.Connected());
        EXPECT_EQ(reader.CTResult(), c.result);
        // The terminal was closed again: the next try connects.
        reader.setCTDll(sim().libraryPath());
        // Works without resetting the simulator only if the failed try used up the fault and
        // closed the terminal it had opened.
        EXPECT_TRUE(reader.Connect());
        reader.Disconnect();
    }
}

TEST_F(CardReaderTest, CommandsNeedAConnection)
{
    // The card is in the slot, so the missing connection is the one reason left for the refusals
    // below. The empty log at the end shows that no command got through to the terminal.
    sim().insert(Ctn, "demo:member");
    EXPECT_EQ(reader.ReadCard(), 0);
    EXPECT_EQ(reader.CTResult(), 255);
    EXPECT_EQ(reader.RequestICC(), 0);
    EXPECT_FALSE(reader.EjectCard());
    EXPECT_FALSE(reader.SelectMasterFile());
    EXPECT_FALSE(reader.ReadBinary(0));
    EXPECT_FALSE(reader.ReadEGK());
    EXPECT_FALSE(reader.VerifyPin(QStringLiteral("123456")));
    EXPECT_FALSE(reader.UpdateBinary(32, 18));
    EXPECT_FALSE(reader.WriteMemberCard(2));
    EXPECT_FALSE(reader.CheckCardState());
    EXPECT_FALSE(reader.StartPolling());
    EXPECT_EQ(reader.CTResult(), 255);
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(CardReaderTest, PollingReportsInsertAndRemoveOnTheMainThread)
{
    startFastPolling();
    ASSERT_TRUE(sim().insert(Ctn, "demo:member"));
    ASSERT_TRUE(WaitUntil([&] { return inserts == 1; }));
    EXPECT_FALSE(reader.Polling()); // the thread ends with every change; the host restarts it
    EXPECT_EQ(removes, 0);

    // Starting again with the same card in the slot must not report it a second time, which is why
    // the count is checked after further looks.
    ASSERT_TRUE(reader.StartPolling());
    ASSERT_TRUE(lookedAgain());
    EXPECT_EQ(inserts, 1);
    ASSERT_TRUE(sim().remove(Ctn));
    ASSERT_TRUE(WaitUntil([&] { return removes == 1; }));
    EXPECT_FALSE(reader.CardInserted());
    EXPECT_TRUE(onMainThread);
}

TEST_F(CardReaderTest, CardAlreadyInTheSlotFiresNoInsert)
{
    sim().insert(Ctn, "demo:kvk");
    startFastPolling();
    // Already true before the event loop has run: StartPolling takes a look of its own and records
    // the card as known, so the thread finds no change to report.
    EXPECT_TRUE(reader.CardInserted());
    ASSERT_TRUE(lookedAgain());
    EXPECT_EQ(inserts, 0);
    EXPECT_TRUE(reader.Polling());
    sim().remove(Ctn);
    ASSERT_TRUE(WaitUntil([&] { return removes == 1; }));
    EXPECT_EQ(inserts, 0);
}

TEST_F(CardReaderTest, StatusAnswersWithoutACardObject)
{
    const struct {
        const char* name;
        const char* fault;
        // Only a complete answer can say that the slot is empty. A driver error or a reply without
        // status word tells nothing about the card, so the reader keeps it as inserted and goes
        // on.
        bool removed;
    } cases[] = {
        {"status word 6F00", "match=2013 sw=6F00 count=0", true},
        {"driver error", "match=2013 rc=-10 count=0", false},
        {"reply without status word", "match=2013 short=1 count=0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim().reset();
        removes = 0;
        reader.Disconnect();
        sim().insert(Ctn, "demo:member");
        startFastPolling();
        ASSERT_TRUE(reader.CardInserted());
        // Set after the card is known. Earlier, the look inside StartPolling would already get the
        // faulty answer, and there would be no card to lose.
        sim().fault(Ctn, c.fault);
        // For the two cases without a removal the wait runs to its limit, which is the proof that
        // nothing was reported.
        EXPECT_EQ(WaitUntil([&] { return removes == 1; }, 600), c.removed);
        EXPECT_EQ(reader.CardInserted(), !c.removed);
        reader.StopPolling();
    }
}

TEST_F(CardReaderTest, CardPulledDuringTheInsertHandlerIsReportedAfterIt)
{
    // The desk's handler: read, eject, poll again, then show the signature screen while processing
    // messages; taking the card out confirms the signature.
    const struct {
        const char* name;
        bool pulledBeforePolling;
    } cases[] = {{"pulled before polling resumes", true}, {"pulled while the handler waits", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim().reset();
        reader.Disconnect();
        inserts = 0;
        removes = 0;
        bool handlerRunning = false;
        bool signatureShown = false;
        bool signatureConfirmed = false;
        reader.OnCardInsert = [&](TZorvDevCardReader& r) {
            ++inserts;
            handlerRunning = true;
            EXPECT_EQ(r.ReadCard(), TZorvDevCardReader::MemberCard);
            r.EjectCard();
            // In the first case the slot is already empty when StartPolling takes its own look,
            // and the removal must still be reported. In the second the card leaves while the
            // thread is polling.
            if (c.pulledBeforePolling)
                sim().remove(Ctn);
            EXPECT_TRUE(r.StartPolling());
            if (!c.pulledBeforePolling)
                sim().remove(Ctn);
            // The signature pad connects while the removal is handed over.
            EXPECT_TRUE(WaitUntil([&r] { return !r.Polling(); }));
            // Set after the wait on purpose. The wait runs the event loop, so a removal delivered
            // inside it would find handlerRunning true and signatureShown false, and both checks
            // would fail.
            signatureShown = true;
            handlerRunning = false;
        };
        reader.OnCardRemove = [&](TZorvDevCardReader& r) {
            ++removes;
            EXPECT_FALSE(handlerRunning);
            EXPECT_FALSE(r.CardInserted());
            // The thread has ended with the removal. Without this restart the later looks would
            // not come and Polling() would be false at the end.
            r.StartPolling();
            signatureConfirmed = signatureShown;
        };
        startFastPolling();
        ASSERT_TRUE(sim().insert(Ctn, "demo:member"));
        EXPECT_TRUE(WaitUntil([&] { return removes == 1; }));
        ASSERT_TRUE(lookedAgain());
        EXPECT_EQ(inserts, 1);
        EXPECT_EQ(removes, 1);
        EXPECT_TRUE(signatureConfirmed);
        EXPECT_TRUE(reader.Polling());
    }
}

TEST_F(CardReaderTest, ChangingThePollSpeedRestartsPolling)
{
    ASSERT_TRUE(reader.Connect());
    reader.setPollSpeed(TCTAPIPollSpeed::psSlow);
    ASSERT_TRUE(reader.StartPolling());
    {
        // While a fast reader of another terminal looks three times, the slow one looks no more
        // than when polling started.
        TZorvDevCardReader fast;
        fast.setCTDll(sim().libraryPath());
        fast.setCTTerminal(Ctn + 1);
        ASSERT_TRUE(fast.Connect());
        fast.setPollSpeed(TCTAPIPollSpeed::psFastest);
        ASSERT_TRUE(fast.StartPolling());
        // The fast reader serves as a clock, so the test needs no fixed sleep: three of its looks
        // must pass before the slow reader takes its second.
        ASSERT_TRUE(WaitUntil([&] { return sim().log(Ctn + 1).count(GetStatus) >= 3; }));
    }
    EXPECT_EQ(countInLog(GetStatus), 1); // the look when polling starts
    // Changed while polling is on. The reader must apply the new speed without a StartPolling from
    // the host, and the looks that follow show that it did.
    reader.setPollSpeed(TCTAPIPollSpeed::psFastest);
    EXPECT_TRUE(reader.Polling());
    EXPECT_TRUE(WaitUntil([&] { return countInLog(GetStatus) >= 3; }));
    sim().insert(Ctn, "demo:member");
    EXPECT_TRUE(WaitUntil([&] { return inserts == 1; }, 1000));
}

TEST_F(CardReaderTest, StopPollingWaitsForASlowTerminalAndDropsItsHandOver)
{
    ASSERT_TRUE(reader.Connect());
    reader.setPollSpeed(TCTAPIPollSpeed::psFastest);
    // count=0 keeps the delay on for all status requests, so the look inside StartPolling and
    // those of the thread are slow alike.
    sim().fault(Ctn, "match=2013 delay=300 count=0");
    ASSERT_TRUE(reader.StartPolling());
    sim().insert(Ctn, "demo:member");
    // The thread's look (after the one of StartPolling) now waits inside GET STATUS.
    ASSERT_TRUE(WaitUntil([&] { return countInLog(GetStatus) >= 2; }));
    reader.StopPolling();
    EXPECT_FALSE(reader.Polling());
    // Its hand-over was queued before StopPolling returned; handled now, it finds nothing.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(inserts, 0);
}

// One terminal at the desk checks in and reads insurance cards on demand: a read while the reader
// polls keeps what the poll saw and lets it go on.
TEST_F(CardReaderTest, AReadOnDemandPausesThePollWithoutLosingWhatItSaw)
{
    startFastPolling();
    ASSERT_TRUE(sim().insert(Ctn, "demo:egk"));
    // The thread's look after the one of StartPolling sees the card; its hand-over waits for the event loop.
    const QDeadlineTimer deadline(5000);
    // Spins without running the event loop, unlike WaitUntil, so the insert is seen by the thread
    // but not yet delivered. The deadline ends the loop if the look never comes.
    while (countInLog(GetStatus) < 2 && !deadline.hasExpired())
        QThread::yieldCurrentThread();
    EXPECT_EQ(reader.ReadCard(), TZorvDevCardReader::InsuranceData);
    // Still 0 after the read: ReadCard neither runs the queued hand-over nor discards it. It
    // arrives with the next turn of the event loop.
    EXPECT_EQ(inserts, 0);
    EXPECT_TRUE(WaitUntil([&] { return inserts == 1; })) << "the insert the thread saw before the read";

    // The host polls again after the insert; the card stays known through the next read.
    ASSERT_TRUE(reader.StartPolling());
    EXPECT_EQ(reader.ReadCard(), TZorvDevCardReader::InsuranceData);
    EXPECT_TRUE(reader.Polling());
    ASSERT_TRUE(sim().remove(Ctn));
    EXPECT_TRUE(WaitUntil([&] { return removes == 1; })) << "the poll went on after the read";
    EXPECT_EQ(inserts, 1);
}

TEST_F(CardReaderTest, ReadCardRecognisesEveryCardKind)
{
    const struct {
        const char* name;
        const char* image;
        bool polling;
        int kind;
        // The order of the attempts depends on polling: the reader selects the KVK application
        // first when idle and the master file first while polling. An empty string means that the
        // first command is not compared, as for the eGK cases.
        QString firstSelect;
    } cases[] = {
        {"insurance card", "demo:kvk", false, 3, SelectKVK},
        {"insurance card while polling", "demo:kvk", true, 3, SelectMF},
        {"member card", "demo:member", false, 2, SelectKVK},
        {"member card while polling", "demo:member", true, 2, SelectMF},
        {"eGK, ISO-8859-15", "demo:egk", true, 3, {}},
        {"eGK, UTF-8", "demo:egk-utf8", false, 3, {}},
        {"blank memory card", "demo:blank", false, 0, SelectKVK},
        {"member card of another system", "demo:other", true, 0, SelectMF},
    };
    ASSERT_TRUE(reader.Connect());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes out the card of the previous case. The result is ignored because the slot is empty
        // on the first pass.
        sim().command("remove 5 1");
        ASSERT_TRUE(sim().insert(Ctn, c.image));
        if (c.polling) {
            // Started after the card is in, so it is known from the first look and no insert is
            // reported, which the last check of the test relies on.
            ASSERT_TRUE(reader.StartPolling());
        }
        const int before = static_cast<int>(log().size());
        EXPECT_EQ(reader.ReadCard(), c.kind);
        EXPECT_EQ(reader.Polling(), c.polling); // paused for the read only
        // Polling is stopped before the log is copied, so the thread adds no more entries. Those
        // it has added already are for the terminal and begin with 1, hence the search for the
        // first entry that begins with 0.
        reader.StopPolling();
        const QStringList sent = log().mid(before);
        const auto firstCard =
            std::find_if(sent.begin(), sent.end(), [](const QString& l) { return l.startsWith(u'0'); });
        ASSERT_NE(firstCard, sent.end());
        if (!c.firstSelect.isEmpty()) {
            EXPECT_EQ(*firstCard, c.firstSelect);
        }
        if (c.kind == 2) {
            EXPECT_TRUE(reader.MemberCardData.Valid);
            EXPECT_EQ(reader.MemberCardData.MemberKey, QStringLiteral("KN00000001"));
        }
        // Wrapped in a QByteArray to compare the text; two plain char pointers would be compared
        // by address.
        if (QByteArray(c.image) == "demo:kvk") {
            EXPECT_FALSE(reader.KVKData.IsEGK);
            EXPECT_EQ(reader.KVKData.Familienname, QStringLiteral("Müller"));
            EXPECT_EQ(reader.KVKData.Strasse, QStringLiteral("Hauptstraße 5"));
            EXPECT_EQ(reader.KVKData.Versichertennummer, QStringLiteral("A987654320"));
        }
        if (QByteArray(c.image).startsWith("demo:egk")) {
            EXPECT_TRUE(reader.KVKData.IsEGK);
            // The same names are expected from both eGK images, one in ISO-8859-15 and one in
            // UTF-8, so the reader has to follow the encoding of the document. The first letter,
            // Š, does not exist in ISO-8859-1 and would show a mix-up with it.
            EXPECT_EQ(reader.KVKData.Vorname, QStringLiteral("Šárka"));
            EXPECT_EQ(reader.KVKData.Familienname, QStringLiteral("Größe-Müller"));
            EXPECT_EQ(reader.KVKData.Strasse, QStringLiteral("Friedrichstraße 12a"));
            EXPECT_EQ(reader.KVKData.Versichertennummer, QStringLiteral("X110000001"));
            EXPECT_EQ(reader.KVKData.Kassennummer, QStringLiteral("9519005"));
            EXPECT_EQ(reader.KVKData.GueltigBis, QStringLiteral("1229"));
            EXPECT_EQ(reader.KVKData.Status, QStringLiteral("1165"));
            EXPECT_EQ(reader.KVKData.Statusergaenzung, QStringLiteral("E"));
            EXPECT_TRUE(reader.EGKData.PD.contains("UC_PersoenlicheVersichertendatenXML"));
            EXPECT_FALSE(reader.EGKData.GVD.isEmpty());
        }
    }
    EXPECT_EQ(inserts + removes, 0);
}

TEST_F(CardReaderTest, CardsWithoutANumberOrKeyAreUnreadable)
{
    auto memberCard = [](const QByteArray& key) { return MemoryCardImage(QByteArray(32, '\0') + "MOVANTA " + key); };
    EGKPerson nameless;
    nameless.id.clear();
    const struct {
        const char* name;
        std::string image;
        // 0 means that no usable card was recognised, 4 that an eGK was read but its contents were
        // refused. In 60 05 87 03 53 69 6D the template is well formed, 2 + 3 = 5 bytes with the
        // name "Sim", and fails only for want of tag 82.
        int kind;
    } cases[] = {
        {"empty KVK template", MemoryCardImage(QByteArray::fromHex("6000"), 0), 0},
        {"KVK template without number", MemoryCardImage(QByteArray::fromHex("6005870353696D"), 0), 0},
        {"member key of apostrophes and digits", memberCard("''00000001"), 0},
        {"member key of signs and digits", memberCard("./00000001"), 0},
        {"eGK without insurance number", EGKFilesOf(PDDocument(nameless), VDDocument({})).image(), 4},
        {"eGK with empty documents",
         EGKFilesOf("<?xml version=\"1.0\"?><UC_PersoenlicheVersichertendatenXML/>",
                    "<?xml version=\"1.0\"?><UC_AllgemeineVersicherungsdatenXML/>")
             .image(),
         4},
    };
    ASSERT_TRUE(reader.Connect());
    for (const auto& c : cases) {
        // Both modes are run because polling changes which kind of card is tried first, and
        // neither order may let such a card through.
        for (const bool polling : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (polling ? ", polling" : ""));
            sim().command("remove 5 1");
            dialogs.clear();
            ASSERT_TRUE(sim().insert(Ctn, c.image));
            if (polling) {
                ASSERT_TRUE(reader.StartPolling());
            }
            EXPECT_EQ(reader.ReadCard(), c.kind);
            EXPECT_FALSE(reader.MemberCardData.Valid);
            // An eGK says why; the desk never sees a number to look up.
            EXPECT_EQ(dialogs.shown().size(), c.kind == 4 ? 1u : 0u);
            if (c.kind == 4 && !dialogs.shown().empty()) {
                EXPECT_TRUE(dialogs.shown()[0].text.contains(QStringLiteral("keine Versichertennummer")));
            }
        }
    }
}

TEST_F(CardReaderTest, EGKReadFailuresReportTheirResult)
{
    const QByteArray pd = PDDocument({});
    const QByteArray vd = VDDocument({});
    const EGKFiles good = EGKFilesOf(pd, vd, GVDDocument({}, QStringLiteral("4")));
    // Works on a copy of the good files, so each case breaks one thing and leaves the others
    // intact.
    auto changed = [&](const std::function<void(EGKFiles&)>& change) {
        EGKFiles f = good;
        change(f);
        return f.image();
    };
    const struct {
        const char* name;
        std::string image;
        const char* fault;
        int kind;
        // A refused select or a failed length read keeps its own code. Lengths and pointers that
        // do not add up end as 0x6281, invalid data, and so do chunks that fail in the driver:
        // rc=-8 on a PD chunk gives 0x6281, not 8. Broken XML comes out as kind 4 with 0x9000,
        // because the transfer itself went well.
        int result;
    } cases[] = {
        {"good card, slow answers", good.image(), "match=00B0 delay=20 count=0", 3, 0x9000},
        {"no protected data", EGKFilesOf(pd, vd).image(), nullptr, 3, 0x9000},
        {"EF.PD not selectable", good.image(), "match=00A4020C02D001 sw=6A82", 0, 0x6A82},
        {"length read fails", good.image(), "match=00B0810002 rc=-10", 0, 10},
        {"length reply without status word", good.image(), "match=00B0810002 short=1", 0, 10},
        {"length read ends early", good.image(), "match=00B0810002 sw=6282", 0, 0x6282},
        {"PD chunk fails", good.image(), "match=00B00000 rc=-8", 0, 0x6281},
        {"PD chunk longer than its buffer", good.image(), "match=00B00000 long=400", 0, 0x6281},
        {"PD chunk at end of data", good.image(), "match=00B00000 sw=6282", 0, 0x6282},
        {"EF.VD not selectable", good.image(), "match=00A4020C02D002 sw=6A82", 0, 0x6A82},
        {"pointer read refused", good.image(), "match=00B0820008 sw=6982", 0, 0x6982},
        {"VD chunk fails", good.image(), "match=00B00008 rc=-10", 0, 0x6281},
        {"PD length 0", changed([](EGKFiles& f) { f.pdLength = 0; }), nullptr, 0, 0x6281},
        {"PD length beyond the buffer", changed([](EGKFiles& f) { f.pdLength = 0xFFFF; }), nullptr, 0, 0x6281},
        {"PD not gzip", changed([](EGKFiles& f) { f.pdContainer = "no container here"; }), nullptr, 0, 0x6281},
        {"VD end before start", changed([](EGKFiles& f) { f.pointers[1] = 4; }), nullptr, 0, 0x6281},
        {"VD end past the file", changed([](EGKFiles& f) { f.pointers[1] = 30000; }), nullptr, 0, 0x6281},
        {"GVD start below 8", changed([](EGKFiles& f) { f.pointers[2] = 2; }), nullptr, 0, 0x6281},
        {"GVD end before start", changed([](EGKFiles& f) { f.pointers[3] = 9; }), nullptr, 0, 0x6281},
        {"PD not XML", EGKFilesOf("<Versicherter>", vd).image(), nullptr, 4, 0x9000},
    };
    ASSERT_TRUE(reader.Connect());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim().command("remove 5 1");
        // The fault of the first case has no end of its own (count=0), so the terminal is cleared
        // before the next case.
        sim().command("clear 5");
        dialogs.clear();
        ASSERT_TRUE(sim().insert(Ctn, c.image));
        if (c.fault) {
            ASSERT_TRUE(sim().fault(Ctn, c.fault));
        }
        EXPECT_EQ(reader.ReadCard(), c.kind);
        EXPECT_EQ(reader.CTResult(), c.result);
        EXPECT_EQ(dialogs.shown().size(), c.kind == 4 ? 1u : 0u);
        if (c.kind == 4) {
            EXPECT_EQ(dialogs.shown()[0].type, DlgType::Error);
            EXPECT_TRUE(dialogs.shown()[0].text.contains(QStringLiteral("(PD)")));
        }
    }
}

TEST_F(CardReaderTest, RepliesBreakingTheirLengthAreTransferErrors)
{
    sim().insert(Ctn, "demo:member");
    ASSERT_TRUE(reader.Connect());

    // A long status answer still fits the buffer announced for it.
    sim().fault(Ctn, "match=2013 long=1000");
    EXPECT_TRUE(reader.CheckCardState());
    EXPECT_TRUE(reader.CardInserted());
    EXPECT_EQ(reader.CTResult(), 0x9000);

    sim().fault(Ctn, "match=2012 long=40");
    EXPECT_EQ(reader.RequestICC(), 0);
    EXPECT_EQ(reader.CTResult(), 10);

    // The terminal did activate the card; only its answer was lost.
    ASSERT_TRUE(reader.EjectCard());
    ASSERT_EQ(reader.RequestICC(), 1);
    ASSERT_TRUE(reader.SelectMasterFile());
    sim().fault(Ctn, "match=00B0 long=600");
    EXPECT_FALSE(reader.ReadBinary(50));
    EXPECT_EQ(reader.CTResult(), 10);
    // No part of a broken reply may be left as card data, so the length is back at 0.
    EXPECT_EQ(reader.CardDataLength, 0);

    sim().fault(Ctn, "match=00B0 short=0");
    EXPECT_FALSE(reader.ReadBinary(50));
    EXPECT_EQ(reader.CTResult(), 10);

    sim().fault(Ctn, "match=2015 short=1");
    EXPECT_FALSE(reader.EjectCard());
    EXPECT_EQ(reader.CTResult(), 10);

    // After the lost eject answer a new request and a plain read must work again. The 50 counts
    // the data alone, without the two bytes of the status word.
    ASSERT_EQ(reader.RequestICC(), 1);
    ASSERT_TRUE(reader.SelectMasterFile());
    EXPECT_TRUE(reader.ReadBinary(50));
    EXPECT_EQ(reader.CardDataLength, 50);
}

TEST_F(CardReaderTest, SecondRequestEjectsFirst)
{
    sim().insert(Ctn, "demo:member");
    ASSERT_TRUE(reader.Connect());
    EXPECT_EQ(reader.RequestICC(), 1);
    EXPECT_FALSE(reader.SlotReady());
    EXPECT_EQ(reader.RequestICC(), 1);
    // mid(1) skips the reset sent by Connect. The reader itself puts an eject between the two
    // requests; after an explicit EjectCard further down, the request goes out alone.
    EXPECT_EQ(log().mid(1), (QStringList{RequestICC, EjectICC, RequestICC}));

    EXPECT_TRUE(reader.EjectCard());
    EXPECT_TRUE(reader.SlotReady());
    const int before = static_cast<int>(log().size());
    EXPECT_EQ(reader.RequestICC(), 1);
    EXPECT_EQ(log().mid(before), QStringList{RequestICC});

    sim().remove(Ctn);
    EXPECT_TRUE(reader.EjectCard()); // 9001: the card is gone
    EXPECT_EQ(reader.CTResult(), 0x9001);
    EXPECT_EQ(reader.RequestICC(), 0);
}

TEST_F(CardReaderTest, WriteMemberCardNeedsTheRightPin)
{
    sim().insert(Ctn, MemoryCardImage({}, -1, "123456"));
    ASSERT_TRUE(reader.Connect());
    ASSERT_TRUE(reader.StartPolling());
    // WriteMemberCard takes the key to write from this record, so it is set before the call.
    reader.MemberCardData.MemberKey = QStringLiteral("KN00000042");

    EXPECT_FALSE(reader.WriteMemberCard(2, QStringLiteral("654321")));
    EXPECT_TRUE(reader.Polling());        // paused for the write only
    EXPECT_EQ(reader.CTResult(), 0x6982); // the card refused the write
    // Bytes 32 to 49 hold the 8 bytes of header and 10 of key; all FF shows that nothing was
    // written. The code 6982 above comes from the write attempt, since a wrong PIN by itself gives
    // 63Cx, as WrongPinsCountDownToALockedCard shows.
    EXPECT_EQ(sim().memory(Ctn).mid(32, 18), QByteArray(18, '\xFF'));

    EXPECT_TRUE(reader.WriteMemberCard(2, QStringLiteral("123456")));
    EXPECT_EQ(sim().memory(Ctn).mid(32, 18), QByteArray("MOVANTA KN00000042"));
    // Emptied so that the key checked after ReadCard can come only from the card, not from the
    // value set for the write.
    reader.MemberCardData = {};
    EXPECT_EQ(reader.ReadCard(), 2);
    EXPECT_EQ(reader.MemberCardData.MemberKey, QStringLiteral("KN00000042"));

    // 2 is the member card, the same number ReadCard returns for it. Any write for the insurance
    // kind, 3, has to fail even with the right PIN.
    EXPECT_FALSE(reader.WriteMemberCard(3, QStringLiteral("123456")));

    // An unwritten card keeps the factory PIN, which the empty PIN matches.
    sim().insert(Ctn, "demo:blank");
    EXPECT_TRUE(reader.WriteMemberCard(2));
    EXPECT_EQ(sim().memory(Ctn).mid(32, 18), QByteArray("MOVANTA KN00000042"));

    sim().insert(Ctn, "demo:egk");
    EXPECT_FALSE(reader.WriteMemberCard(2));
}

TEST_F(CardReaderTest, WrongPinsCountDownToALockedCard)
{
    sim().insert(Ctn, MemoryCardImage({}, -1, "123456"));
    ASSERT_TRUE(reader.Connect());
    ASSERT_EQ(reader.RequestICC(), 1);
    // The last digit of 63Cx counts the tries left. The right PIN in the second step resets it, so
    // the next wrong one gives 63C2 again and not 63C1. After three wrong ones in a row the card
    // answers 6983, and then the right PIN no longer helps.
    const struct {
        const char* pin;
        bool ok;
        int result;
    } steps[] = {
        {"1", false, 0x63C2}, {"123456", true, 0x9000}, {"2", false, 0x63C2},
        {"3", false, 0x63C1}, {"4", false, 0x6983},     {"123456", false, 0x6983},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.pin);
        EXPECT_EQ(reader.VerifyPin(QString::fromLatin1(s.pin)), s.ok);
        EXPECT_EQ(reader.CTResult(), s.result);
    }
}

TEST_F(CardReaderTest, UpdateBinaryRefusesRangesOutsideTheCard)
{
    ASSERT_TRUE(reader.Connect());
    const struct {
        int offset;
        int count;
        // Result 1 marks a range the reader refuses itself. The end may reach 256 but not pass it:
        // 240 + 16 = 256 is let through, 250 + 7 = 257 is not. A count of 0, a negative offset and
        // a count of 255 are refused as well, the last although it would end inside the 256.
        bool refused;
    } cases[] = {{250, 7, true}, {255, 0, true}, {0, 255, true}, {-1, 2, true}, {240, 16, false}, {32, 18, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << "/" << c.count);
        EXPECT_FALSE(reader.UpdateBinary(c.offset, c.count)); // no card in the slot either way
        EXPECT_EQ(reader.CTResult() == 1, c.refused);
    }
}

TEST_F(CardReaderTest, ControlFolderPutsCardsInFromAnotherProcess)
{
    // Polling has to run for this test, because the simulator reads its control folder when it is
    // asked for the slot status.
    startFastPolling();
    const QDir dir(sim().controlDir());
    ASSERT_TRUE(SendControlFile(dir.path(), QStringLiteral("0001"), "insert 5 1 demo:member:KN00000007\n"));
    ASSERT_TRUE(WaitUntil([&] { return inserts == 1; }));
    QFile answer(dir.filePath(QStringLiteral("0001.out")));
    ASSERT_TRUE(answer.open(QIODevice::ReadOnly));
    EXPECT_TRUE(answer.readAll().startsWith("OK: "));
    EXPECT_FALSE(dir.exists(QStringLiteral("0001.cmd")));
    EXPECT_EQ(reader.ReadCard(), 2);
    EXPECT_EQ(reader.MemberCardData.MemberKey, QStringLiteral("KN00000007"));

    ASSERT_TRUE(reader.StartPolling());
    // Two commands in one file. The first names slot 9 and fails, the second must be carried out
    // all the same, and the answer file holds their results in the same order.
    ASSERT_TRUE(SendControlFile(dir.path(), QStringLiteral("0002"), "insert 5 9 demo:kvk\nremove 5 1\n"));
    ASSERT_TRUE(WaitUntil([&] { return removes == 1; }));
    QFile second(dir.filePath(QStringLiteral("0002.out")));
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    const QByteArray lines = second.readAll();
    EXPECT_TRUE(lines.startsWith("Fehler: ")) << lines.constData();
    EXPECT_TRUE(lines.contains("\nOK: ")) << lines.constData();
}

TEST_F(CardReaderTest, DestroyingAPollingReaderStopsAndClosesIt)
{
    {
        // The inner scope ends while the thread is polling and a hand-over is queued, so the
        // destructor has to cope with both. The fixture's reader is not connected yet and leaves
        // the terminal free.
        TZorvDevCardReader other;
        other.setCTDll(sim().libraryPath());
        other.setCTTerminal(Ctn);
        ASSERT_TRUE(other.Connect());
        other.setPollSpeed(TCTAPIPollSpeed::psFastest);
        ASSERT_TRUE(other.StartPolling());
        sim().insert(Ctn, "demo:member");
        // The thread sees the card without the event loop running: its hand-over stays queued.
        const QDeadlineTimer deadline(5000);
        while (countInLog(GetStatus) < 2 && !deadline.hasExpired())
            QThread::yieldCurrentThread();
        ASSERT_GE(countInLog(GetStatus), 2);
    }
    QCoreApplication::sendPostedEvents(); // a hand-over queued for the destroyed reader goes nowhere
    // The same terminal can be opened again only if the destructor closed it; CT_init refuses one
    // that is still taken.
    EXPECT_TRUE(reader.Connect());
}

bool DriverInMemory()
{
    const QByteArray path = QFile::encodeName(SimulatedTerminal::libraryPath());
    // RTLD_NOLOAD gives a handle only for a library that is already loaded and does not load it. A
    // successful call also adds a reference, so it is given back at once; otherwise the check
    // itself would keep the driver in memory.
    void* handle = dlopen(path.constData(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

// The front desk's two readers on one driver: neither may pull it from under the other.
void ReadersShareOneDriver()
{
    QTemporaryDir controlDir;
    // Set before the first Connect loads the driver, so that the simulator finds this folder from
    // its start.
    qputenv("MOVANTA_CTSIM_DIR", controlDir.path().toLocal8Bit());
    ASSERT_FALSE(DriverInMemory());

    TZorvDevCardReader desk;
    desk.setCTDll(SimulatedTerminal::libraryPath());
    desk.setCTTerminal(1);
    desk.setPollSpeed(TCTAPIPollSpeed::psFastest);
    int inserts = 0;
    desk.OnCardInsert = [&](TZorvDevCardReader&) { ++inserts; };
    ASSERT_TRUE(desk.Connect());
    ASSERT_TRUE(desk.StartPolling());
    // The desk's thread has looked at its slot again once the simulator answers a command, which it
    // reads at every look.
    int commands = 0;
    const auto deskLooksAgain = [&] {
        // A new name for each call, look1, look2 and so on, since the answer file of an earlier
        // call would end the wait at once.
        const QString name = QStringLiteral("look%1").arg(++commands);
        const QString answer = QDir(controlDir.path()).filePath(name + QStringLiteral(".out"));
        return SendControlFile(controlDir.path(), name, "clear 1\n") &&
               WaitUntil([&] { return QFile::exists(answer); });
    };
    {
        TZorvDevCardReader insurance;
        insurance.setCTDll(SimulatedTerminal::libraryPath());
        insurance.setCTTerminal(1); // taken by the desk: CT_init refuses
        EXPECT_FALSE(insurance.Connect());
        EXPECT_EQ(insurance.CTResult(), 1);
        // The refused connect has loaded the driver and given it up again. If that unloaded the
        // library or closed terminal 1, the desk's thread would no longer answer.
        ASSERT_TRUE(deskLooksAgain());
        insurance.setCTTerminal(2);
        ASSERT_TRUE(insurance.Connect());
        // The same check for a regular connect and disconnect on a terminal of its own.
        insurance.Disconnect();
        ASSERT_TRUE(deskLooksAgain());
    }
    ASSERT_TRUE(desk.Polling());
    ASSERT_TRUE(SendControlFile(controlDir.path(), QStringLiteral("0001"), "insert 1 1 demo:member:KN00000042\n"));
    ASSERT_TRUE(WaitUntil([&] { return inserts == 1; }));
    EXPECT_EQ(desk.ReadCard(), TZorvDevCardReader::MemberCard);
    EXPECT_EQ(desk.MemberCardData.MemberKey, QStringLiteral("KN00000042"));

    desk.Disconnect();
    EXPECT_FALSE(DriverInMemory()); // the last reader lets it go
}

// In a process of its own: the other tests hold the simulator, which hides an unload.
TEST(CardReaderDriver, ReadersOnOneDriverKeepItForEachOther)
{
    // In this style the child process starts the test program afresh and runs this test alone. The
    // default would fork the running process, with the driver already in its memory.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Failures inside the child are not counted in the parent, so the exit code carries them: 1 if
    // any check failed, including an ASSERT that left ReadersShareOneDriver early.
    EXPECT_EXIT(
        {
            ReadersShareOneDriver();
            std::exit(testing::Test::HasFailure() ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
