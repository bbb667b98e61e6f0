#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "data/core/conversions.h"
#include "data/core/db_error.h"
#include "data/core/key_packages.h"
#include "data/core/registry.h"
#include "data/dataset/dataset.h"
#include "data/dataset/dataset_helpers.h"
#include "data/dataset/field_link.h"
#include "data/session/ctapi_settings.h"
#include "money_print.h"

namespace {
QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A grid of check rows as the settings screens build it: Checked 0/1, optionally lfdNr.
void makeGrid(Dataset& grid, const QList<int>& flags, bool withLfdNr = false, int firstLfdNr = 0)
{
    grid.setObjectName(U("QueryGrid"));
    grid.addField(U("Checked"), FieldType::Integer);
    if (withLfdNr)
        grid.addField(U("lfdNr"), FieldType::Integer);
    grid.createDataSet();
    for (int i = 0; i < flags.size(); ++i) {
        grid.append();
        grid.fieldByName(U("Checked")).setValue(flags[i]);
        if (withLfdNr)
            grid.fieldByName(U("lfdNr")).setValue(firstLfdNr + i);
        grid.post();
    }
    grid.mergeChangeLog();
    grid.first();
}

void makeMaskRecord(Dataset& record, int mask)
{
    record.addField(U("Maske"), FieldType::Integer);
    record.createDataSet();
    record.append();
    record.fieldByName(U("Maske")).setValue(mask);
    record.post();
    record.mergeChangeLog();
}

QList<int> flagsOf(Dataset& grid)
{
    QList<int> result;
    for (int row = 0; row < grid.recordCount(); ++row)
        result << grid.rowValue(row, grid.fieldByName(U("Checked"))).toInt();
    return result;
}
} // namespace

TEST(FunctionsGlobalData, CentsAndFieldValues)
{
    Dataset ds;
    ds.addField(U("Betrag"), FieldType::Integer);
    ds.addField(U("Name"), FieldType::String, 20);
    ds.addField(U("Datum"), FieldType::Date);
    ds.createDataSet();
    ds.append();
    ds.fieldByName(U("Betrag")).setValue(1999);
    ds.post();
    EXPECT_EQ(CentsFieldToValue(&ds.fieldByName(U("Betrag"))), Money::fromCents(1999));
    const Field* bad1 = nullptr;
    const Field* bad2 = &ds.fieldByName(U("Name"));
    for (const Field* bad : {bad1, bad2}) {
        try {
            CentsFieldToValue(bad);
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            EXPECT_EQ(e.message(), U("kein gültiges Integerfeld"));
        }
    }
    EXPECT_EQ(IntFieldValue(&ds.fieldByName(U("Name"))), 0);
    EXPECT_EQ(DateFieldToText(&ds.fieldByName(U("Datum"))), U("k.A."));
    EXPECT_FALSE(DateFieldValue(&ds.fieldByName(U("Betrag"))).isValid());
}

TEST(FunctionsGlobalData, IsRecordModified)
{
    Dataset ds;
    ds.addField(U("Name"), FieldType::String, 30);
    ds.addField(U("Nummer"), FieldType::LargeInt);
    ds.createDataSet();
    ds.append();
    ds.fieldByName(U("Name")).setValue(U("Meier"));
    ds.fieldByName(U("Nummer")).setValue(qint64(1) << 40);
    ds.post();
    ds.mergeChangeLog();

    QLineEdit edit;
    FieldLink link(&edit, &ds, U("Name"));
    ASSERT_EQ(edit.text(), U("Meier"));

    EXPECT_FALSE(IsRecordModified(&ds)); // browsing: nothing to examine

    // Typed and undone: the editor's value is moved in, nothing differs, the edit ends.
    QTest::keyClicks(&edit, U("x"));
    ASSERT_EQ(ds.state(), DatasetState::Edit);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_FALSE(IsRecordModified(&ds));
    EXPECT_EQ(ds.state(), DatasetState::Browse);

    // A real change, typed but not yet handed to the field.
    QTest::keyClicks(&edit, U("s"));
    EXPECT_TRUE(IsRecordModified(&ds));
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    EXPECT_EQ(ds.fieldByName(U("Name")).asString(), U("Meiers"));
    ds.cancel();

    ds.edit();
    ds.fieldByName(U("Nummer")).setValue((qint64(1) << 40) + 1);
    EXPECT_TRUE(IsRecordModified(&ds));
    ds.fieldByName(U("Nummer")).setValue(qint64(1) << 40);
    EXPECT_FALSE(IsRecordModified(&ds));
}

TEST(FunctionsGlobalData, ToggleAllFlags)
{
    Dataset grid;
    makeGrid(grid, {0, 1, 2, 0, 1});
    grid.setRecNo(3);
    ToggleAllFlags(&grid, &grid.fieldByName(U("Checked")));
    EXPECT_EQ(flagsOf(grid), (QList<int>{1, 0, 2, 1, 0}));
    EXPECT_EQ(grid.recNo(), 3);
    EXPECT_EQ(grid.state(), DatasetState::Browse);

    // Sorted by the flag itself, every post moves the row: each row still toggles once.
    grid.setIndexFieldNames(U("Checked"));
    ToggleAllFlags(&grid, &grid.fieldByName(U("Checked")));
    QList<int> sorted = flagsOf(grid);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (QList<int>{0, 0, 1, 1, 2}));
}

TEST(FunctionsGlobalData, GridChecksToMask)
{
    QList<int> flags(32, 0);
    for (int i : {0, 3, 31})
        flags[i] = 1;
    Dataset grid;
    makeGrid(grid, flags);
    grid.setRecNo(5);
    Dataset record;
    makeMaskRecord(record, 12345);
    Field& mask = record.fieldByName(U("Maske"));

    ASSERT_TRUE(GridChecksToMask(&grid.fieldByName(U("Checked")), &mask));
    EXPECT_EQ(static_cast<quint32>(mask.asInteger()), 0x80000009u);
    EXPECT_EQ(record.state(), DatasetState::Edit);
    EXPECT_EQ(grid.recNo(), 5);
    record.post();

    // A 33rd row raises and the mask stays as it was.
    grid.append();
    grid.fieldByName(U("Checked")).setValue(1);
    grid.post();
    grid.setRecNo(2);
    try {
        (void)GridChecksToMask(&grid.fieldByName(U("Checked")), &mask);
        ADD_FAILURE() << "33 rows accepted";
    } catch (const DataError& e) {
        EXPECT_EQ(e.message(), U("Zu viele Gridzeilen in \"QueryGrid\""));
    }
    EXPECT_EQ(static_cast<quint32>(mask.asInteger()), 0x80000009u);
    EXPECT_EQ(record.state(), DatasetState::Browse);
    EXPECT_EQ(grid.recNo(), 2);
    EXPECT_FALSE(grid.controlsDisabled());

    // Not integer fields: nothing happens.
    Dataset text;
    text.addField(U("Checked"), FieldType::String, 1);
    text.createDataSet();
    EXPECT_FALSE(GridChecksToMask(&text.fieldByName(U("Checked")), &mask));
}

TEST(FunctionsGlobalData, GridChecksNumberedByLfdNr)
{
    Dataset grid;
    makeGrid(grid, {1, 0, 1}, true, 29); // bits 29, 30, 31
    Dataset record;
    makeMaskRecord(record, 0);
    Field& mask = record.fieldByName(U("Maske"));
    ASSERT_TRUE(GridChecksToMask(&grid.fieldByName(U("Checked")), &mask));
    EXPECT_EQ(static_cast<quint32>(mask.asInteger()), 0xA0000000u);

    // lfdNr 32 has no bit: an error, not a shift out of range.
    Dataset beyond;
    makeGrid(beyond, {0, 1}, true, 31);
    record.cancel();
    EXPECT_THROW((void)GridChecksToMask(&beyond.fieldByName(U("Checked")), &mask), DataError);
    EXPECT_EQ(mask.asInteger(), 0);
    EXPECT_THROW((void)MaskToGridChecks(&beyond.fieldByName(U("Checked")), &mask), DataError);
    EXPECT_EQ(flagsOf(beyond), (QList<int>{0, 1}));
}

TEST(FunctionsGlobalData, MaskToGridChecks)
{
    Dataset grid;
    makeGrid(grid, QList<int>(32, 0));
    grid.setRecNo(7);
    Dataset record;
    makeMaskRecord(record, static_cast<int>(0x80000005u));
    ASSERT_TRUE(MaskToGridChecks(&grid.fieldByName(U("Checked")), &record.fieldByName(U("Maske"))));
    QList<int> expected(32, 0);
    expected[0] = expected[2] = expected[31] = 1;
    EXPECT_EQ(flagsOf(grid), expected);
    EXPECT_EQ(grid.recNo(), 7);
    EXPECT_EQ(grid.state(), DatasetState::Browse);

    // With 33 rows no row changes at all.
    grid.append();
    grid.fieldByName(U("Checked")).setValue(0);
    grid.post();
    record.edit();
    record.fieldByName(U("Maske")).setValue(-1);
    record.post();
    EXPECT_THROW((void)MaskToGridChecks(&grid.fieldByName(U("Checked")), &record.fieldByName(U("Maske"))), DataError);
    expected << 0;
    EXPECT_EQ(flagsOf(grid), expected);
}

TEST(FunctionsGlobalData, KeyPackages)
{
    Dataset ds;
    ds.addField(U("Vertrag_ID"), FieldType::String, 10);
    ds.addField(U("Standort_ID"), FieldType::Integer);
    ds.addField(U("StandortID"), FieldType::Integer);
    ds.createDataSet();
    // Location 5's keys lie between location 3's.
    for (int i = 0; i < 253; ++i) {
        const bool second = i >= 120 && i < 123;
        ds.append();
        ds.fieldByName(U("Vertrag_ID")).setValue(QStringLiteral("VG%1").arg(i, 8, 10, QLatin1Char('0')));
        ds.fieldByName(U("Standort_ID")).setValue(second ? 5 : 3);
        ds.fieldByName(U("StandortID")).setValue(second ? 5 : 3);
        ds.post();
    }
    ds.setIndexFieldNames(U("Vertrag_ID DESC"));
    ds.setRecNo(42);
    const QString current = ds.fieldByName(U("Vertrag_ID")).asString();

    const TKeyPackages packages(ds, U("Vertrag_ID"), U("Vertrag_ID"), false, 100);
    ASSERT_EQ(packages.Count(), 4);
    const int sizes[] = {100, 100, 50, 3};
    const int locations[] = {3, 3, 3, 5};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(packages.package(i).keys.size(), sizes[i]);
        EXPECT_EQ(packages.package(i).locationId, locations[i]);
    }
    EXPECT_EQ(packages.GetSqlCondition(3, U("r")),
              U("r.Standort_ID=5 AND r.Vertrag_ID IN(\"VG00000120\",\"VG00000121\",\"VG00000122\")"));
    EXPECT_TRUE(packages.GetSqlCondition(0, U("r")).startsWith(U("r.Standort_ID=3 AND r.Vertrag_ID IN(\"")));
    EXPECT_EQ(packages.GetSqlCondition(0, U("r")).count(u','), 99);
    EXPECT_EQ(packages.GetSqlCondition(-1, U("r")), U("0"));
    EXPECT_EQ(packages.GetSqlCondition(4, U("r")), U("0"));
    EXPECT_EQ(packages.GetInList(4), U(" IN(NULL)"));

    // Sort and position are back as they were.
    ASSERT_EQ(ds.sortKeys().size(), 1);
    EXPECT_TRUE(ds.sortKeys()[0].descending);
    EXPECT_EQ(ds.recNo(), 42);
    EXPECT_EQ(ds.fieldByName(U("Vertrag_ID")).asString(), current);

    // The other location column, no alias, the key field's own name.
    const TKeyPackages byStandortId = TKeyPackages::Create(ds, U("Vertrag_ID"), QString(), true, 1000);
    ASSERT_EQ(byStandortId.Count(), 2);
    EXPECT_EQ(byStandortId.GetSqlCondition(1, QString()),
              U("StandortID=5 AND Vertrag_ID IN(\"VG00000120\",\"VG00000121\",\"VG00000122\")"));
}

TEST(FunctionsGlobalData, LoadCTAPISettings)
{
    DeleteRegKey(U("CTAPI"));
    TCTAPISettings settings(3);
    ASSERT_TRUE(LoadCTAPISettings(settings));
    EXPECT_TRUE(settings.empty());

    ASSERT_TRUE(WriteRegKey(U("CTAPI\\KVK"), U("ctapi_dllname"), U("libctkvk.so")));
    ASSERT_TRUE(WriteRegKey(U("CTAPI\\KVK"), U("ctapi_portnr"), U("1")));
    ASSERT_TRUE(WriteRegKey(U("CTAPI\\KVK"), U("ctapi_terminalnr"), U("2")));
    ASSERT_TRUE(WriteRegKey(U("CTAPI\\KVK"), U("ctapi_readernr"), U("0")));
    ASSERT_TRUE(WriteRegKey(U("CTAPI\\KUNDEN"), U("ctapi_active"), U("0")));
    ASSERT_TRUE(WriteRegKey(U("CTAPI\\KUNDEN"), U("ctapi_portnr"), U("COM1")));
    ASSERT_TRUE(WriteRegKey(U("CTAPI\\KUNDEN"), U("ctapi_pollmode"), U("-1")));

    ASSERT_TRUE(LoadCTAPISettings(settings));
    ASSERT_EQ(settings.size(), 2u);
    const auto byName = [&](const QString& name) {
        for (const auto& s : settings) {
            if (s.readerName == name)
                return s;
        }
        ADD_FAILURE() << "missing " << name.toStdString();
        return TZorvDevEinstellungen{};
    };
    const TZorvDevEinstellungen kvk = byName(U("KVK"));
    EXPECT_TRUE(kvk.active); // missing: written as "1"
    EXPECT_EQ(kvk.dllName, U("libctkvk.so"));
    EXPECT_EQ(kvk.portNr, 1);
    EXPECT_EQ(kvk.terminalNr, U("2"));
    EXPECT_EQ(kvk.readerNr, U("0"));
    EXPECT_EQ(kvk.pollMode, 2); // missing: written as "2"
    EXPECT_EQ(ReadRegKey(U("CTAPI\\KVK"), U("ctapi_active")), U("1"));
    EXPECT_EQ(ReadRegKey(U("CTAPI\\KVK"), U("ctapi_pollmode")), U("2"));

    const TZorvDevEinstellungen kunden = byName(U("KUNDEN"));
    EXPECT_FALSE(kunden.active);
    EXPECT_EQ(kunden.portNr, 0); // not a number
    EXPECT_EQ(kunden.pollMode, -1);
    EXPECT_EQ(kunden.dllName, QString());
    DeleteRegKey(U("CTAPI"));
}
