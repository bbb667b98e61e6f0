/*
 * Exercises a data module over its own connection, while a second connection from the fixture
 * prepares tables and interferes from outside. The checks cover who may load the table list,
 * reading the values of an enum column, what happens when the connection is lost, and how server
 * time is cached. Prompts, termination and the tick counter are replaced by lambdas, so no test
 * waits for a user or for real time to pass. The table list starts empty, so TableExists answers
 * false until a permitted caller has loaded it.
 */
#include <QThread>

#include <gtest/gtest.h>

#include "data/session/helper_class.h"
#include "data/session/main_data_module.h"
#include "login_form_stand_in.h"
#include "support/preset_dialogs.h"
#include "support/server_clock.h"
#include "support/test_database.h"
#include "support/text.h"

class MainDataModule : public DbTest {
protected:
    void SetUp() override
    {
        m_dm = std::make_unique<TDM>(nullptr, false);
        m_dm->connectTo(TestServerParams(databaseName()));
    }
    std::unique_ptr<TDM> m_dm;
};

TEST_F(MainDataModule, TableListOnlyFromTheLogin)
{
    EXPECT_FALSE(m_dm->TableExists(S("systab_benutzer")));
    PresetDialogs dialogs;
    QObject stranger;
    EXPECT_FALSE(m_dm->LoadTableList(&stranger));
    EXPECT_TRUE(dialogs.wasShown(S("unerlaubter Aufruf im Datenmodul")));
    // The refused call must leave the list empty, or the message would be shown while the access
    // went through.
    EXPECT_FALSE(m_dm->TableExists(S("systab_benutzer")));

    TFORM_LOGIN login;
    EXPECT_TRUE(m_dm->LoadTableList(&login));
    EXPECT_TRUE(m_dm->TableExists(S("SYSTAB_BENUTZER")));
    EXPECT_TRUE(m_dm->TableExists(S("systab_benutzer")));
    EXPECT_FALSE(m_dm->TableExists(S("tab_gibtsnicht")));
}

TEST_F(MainDataModule, EnumValuesOfAColumn)
{
    db().execute(S("CREATE TABLE IF NOT EXISTS t_enum (a ENUM('offen','erledigt'), b VARCHAR(10))"));
    PresetDialogs dialogs;
    EXPECT_EQ(m_dm->GetColumnEnumValues(S("t_enum"), S("a")), S("offen,erledigt"));
    EXPECT_EQ(m_dm->GetColumnEnumValues(S("t_enum"), S("b")), QString());
    EXPECT_TRUE(dialogs.shown().empty());
    // A table name is an identifier, never statement text.
    EXPECT_EQ(m_dm->GetColumnEnumValues(S("t_enum; DROP TABLE t_enum"), S("a")), QString());
    // The malformed name is reported in one dialog, whereas column b, which exists but is no enum,
    // gave an empty result silently.
    EXPECT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM information_schema.tables WHERE table_name='t_enum' AND "
                            "table_schema=DATABASE()"))
                  .toInt(),
              1);
}

TEST_F(MainDataModule, LostConnectionPromptsOnceOtherErrorsNever)
{
    int prompts = 0, terminated = 0;
    m_dm->setReconnectPrompt([&] {
        ++prompts;
        return false; // "Programm beenden"
    });
    m_dm->setTerminate([&] { ++terminated; });

    EXPECT_THROW(m_dm->connection().execute(S("SELEC 1")), DbError);
    EXPECT_EQ(prompts, 0);

    // The kill goes through the other connection, so the module learns of the loss only when it
    // sends its next statement.
    db().execute(S("KILL ") + QString::number(m_dm->connection().sessionId()));
    EXPECT_THROW(m_dm->connection().scalar(S("SELECT 1")), DbError);
    // The second failure still throws but must not ask again, so both counters stay at 1.
    EXPECT_THROW(m_dm->connection().scalar(S("SELECT 1")), DbError);
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(terminated, 1);
}

TEST_F(MainDataModule, ServerNowUsesTheCacheForFiftySeconds)
{
    SetServerClock(m_dm->connection(), QDateTime(QDate(2026, 3, 1), QTime(12, 0, 0)));
    quint32 tick = 0xFFFFF000u; // just before the counter wraps
    m_dm->setTickSource([&] { return tick; });
    TZorvHelperClass helper(m_dm.get());

    // Without the keep-alive timer every call reads the server.
    qint64 before = DbConnection::statementCount();
    EXPECT_EQ(helper.ServerNow(), QDateTime(QDate(2026, 3, 1), QTime(12, 0, 0)));
    EXPECT_EQ(DbConnection::statementCount(), before + 1);

    m_dm->Timer_AutoSelect().start();
    SetServerClock(m_dm->connection(), QDateTime(QDate(2026, 3, 1), QTime(13, 0, 0)));
    helper.ServerNow(true); // cache: 13:00:00 at the tick above
    before = DbConnection::statementCount();
    // The 32-bit counter passes zero here: 4294963200 + 20700 wraps to 16604. Unsigned subtraction
    // still yields 20700 ms, and the time expected below drops the 0.7 s.
    tick += 20700; // 20.7 s later, across the wrap
    EXPECT_EQ(helper.ServerNow(), QDateTime(QDate(2026, 3, 1), QTime(13, 0, 20)));
    EXPECT_EQ(helper.ServerDate(), QDate(2026, 3, 1));
    EXPECT_EQ(DbConnection::statementCount(), before);
    tick += 31000; // 51.7 s after the reading
    // Extrapolating the old reading by 51.7 s would give 13:00:51, so an answer of 13:00:52 can
    // only come from the server.
    SetServerClock(m_dm->connection(), QDateTime(QDate(2026, 3, 1), QTime(13, 0, 52)));
    before = DbConnection::statementCount();
    EXPECT_EQ(helper.ServerNow(), QDateTime(QDate(2026, 3, 1), QTime(13, 0, 52)));
    EXPECT_GT(DbConnection::statementCount(), before);
    m_dm->Timer_AutoSelect().stop();
    SetServerClock(m_dm->connection(), QDateTime());
}

TEST_F(MainDataModule, ServerNowFailsLoudlyWithoutAServer)
{
    TZorvHelperClass helper(m_dm.get());
    m_dm->setReconnectPrompt([] { return false; });
    m_dm->setTerminate([] {});
    m_dm->connection().close();
    EXPECT_THROW(helper.ServerNow(), DataError); // never the year 1899
}
