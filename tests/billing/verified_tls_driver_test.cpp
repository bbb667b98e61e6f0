// The centre connection's own driver (statements as text with the bound values written in): what
// goes in comes back with its type and bytes, as the server stored it, and errors keep the server's text.
#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

#include "data/core/db_error.h"
#include "data/core/read_limit.h"
#include "srzh_centre_fixture.h"
#include "support/qstring_print.h"

namespace {

// Gives each test an empty table with one column per type under test, and two ways to it:
// m_connection, the driver being tested, and serverRow(), which bypasses that driver.
class CentreDriver : public SrzhCentre {
protected:
    void SetUp() override
    {
        SrzhCentre::SetUp();
        // Dropping first clears what an earlier test left and restarts AUTO_INCREMENT at 1, which
        // the transaction test relies on. A failed ASSERT here keeps the test body from running.
        ASSERT_TRUE(s_server->sql(S("DROP DATABASE IF EXISTS driverprobe; CREATE DATABASE driverprobe;"
                                    "CREATE TABLE driverprobe.werte (id INT AUTO_INCREMENT PRIMARY KEY, i INT, "
                                    "u INT UNSIGNED, big BIGINT, betrag DECIMAL(12,2), d DATE, dt DATETIME, "
                                    "t VARCHAR(200), b LONGBLOB);"
                                    "GRANT SELECT, INSERT ON driverprobe.* TO 'K1001'@'%';")))
            << s_server->problem().toStdString();
        openCentre();
    }

    // The row as the server holds it, read with its own client.
    QString serverRow(qint64 id) const
    {
        // CONCAT_WS skips NULL arguments, so IFNULL keeps all eight positions filled. HEX and MD5
        // keep the text and blob bytes free of '|' and of any character set conversion.
        return s_server->query(S("SELECT CONCAT_WS('|', IFNULL(i,'-'), IFNULL(u,'-'), IFNULL(big,'-'), "
                                 "IFNULL(betrag,'-'), IFNULL(d,'-'), IFNULL(dt,'-'), IFNULL(HEX(t),'-'), "
                                 "IFNULL(MD5(b),'-')) FROM driverprobe.werte WHERE id=%1")
                                   .arg(id));
    }
};

QByteArray EveryByte(qsizetype size)
{
    QByteArray bytes(size, '\0');
    // 7 and 256 share no factor, so any 256 bytes in a row hold each value once, NUL, quotes and
    // backslash included: index 37 gives 259 % 256 = 3.
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 7 % 256);
    return bytes;
}

TEST_F(CentreDriver, BoundValuesComeBackWithTheirTypesAndBytes)
{
    // Holds what could end or alter a literal in a statement built as text: both quotes,
    // backslashes, a placeholder sign and a comment start, plus a letter outside ASCII.
    const QString awkward = S("O'Brien \\ \"Zitat\" ? \\' -- Straße");
    const QByteArray megabyte = EveryByte(1024 * 1024);
    const QDateTime stamp(QDate(2024, 3, 5), QTime(14, 7, 9));
    const auto md5 = [](const QByteArray& bytes) {
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
    };
    const auto hex = [](const QString& text) { return QString::fromLatin1(text.toUtf8().toHex().toUpper()); };
    // The values sit where a wrong type would show: 4000000000 exceeds a signed INT, and
    // 9007199254740993 is 2^53 + 1, which a double would round to ...992. An empty text must stay
    // apart from NULL: it leaves an empty field, not "-".
    const struct {
        const char* name;
        QVariantList values; // i, u, big, betrag, d, dt, t, b
        QString stored;      // as the server's own client shows them ("-" is NULL, t in hex, b as MD5)
    } cases[] = {
        {"numbers, dates, text",
         {-42, 4000000000u, Q_INT64_C(9007199254740993), S("1234.56"), QDate(2024, 3, 5), stamp, S("Müller"),
          QByteArray("\x00\x01\xff", 3)},
         S("-42|4000000000|9007199254740993|1234.56|2024-03-05|2024-03-05 14:07:09|") + hex(S("Müller")) + u'|' +
             md5(QByteArray("\x00\x01\xff", 3))},
        {"quote and backslash",
         {0, 0u, Q_INT64_C(0), S("0.00"), QDate(1900, 1, 1), stamp, awkward, QByteArray("'\\")},
         S("0|0|0|0.00|1900-01-01|2024-03-05 14:07:09|") + hex(awkward) + u'|' + md5(QByteArray("'\\"))},
        {"a blob of 1 MB",
         {1, 1u, Q_INT64_C(1), S("0.01"), QDate(2000, 2, 29), stamp, S(""), megabyte},
         S("1|1|1|0.01|2000-02-29|2024-03-05 14:07:09||") + md5(megabyte)},
        {"nulls",
         {QVariant(), QVariant(), QVariant(), QVariant(), QDate(), QDateTime(), QString(), QByteArray()},
         S("-|-|-|-|-|-|-|-")},
    };
    // In column order. The DECIMAL is expected as text, which keeps its digits exact.
    const int types[] = {QMetaType::Int,   QMetaType::UInt,      QMetaType::LongLong, QMetaType::QString,
                         QMetaType::QDate, QMetaType::QDateTime, QMetaType::QString,  QMetaType::QByteArray};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m_connection.execute(S("INSERT INTO driverprobe.werte (i, u, big, betrag, d, dt, t, b) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                                       c.values),
                  1);
        const qint64 id = m_connection.lastInsertId().toLongLong();
        ASSERT_GT(id, 0);
        // Checked with the server's client before reading back, as an error made the same way in
        // writing and reading would cancel out in a round trip.
        EXPECT_EQ(serverRow(id), c.stored);

        const SqlRows rows =
            m_connection.select(S("SELECT i, u, big, betrag, d, dt, t, b FROM driverprobe.werte WHERE id=?"), {id});
        ASSERT_EQ(rows.rows.size(), 1u);
        const QStringList stored = c.stored.split(u'|');
        for (int column = 0; column < 8; ++column) {
            SCOPED_TRACE(rows.columns[column].toStdString());
            const QVariant& read = rows.rows[0][column];
            // The type must be right for NULL as well, so this comes before the null check.
            EXPECT_EQ(read.typeId(), types[column]);
            if (stored[column] == S("-"))
                EXPECT_TRUE(read.isNull());
            else
                EXPECT_EQ(read, c.values[column]);
        }
    }
}

TEST_F(CentreDriver, PlaceholdersInsideQuotesStayText)
{
    // Only two of the six question marks are placeholders; the others sit in a string, a quoted
    // string with escaped quotes and a backticked alias. The one inside the bound "a?b" must not
    // be taken for a placeholder either.
    const SqlRows rows =
        m_connection.select(S("SELECT 'Was?', ?, \"Wie \\\"?\\\"\", `?`.x, ? FROM (SELECT 1 AS x) `?`"), {7, S("a?b")});
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.rows[0], (QVariantList{S("Was?"), 7, S("Wie \"?\""), 1, S("a?b")}));
    // Two placeholders with one value must be an error.
    EXPECT_THROW(m_connection.select(S("SELECT ?, ?"), {1}), DbError);
}

// Under a read limit the rows come one at a time over this driver as well, and stop at the limit.
TEST_F(CentreDriver, RowsReadUnderALimitArriveAsTheyAreAndStopAtIt)
{
    // Each text is 200 two-byte letters, 400 bytes in UTF-8, so the three rows carry 1200 bytes of
    // text alone.
    for (int i = 1; i <= 3; ++i)
        m_connection.execute(S("INSERT INTO driverprobe.werte (i, betrag, t) VALUES (?, ?, ?)"),
                             {i, S("12.50"), QString(200, QChar(u'ä'))});
    ReadLimit limit(1024 * 1024, S("Zu viel gelesen"));
    {
        const ScopedReadLimit bounded(m_connection, limit);
        const SqlRows rows = m_connection.select(S("SELECT i, betrag, t FROM driverprobe.werte ORDER BY i"));
        ASSERT_EQ(rows.rows.size(), 3u);
        // Values come as QMYSQL gives them (an amount as a number), as they do for every report.
        EXPECT_EQ(rows.rows[2], (QVariantList{3, 12.5, QString(200, QChar(u'ä'))}));
    }
    EXPECT_GT(limit.used(), 3 * 400);
    // 500 lies above one text of 400 bytes and below two, so the read has to stop before all three
    // rows are in.
    ReadLimit tight(500, S("Zu viel gelesen"));
    {
        const ScopedReadLimit bounded(m_connection, tight);
        EXPECT_THROW(m_connection.select(S("SELECT t FROM driverprobe.werte")), ReadLimitExceeded);
    }
    // Outside the block the limit no longer applies, and the connection must still answer after
    // the read that was broken off.
    EXPECT_EQ(m_connection.scalar(S("SELECT COUNT(*) FROM driverprobe.werte")).toInt(), 3);
}

TEST_F(CentreDriver, ErrorsCarryTheServerTextAndTransactionsRollBack)
{
    try {
        m_connection.execute(S("INSERT INTO driverprobe.fehlt (x) VALUES (?)"), {1});
        ADD_FAILURE() << "no error";
    } catch (const DbError& e) {
        // 1146 is the server's number for a table that does not exist.
        EXPECT_EQ(e.nativeCode(), 1146);
        EXPECT_TRUE(e.message().contains(S("driverprobe.fehlt' doesn't exist"))) << e.message().toStdString();
    }
    // Counts over the server's own client, a separate session that does not see uncommitted rows.
    const auto count = [] { return s_server->query(S("SELECT COUNT(*) FROM driverprobe.werte")); };
    {
        // Leaving the block without commit() must roll back, although the insert itself succeeded
        // and got its id.
        Transaction transaction(m_connection);
        m_connection.execute(S("INSERT INTO driverprobe.werte (i) VALUES (?)"), {1});
        EXPECT_EQ(m_connection.lastInsertId().toLongLong(), 1);
    }
    EXPECT_EQ(count(), S("0"));
    {
        Transaction transaction(m_connection);
        m_connection.execute(S("INSERT INTO driverprobe.werte (i) VALUES (?)"), {2});
        transaction.commit();
    }
    EXPECT_EQ(count(), S("1"));
}

} // namespace
