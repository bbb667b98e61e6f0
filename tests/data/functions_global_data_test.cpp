/*
 * Checks helpers that read dataset fields, detect and toggle changes, convert check rows to and
 * from a bit mask, split keys into packages for SQL conditions, and load settings from the
 * registry. The dataset tests build small tables in code, call a helper, then look at the values
 * as well as at what the helper leaves behind: cursor position, sort order and edit state. The
 * grid tests share the builders at the top, which hand over posted rows, so an edit state seen
 * later was begun by the helper or by the test itself. Failure cases also check that nothing was
 * half written.
 */
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "data/core/conversions.h"
#include "data/core/db_error.h"
#include "data/core/registry.h"
#include "data/dataset/dataset.h"
#include "data/dataset/dataset_helpers.h"
#include "data/dataset/field_link.h"
#include "data/dataset/key_packages.h"
#include "data/session/ctapi_settings.h"
#include "money_print.h"
#include "support/text.h"

namespace {
// A grid of check rows as the settings screens build it: Checked 0/1, optionally lfdNr.
void makeGrid(Dataset& grid, const QList<int>& flags, bool withLfdNr = false, int firstLfdNr = 0)
{
    // The name is quoted in the error raised for too many rows, so the expected text depends on
    // it.
    grid.setObjectName(S("QueryGrid"));
    grid.addField(S("Checked"), FieldType::Integer);
    if (withLfdNr)
        grid.addField(S("lfdNr"), FieldType::Integer);
    grid.createDataSet();
    for (int i = 0; i < flags.size(); ++i) {
        grid.append();
        grid.fieldByName(S("Checked")).setValue(flags[i]);
        // With firstLfdNr 29 and three flags the rows are numbered 29, 30 and 31.
        if (withLfdNr)
            grid.fieldByName(S("lfdNr")).setValue(firstLfdNr + i);
        grid.post();
    }
    grid.mergeChangeLog();
    grid.first();
}

// The single record is posted before it is handed over, so a dataset found in Edit after a mask
// helper ran was put there by that helper.
void makeMaskRecord(Dataset& record, int mask)
{
    record.addField(S("Maske"), FieldType::Integer);
    record.createDataSet();
    record.append();
    record.fieldByName(S("Maske")).setValue(mask);
    record.post();
    record.mergeChangeLog();
}

// Reads by row index and leaves the cursor alone, so a recNo() check placed after it still speaks
// for the helper under test.
QList<int> flagsOf(Dataset& grid)
{
    QList<int> result;
    for (int row = 0; row < grid.recordCount(); ++row)
        result << grid.rowValue(row, grid.fieldByName(S("Checked"))).toInt();
    return result;
}
} // namespace

// CentsFieldToValue is strict and raises for a field it cannot use, while the integer and date
// readers fall back to 0, "k.A." or an invalid date.
TEST(FunctionsGlobalData, CentsAndFieldValues)
{
    Dataset ds;
    ds.addField(S("Betrag"), FieldType::Integer);
    ds.addField(S("Name"), FieldType::String, 20);
    ds.addField(S("Datum"), FieldType::Date);
    ds.createDataSet();
    ds.append();
    ds.fieldByName(S("Betrag")).setValue(1999);
    ds.post();
    EXPECT_EQ(CentsFieldToValue(&ds.fieldByName(S("Betrag"))), Money::fromCents(1999));
    const Field* bad1 = nullptr;
    const Field* bad2 = &ds.fieldByName(S("Name"));
    // A null pointer and a field of the wrong type must end in the same error text.
    for (const Field* bad : {bad1, bad2}) {
        try {
            CentsFieldToValue(bad);
            // Without this line a call that returns normally would let the test pass.
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            EXPECT_EQ(e.message(), S("kein gültiges Integerfeld"));
        }
    }
    // Name was never filled and is a string field; the result is 0, not an exception.
    EXPECT_EQ(IntFieldValue(&ds.fieldByName(S("Name"))), 0);
    EXPECT_EQ(DateFieldToText(&ds.fieldByName(S("Datum"))), S("k.A."));
    // Betrag holds 1999, but an integer field is not read as a date.
    EXPECT_FALSE(DateFieldValue(&ds.fieldByName(S("Betrag"))).isValid());
}

// IsRecordModified first brings the bound editor's text into the field and then compares values.
// If nothing differs it also ends the edit, so calling it can change the dataset's state.
TEST(FunctionsGlobalData, IsRecordModified)
{
    Dataset ds;
    ds.addField(S("Name"), FieldType::String, 30);
    ds.addField(S("Nummer"), FieldType::LargeInt);
    ds.createDataSet();
    ds.append();
    ds.fieldByName(S("Name")).setValue(S("Meier"));
    // The cast comes before the shift because shifting a 32-bit int by 40 is undefined. The value
    // 1099511627776 needs the LargeInt field.
    ds.fieldByName(S("Nummer")).setValue(qint64(1) << 40);
    ds.post();
    ds.mergeChangeLog();

    QLineEdit edit;
    FieldLink link(&edit, &ds, S("Name"));
    ASSERT_EQ(edit.text(), S("Meier"));

    EXPECT_FALSE(IsRecordModified(&ds)); // browsing: nothing to examine

    // Typed and undone: the editor's value is moved in, nothing differs, the edit ends.
    QTest::keyClicks(&edit, S("x"));
    // Typing alone puts the dataset into Edit through the link, before the field has the new text.
    ASSERT_EQ(ds.state(), DatasetState::Edit);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_FALSE(IsRecordModified(&ds));
    EXPECT_EQ(ds.state(), DatasetState::Browse);

    // A real change, typed but not yet handed to the field.
    QTest::keyClicks(&edit, S("s"));
    EXPECT_TRUE(IsRecordModified(&ds));
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    EXPECT_EQ(ds.fieldByName(S("Name")).asString(), S("Meiers"));
    // Drops "Meiers"; otherwise Name would still differ and the last check below could not become
    // false.
    ds.cancel();

    ds.edit();
    ds.fieldByName(S("Nummer")).setValue((qint64(1) << 40) + 1);
    EXPECT_TRUE(IsRecordModified(&ds));
    // Writing the old number back counts as unmodified, since values are compared and not the fact
    // that setValue ran. No new edit() is needed because the true result above left the dataset in
    // Edit.
    ds.fieldByName(S("Nummer")).setValue(qint64(1) << 40);
    EXPECT_FALSE(IsRecordModified(&ds));
}

// Only 0 and 1 swap; another value such as 2 stays as it is. Position and browse state must
// survive the walk over the rows.
TEST(FunctionsGlobalData, ToggleAllFlags)
{
    Dataset grid;
    makeGrid(grid, {0, 1, 2, 0, 1});
    grid.setRecNo(3);
    ToggleAllFlags(&grid, &grid.fieldByName(S("Checked")));
    EXPECT_EQ(flagsOf(grid), (QList<int>{1, 0, 2, 1, 0}));
    EXPECT_EQ(grid.recNo(), 3);
    EXPECT_EQ(grid.state(), DatasetState::Browse);

    // Sorted by the flag itself, every post moves the row: each row still toggles once.
    grid.setIndexFieldNames(S("Checked"));
    ToggleAllFlags(&grid, &grid.fieldByName(S("Checked")));
    // Row order now depends on the flag, so only the values are compared. The two zeros and two
    // ones trade places, which leaves two of each beside the 2; a single row toggled twice would
    // tip that balance.
    QList<int> sorted = flagsOf(grid);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (QList<int>{0, 0, 1, 1, 2}));
}

// Without a lfdNr field the row's position is its bit: the first row is bit 0, the 32nd is bit 31.
TEST(FunctionsGlobalData, GridChecksToMask)
{
    QList<int> flags(32, 0);
    for (int i : {0, 3, 31})
        flags[i] = 1;
    Dataset grid;
    makeGrid(grid, flags);
    grid.setRecNo(5);
    Dataset record;
    // A start value with other bits set shows that the mask is built anew and not merged with the
    // old one.
    makeMaskRecord(record, 12345);
    Field& mask = record.fieldByName(S("Maske"));

    ASSERT_TRUE(GridChecksToMask(&grid.fieldByName(S("Checked")), &mask));
    // Rows 0, 3 and 31 give 1 + 8 + 0x80000000. Bit 31 makes the stored int negative, hence the
    // cast for the comparison.
    EXPECT_EQ(static_cast<quint32>(mask.asInteger()), 0x80000009u);
    // The helper opens the edit but does not post; that is left to the caller.
    EXPECT_EQ(record.state(), DatasetState::Edit);
    EXPECT_EQ(grid.recNo(), 5);
    // Back to Browse, so the state check after the failing call can tell whether that call began
    // an edit.
    record.post();

    // A 33rd row raises and the mask stays as it was.
    grid.append();
    grid.fieldByName(S("Checked")).setValue(1);
    grid.post();
    grid.setRecNo(2);
    try {
        (void)GridChecksToMask(&grid.fieldByName(S("Checked")), &mask);
        ADD_FAILURE() << "33 rows accepted";
    } catch (const DataError& e) {
        EXPECT_EQ(e.message(), S("Zu viele Gridzeilen in \"QueryGrid\""));
    }
    EXPECT_EQ(static_cast<quint32>(mask.asInteger()), 0x80000009u);
    EXPECT_EQ(record.state(), DatasetState::Browse);
    EXPECT_EQ(grid.recNo(), 2);
    // The exception path must leave the grid's controls enabled and its cursor in place, just as a
    // normal return does.
    EXPECT_FALSE(grid.controlsDisabled());

    // Not integer fields: nothing happens.
    Dataset text;
    text.addField(S("Checked"), FieldType::String, 1);
    text.createDataSet();
    EXPECT_FALSE(GridChecksToMask(&text.fieldByName(S("Checked")), &mask));
}

// When the grid has a lfdNr field, its value picks the bit instead of the row position. Flags 1,
// 0, 1 at 29 to 31 give 0x20000000 + 0x80000000.
TEST(FunctionsGlobalData, GridChecksNumberedByLfdNr)
{
    Dataset grid;
    makeGrid(grid, {1, 0, 1}, true, 29); // bits 29, 30, 31
    Dataset record;
    makeMaskRecord(record, 0);
    Field& mask = record.fieldByName(S("Maske"));
    ASSERT_TRUE(GridChecksToMask(&grid.fieldByName(S("Checked")), &mask));
    EXPECT_EQ(static_cast<quint32>(mask.asInteger()), 0xA0000000u);

    // lfdNr 32 has no bit: an error, not a shift out of range.
    Dataset beyond;
    makeGrid(beyond, {0, 1}, true, 31);
    // The successful call left the record in Edit with the new mask. Cancelling restores 0, so the
    // check below proves that the failing call wrote nothing.
    record.cancel();
    EXPECT_THROW((void)GridChecksToMask(&beyond.fieldByName(S("Checked")), &mask), DataError);
    EXPECT_EQ(mask.asInteger(), 0);
    EXPECT_THROW((void)MaskToGridChecks(&beyond.fieldByName(S("Checked")), &mask), DataError);
    // The mask is 0, so writing the row numbered 32 would have cleared its 1.
    EXPECT_EQ(flagsOf(beyond), (QList<int>{0, 1}));
}

// The reverse direction posts its row changes and returns the grid to its old position.
TEST(FunctionsGlobalData, MaskToGridChecks)
{
    Dataset grid;
    makeGrid(grid, QList<int>(32, 0));
    grid.setRecNo(7);
    Dataset record;
    // Bits 0, 2 and 31 are set: 1 + 4 + 0x80000000.
    makeMaskRecord(record, static_cast<int>(0x80000005u));
    ASSERT_TRUE(MaskToGridChecks(&grid.fieldByName(S("Checked")), &record.fieldByName(S("Maske"))));
    QList<int> expected(32, 0);
    expected[0] = expected[2] = expected[31] = 1;
    EXPECT_EQ(flagsOf(grid), expected);
    EXPECT_EQ(grid.recNo(), 7);
    EXPECT_EQ(grid.state(), DatasetState::Browse);

    // With 33 rows no row changes at all.
    grid.append();
    grid.fieldByName(S("Checked")).setValue(0);
    grid.post();
    record.edit();
    // -1 has all 32 bits set, so a run that stopped at the 33rd row would show up as ones in the
    // rows before it.
    record.fieldByName(S("Maske")).setValue(-1);
    record.post();
    EXPECT_THROW((void)MaskToGridChecks(&grid.fieldByName(S("Checked")), &record.fieldByName(S("Maske"))), DataError);
    expected << 0;
    EXPECT_EQ(flagsOf(grid), expected);
}

// Keys are grouped by location first and then cut at the size limit, so one package never mixes
// locations and its SQL condition can name a single one.
TEST(FunctionsGlobalData, KeyPackages)
{
    Dataset ds;
    ds.addField(S("Vertrag_ID"), FieldType::String, 10);
    ds.addField(S("Standort_ID"), FieldType::Integer);
    ds.addField(S("StandortID"), FieldType::Integer);
    ds.createDataSet();
    // Location 5's keys lie between location 3's.
    for (int i = 0; i < 253; ++i) {
        // Rows 120 to 122 go to location 5 and the other 250 to location 3. With a limit of 100
        // that makes packages of 100, 100, 50 and 3.
        const bool second = i >= 120 && i < 123;
        ds.append();
        // Zero padding to eight digits gives keys such as VG00000120, which fill the ten
        // characters of the field and sort as text in numeric order.
        ds.fieldByName(S("Vertrag_ID")).setValue(QStringLiteral("VG%1").arg(i, 8, 10, QLatin1Char('0')));
        ds.fieldByName(S("Standort_ID")).setValue(second ? 5 : 3);
        ds.fieldByName(S("StandortID")).setValue(second ? 5 : 3);
        ds.post();
    }
    // A descending sort and a position in the middle differ from the order the packages use, so
    // restoring them can be observed.
    ds.setIndexFieldNames(S("Vertrag_ID DESC"));
    ds.setRecNo(42);
    const QString current = ds.fieldByName(S("Vertrag_ID")).asString();

    const TKeyPackages packages(ds, S("Vertrag_ID"), S("Vertrag_ID"), false, 100);
    ASSERT_EQ(packages.Count(), 4);
    const int sizes[] = {100, 100, 50, 3};
    const int locations[] = {3, 3, 3, 5};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(packages.package(i).keys.size(), sizes[i]);
        EXPECT_EQ(packages.package(i).locationId, locations[i]);
    }
    EXPECT_EQ(packages.GetSqlCondition(3, S("r")),
              S("r.Standort_ID=5 AND r.Vertrag_ID IN(\"VG00000120\",\"VG00000121\",\"VG00000122\")"));
    EXPECT_TRUE(packages.GetSqlCondition(0, S("r")).startsWith(S("r.Standort_ID=3 AND r.Vertrag_ID IN(\"")));
    // One hundred keys are separated by 99 commas.
    EXPECT_EQ(packages.GetSqlCondition(0, S("r")).count(u','), 99);
    // An index outside the packages gives a condition that is false for each row, so a query built
    // with it finds nothing and stays valid SQL.
    EXPECT_EQ(packages.GetSqlCondition(-1, S("r")), S("0"));
    EXPECT_EQ(packages.GetSqlCondition(4, S("r")), S("0"));
    EXPECT_EQ(packages.GetInList(4), S(" IN(NULL)"));

    // Sort and position are back as they were.
    ASSERT_EQ(ds.sortKeys().size(), 1);
    EXPECT_TRUE(ds.sortKeys()[0].descending);
    EXPECT_EQ(ds.recNo(), 42);
    EXPECT_EQ(ds.fieldByName(S("Vertrag_ID")).asString(), current);

    // The other location column, no alias, the key field's own name.
    const TKeyPackages byStandortId = TKeyPackages::Create(ds, S("Vertrag_ID"), QString(), true, 1000);
    ASSERT_EQ(byStandortId.Count(), 2);
    EXPECT_EQ(byStandortId.GetSqlCondition(1, QString()),
              S("StandortID=5 AND Vertrag_ID IN(\"VG00000120\",\"VG00000121\",\"VG00000122\")"));
}

// Each subkey of CTAPI becomes one entry named after it. Missing active and pollmode values are
// filled with defaults that are also written back.
TEST(FunctionsGlobalData, LoadCTAPISettings)
{
    DeleteRegKey(S("CTAPI"));
    // Starting with three entries shows that loading empties the list first, even when the
    // registry key does not exist and the result is still true.
    TCTAPISettings settings(3);
    ASSERT_TRUE(LoadCTAPISettings(settings));
    EXPECT_TRUE(settings.empty());

    ASSERT_TRUE(WriteRegKey(S("CTAPI\\KVK"), S("ctapi_dllname"), S("libctkvk.so")));
    ASSERT_TRUE(WriteRegKey(S("CTAPI\\KVK"), S("ctapi_portnr"), S("1")));
    ASSERT_TRUE(WriteRegKey(S("CTAPI\\KVK"), S("ctapi_terminalnr"), S("2")));
    ASSERT_TRUE(WriteRegKey(S("CTAPI\\KVK"), S("ctapi_readernr"), S("0")));
    ASSERT_TRUE(WriteRegKey(S("CTAPI\\KUNDEN"), S("ctapi_active"), S("0")));
    ASSERT_TRUE(WriteRegKey(S("CTAPI\\KUNDEN"), S("ctapi_portnr"), S("COM1")));
    ASSERT_TRUE(WriteRegKey(S("CTAPI\\KUNDEN"), S("ctapi_pollmode"), S("-1")));

    ASSERT_TRUE(LoadCTAPISettings(settings));
    ASSERT_EQ(settings.size(), 2u);
    // Looks entries up by name, so the test does not depend on the order in which subkeys are
    // listed.
    const auto byName = [&](const QString& name) {
        for (const auto& s : settings) {
            if (s.readerName == name)
                return s;
        }
        ADD_FAILURE() << "missing " << name.toStdString();
        return TZorvDevEinstellungen{};
    };
    const TZorvDevEinstellungen kvk = byName(S("KVK"));
    EXPECT_TRUE(kvk.active); // missing: written as "1"
    EXPECT_EQ(kvk.dllName, S("libctkvk.so"));
    EXPECT_EQ(kvk.portNr, 1);
    EXPECT_EQ(kvk.terminalNr, S("2"));
    EXPECT_EQ(kvk.readerNr, S("0"));
    EXPECT_EQ(kvk.pollMode, 2); // missing: written as "2"
    EXPECT_EQ(ReadRegKey(S("CTAPI\\KVK"), S("ctapi_active")), S("1"));
    EXPECT_EQ(ReadRegKey(S("CTAPI\\KVK"), S("ctapi_pollmode")), S("2"));

    const TZorvDevEinstellungen kunden = byName(S("KUNDEN"));
    EXPECT_FALSE(kunden.active);
    EXPECT_EQ(kunden.portNr, 0); // not a number
    // A stored -1 is kept; the default 2 replaces a missing value only.
    EXPECT_EQ(kunden.pollMode, -1);
    EXPECT_EQ(kunden.dllName, QString());
    DeleteRegKey(S("CTAPI"));
}
