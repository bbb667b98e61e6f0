// Rows read under a limit (the statements of a report run) arrive one at a time and are counted as
// they come: a dataset gets what it gets without a limit, and the rows past the limit never stay.
// A dataset read row by row without a limit gets the same.
#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

#include "data/core/db_connection.h"
#include "data/core/read_limit.h"
#include "data/dataset/dataset.h"
#include "support/qstring_print.h"
#include "support/rows.h"
#include "support/test_database.h"
#include "support/text.h"

namespace {

class ReadUnderLimit : public DbTest {
protected:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        // A column of every kind the server has, with the flags real columns carry.
        db().execute(S("CREATE TABLE tab_lesetest (Lese_ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY, "
                       "Klein TINYINT, KleinOhne TINYINT UNSIGNED, Kurz SMALLINT UNSIGNED, Mittel MEDIUMINT, "
                       "Ganz INT UNSIGNED, Gross BIGINT, GrossOhne BIGINT UNSIGNED, Betrag DECIMAL(12,2), "
                       "Genau DECIMAL(14,4), Komma DOUBLE, Einfach FLOAT, Tag DATE, Zeit TIME, Zeitpunkt DATETIME, "
                       "Stempel TIMESTAMP NULL, Jahr YEAR, Bits BIT(10), Name VARCHAR(40) NOT NULL DEFAULT '', "
                       "NameBin VARCHAR(20) COLLATE utf8mb4_bin, Fest CHAR(3), Memo TEXT, Daten BLOB, "
                       "Roh BINARY(4), Wahl ENUM('ja','nein'), Menge SET('a','b'))"));
    }
    static void TearDownTestSuite()
    {
        db().execute(S("DROP TABLE IF EXISTS tab_lesetest"));
        DbTest::TearDownTestSuite();
    }

    static void open(Dataset& dataset, const QString& sql, ReadLimit* limit)
    {
        dataset.setConnection(&db());
        dataset.setCommandText(sql);
        if (!limit) {
            dataset.open();
            return;
        }
        const ScopedReadLimit bounded(db(), *limit);
        dataset.open();
    }
};

TEST_F(ReadUnderLimit, DatasetsGetTheFieldsAndValuesTheyGetWithoutALimit)
{
    truncate({S("tab_lesetest"), S("tab_kunden")});
    TableRow(db(), S("tab_lesetest"))
        .set({{"Klein", -128},
              {"KleinOhne", 255},
              {"Kurz", 65535},
              {"Mittel", -8388608},
              {"Ganz", 4294967295u},
              {"Gross", Q_INT64_C(-9007199254740993)},
              {"GrossOhne", Q_UINT64_C(18446744073709551615)},
              {"Betrag", S("1234.56")},
              {"Genau", S("-0.0001")},
              {"Komma", 0.1},
              {"Einfach", 2.5},
              {"Tag", QDate(2024, 2, 29)},
              {"Zeit", S("-838:59:59")},
              {"Zeitpunkt", QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))},
              {"Stempel", QDateTime(QDate(2021, 12, 31), QTime(23, 59, 59))},
              {"Jahr", 2024},
              {"Name", S("Jürgen Özdemir €")},
              {"NameBin", S("Straße")},
              {"Fest", S("ab")},
              {"Memo", S("Zeile 1\nZeile 2")},
              {"Daten", QByteArray("\x00\x01\xff", 3)},
              {"Roh", QByteArray("ab")},
              {"Wahl", S("nein")},
              {"Menge", S("a,b")}})
        .setExpression(S("Bits"), S("b'1000000001'"))
        .insert();
    TableRow(db(), S("tab_lesetest")).insert(); // every column NULL or its default
    TableRow(db(), S("tab_lesetest"))
        .setExpression(S("Tag"), S("'0000-00-00'"))
        .set({{"Zeit", S("10:30:00")}})
        .insert();
    Rows(db()).customer("KD00000001", "Erika", "Musterfrau").insert();
    for (const QString& sql :
         {S("SELECT * FROM tab_lesetest ORDER BY Lese_ID"), S("SELECT * FROM tab_kunden"),
          S("SELECT 1 AS Eins, 2.50 AS Zahl, NULL AS Nichts, 'x' AS Text, CURDATE() AS Heute, SUM(Betrag) AS Summe, "
            "COUNT(*) AS Anzahl, GROUP_CONCAT(Name) AS Namen FROM tab_lesetest")}) {
        SCOPED_TRACE(sql.toStdString());
        Dataset whole;
        Dataset counted;
        ReadLimit limit(1024 * 1024, S("Zu viel"));
        open(whole, sql, nullptr);
        open(counted, sql, &limit);
        EXPECT_GT(limit.used(), 0);
        // Row by row without a limit (a long list taken as the server sends it).
        Dataset streamed;
        streamed.setRowByRow(true);
        open(streamed, sql, nullptr);
        for (const Dataset* read : {&counted, &streamed}) {
            SCOPED_TRACE(read == &counted ? "under the limit" : "row by row");
            ASSERT_EQ(read->fieldCount(), whole.fieldCount());
            for (int f = 0; f < whole.fieldCount(); ++f) {
                SCOPED_TRACE(whole.field(f).fieldName().toStdString());
                EXPECT_EQ(read->field(f).fieldName(), whole.field(f).fieldName());
                EXPECT_EQ(read->field(f).dataType(), whole.field(f).dataType());
                EXPECT_EQ(read->field(f).size(), whole.field(f).size());
            }
            ASSERT_EQ(read->recordCount(), whole.recordCount());
            for (int r = 0; r < whole.recordCount(); ++r) {
                for (int f = 0; f < whole.fieldCount(); ++f) {
                    const QVariant expected = whole.rowValue(r, whole.field(f));
                    const QVariant got = read->rowValue(r, read->field(f));
                    EXPECT_EQ(got.metaType(), expected.metaType()) << "row " << r << ", " << f;
                    EXPECT_EQ(got, expected) << "row " << r << ", " << whole.field(f).fieldName().toStdString();
                }
            }
        }
    }
}

// The statement whose rows pass the limit stops with the limit's message and leaves its dataset
// closed; every later statement under the limit stops at once; the connection goes on.
TEST_F(ReadUnderLimit, RowsPastTheLimitStopTheReadAndEveryLaterOne)
{
    truncate({S("tab_lesetest")});
    for (int i = 0; i < 20; ++i)
        TableRow(db(), S("tab_lesetest")).set({{"Name", S("Zeile %1").arg(i)}}).insert();
    // 20 × 20 × 20 rows of 10 kB: 80 MB, where 1 MB may stay.
    const QString big = S("SELECT REPEAT('x', 10000) AS Text FROM tab_lesetest a CROSS JOIN tab_lesetest b "
                          "CROSS JOIN tab_lesetest c");
    ReadLimit limit(1024 * 1024, S("Zu viel gelesen"));
    Dataset dataset;
    try {
        open(dataset, big, &limit);
        ADD_FAILURE() << "read past the limit";
    } catch (const ReadLimitExceeded& e) {
        EXPECT_EQ(e.message(), S("Zu viel gelesen"));
    }
    EXPECT_TRUE(limit.exceeded());
    EXPECT_LT(limit.used(), 1024 * 1024 + 20 * 1024) << "at most one row past the limit";
    EXPECT_FALSE(dataset.active());
    EXPECT_EQ(dataset.fieldCount(), 0) << "the fields of the stopped read went with it";

    const qint64 statements = DbConnection::statementCount();
    Dataset later;
    EXPECT_THROW(open(later, S("SELECT Name FROM tab_lesetest"), &limit), ReadLimitExceeded);
    EXPECT_EQ(DbConnection::statementCount(), statements) << "nothing is sent once the limit is used up";

    // The rest of the big result was taken off the connection: it serves the next statement.
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM tab_lesetest")).toInt(), 20);
    open(later, S("SELECT Name FROM tab_lesetest ORDER BY Lese_ID"), nullptr);
    EXPECT_EQ(later.recordCount(), 20);

    // Many small rows count what they take besides their values.
    ReadLimit small(1024 * 1024, S("Zu viele Zeilen"));
    Dataset rows;
    EXPECT_THROW(open(rows,
                      S("SELECT a.Lese_ID FROM tab_lesetest a CROSS JOIN tab_lesetest b CROSS JOIN "
                        "tab_lesetest c CROSS JOIN tab_lesetest d"),
                      &small),
                 ReadLimitExceeded);
}

} // namespace
