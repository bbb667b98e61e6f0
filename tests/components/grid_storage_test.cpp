/*
 * Checks that a Dataset gives back what was stored in it, first by reading rows directly and then
 * through sorting, editing and cancelling. The first test writes five rows across ten field types
 * and compares each value with the field's own conversion of the source value. The second sorts a
 * small typed set by sort texts, then edits and cancels one record. Both build their set in
 * memory: fields first, then createDataSet, then append, setValue and post for each row.
 */
#include <QDateTime>

#include <gtest/gtest.h>
#include <limits>

#include "components/grid/grid_sort_text.h"
#include "data/dataset/dataset.h"
#include "support/text.h"

// The rows behind every grid are packed per row; what goes in must come out unchanged.
TEST(GridRowStorage, ValuesComeBackAsTheyWentIn)
{
    // Index n of values belongs to row n, and the loops below run over five rows, so each list
    // needs five entries.
    struct Column {
        const char* name;
        FieldType type;
        QVariantList values; // one per row; an invalid QVariant is NULL
    };
    // The values sit at the edges of their types: 70000 characters do not fit a 16-bit length,
    // 5e-324 is the smallest positive double, and 02:30 on 2026-03-29 falls in the hour that
    // German clocks skip.
    const std::vector<Column> columns = {
        {"S",
         FieldType::String,
         {S(""), S("Straße ÄÖÜ äöü ß"), S("€ 5 – „Zitat“ 日本 😀"), QString(70000, u'x'), QVariant()}},
        {"I",
         FieldType::Integer,
         {0, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), QVariant()}},
        {"L",
         FieldType::LargeInt,
         {qint64(0), std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), qint64(-300), QVariant()}},
        {"F", FieldType::Float, {0.0, -0.5, 1e300, 5e-324, QVariant()}},
        {"B", FieldType::Boolean, {true, false, true, false, QVariant()}},
        {"D",
         FieldType::Date,
         {QDate(1, 1, 1), QDate(2024, 2, 29), QDate(-4000, 3, 1), QDate(9999, 12, 31), QVariant()}},
        {"T", FieldType::Time, {QTime(0, 0), QTime(23, 59, 59, 999), QTime(12, 0, 0, 1), QTime(7, 5), QVariant()}},
        {"DT",
         FieldType::DateTime,
         {QDateTime(QDate(2026, 3, 29), QTime(2, 30)), QDateTime(QDate(1970, 1, 1), QTime(0, 0)),
          QDateTime(QDate(2020, 1, 1), QTime(12, 0), Qt::UTC), // another time spec keeps it
          QDateTime(QDate(2020, 1, 1), QTime(12, 0), Qt::OffsetFromUTC, 3600), QVariant()}},
        {"M", FieldType::Memo, {S("Zeile 1\r\nZeile 2"), S(""), S("ü"), S("\t"), QVariant()}},
        {"X",
         FieldType::Blob,
         {QByteArray("\x00\x01\xff", 3), QByteArray(), QByteArray(300, 'a'), QByteArray("b"), QVariant()}},
    };
    Dataset ds;
    for (const Column& c : columns)
        ds.addField(S(c.name), c.type);
    ds.createDataSet();
    for (int row = 0; row < 5; ++row) {
        ds.append();
        for (const Column& c : columns)
            ds.fieldByName(S(c.name)).setValue(c.values[row]);
        ds.post();
    }
    for (int row = 0; row < 5; ++row) {
        for (const Column& c : columns) {
            const Field& f = ds.fieldByName(S(c.name));
            // The source value goes through the field's own conversion, so a literal of another
            // type is compared as the type the field holds.
            const QVariant expected = f.convert(c.values[row]);
            const QVariant got = ds.rowValue(row, f);
            EXPECT_EQ(got.isValid(), expected.isValid()) << c.name << " row " << row;
            if (!expected.isValid())
                continue;
            // QVariant may convert numbers before comparing them, so an int could equal a qint64;
            // the type needs its own check.
            EXPECT_EQ(got.metaType(), expected.metaType()) << c.name << " row " << row;
            EXPECT_EQ(got, expected) << c.name << " row " << row;
            // QDateTime compares instants, so 12:00 UTC equals 13:00 at an offset of 3600 seconds;
            // only the time spec tells them apart.
            if (c.type == FieldType::DateTime) {
                EXPECT_EQ(got.toDateTime().timeSpec(), expected.toDateTime().timeSpec()) << c.name << " row " << row;
            }
        }
    }
}

TEST(GridRowStorage, TypedFieldsKeepTheirValuesThroughEditsAndSorting)
{
    Dataset ds;
    ds.addField(S("Name"), FieldType::String, 40);
    ds.addField(S("Betrag"), FieldType::Float);
    ds.addField(S("Am"), FieldType::DateTime);
    ds.addField(S("Nr"), FieldType::LargeInt);
    ds.createDataSet();
    const struct {
        const char* name;
        double betrag;
        QDateTime am;
        // 9000000000 does not fit into 32 bits, so a narrowed Nr would show up in the sort by Nr
        // below.
        qint64 nr;
    } rows[] = {
        {"Özdemir", 1.25, QDateTime(QDate(2024, 5, 1), QTime(8, 0)), 3},
        {"Ober", -7, QDateTime(QDate(2024, 5, 1), QTime(7, 59, 59)), -2},
        {"ober", 0, QDateTime(), 9000000000LL},
        {"Łukasz", 3.5, QDateTime(QDate(1999, 1, 1), QTime(0, 0)), 0},
    };
    for (const auto& r : rows) {
        ds.append();
        ds.fieldByName(S("Name")).setValue(S(r.name));
        ds.fieldByName(S("Betrag")).setValue(r.betrag);
        // The row "ober" has no date, so its Am stays NULL and the date sort has a NULL to place.
        if (r.am.isValid())
            ds.fieldByName(S("Am")).setValue(r.am);
        ds.fieldByName(S("Nr")).setValue(r.nr);
        ds.post();
    }
    ds.mergeChangeLog();
    // Walks the set in its current order and leaves the cursor at the end, so first() is needed
    // before a record is edited.
    const auto names = [&] {
        QStringList list;
        for (ds.first(); !ds.eof(); ds.next())
            list << ds.fieldByName(S("Name")).asString();
        return list;
    };
    // NULL comes before every date when ascending; then follow 1999, 07:59:59 and 08:00.
    ApplyGridSortText(ds, S("Am ASC"));
    EXPECT_EQ(names(), (QStringList{S("ober"), S("Łukasz"), S("Ober"), S("Özdemir")}));
    // Nr DESC decides the tie: 9000000000 stands before -2, so "ober" precedes "Ober".
    ApplyGridSortText(ds, S("Name ASC,Nr DESC")); // "Ober" and "ober" are equal in German order
    EXPECT_EQ(names(), (QStringList{S("Łukasz"), S("ober"), S("Ober"), S("Özdemir")}));
    ApplyGridSortText(ds, S("Betrag DESC"));
    EXPECT_EQ(names(), (QStringList{S("Łukasz"), S("Özdemir"), S("ober"), S("Ober")}));

    // An edit changes one value and keeps the rest; cancel brings the old block back.
    ds.first();
    ds.edit();
    ds.fieldByName(S("Name")).setValue(S("Łukasz-Neu"));
    // While the edit is pending, oldValue still gives the text from before it, and the untouched
    // Betrag reads 3.5.
    EXPECT_EQ(ds.fieldByName(S("Name")).oldValue().toString(), S("Łukasz"));
    EXPECT_EQ(ds.fieldByName(S("Betrag")).asFloat(), 3.5);
    ds.cancel();
    EXPECT_EQ(ds.fieldByName(S("Name")).asString(), S("Łukasz"));
    EXPECT_EQ(ds.fieldByName(S("Am")).asDateTime(), QDateTime(QDate(1999, 1, 1), QTime(0, 0)));
    EXPECT_EQ(ds.fieldByName(S("Nr")).asLargeInt(), 0);
}
