// Clones of a dataset: the source's rows under a cursor, filter and sort of their own.
#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/dataset/dataset.h"
#include "data/dataset/dataset_model.h"
#include "support/test_database.h"
#include "support/text.h"

namespace {

// Reads the Name column in visible order, so filter and sort shape the result. The walk keeps no
// bookmark: afterwards the cursor stands at the end, not where the caller had it.
QStringList names(Dataset& ds)
{
    QStringList list;
    for (ds.first(); !ds.eof(); ds.next())
        list << ds.fieldByName(S("Name")).asString();
    return list;
}

class DatasetCloneTest : public DbTest {
protected:
    void SetUp() override
    {
        db().execute(S("CREATE TEMPORARY TABLE t_clone (ID INT PRIMARY KEY, Name VARCHAR(30), Ort VARCHAR(30))"));
        db().execute(S("INSERT INTO t_clone VALUES (1, 'Zander', 'Köln'), (2, 'Müller', 'Bonn'), (3, 'Ackermann', "
                       "'Köln')"));
        // A temporary table is visible only to the session that created it, so the source has to
        // read through the same connection.
        source.setConnection(&db());
        source.setCommandText(S("SELECT * FROM t_clone ORDER BY ID"));
        // The calculated field and its hook are in place before open(), so the rows read carry
        // Gross from the start.
        source.addField(S("Gross"), FieldType::String, 30, FieldKind::Calculated);
        source.OnCalcFields = [](Dataset& d) {
            d.fieldByName(S("Gross")).setValue(d.fieldByName(S("Name")).asString().toUpper());
        };
        source.open();
    }
    void TearDown() override { db().execute(S("DROP TEMPORARY TABLE t_clone")); }
    Dataset source;
};

TEST_F(DatasetCloneTest, OwnCursorFilterAndSort)
{
    // With the source on row 3, a clone at record 1 cannot have taken over its position.
    source.last();
    Dataset clone;
    clone.cloneCursor(source);
    QAbstractItemModelTester tester(new DatasetModel(&clone, &clone),
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_EQ(clone.recNo(), 1) << "a cursor of its own";
    EXPECT_EQ(source.recNo(), 3);
    EXPECT_EQ(clone.fieldByName(S("Gross")).asString(), S("ZANDER")) << "calculated values come along";
    EXPECT_TRUE(clone.readOnly());

    const struct {
        const char* filter;
        QStringList rows;
    } cases[] = {
        {"Ort = 'köln'", {S("Zander"), S("Ackermann")}}, // without case, as the statement's rows
        {"Name LIKE '%ÜLL%'", {S("Müller")}},
        {"", {S("Zander"), S("Müller"), S("Ackermann")}},
    };
    for (const auto& c : cases) {
        clone.setFilterText(S(c.filter));
        // The empty text also switches filtering off; that last case must bring back all three
        // rows after two narrower views.
        clone.setFiltered(!QString::fromUtf8(c.filter).isEmpty());
        EXPECT_EQ(names(clone), c.rows) << c.filter;
    }
    EXPECT_EQ(source.recordCount(), 3) << "the source keeps its view";
    clone.setIndexFieldNames(S("Name"));
    EXPECT_EQ(names(clone), (QStringList{S("Ackermann"), S("Müller"), S("Zander")}));
    EXPECT_EQ(names(source), (QStringList{S("Zander"), S("Müller"), S("Ackermann")}));
}

TEST_F(DatasetCloneTest, RowsAsTheSourceHoldsThemWhenCloned)
{
    Dataset clone;
    // Neither the dataset itself nor a closed one can be the source of a clone.
    EXPECT_THROW(clone.cloneCursor(clone), DataError);
    Dataset closed;
    EXPECT_THROW(clone.cloneCursor(closed), DataError);

    // A pending edit of the source is nothing the clone holds.
    source.first();
    source.edit();
    source.fieldByName(S("Name")).setValue(S("Zeller"));
    clone.cloneCursor(source);
    EXPECT_EQ(names(clone).first(), S("Zander"));
    source.cancel();

    // The row is inserted past the source, which sees it after refresh(). The clone stays at 3
    // rows until it is cloned again, then has 4.
    db().execute(S("INSERT INTO t_clone VALUES (4, 'Neu', 'Bonn')"));
    source.refresh();
    EXPECT_EQ(clone.recordCount(), 3) << "a clone keeps its rows";
    clone.cloneCursor(source);
    EXPECT_EQ(clone.recordCount(), 4);
    EXPECT_THROW(clone.edit(), DataError);
}

} // namespace
