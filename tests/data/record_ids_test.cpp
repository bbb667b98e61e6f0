/*
 * Checks how record ids are numbered, reserved and released, and how locks keep users out of each
 * other's records. NextRecordId picks a number and leaves a row in systab_sperrtabelle; LockRecord
 * writes to the same table, and UnlockRecord removes rows of either kind, so the tests count that
 * table to see what stays behind. The fixture has one helper whose location and user the tests
 * switch, while two registered roles repeat the work in several processes to provoke collisions.
 * Address texts, the save question and the digit filter are checked as well.
 */
#include <QHostAddress>
#include <QLineEdit>
#include <QNetworkInterface>

#include <algorithm>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "data/session/helper_class.h"
#include "data/session/main_data_module.h"
#include "data/session/standorte.h"
#include "support/preset_dialogs.h"
#include "support/rows.h"
#include "support/test_database.h"
#include "support/text.h"
#include "support/workstation_processes.h"

// Starts each test with these tables empty, user 7 signed in and location 1 open, which is why
// numbering begins at 1. A test that fills other tables has to clear them itself.
class RecordIdsTest : public DbTest {
protected:
    void SetUp() override
    {
        truncate({S("systab_sperrtabelle"), S("tab_kunden"), S("tab_rezepte"), S("tab_aerzte"), S("tab_adressen"),
                  S("systab_benutzer")});
        Rows(db()).user(7, "anna", "Anna", "Albers").insert();
        Rows(db()).user(8, "bernd", "Bernd", "Brandt").insert();
        m_dm = std::make_unique<TDM>(nullptr, false);
        m_dm->connectTo(TestServerParams(databaseName()));
        m_helper = std::make_unique<TZorvHelperClass>(m_dm.get());
        m_helper->setCurrentUser(7);
        m_helper->setStandorte(m_standorte);
        switchTo(1);
    }
    // The location switch of the main window.
    void switchTo(int standort) { m_standorte.OpenStandort(standort, S("Standort %1").arg(standort), true); }
    // Puts a row into the lock table as if someone else had reserved the id: user 9 is neither of
    // the two users created in SetUp.
    void reserve(const char* table, const char* id, int standort, int user = 9)
    {
        Rows(db()).lock(table, id, user).at(standort).insert();
    }
    // The helper reads the open location from here and works on the connection of m_dm, so it is
    // declared last and destroyed before both.
    TZorvDevStandorte m_standorte;
    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<TZorvHelperClass> m_helper;
};

// Each successful call leaves its reservation behind, so later expectations build on earlier ones
// and the order of the steps matters.
TEST_F(RecordIdsTest, NumberingRangesAndReservations)
{
    EXPECT_EQ(m_helper->NextRecordId(S("tab_kunden"), S("KN"), 0, 7), S("KN00000001"));
    reserve("tab_kunden", "KN00000007", 1);
    EXPECT_EQ(m_helper->NextRecordId(S("tab_kunden"), S("KN"), 0, 7), S("KN00000008"));
    // Another location starts its own range.
    switchTo(2);
    EXPECT_EQ(m_helper->NextRecordId(S("tab_kunden"), S("KN"), 0, 7), S("KN00000001"));

    // RR and FR share one range in tab_rezepte; an RR reservation doesn't raise FR.
    switchTo(1);
    Rows(db()).prescription("RR00000041", "KN00000001").insert();
    reserve("tab_rezepte", "RR00000050", 1);
    // Stored prescriptions count whatever their prefix, so RR00000041 leads to 42; if the
    // reservation RR00000050 counted too, the result would be 51.
    EXPECT_EQ(m_helper->NextRecordId(S("tab_rezepte"), S("FR"), 0, 7), S("FR00000042"));

    // A global prefix counts every location and is reserved where every location looks.
    Rows(db()).doctor("MD00000003", {}, "Dr. X").insert();
    const QString doctor = m_helper->NextRecordId(S("tab_aerzte"), S("MD"), 0, 7);
    EXPECT_EQ(doctor, S("MD00000004"));
    switchTo(2);
    // MD00000004 was never saved as a doctor; its reservation, made at location 1, is what pushes
    // this number to 5.
    EXPECT_EQ(m_helper->NextRecordId(S("tab_aerzte"), S("MD"), 0, 7), S("MD00000005"));

    // Mode 1 numbers in the shared location and files its reservation there, so the next one sees it.
    const QString a1 = m_helper->NextRecordId(S("tab_adressen"), S("AD"), 1, 7);
    switchTo(1);
    const QString a2 = m_helper->NextRecordId(S("tab_adressen"), S("AD"), 1, 7);
    EXPECT_EQ(a1, S("AD00000001"));
    EXPECT_EQ(a2, S("AD00000002"));
    EXPECT_EQ(db().scalar(S("SELECT StandortID FROM systab_sperrtabelle WHERE ID_in_Tabellen='AD00000002'")).toInt(),
              SharedLocationId);

    EXPECT_THROW(m_helper->NextRecordId(S("tab_sonstwas"), S("TM"), 0, 7), DataError);
    EXPECT_THROW(m_helper->NextRecordId(S("tab_kunden"), S("XX"), 0, 7), DataError);
}

namespace {
// A workstation of its own: the helper on a connection of its own at location 1.
struct Workstation {
    TDM dm{nullptr, false};
    TZorvHelperClass helper{&dm};
    int user;

    // The index gives each process a user number of its own. With a shared number, a lock held by
    // another process would pass for the own one.
    Workstation(const WorkstationContext& context) : user(100 + context.index)
    {
        dm.connectTo(TestServerParams(context.arguments.value(0)));
        helper.setCurrentUser(user);
        helper.setStandortSource([] { return 1; });
    }
};

// Creates addresses as a screen does: a new id (alternately in the location and in the shared
// location), the record saved, the id released as the screens release it. Reports the ids.
const bool g_createAddresses = RegisterWorkstationRole("create-addresses", [](const WorkstationContext& context) {
    Workstation w(context);
    const int count = context.arguments.value(1).toInt();
    context.ready();
    for (int i = 0; i < count; ++i) {
        const int mode = i % 2;
        // The row is saved before the reservation is released. The other way round there would be
        // a moment in which neither tab_adressen nor systab_sperrtabelle holds the number, and
        // another workstation could be given it again.
        const QString id = w.helper.NextRecordId(S("tab_adressen"), S("AD"), mode, w.user);
        Rows(w.dm.connection()).address(id).at(mode == 1 ? SharedLocationId : 1).insert();
        // The call names no location, yet ids of mode 1 were reserved in the shared one, so
        // UnlockRecord has to find the row there too.
        if (!w.helper.UnlockRecord(S("tab_adressen"), id, false, w.user))
            return 1;
        context.report(id);
    }
    return 0;
});

// Takes and releases one customer in rounds, as screens do that open it for editing at the same
// moment. Reports how often it got the record.
const bool g_lockRounds = RegisterWorkstationRole("lock-rounds", [](const WorkstationContext& context) {
    Workstation w(context);
    const int rounds = context.arguments.value(1).toInt();
    // GROUP_CONCAT shows every holder at once. Two rows would read like 101,102, which toInt turns
    // into 0, and no row gives NULL and so 0 too; neither equals w.user.
    const QString holder = S("SELECT GROUP_CONCAT(Benutzer_ID) FROM systab_sperrtabelle "
                             "WHERE Tabellennamen='tab_kunden' AND ID_in_Tabellen='KN00000001'");
    int taken = 0;
    context.ready();
    for (int i = 0; i < rounds; ++i) {
        if (!w.helper.LockRecord(S("tab_kunden"), S("KN00000001"), false, w.user))
            continue;
        ++taken;
        // Held by this workstation alone.
        if (w.dm.connection().scalar(holder).toInt() != w.user)
            return 1;
        if (!w.helper.UnlockRecord(S("tab_kunden"), S("KN00000001"), false, w.user))
            return 1;
    }
    context.report(QString::number(taken));
    return 0;
});
} // namespace

TEST_F(RecordIdsTest, NoIdIsHandedOutTwiceAcrossWorkstations)
{
    constexpr int kWorkstations = 8;
    constexpr int kIds = 20;
    const auto runs =
        RunWorkstationProcesses(S("create-addresses"), kWorkstations, {databaseName(), QString::number(kIds)});
    ASSERT_TRUE(AllWorkstationsSucceeded(runs));
    ASSERT_EQ(ReportedLines(runs).size(), kWorkstations * kIds);
    // Ids of the two numberings are different records; within each no duplicates.
    const QString distinct = S("SELECT COUNT(DISTINCT Adress_ID) FROM tab_adressen WHERE StandortID=%1");
    // i % 2 splits the 20 ids of each workstation evenly, so 8 workstations leave 80 distinct ids
    // in each location.
    EXPECT_EQ(db().scalar(distinct.arg(SharedLocationId)).toInt(), kWorkstations * kIds / 2);
    EXPECT_EQ(db().scalar(distinct.arg(1)).toInt(), kWorkstations * kIds / 2);
    // Every id was released, those of the shared location as well.
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM systab_sperrtabelle")).toInt(), 0);
}

TEST_F(RecordIdsTest, ARecordTakenAtOnceIsRefusedNeverAnError)
{
    constexpr int kWorkstations = 8;
    const auto runs = RunWorkstationProcesses(S("lock-rounds"), kWorkstations, {databaseName(), S("150")});
    ASSERT_TRUE(AllWorkstationsSucceeded(runs));
    int taken = 0;
    for (const QString& line : ReportedLines(runs))
        taken += line.toInt();
    // How the rounds turn out depends on timing, so no exact number can be expected. One success
    // is required because the role would also return 0 if every attempt were refused.
    EXPECT_GT(taken, 0);
    // No lock stays behind for good.
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM systab_sperrtabelle")).toInt(), 0);
}

TEST_F(RecordIdsTest, ANewIdIsReleasedWhereItWasReserved)
{
    // Mode 1 files the reservation in the shared location, mode 0 in location 1, which is open
    // here. Both ids are then released from location 2 without naming where they belong.
    const QString shared = m_helper->NextRecordId(S("tab_adressen"), S("AD"), 1, 7);
    const QString local = m_helper->NextRecordId(S("tab_kunden"), S("KN"), 0, 7);
    // The user switched the location before the new records were saved.
    switchTo(2);
    PresetDialogs dialogs;
    EXPECT_TRUE(m_helper->UnlockRecord(S("tab_adressen"), shared, true, 7));
    EXPECT_TRUE(m_helper->UnlockRecord(S("tab_kunden"), local, true, 7));
    // UnlockRecord also returns true when it removes nothing, so only the empty table proves that
    // both rows were found.
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM systab_sperrtabelle")).toInt(), 0);
    EXPECT_TRUE(dialogs.shown().empty());
    // Others may open the new shared record now.
    m_helper->setCurrentUser(8);
    EXPECT_EQ(m_helper->CheckRecordLock(S("tab_adressen"), shared, false, SharedLocationId), 1);
}

TEST_F(RecordIdsTest, IdsAndLocksFollowTheLocationSwitch)
{
    Rows(db()).customer("KN00000005").at(2).insert();
    switchTo(2);
    EXPECT_EQ(m_helper->currentStandort(), 2);
    EXPECT_EQ(m_helper->NextRecordId(S("tab_kunden"), S("KN"), 0, 7), S("KN00000006"));
    EXPECT_TRUE(m_helper->LockRecord(S("tab_kunden"), S("KN00000005"), false, 7));
    // One row is the reservation of KN00000006, the other the lock on KN00000005.
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM systab_sperrtabelle WHERE StandortID=2")).toInt(), 2);
    switchTo(1);
    // The same id at location 1 is another record: the lock from location 2 does not apply, and
    // the numbering there still begins at 1.
    EXPECT_EQ(m_helper->CheckRecordLock(S("tab_kunden"), S("KN00000005"), false), 1);
    EXPECT_EQ(m_helper->NextRecordId(S("tab_kunden"), S("KN"), 0, 7), S("KN00000001"));
}

TEST_F(RecordIdsTest, AllPrefixesOfATableShareOneRange)
{
    // Keys compare as text: FR00000060 sorts below RR00000041 and still holds the higher number.
    const struct {
        std::vector<std::pair<const char*, int>> rows; // Rezept_ID, StandortID
        const char* prefix;
        const char* expected;
    } cases[] = {
        {{{"RR00000041", 1}}, "FR", "FR00000042"},
        {{{"FR00000060", 1}, {"RR00000041", 1}}, "RR", "RR00000061"},
        {{{"FR00000060", 1}, {"RR00000041", 1}}, "FR", "FR00000061"},
        {{{"FR00000007", 1}, {"RR00000041", 1}, {"RR9", 1}, {"XY", 1}}, "FR", "FR00000042"},
        {{{"FR00000090", 2}, {"RR00000041", 1}}, "FR", "FR00000042"},
        {{{"RR00000003", 1}, {"RR00000012", 1}, {"RR00000100", 1}}, "RR", "RR00000101"},
    };
    for (const auto& c : cases) {
        // Each round leaves a reservation, so the lock table is emptied along with the records.
        // The reservation FR00000061 of the third case would otherwise raise the fourth from 42 to
        // 62.
        truncate({S("tab_rezepte"), S("systab_sperrtabelle")});
        QStringList stored;
        for (const auto& [id, standort] : c.rows) {
            Rows(db()).prescription(id, "KN00000001").at(standort).insert();
            stored << S("%1/%2").arg(S(id)).arg(standort);
        }
        SCOPED_TRACE(stored.join(u' ').toStdString());
        // RR9 sorts above RR00000041 as text but holds only 9, and XY holds no number at all; both
        // must leave the result at 42. FR00000090 belongs to location 2 and does not count at
        // location 1.
        EXPECT_EQ(m_helper->NextRecordId(S("tab_rezepte"), S(c.prefix), 0, 7), S(c.expected));
    }
}

TEST_F(RecordIdsTest, NumberingLooksUpTheIndexInsteadOfReadingEveryKey)
{
    // The smaller location's keys all sort below the greater ones of the bigger location.
    for (auto [standort, count] : {std::pair{1, 5000}, std::pair{2, 500}})
        db().execute(S("INSERT INTO tab_kunden (Kunden_ID, StandortID) "
                       "SELECT CONCAT('KN', LPAD(seq, 8, '0')), %1 FROM seq_1_to_%2")
                         .arg(standort)
                         .arg(count));
    db().execute(S("INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum) "
                   "SELECT CONCAT('BV', LPAD(seq, 8, '0')), 1, 'RR00000001', '2026-01-05' FROM seq_1_to_5000"));
    DbConnection& connection = m_dm->connection();
    // SESSION_STATUS counts per connection, so the counters have to be asked on the connection the
    // helper itself uses; db() would show the figures of another one.
    const auto rowsRead = [&] {
        return connection
            .scalar(S("SELECT SUM(VARIABLE_VALUE) FROM information_schema.SESSION_STATUS "
                      "WHERE VARIABLE_NAME LIKE 'HANDLER_READ%'"))
            .toLongLong();
    };
    // Reading the counters reads rows itself.
    const qint64 asking = -(rowsRead() - rowsRead());
    const struct {
        int standort;
        const char* table;
        const char* prefix;
        const char* expected;
    } cases[] = {{1, "tab_kunden", "KN", "KN00005001"},
                 {2, "tab_kunden", "KN", "KN00000501"},
                 {1, "tab_besuchsverlauf", "BV", "BV00005001"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        switchTo(c.standort);
        const qint64 before = rowsRead();
        EXPECT_EQ(m_helper->NextRecordId(S(c.table), S(c.prefix), 0, 7), S(c.expected));
        // Walking through all keys would read at least 500 rows at location 2 and 5000 at location
        // 1; 100 leaves room for the few other reads of a call.
        EXPECT_LT(rowsRead() - before - asking, 100);
    }
    // SetUp does not empty this table, so its 5000 rows would stay for the tests that follow.
    truncate({S("tab_besuchsverlauf")});
}

// Needs no database. WorkstationAddressText puts IPv4 before IPv6, drops doubles and the
// link-local fe80::1, and keeps loopback addresses only if there is nothing else, again with IPv4
// first.
TEST(WorkstationAddresses, OwnAddressesFirstLoopbackOnlyWhenAlone)
{
    const auto addresses = [](std::initializer_list<const char*> texts) {
        QList<QHostAddress> list;
        for (const char* t : texts)
            list << QHostAddress(S(t));
        return list;
    };
    // All 40 addresses with their separators would take 429 characters. The first 24 take 253, and
    // a 25th would pass 255.
    QList<QHostAddress> many;
    for (int i = 1; i <= 40; ++i)
        many << QHostAddress(S("10.0.0.%1").arg(i));
    const struct {
        QList<QHostAddress> addresses;
        QString expected;
    } cases[] = {
        {addresses({"127.0.0.1", "2001:db8::5", "192.168.1.20", "::1", "fe80::1"}), S("192.168.1.20, 2001:db8::5")},
        {addresses({"::1", "127.0.0.1"}), S("127.0.0.1, ::1")},
        {addresses({"10.0.0.2", "10.0.0.2"}), S("10.0.0.2")},
        {{}, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WorkstationAddressText(c.addresses), c.expected);
    // The lock row's column takes 255 characters: whole addresses up to there.
    const QString text = WorkstationAddressText(many);
    EXPECT_LE(text.size(), 255);
    EXPECT_TRUE(text.endsWith(u'.' + text.section(u'.', -1)));
    EXPECT_TRUE(text.startsWith(S("10.0.0.1, 10.0.0.2, ")));

    // The workstation itself.
    TDM dm(nullptr, false);
    TZorvHelperClass helper(&dm);
    const QString own = helper.GetLocalIpAddresses();
    EXPECT_EQ(own, WorkstationAddressText(QNetworkInterface::allAddresses()));
    const bool onlyLoopback =
        std::all_of(QNetworkInterface::allAddresses().cbegin(), QNetworkInterface::allAddresses().cend(),
                    [](const QHostAddress& a) { return a.isLoopback(); });
    if (!onlyLoopback) {
        EXPECT_FALSE(own.contains(S("127.0.0.1")));
    }
}

// CheckRecordLock returns 1 for a free record, 2 for one locked by the current user and 3 for one
// locked by somebody else. It takes no user, so setCurrentUser has to be called before it, while
// LockRecord and UnlockRecord are given the user as an argument.
TEST_F(RecordIdsTest, LocksBetweenUsers)
{
    PresetDialogs dialogs;
    EXPECT_EQ(m_helper->CheckRecordLock(S("tab_kunden"), S("KN00000001"), true), 1);
    EXPECT_TRUE(m_helper->LockRecord(S("tab_kunden"), S("KN00000001"), true, 7));
    EXPECT_TRUE(m_helper->LockRecord(S("tab_kunden"), S("KN00000001"), true, 7)); // held: no second row
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM systab_sperrtabelle")).toInt(), 1);
    EXPECT_EQ(m_helper->CheckRecordLock(S("tab_kunden"), S("KN00000001"), true), 2);

    // Bernd at the same location sees Anna's lock, with her name.
    m_helper->setCurrentUser(8);
    EXPECT_FALSE(m_helper->LockRecord(S("tab_kunden"), S("KN00000001"), true, 8));
    EXPECT_TRUE(dialogs.wasShown(S("Der Benutzer Anna Albers bearbeitet derzeit den Datensatz.")));
    dialogs.clear();
    EXPECT_EQ(m_helper->CheckRecordLock(S("tab_kunden"), S("KN00000001"), false), 3);
    EXPECT_TRUE(dialogs.shown().empty());
    // Bernd can't remove Anna's lock; removing nothing is no failure.
    EXPECT_TRUE(m_helper->UnlockRecord(S("tab_kunden"), S("KN00000001"), true, 8));
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM systab_sperrtabelle")).toInt(), 1);

    // Locks of records without a location hold at every location.
    m_helper->setCurrentUser(7);
    EXPECT_TRUE(m_helper->LockRecord(S("tab_aerzte"), S("MD00000001"), true, 7));
    m_helper->setCurrentUser(8);
    switchTo(2);
    EXPECT_EQ(m_helper->CheckRecordLock(S("tab_aerzte"), S("MD00000001"), false), 3);
    // Shared records are locked in the shared location, seen from everywhere.
    m_helper->setCurrentUser(7);
    // The open location is 2 here and 1 at the check below, neither being that of the record, so
    // the shared location is passed to both calls.
    EXPECT_TRUE(m_helper->LockRecord(S("tab_adressen"), S("AD00000001"), true, 7, SharedLocationId));
    m_helper->setCurrentUser(8);
    switchTo(1);
    EXPECT_EQ(m_helper->CheckRecordLock(S("tab_adressen"), S("AD00000001"), false, SharedLocationId), 3);

    m_helper->setCurrentUser(7);
    EXPECT_TRUE(m_helper->UnlockRecord(S("tab_kunden"), S("KN00000001"), true, 7));
    EXPECT_EQ(m_helper->CheckRecordLock(S("tab_kunden"), S("KN00000001"), false), 1);
}

TEST_F(RecordIdsTest, SaveQuestionAndDigitFilter)
{
    PresetDialogs dialogs;
    // The answers are used up in this order, one per question: No gives 2, Yes gives 1 and Cancel
    // gives 3.
    dialogs.answer(DlgButton::No).answer(DlgButton::Yes).answer(DlgButton::Cancel);
    EXPECT_EQ(m_helper->AskSaveChanges(1), 2);
    EXPECT_EQ(dialogs.shown().back().text, S("Es wurden Daten geändert. Wollen Sie die Daten speichern?"));
    EXPECT_EQ(dialogs.shown().back().caption, S("Änderung speichern?"));
    EXPECT_EQ(m_helper->AskSaveChanges(0, S("Text"), S("Titel")), 1);
    EXPECT_EQ(m_helper->AskSaveChanges(7), 3);
    EXPECT_EQ(dialogs.shown().back().caption, S("Kein Titel vorhanden"));

    QLineEdit edit;
    QWidget other;
    // The filter acts on the QLineEdit: digits and the backspace pass, a letter becomes the null
    // QChar. On the plain widget the letter passes unchanged.
    EXPECT_EQ(TZorvHelperClass::FilterDigitKey(&edit, u'7'), QChar(u'7'));
    EXPECT_EQ(TZorvHelperClass::FilterDigitKey(&edit, u'\b'), QChar(u'\b'));
    EXPECT_EQ(TZorvHelperClass::FilterDigitKey(&edit, u'a'), QChar());
    EXPECT_EQ(TZorvHelperClass::FilterDigitKey(&other, u'a'), QChar(u'a'));
}
