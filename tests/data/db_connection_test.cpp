/*
 * Drives the database connection, its transaction guards and the SQL literal routines against a
 * live MySQL-style server, and checks the script splitter on plain text alone. The fixture gives
 * each server test an empty table t_lit, which the tests fill through the shared db() connection.
 * Where a test needs a second session, to be killed, to hold a lock or to run its own transaction,
 * it opens another connection beside db(). Results are then judged by what the server hands back,
 * by the exceptions raised and by counters that handlers increase.
 */
#include <QObject>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>

#include "data/core/db_connection.h"
#include "data/core/sql_literals.h"
#include "data/core/sql_script.h"
#include "data/core/widget_helpers.h"
#include "data/dataset/dataset.h"
#include "support/test_database.h"
#include "support/text.h"

class ExecPath : public DbTest {
protected:
    void SetUp() override
    {
        db().execute(S("CREATE TABLE IF NOT EXISTS t_lit (id INT PRIMARY KEY, v VARCHAR(200), m TEXT)"));
        // The table can outlive a test, while the tests reuse low ids and count all rows, so
        // leftovers would cause duplicate keys and wrong totals.
        db().execute(S("DELETE FROM t_lit"));
    }
};

TEST_F(ExecPath, HostileStringsSurviveTheLiteralRoutines)
{
    const QString hostile[] = {
        S("\"; DROP TABLE t_lit; --"),
        S("'); DELETE FROM t_lit; --"),
        S("back\\slash\\"),
        S("\\\""),
        S("\\'"),
        S("trailing\\"),
        QString(QChar(0)) + S("nul") + QChar(0),
        S("line\r\nbreak\n\r"),
        S("Ümläute ß Ä Ö"),
        S("emoji 😀 and 𝄞"),
        S("%_ wildcards"),
        S("\x1a ctrl-z"),
    };
    int id = 0;
    for (const QString& text : hostile) {
        ++id;
        // Both routines are tried in one statement: v is written through sqlfString and m through
        // sqlfQuoted, and both must read back as the same text.
        db().execute(S("INSERT INTO t_lit (id, v, m) VALUES (") + QString::number(id) + S(",") +
                     sqlfString(text, true) + S(",") + sqlfQuoted(text, true) + S(")"));
        const SqlRows rows = db().select(S("SELECT v, m FROM t_lit WHERE id=") + QString::number(id));
        // ASSERT ends the test here, because rows[0] below needs a row to exist.
        ASSERT_EQ(rows.rows.size(), 1u) << text.toStdString();
        EXPECT_EQ(rows.rows[0][0].toString(), text);
        EXPECT_EQ(rows.rows[0][1].toString(), text);
        // Found again by equality, so the literal matched what was stored.
        EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM t_lit WHERE v=") + sqlfString(text, true)).toInt(), 1);
    }
    // The ids count up from 1, so after twelve texts id is 12. Any other total means that a text
    // ran as SQL and removed or added rows.
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM t_lit")).toInt(), id);
}

TEST_F(ExecPath, SessionPinsSqlModeWhateverTheServerDefault)
{
    DbConnection admin(S("mvt_admin_mode"));
    admin.open(TestServerParams());
    // The global mode applies to every session opened later, so it is kept here and put back once
    // the second connection is open.
    const QString saved = admin.scalar(S("SELECT @@GLOBAL.sql_mode")).toString();
    admin.execute(S("SET GLOBAL sql_mode='ANSI_QUOTES,NO_BACKSLASH_ESCAPES,ONLY_FULL_GROUP_BY'"));
    // A session copies the global mode when it connects. The connection therefore has to be opened
    // between the change and the restore, or it would never meet the unfavourable default.
    auto other = openSecondConnection(S("mvt_mode"));
    admin.execute(S("SET GLOBAL sql_mode=") + sqlfString(saved, true));

    const QString mode = other->scalar(S("SELECT @@SESSION.sql_mode")).toString();
    EXPECT_FALSE(mode.contains(S("ANSI_QUOTES")));
    EXPECT_FALSE(mode.contains(S("NO_BACKSLASH_ESCAPES")));
    EXPECT_FALSE(mode.contains(S("ONLY_FULL_GROUP_BY")));
    EXPECT_EQ(other->scalar(S("SELECT @@character_set_connection")).toString(), S("utf8mb4"));
    // The text holds a backslash and a double quote, the two characters whose meaning
    // NO_BACKSLASH_ESCAPES and ANSI_QUOTES change.
    EXPECT_EQ(other->scalar(S("SELECT ") + sqlfString(S("a\\\"b"), true)).toString(), S("a\\\"b"));
}

TEST_F(ExecPath, ErrorsCarryTheServerCodeAndCountStatements)
{
    const qint64 before = DbConnection::statementCount();
    try {
        db().execute(S("SELEC 1"));
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.nativeCode(), 1064);
        EXPECT_FALSE(e.isConnectionLost());
    }
    db().scalar(S("SELECT 1"));
    // The counter is shared by all connections, so only the difference counts. The rejected
    // statement is counted like the successful one: from 5 it would go to 7.
    EXPECT_EQ(DbConnection::statementCount(), before + 2);
}

TEST_F(ExecPath, LostConnectionIsReportedOnceThenRaised)
{
    auto victim = openSecondConnection(S("mvt_victim"));
    int reported = 0;
    victim->setConnectionLostHandler([&](const DbError& e) {
        ++reported;
        EXPECT_TRUE(e.isConnectionLost());
    });
    // The kill has to come from another session, and db() must stay usable for the tests that
    // follow.
    db().execute(S("KILL ") + QString::number(victim->sessionId()));
    // The first round discovers the loss and the second uses a connection already known to be
    // lost. Both must throw, yet the handler runs only once.
    for (int i = 0; i < 2; ++i) {
        try {
            victim->scalar(S("SELECT 1"));
            FAIL() << "statement on a killed session succeeded";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.isConnectionLost()) << e.nativeCode();
        }
    }
    EXPECT_EQ(reported, 1);
}

// What the server says stands inside a German sentence that tells the desk what happened.
TEST_F(ExecPath, ServerErrorsReachTheUserInsideAGermanSentence)
{
    auto victim = openSecondConnection(S("mvt_victim_text"));
    victim->setConnectionLostHandler([](const DbError&) {});
    // Occupies id 1, so that the "key taken" case collides with it.
    db().execute(S("INSERT INTO t_lit (id, v) VALUES (1, 'a')"));
    const struct {
        const char* what;
        std::function<void()> fail;
        const char* sentence;
        const char* server;
    } cases[] = {
        {"syntax", [] { db().execute(S("SELEC 1")); }, "Der Datenbankserver hat die Anweisung nicht ausgeführt.",
         "You have an error in your SQL syntax"},
        {"key taken", [] { db().execute(S("INSERT INTO t_lit (id, v) VALUES (1, 'b')")); },
         "Der Datenbankserver hat die Anweisung nicht ausgeführt.", "Duplicate entry '1' for key 'PRIMARY'"},
        {"connection killed",
         [&] {
             db().execute(S("KILL ") + QString::number(victim->sessionId()));
             victim->scalar(S("SELECT 1"));
         },
         "Die Verbindung zum Datenbankserver ist abgebrochen.", ""},
    };
    for (const auto& c : cases) {
        try {
            c.fail();
            // Unlike FAIL, ADD_FAILURE does not leave the function, so the remaining cases still
            // run.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const DbError& e) {
            // Only the start and the closing of the message are compared, which leaves the rest of
            // the server's wording free.
            const QString prefix = S(c.sentence) + S(" (Meldung des Datenbankservers: „") + S(c.server);
            EXPECT_TRUE(e.message().startsWith(prefix)) << c.what << ": " << e.message().toStdString();
            EXPECT_TRUE(e.message().endsWith(S("“)"))) << c.what << ": " << e.message().toStdString();
        }
    }
}

// Another desk's lock is said in German alone: the server's English adds nothing the desk can act on.
TEST_F(ExecPath, ALockWaitIsSaidInGermanAlone)
{
    db().execute(S("INSERT INTO t_lit (id, v) VALUES (1, 'a')"));
    auto other = openSecondConnection(S("mvt_lock_holder"));
    // Declared after the connection and so destroyed before it: the guard can still end its
    // transaction. Until then the row lock taken by FOR UPDATE stays in place.
    Transaction holding(*other);
    other->execute(S("SELECT v FROM t_lit WHERE id = 1 FOR UPDATE"));
    try {
        // Blocks until the server's lock wait runs out, since the other session never releases the
        // row during this call.
        db().execute(S("UPDATE t_lit SET v = 'b' WHERE id = 1"));
        ADD_FAILURE() << "no lock wait";
    } catch (const DbError& e) {
        EXPECT_EQ(e.nativeCode(), 1205);
        EXPECT_EQ(e.message(), S("Die Daten werden gerade an einem anderen Arbeitsplatz bearbeitet, und das Warten "
                                 "auf sie hat zu lange gedauert. Bitte versuchen Sie es gleich noch einmal."));
    }
}

// Work that lets events run while a transaction is open on a connection of the thread lets none
// run: a handler they start would join the transaction, or wait for its locks. They run once the
// transaction has ended, however it ended; so does what waits for its end.
TEST_F(ExecPath, EventsWaitWhileATransactionIsOpen)
{
    auto other = openSecondConnection(S("mvt_other_work"));
    const struct {
        const char* what;
        DbConnection& connection;
        bool commit;
    } cases[] = {{"committed", db(), true}, {"rolled back", db(), false}, {"another connection", *other, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QObject context;
        int events = 0;
        int afterTheEnd = 0;
        // A zero timer is due at the next chance to process events, so a count still at 0 after
        // both calls below shows that they held it back.
        QTimer::singleShot(0, &context, [&] { ++events; });
        {
            Transaction transaction(c.connection);
            DbConnection::whenNoTransaction(&context, [&] { ++afterTheEnd; });
            ProcessMessages();
            LetEventsRun();
            EXPECT_EQ(events, 0);
            EXPECT_EQ(afterTheEnd, 0);
            // Without the commit, the guard rolls back when it is destroyed at the closing brace.
            if (c.commit)
                transaction.commit();
        }
        EXPECT_FALSE(DbConnection::transactionOpenInThread());
        // The counts are checked only after this call, so the test leaves open whether the waiting
        // callback runs at the transaction's end or with the next events.
        ProcessMessages();
        EXPECT_EQ(events, 1);
        EXPECT_EQ(afterTheEnd, 1);
    }
}

TEST_F(ExecPath, TransactionRollsBackWhenAnExceptionLeaves)
{
    try {
        Transaction tx(db());
        db().execute(S("INSERT INTO t_lit (id, v) VALUES (1, 'a')"));
        {
            Transaction inner(db()); // joins the outer one
            db().execute(S("INSERT INTO t_lit (id, v) VALUES (2, 'b')"));
            inner.commit();
        }
        // The repeated primary key throws, which skips tx.commit() and destroys tx during
        // unwinding. Row 2 must vanish as well, although inner had committed: a nested commit
        // makes nothing permanent.
        db().execute(S("INSERT INTO t_lit (id, v) VALUES (1, 'duplicate')"));
        tx.commit();
    } catch (const DbError&) {
    }
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM t_lit")).toInt(), 0);

    {
        Transaction tx(db());
        db().execute(S("INSERT INTO t_lit (id, v) VALUES (3, 'c')"));
        tx.commit();
    }
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM t_lit")).toInt(), 1);
}

TEST_F(ExecPath, InnerGuardWithoutCommitSpoilsTheWholeTransaction)
{
    {
        Transaction outer(db());
        db().execute(S("INSERT INTO t_lit (id, v) VALUES (1, 'a')"));
        {
            Transaction inner(db());
            db().execute(S("INSERT INTO t_lit (id, v) VALUES (2, 'b')"));
        } // gives up without an exception
        db().execute(S("INSERT INTO t_lit (id, v) VALUES (3, 'c')"));
        try {
            // The inner guard ended without a commit, so the outer commit must refuse with a
            // DataError and rows 1, 2 and 3 are all discarded, even the one inserted after the
            // inner guard.
            outer.commit();
            FAIL() << "committed half the work";
        } catch (const DataError& e) {
            EXPECT_TRUE(e.message().contains(S("nichts gespeichert"))) << e.message().toStdString();
        }
    }
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM t_lit")).toInt(), 0);

    // The next transaction starts clean.
    {
        Transaction tx(db());
        db().execute(S("INSERT INTO t_lit (id, v) VALUES (4, 'd')"));
        tx.commit();
    }
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM t_lit")).toInt(), 1);
}

TEST_F(ExecPath, ConnectionsNestTheirTransactionsIndependently)
{
    auto other = openSecondConnection(S("mvt_other_tx"));
    Transaction mine(db());
    db().execute(S("INSERT INTO t_lit (id, v) VALUES (1, 'mine')"));
    {
        Transaction theirs(*other); // a transaction of its own, not a nested guard of mine
        // The sessions insert different ids, because inserting a key the other has not yet
        // committed would wait for its lock.
        other->execute(S("INSERT INTO t_lit (id, v) VALUES (2, 'theirs')"));
        {
            Transaction theirInner(*other);
            other->execute(S("INSERT INTO t_lit (id, v) VALUES (3, 'theirs')"));
        }
        EXPECT_THROW(theirs.commit(), DataError);
    }
    {
        // The spoiled transaction on the other connection must not affect this one, so a nested
        // guard here still commits normally.
        Transaction myInner(db());
        db().execute(S("INSERT INTO t_lit (id, v) VALUES (4, 'mine')"));
        myInner.commit();
    }
    mine.commit();
    // Rows 2 and 3 went with the refused commit, which leaves 1 and 4. The ORDER BY keeps the
    // joined text stable.
    EXPECT_EQ(other->scalar(S("SELECT GROUP_CONCAT(id ORDER BY id) FROM t_lit")).toString(), S("1,4"));
}

TEST(SqlScript, SplitsAtDelimitersOutsideQuotesAndComments)
{
    // Semicolons stand in each kind of comment, in both kinds of quotes, after a doubled quote and
    // after an escaped one; none of them may split.
    const QString script = S("-- comment; here\n"
                             "CREATE TABLE a (x VARCHAR(5) DEFAULT ';');\n"
                             "/* block; comment */ INSERT INTO a VALUES ('it''s;'), (\"a\\\";\");\n"
                             "# hash; comment\n"
                             "DELIMITER //\n"
                             "CREATE TRIGGER t BEFORE INSERT ON a FOR EACH ROW BEGIN SET NEW.x = ';'; END//\n"
                             "DELIMITER ;\n"
                             "SELECT 1");
    const QStringList statements = SplitSqlScript(script);
    ASSERT_EQ(statements.size(), 4);
    EXPECT_EQ(statements[0], S("CREATE TABLE a (x VARCHAR(5) DEFAULT ';')"));
    EXPECT_EQ(statements[1], S("INSERT INTO a VALUES ('it''s;'), (\"a\\\";\")"));
    // While // is the delimiter, the semicolons in the trigger body do not split it. The DELIMITER
    // lines themselves yield no statement.
    EXPECT_TRUE(statements[2].endsWith(S("SET NEW.x = ';'; END")));
    // The last statement counts even without a closing delimiter.
    EXPECT_EQ(statements[3], S("SELECT 1"));
}
