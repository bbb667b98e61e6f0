/*
 * Tests the contract maintenance that runs once per day at login. RunDailyContractMaintenance goes
 * through three steps under a database lock and stores the day in systab_global_values only if all
 * of them succeed; the stored day is what makes later calls skip the work. The first tests call it
 * directly with a fixed day, the later ones go through the login dialog with the server clock set.
 * TestLoginServices counts the steps, sets their results and can break in through duringChecks.
 */
#include <gtest/gtest.h>

#include "data/session/global_db_values.h"
#include "data/session/login_services.h"
#include "data/session/main_data_module.h"
#include "shell/login/login_dialog.h"
#include "support/login_test_support.h"
#include "support/preset_dialogs.h"
#include "support/server_clock.h"
#include "support/test_database.h"
#include "support/text.h"

namespace {

const QString kCheckDate = QStringLiteral("VertraegeLaufzeitCheckDate");
const QDate kDay(2026, 3, 10);
} // namespace

class DailyContractChecks : public DbTest {
protected:
    // With no stored day the maintenance is due, so each test starts with work to do.
    void SetUp() override { truncate({S("systab_global_values")}); }

    QString recorded() const
    {
        return db().scalar(S("SELECT value FROM systab_global_values WHERE name=?"), {kCheckDate}).toString();
    }
    // Whether another session could take the maintenance lock now.
    bool lockFree()
    {
        // IS_FREE_LOCK only asks and takes nothing. The database name is part of the lock name,
        // and the text has to stay equal to the name the maintenance locks, or the answer says
        // nothing about it.
        auto other = openSecondConnection(S("lock_probe"));
        const bool isFree =
            other->scalar(S("SELECT IS_FREE_LOCK(CONCAT('movanta.daily-checks.', DATABASE()))")).toInt() == 1;
        return isFree;
    }
};

TEST_F(DailyContractChecks, RecordedOnlyWhenEveryStepSucceeded)
{
    struct Case {
        const char* what;
        bool endet, laufzeit, recount;
    };
    const Case failures[] = {
        {"contracts bound to prescriptions", false, true, true},
        {"term check", true, false, true},
        {"recount", true, true, false},
    };
    // The table is not emptied between the cases: each finds the maintenance still due only
    // because the failed run before it stored nothing.
    for (const Case& c : failures) {
        TestLoginServices services;
        services.endetMitVoResult = c.endet;
        services.laufzeitResult = c.laufzeit;
        services.recountResult = c.recount;
        TGlobalDbValues values(&db());
        EXPECT_EQ(RunDailyContractMaintenance(services, db(), values, kDay, {}), DailyCheckOutcome::Failed) << c.what;
        // Every step runs even after an earlier one failed.
        EXPECT_EQ(services.endetMitVoRuns + services.laufzeitRuns + services.recountRuns, 3) << c.what;
        EXPECT_EQ(recorded(), QString()) << c.what;
        EXPECT_TRUE(lockFree()) << c.what;
    }

    TestLoginServices services;
    TGlobalDbValues values(&db());
    EXPECT_EQ(RunDailyContractMaintenance(services, db(), values, kDay, {}), DailyCheckOutcome::Done);
    EXPECT_EQ(services.recountDate, kDay);
    EXPECT_EQ(recorded(), S("2026-03-10"));
    EXPECT_TRUE(lockFree());
}

TEST_F(DailyContractChecks, AFailingStepRaisesLeavesTheDayOpenAndTheLockFree)
{
    TestLoginServices services;
    // A step that returns false ends in Failed; an exception passes through to the caller instead,
    // and the lock has to be given back on that way too.
    services.duringChecks = [] { throw DbError(S("Lock wait timeout exceeded"), 1205); };
    TGlobalDbValues values(&db());
    EXPECT_THROW(RunDailyContractMaintenance(services, db(), values, kDay, {}), DbError);
    EXPECT_EQ(recorded(), QString());
    EXPECT_TRUE(lockFree());
}

TEST_F(DailyContractChecks, TwoWorkstationsDoNotBothRunThem)
{
    // A named lock belongs to its session, and the same session could take it again, so B needs a
    // connection of its own.
    auto second = openSecondConnection(S("workstation_b"));
    TestLoginServices a, b;
    TGlobalDbValues valuesA(&db()), valuesB(second.get());
    // Preset to a value the test does not expect, so that a hook that never ran is noticed.
    DailyCheckOutcome outcomeB = DailyCheckOutcome::Done;
    // B logs in while A is in the middle of the maintenance.
    a.duringChecks = [&] { outcomeB = RunDailyContractMaintenance(b, *second, valuesB, kDay, {}); };

    // B's call runs inside A's. It has to give up when the lock is taken instead of waiting for
    // it, since A can't go on until B returns.
    EXPECT_EQ(RunDailyContractMaintenance(a, db(), valuesA, kDay, {}), DailyCheckOutcome::Done);
    EXPECT_EQ(outcomeB, DailyCheckOutcome::OtherRunning);
    EXPECT_EQ(b.endetMitVoRuns + b.laufzeitRuns + b.recountRuns, 0);
    EXPECT_EQ(a.recountRuns, 1);

    // B still holds the empty date it read before; it looks again once it has the lock.
    EXPECT_EQ(RunDailyContractMaintenance(b, *second, valuesB, kDay, {}), DailyCheckOutcome::AlreadyDone);
    EXPECT_EQ(b.endetMitVoRuns, 0);
}

// Through the login dialog: "today" is the server's day.
class DailyChecksOfTheLogin : public DailyContractChecks {
protected:
    void SetUp() override
    {
        DailyContractChecks::SetUp();
        m_dm = std::make_unique<TDM>(nullptr, true);
        m_dm->connectTo(TestServerParams(databaseName()));
        // GlobalDbValues() is shared between the tests; a day cached by an earlier one would hide
        // that the table is empty.
        GlobalDbValues().clearCache();
    }
    void TearDown() override
    {
        m_dm.reset();
        DbConnection::setMain(&db());
        GlobalDbValues().clearCache();
    }
    void setServerClock(const QDateTime& moment) { SetServerClock(m_dm->connection(), moment); }

    std::unique_ptr<TDM> m_dm;
};

TEST_F(DailyChecksOfTheLogin, OncePerServerDay)
{
    TestLoginServices services;
    // Three contracts make the progress texts predictable: 0 of 3 is 0%, 1 of 3 is 33% and 3 of 3
    // is 100%.
    services.contracts = 3;
    TFORM_LOGIN login(&services);
    login.setStatusPauses(false);

    setServerClock(QDateTime(kDay, QTime(23, 59, 0)));
    ASSERT_TRUE(login.RunDailyContractCheck());
    EXPECT_EQ(services.endetMitVoRuns, 1);
    EXPECT_EQ(recorded(), S("2026-03-10"));
    for (const char* text : {"Verträge werden überprüft [   0% ]", "Verträge werden überprüft [  33% ]",
                             "Verträge werden überprüft [ 100% ]"})
        EXPECT_TRUE(login.statusHistory().contains(S(text))) << text;

    // A second login the same day skips it; the first after midnight (server time) runs it.
    setServerClock(QDateTime(kDay, QTime(23, 59, 50)));
    ASSERT_TRUE(login.RunDailyContractCheck());
    EXPECT_EQ(services.endetMitVoRuns, 1);
    // Only 15 seconds after the login before, but a new date: the date decides, not the hours
    // passed.
    setServerClock(QDateTime(kDay.addDays(1), QTime(0, 0, 5)));
    ASSERT_TRUE(login.RunDailyContractCheck());
    EXPECT_EQ(services.endetMitVoRuns, 2);
    EXPECT_EQ(services.recountDate, kDay.addDays(1));
    EXPECT_EQ(recorded(), S("2026-03-11"));

    // A failed run is tried again at the next login the same day; the login goes on.
    setServerClock(QDateTime(kDay.addDays(2), QTime(7, 0)));
    // The term check has run twice so far; the failed run makes three and the repeat four. The
    // login check returns true for the failed run as well.
    services.laufzeitResult = false;
    ASSERT_TRUE(login.RunDailyContractCheck());
    EXPECT_EQ(recorded(), S("2026-03-11"));
    services.laufzeitResult = true;
    ASSERT_TRUE(login.RunDailyContractCheck());
    EXPECT_EQ(services.laufzeitRuns, 4);
    EXPECT_EQ(recorded(), S("2026-03-12"));

    // Unreadable stored dates count as older than any day.
    db().execute(S("UPDATE systab_global_values SET value='12.03.2026' WHERE name=?"), {kCheckDate});
    // The UPDATE went past the cache, which could still hold the good date. The text written names
    // the current server day in another format, so a new run shows that it was not understood as
    // that day.
    GlobalDbValues().clearCache();
    ASSERT_TRUE(login.RunDailyContractCheck());
    EXPECT_EQ(services.laufzeitRuns, 5);
    setServerClock(QDateTime());
}

TEST_F(DailyChecksOfTheLogin, AnErrorStopsTheLoginWithItsText)
{
    TestLoginServices services;
    services.duringChecks = [] { throw DataError(S("Vertragsprüfung: Tabelle gesperrt")); };
    TFORM_LOGIN login(&services);
    login.setStatusPauses(false);
    // Has to exist before the check, so that the error box is recorded instead of waiting for a
    // click.
    PresetDialogs dialogs;
    EXPECT_FALSE(login.RunDailyContractCheck());
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].type, DlgType::Error);
    EXPECT_EQ(dialogs.texts()[0], S("Vertragsprüfung: Tabelle gesperrt"));
    EXPECT_EQ(recorded(), QString());
}
