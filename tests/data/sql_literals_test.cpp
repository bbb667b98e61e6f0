/*
 * Checks the text of SQL literals and statements, then has a server run them. The first tests
 * compare single literals under two locales, the next ones literals made from dataset fields and
 * whole INSERT, UPDATE and key conditions. The server tests at the end insert, select and update
 * real rows with the built text and compare what comes back with what the fields held. Dataset
 * state matters throughout: values are posted and merged into a baseline before an update is
 * built, because the update holds only what differs from it.
 */
#include <gtest/gtest.h>

#include "data/core/db_error.h"
#include "data/core/sql_literals.h"
#include "data/dataset/dataset.h"
#include "data/dataset/statement_builders.h"
#include "locale_test.h"
#include "support/test_database.h"
#include "support/text.h"

// The literal checks run once under the C locale and once under a German one.
class SqlLiteralsLocale : public LocaleParamTest {};

TEST_P(SqlLiteralsLocale, TextLiterals)
{
    struct Case {
        QString got;
        QString want;
    };
    // The expected texts are escaped once more for C++. In the first case a\b"c becomes "a\\b""c":
    // the backslash is doubled and so is the quote. Without surrounding quotes only the backslash
    // is doubled. In the LIKE forms one backslash becomes four, because the server halves them
    // when it reads the literal and again when it reads the pattern. A null string gives "" from
    // sqlfString but NULL from sqlfStringOrNull.
    const Case cases[] = {
        {sqlfString(S("a\\b\"c"), true), S("\"a\\\\b\"\"c\"")},
        {sqlfString(S("a\\b\"c"), false), S("a\\\\b\"c")},
        {sqlfString(QString(), true), S("\"\"")},
        {sqlfStringOrNull(QString()), S("NULL")},
        {sqlfStringOrNull(S("x")), S("\"x\"")},
        {sqlfQuoted(S("O'Neil\\"), true), S("'O''Neil\\\\'")},
        {sqlfQuoted(S("O'Neil"), false), S("O'Neil")},
        {sqlfLikeString(S("%a\\\"_%")), S("\"%a\\\\\\\\\"\"_%\"")},
        {sqlfLikeQuoted(S("%O'\\%")), S("'%O''\\\\\\\\%'")},
        {SqlColumnAlias(S("COUNT(*)"), S("Anzahl")), S(",(COUNT(*)) Anzahl")},
        {sqlfTodayBetween(), S("BETWEEN CONCAT(CURDATE(),\" 00:00:00\") AND CONCAT(CURDATE(),\" 23:59:59\")")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST_P(SqlLiteralsLocale, NumbersIgnoreTheLocale)
{
    struct Case {
        QString got;
        QString want;
    };
    // A German locale would write 2,5, which SQL reads as two values. Whole numbers keep a ".0",
    // and at most ten decimals are written: 0.1 + 0.2 is slightly above 0.3 as a double and comes
    // out as 0.3, while -0.00000000001 rounds to 0.0 and loses its sign.
    const Case cases[] = {
        {sqlfFloat(3), S("3.0")},
        {sqlfFloat(2.5), S("2.5")},
        {sqlfFloat(1.0 / 3.0), S("0.3333333333")},
        {sqlfFloat(-1234567.25), S("-1234567.25")},
        {sqlfFloat(0.1 + 0.2), S("0.3")},
        {sqlfFloat(2.5, true), S("\"2.5\"")},
        {sqlfFloat(-0.00000000001), S("0.0")},
        {sqlfInteger(-42), S("-42")},
        {sqlfInteger(7, true), S("\"7\"")},
        {sqlfByte(255), S("255")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST_P(SqlLiteralsLocale, DatesAndTimes)
{
    // Every part except the year has one digit, so missing zero padding would show.
    const QDateTime dt(QDate(2024, 3, 5), QTime(7, 8, 9));
    struct Case {
        QString got;
        QString want;
    };
    // A day range runs from 00:00:00 on the first day to 23:59:59 on the last, both included. An
    // invalid date gives a bare NULL even when quotes are asked for, whereas QTime(0, 0) is a
    // valid time and is written as midnight.
    const Case cases[] = {
        {sqlfDateTime(true, dt), S("\"2024-03-05 07:08:09\"")},
        {sqlfDateTime(false, dt), S("2024-03-05 07:08:09")},
        {sqlfDate(true, dt), S("\"2024-03-05\"")},
        {sqlfTime(true, dt), S("\"07:08:09\"")},
        {sqlfDayStart(true, dt), S("\"2024-03-05 00:00:00\"")},
        {sqlfDayEnd(false, dt), S("2024-03-05 23:59:59")},
        {sqlfDateRange(QDate(2024, 3, 1), QDate(2024, 3, 31)),
         S("\"2024-03-01 00:00:00\" AND \"2024-03-31 23:59:59\"")},
        {sqlfDate(true, QDateTime()), S("NULL")},
        {sqlfDate(true, QDate()), S("NULL")},
        {sqlfDateTimeFmt(S("dd.mm.yyyy"), true, QDateTime()), S("NULL")},
        {sqlfTime(true, QTime(0, 0)), S("\"00:00:00\"")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want);
}

// The TEST_P bodies above run only through this instantiation, with the locales kTestLocales
// supplies.
INSTANTIATE_TEST_SUITE_P(Locales, SqlLiteralsLocale, kTestLocales);

namespace {
// A record with one field of every class the builders know.
struct Fixture {
    Dataset ds;
    // The fields have to be added before createDataSet. Anzeige is the one calculated field; the
    // insert test lists it to show that it is left out.
    Fixture()
    {
        ds.addField(S("Ort_ID"), FieldType::Integer);
        ds.addField(S("Gross"), FieldType::LargeInt);
        ds.addField(S("Preis"), FieldType::Float);
        ds.addField(S("Betrag"), FieldType::Currency);
        ds.addField(S("PLZ"), FieldType::String, 5);
        ds.addField(S("Ort"), FieldType::WideString, 50);
        ds.addField(S("Zeit"), FieldType::Time);
        ds.addField(S("Tag"), FieldType::Date);
        ds.addField(S("Stempel"), FieldType::DateTime);
        ds.addField(S("Notiz"), FieldType::Memo);
        ds.addField(S("Anzeige"), FieldType::String, 20, FieldKind::Calculated);
        ds.createDataSet();
    }
};
} // namespace

TEST(SqlField, LiteralsByFieldClassIncludingNulls)
{
    Fixture f;
    // A freshly appended record leaves every field null, which the first table relies on.
    f.ds.append();
    // Null fields: numbers become 0, strings "", only dates and times NULL.
    const char* nulls[][2] = {{"Ort_ID", "0"}, {"Gross", "0"},   {"Preis", "0"},  {"Betrag", "0"},     {"PLZ", "\"\""},
                              {"Ort", "\"\""}, {"Zeit", "NULL"}, {"Tag", "NULL"}, {"Stempel", "NULL"}, {"Notiz", "''"}};
    for (auto& c : nulls)
        EXPECT_EQ(sqlfField(f.ds.fieldByName(S(c[0]))), S(c[1])) << c[0];

    f.ds.fieldByName(S("Ort_ID")).setValue(-12);
    // This is 2^53 + 1, which no double can hold. It keeps its last digit only if the value stays
    // an integer all the way to the text.
    f.ds.fieldByName(S("Gross")).setValue(qint64(9007199254740993LL));
    f.ds.fieldByName(S("Preis")).setValue(1234.5);
    // Text input is read in German form, with a point for thousands and a comma for decimals. The
    // currency literal then always shows two decimals here: -1.234,5 becomes -1234.50.
    f.ds.fieldByName(S("Betrag")).setAsString(S("-1.234,5"));
    f.ds.fieldByName(S("PLZ")).setValue(S("0\"1\\"));
    f.ds.fieldByName(S("Ort")).setValue(S("Köln \"Süd\""));
    f.ds.fieldByName(S("Zeit")).setValue(QTime(0, 0)); // midnight is a time, not an empty one
    f.ds.fieldByName(S("Tag")).setValue(QDate(2024, 2, 29));
    f.ds.fieldByName(S("Stempel")).setValue(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 1)));
    f.ds.fieldByName(S("Notiz")).setValue(S("it's \\ here"));
    // Text fields are quoted with double quotes, while dates, times and memos use single quotes.
    // In each form the quote character in use is doubled, and so are backslashes.
    const char* values[][2] = {{"Ort_ID", "-12"},
                               {"Gross", "9007199254740993"},
                               {"Preis", "1234.5"},
                               {"Betrag", "-1234.50"},
                               {"PLZ", "\"0\"\"1\\\\\""},
                               {"Ort", "\"Köln \"\"Süd\"\"\""},
                               {"Zeit", "'00:00:00'"},
                               {"Tag", "'2024-02-29'"},
                               {"Stempel", "'2024-02-29 23:59:01'"},
                               {"Notiz", "'it''s \\\\ here'"}};
    for (auto& c : values)
        EXPECT_EQ(sqlfField(f.ds.fieldByName(S(c[0]))), S(c[1])) << c[0];

    // The zero date-time value stored databases hold counts as empty.
    f.ds.fieldByName(S("Stempel")).setValue(QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    EXPECT_EQ(sqlfField(f.ds.fieldByName(S("Stempel"))), S("NULL"));
    // A value this large is written with an exponent, which is valid SQL for a floating-point
    // number.
    f.ds.fieldByName(S("Preis")).setValue(1e20);
    EXPECT_EQ(sqlfField(f.ds.fieldByName(S("Preis"))), S("1E20"));
}

// NaN and infinity have no SQL form: the server would reject the statement (or read a column
// named "inf"). Both routines refuse them with a message that names what was written.
TEST(SqlField, NumbersWithoutSqlFormAreRefused)
{
    Fixture f;
    f.ds.append();
    const double values[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    for (double v : values) {
        SCOPED_TRACE(v);
        try {
            sqlfFloat(v);
            // Reached only if the call returned instead of throwing. The failure is recorded and
            // the loop goes on with the next value.
            ADD_FAILURE() << "sqlfFloat took it";
        } catch (const DataError& e) {
            EXPECT_TRUE(e.message().startsWith(S("sqlfFloat: Der Zahlenwert ist "))) << e.message().toStdString();
        }
        // Stands outside the try block because the field itself accepts the value; the refusal is
        // expected only when the literal is built.
        f.ds.fieldByName(S("Preis")).setValue(v);
        try {
            sqlfField(f.ds.fieldByName(S("Preis")));
            ADD_FAILURE() << "sqlfField took it";
        } catch (const DataError& e) {
            EXPECT_TRUE(e.message().startsWith(S("sqlfField Preis: "))) << e.message().toStdString();
        }
    }
}

TEST(StatementBuilders, InsertListsDataFieldsCaseInsensitively)
{
    Fixture f;
    f.ds.append();
    f.ds.fieldByName(S("Ort_ID")).setValue(1);
    f.ds.fieldByName(S("PLZ")).setValue(S("12345"));
    f.ds.fieldByName(S("Ort")).setValue(S("Berlin"));
    // The names are matched without regard to case, and the statement uses the dataset's spelling:
    // ort_id becomes Ort_ID. The calculated field Anzeige is dropped without an error.
    EXPECT_EQ(BuildInsertSql(S("tab_orte"), &f.ds, {S("ort_id"), S("PLZ"), S("ORT"), S("Anzeige")}),
              S("INSERT INTO tab_orte \r\n(Ort_ID,PLZ,Ort) \r\nVALUES(1,\"12345\",\"Berlin\") \r\n"));
    // No table name, no dataset, no fields or no known field each give an empty text rather than a
    // broken statement, so a caller has to check for it before executing.
    EXPECT_EQ(BuildInsertSql(QString(), &f.ds, {S("PLZ")}), QString());
    EXPECT_EQ(BuildInsertSql(S("tab_orte"), nullptr, {S("PLZ")}), QString());
    EXPECT_EQ(BuildInsertSql(S("tab_orte"), &f.ds, {}), QString());
    EXPECT_EQ(BuildInsertSql(S("tab_orte"), &f.ds, {S("Unbekannt")}), QString());
}

TEST(StatementBuilders, UpdateHoldsOnlyChangedListedFields)
{
    Fixture f;
    f.ds.append();
    f.ds.fieldByName(S("Ort_ID")).setValue(1);
    f.ds.fieldByName(S("PLZ")).setValue(S("12345"));
    f.ds.fieldByName(S("Ort")).setValue(S("Berlin"));
    f.ds.post();
    // Makes the posted values the baseline that later edits are compared with.
    f.ds.mergeChangeLog(); // as read from the database

    const QStringList all{S("Ort_ID"), S("PLZ"), S("Ort"), S("Tag")};
    f.ds.edit();
    f.ds.fieldByName(S("PLZ")).setValue(S("12345")); // assigned, but the same value
    f.ds.post();
    EXPECT_EQ(BuildUpdateSql(S("tab_orte"), &f.ds, all), QString());

    f.ds.edit();
    f.ds.fieldByName(S("PLZ")).setValue(S("54321"));
    f.ds.fieldByName(S("Ort")).setValue(S("Bonn"));
    f.ds.fieldByName(S("Tag")).setValue(QDate(2024, 1, 2));
    f.ds.post();
    // Tag has changed as well but is not in the list, so it stays out. The text ends without a
    // WHERE: the caller must append the key condition, or the statement would change every row of
    // the table.
    EXPECT_EQ(BuildUpdateSql(S("tab_orte"), &f.ds, {S("PLZ"), S("Ort")}),
              S("UPDATE tab_orte SET \r\nPLZ =\"54321\" \r\n , \r\nOrt =\"Bonn\" \r\n"));
    // A new value of null counts as a change.
    f.ds.edit();
    // The cleared string field is written as "", not as NULL, following the null rules of
    // sqlfField.
    f.ds.fieldByName(S("Ort")).clear();
    f.ds.post();
    EXPECT_TRUE(BuildUpdateSql(S("tab_orte"), &f.ds, {S("Ort")}).contains(S("Ort =\"\"")));
}

TEST(StatementBuilders, KeyWhereByFlags)
{
    // StandortID and Standort_ID differ only by an underscore. They get different values, 3 and 4,
    // so a mix-up would show in the condition.
    Dataset ds;
    ds.addField(S("Kunden_ID"), FieldType::String, 10);
    ds.addField(S("StandortID"), FieldType::Integer);
    ds.addField(S("Standort_ID"), FieldType::Integer);
    ds.addField(S("Rezept_ID"), FieldType::String, 10);
    ds.createDataSet();
    ds.append();
    ds.fieldByName(S("Kunden_ID")).setValue(S("KN0000'017"));
    ds.fieldByName(S("StandortID")).setValue(3);
    ds.fieldByName(S("Standort_ID")).setValue(4);
    ds.fieldByName(S("Rezept_ID")).setValue(S("RR00000001"));
    ds.post();

    // IstArchiv is no field of this dataset; the flag adds the fixed condition IstArchiv = 0. Key
    // values are quoted even for integer fields, and the apostrophe in Kunden_ID is doubled.
    EXPECT_EQ(BuildKeyWhere(kwKunden_ID | kwStandortID | kwIstArchiv, &ds),
              S("WHERE 1=1 \r\nAND Kunden_ID = 'KN0000''017' \r\nAND StandortID = '3' \r\nAND IstArchiv = 0\r\n"));
    EXPECT_EQ(BuildKeyWhere(kwRezept_ID | kwStandort_ID, &ds),
              S("WHERE 1=1 \r\nAND Standort_ID = '4' \r\nAND Rezept_ID = 'RR00000001' \r\n"));
    // Without flags or without a dataset the condition is empty, so appending it to a statement
    // would not limit the rows.
    EXPECT_EQ(BuildKeyWhere(0, &ds), QString());
    EXPECT_EQ(BuildKeyWhere(kwKunden_ID, nullptr), QString());

    Dataset noKey;
    noKey.addField(S("X"), FieldType::Integer);
    noKey.createDataSet();
    // A key that is asked for but missing in the dataset throws. Leaving it out silently would
    // give a condition that matches more rows than meant.
    EXPECT_THROW(BuildKeyWhere(kwKunden_ID, &noKey), DataError);
}

namespace {
// A column of every field class the builders write, and the key columns BuildKeyWhere knows.
const char* const kProbeTable = "CREATE TABLE tab_builder_probe ("
                                " Kunden_ID VARCHAR(10) NOT NULL, StandortID INT NOT NULL,"
                                " IstArchiv TINYINT NOT NULL DEFAULT 0,"
                                " Ort_ID INT NULL, Gross BIGINT NULL, Preis DOUBLE NULL, PLZ VARCHAR(20) NULL,"
                                " Ort VARCHAR(50) NULL, Zeit TIME NULL, Tag DATE NULL, Stempel DATETIME NULL,"
                                " Notiz TEXT NULL, Aktiv TINYINT NULL, Bild BLOB NULL,"
                                " PRIMARY KEY (Kunden_ID, StandortID, IstArchiv))";

// Gives a null that still knows its type, unlike QVariant(), which has none. The case table uses
// both.
QVariant nullOf(QMetaType::Type type)
{
    return QVariant(QMetaType(type));
}

// The read-back value is what was meant: doubles to 15 digits, NULL as NULL.
bool sameValue(const QVariant& got, const QVariant& want)
{
    // Nulls are settled before any conversion. A NULL turned into text is empty, so without this
    // step it would pass as equal to "".
    if (IsNullValue(want))
        return IsNullValue(got);
    if (IsNullValue(got))
        return false;
    switch (want.typeId()) {
    case QMetaType::Double:
        // The tolerance grows with the expected value but never falls below 1e-14: for 1e20 it is
        // 1e6, for 0.3 it is 1e-14.
        return std::abs(got.toDouble() - want.toDouble()) <= 1e-14 * std::max(1.0, std::abs(want.toDouble()));
    case QMetaType::QDateTime:
        return got.toDateTime() == want.toDateTime();
    case QMetaType::QDate:
        return got.toDate() == want.toDate();
    case QMetaType::QTime:
        return got.toTime() == want.toTime();
    // Compared as bytes, because converting arbitrary bytes to text could make different values
    // look alike.
    case QMetaType::QByteArray:
        return got.toByteArray() == want.toByteArray();
    // Comparing as text lets an expected 1 match whatever integer type the driver returns for the
    // column.
    default:
        return got.toString() == want.toString();
    }
}

std::string show(const QVariant& v)
{
    return IsNullValue(v) ? std::string("NULL") : v.toString().toStdString();
}
} // namespace

// The built statements run on the server, which must read back exactly what the fields hold.
class StatementBuildersOnServer : public DbTest {
public:
    // Hides the base class function of the same name, so it must call that one itself before using
    // db(). The table is created once and shared by the tests of this suite.
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        db().execute(QString::fromLatin1(kProbeTable));
    }
};

TEST_F(StatementBuildersOnServer, InsertUpdateAndKeyConditionRoundTrip)
{
    // The expected values stand apart from the written ones because some differ by design: a null
    // integer reads back as 0, a null string as "", and times lose their milliseconds.
    struct Case {
        const char* field;
        FieldType type;
        QVariant inserted, readAfterInsert;
        QVariant updated, readAfterUpdate;
    };
    const QDateTime leapSecondBefore(QDate(2024, 12, 31), QTime(23, 59, 59, 999));
    // The length is given because the data begins with a zero byte, at which a constructor without
    // it would stop.
    const QByteArray bytes("\x00\xff'\\\"\x1a", 6);
    // The smallest int is written as -2147483647 - 1 because 2147483648 alone does not fit an int.
    // The other values sit at similar edges: a lone backslash, a character outside the basic
    // plane, the first and last dates MySQL documents, and an empty blob.
    const Case cases[] = {
        {"Ort_ID", FieldType::Integer, -2147483647 - 1, -2147483647 - 1, QVariant(), 0},
        {"Gross", FieldType::LargeInt, qint64(9007199254740993LL), qint64(9007199254740993LL),
         qint64(-9223372036854775807LL), qint64(-9223372036854775807LL)},
        {"Preis", FieldType::Float, 1.0 / 3.0, 1.0 / 3.0, 1e20, 1e20},
        {"Preis", FieldType::Float, -1234.5, -1234.5, 0.1 + 0.2, 0.3},
        {"PLZ", FieldType::String, S("0\"1\\"), S("0\"1\\"), S("'%_\\n\\0"), S("'%_\\n\\0")},
        {"PLZ", FieldType::String, S("\\"), S("\\"), QVariant(), S("")},
        {"Ort", FieldType::WideString, S("Köln \"Süd\" 😀"), S("Köln \"Süd\" 😀"), S("a\r\nb\tc"), S("a\r\nb\tc")},
        {"Zeit", FieldType::Time, QTime(0, 0), QTime(0, 0), QTime(23, 59, 59, 999), QTime(23, 59, 59)},
        {"Tag", FieldType::Date, QDate(2024, 2, 29), QDate(2024, 2, 29), nullOf(QMetaType::QDate), QVariant()},
        {"Tag", FieldType::Date, QDate(1000, 1, 1), QDate(1000, 1, 1), QDate(9999, 12, 31), QDate(9999, 12, 31)},
        // Milliseconds are cut, not rounded into the next year.
        {"Stempel", FieldType::DateTime, leapSecondBefore, QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)),
         QDateTime(QDate(1899, 12, 30), QTime(0, 0)), QVariant()},
        {"Notiz", FieldType::Memo, S("it's \\ \"here\"\n'"), S("it's \\ \"here\"\n'"), QVariant(), S("")},
        {"Aktiv", FieldType::Boolean, true, 1, false, 0},
        {"Bild", FieldType::Blob, bytes, bytes, QByteArray(""), QByteArray("")},
    };

    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " case " + std::to_string(row));
        Dataset ds;
        ds.addField(S("Kunden_ID"), FieldType::String, 10);
        ds.addField(S("StandortID"), FieldType::Integer);
        ds.addField(S(c.field), c.type, c.type == FieldType::String ? 20 : 0);
        ds.createDataSet();
        ds.append();
        // Counting up gives every case its own key, so the rows of earlier cases stay in the
        // table. The quotes and the backslash put the key condition through the same escaping test
        // as the values.
        ds.fieldByName(S("Kunden_ID")).setValue(S("K'\"\\%1").arg(row++));
        ds.fieldByName(S("StandortID")).setValue(7);
        Field& field = ds.fieldByName(S(c.field));
        field.setValue(c.inserted);
        ds.post();
        const QStringList columns{S("Kunden_ID"), S("StandortID"), S(c.field)};
        // The result is the number of affected rows. Stopping on anything but 1 avoids checking a
        // row that was never written.
        ASSERT_EQ(db().execute(BuildInsertSql(S("tab_builder_probe"), &ds, columns)), 1);

        // Built once and used for every statement of this case, which works because the key fields
        // do not change. IstArchiv is not inserted; its column default of 0 satisfies the
        // condition.
        const QString where = BuildKeyWhere(kwKunden_ID | kwStandortID | kwIstArchiv, &ds);
        const QString select = S("SELECT ") + S(c.field) + S(" FROM tab_builder_probe ") + where;
        const QVariant inserted = db().scalar(select);
        EXPECT_TRUE(sameValue(inserted, c.readAfterInsert)) << show(inserted) << " != " << show(c.readAfterInsert);
        // The key-condition literal of the value finds the row.
        EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM tab_builder_probe ") + where + S("AND ") + S(c.field) +
                              S(" <=> ") + sqlfValue(field, field.value()))
                      .toInt(),
                  1)
            << sqlfValue(field, field.value()).toStdString();

        // Turns the inserted values into the baseline. The keys are in the column list too, but
        // being unchanged they stay out of the UPDATE.
        ds.mergeChangeLog();
        ds.edit();
        field.setValue(c.updated);
        ds.post();
        ASSERT_EQ(db().execute(BuildUpdateSql(S("tab_builder_probe"), &ds, columns) + where), 1);
        const QVariant updated = db().scalar(select);
        EXPECT_TRUE(sameValue(updated, c.readAfterUpdate)) << show(updated) << " != " << show(c.readAfterUpdate);
    }
    // One row for each case: no insert replaced another and no update removed one.
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM tab_builder_probe")).toInt(), row);
}

// Typed text in a LIKE pattern on the server: % and _ stay wildcards, everything else matches
// itself, in both quote forms.
TEST_F(StatementBuildersOnServer, TypedLikePatternsMatchAsTyped)
{
    // A temporary table is visible only to the connection that created it, so every statement here
    // has to go through db().
    db().execute(S("CREATE TEMPORARY TABLE like_probe (Txt VARCHAR(40) NOT NULL)"));
    // The texts go in as bound parameters, so the stored data does not depend on the escaping that
    // is being tested.
    for (const char* text : {"Müller", "MÜLLER-Lüdenscheidt", "O'Neil", "Say \"hi\"", "a\\b", "ab", "it\\'s",
                             "50% Rabatt", "5 Rabatt", "x_y", "xzy"})
        db().execute(S("INSERT INTO like_probe VALUES (?)"), {S(text)});
    // The expected lists follow the ORDER BY of the query. "mül" also finds MÜLLER because the
    // comparison ignores case. "5%Rabatt" finds both discount texts since % stays a wildcard, and
    // a typed backslash with apostrophe finds it\'s but not O'Neil.
    const struct {
        const char* typed;
        QStringList found;
    } cases[] = {
        {"mül", {S("Müller"), S("MÜLLER-Lüdenscheidt")}},
        {"O'N", {S("O'Neil")}},
        {"\"hi\"", {S("Say \"hi\"")}},
        {"a\\b", {S("a\\b")}},
        {"\\", {S("a\\b"), S("it\\'s")}},
        {"\\'", {S("it\\'s")}},
        {"5%Rabatt", {S("5 Rabatt"), S("50% Rabatt")}},
        {"x_y", {S("x_y"), S("xzy")}},
    };
    for (const auto& c : cases) {
        // The typed text is wrapped in % before it becomes a literal, giving a search for text
        // anywhere in the column.
        const QString pattern = u'%' + S(c.typed) + u'%';
        for (const QString& literal : {sqlfLikeString(pattern), sqlfLikeQuoted(pattern)}) {
            SCOPED_TRACE(literal.toStdString());
            QStringList found;
            for (const QVariantList& row :
                 db().select(S("SELECT Txt FROM like_probe WHERE Txt LIKE ") + literal + S(" ORDER BY Txt")).rows)
                found << row.value(0).toString();
            EXPECT_EQ(found, c.found);
        }
    }
    // The connection outlives this test, and the table would stay with it.
    db().execute(S("DROP TEMPORARY TABLE like_probe"));
}
