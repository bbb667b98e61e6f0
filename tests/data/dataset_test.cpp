/*
 * Checks how a dataset, the list model over it and the links to its editors behave together. The
 * first tests fill a dataset in code with five known rows, change its cursor, filter, sort or
 * edits, and compare the visible rows by their IDs. The later ones run against a server table that
 * is emptied and refilled before each test, and compare what the dataset holds with what a
 * separate query finds there. Most of a test's steps build on the cursor position, edit state and
 * pending changes left by the steps before, so their order matters.
 */
#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

#include <functional>
#include <gtest/gtest.h>

#include "data/core/db_error.h"
#include "data/dataset/ado_components.h"
#include "data/dataset/dataset.h"
#include "data/dataset/dataset_model.h"
#include "data/dataset/field_link.h"
#include "data/domain/domain_sql.h"
#include "support/drop_downs.h"
#include "support/qstring_print.h"
#include "support/test_database.h"
#include "support/text.h"
#include "support/typing.h"

namespace {

// A customer-like list built in code.
void makePeople(Dataset& ds)
{
    // These fields come after those the caller has already added. Tests that need calculated,
    // lookup or extra fields therefore add them first, before createDataSet() below.
    ds.addField(S("ID"), FieldType::Integer);
    ds.addField(S("Name"), FieldType::String, 30);
    ds.addField(S("Ort"), FieldType::String, 30);
    ds.addField(S("Geburt"), FieldType::Date);
    ds.createDataSet();
    const struct {
        int id;
        const char* name;
        const char* ort;
        QDate geburt;
    } rows[] = {
        {1, "Zander", "Köln", QDate(1950, 1, 2)},  {2, "Müller", "Bonn", QDate(1960, 5, 6)},
        {3, "Ackermann", "Köln", QDate()},         {4, "Öztürk", "Aachen", QDate(1971, 12, 24)},
        {5, "Mueller", "Bonn", QDate(1980, 7, 1)},
    };
    for (const auto& r : rows) {
        ds.append();
        ds.fieldByName(S("ID")).setValue(r.id);
        ds.fieldByName(S("Name")).setValue(S(r.name));
        ds.fieldByName(S("Ort")).setValue(S(r.ort));
        // Row 3 has an invalid date and is skipped here, so its Geburt stays null. The tests of
        // null display, null search, null filters and date sorting rely on that row.
        if (r.geburt.isValid())
            ds.fieldByName(S("Geburt")).setValue(r.geburt);
        ds.post();
    }
    // Makes the five appended rows count as rows read. In cached mode they would otherwise be
    // pending inserts, change counts would start at 5 and cancelUpdates() would take them away.
    ds.mergeChangeLog();
    ds.first();
}

// Lists the IDs in visible order and puts the cursor back by bookmark, so that a check does not
// move the caller. If the bookmark no longer holds, for example because its row is gone, the
// cursor stays at the end.
QList<int> ids(Dataset& ds)
{
    QList<int> list;
    const Bookmark b = ds.bookmark();
    for (ds.first(); !ds.eof(); ds.next())
        list << ds.fieldByName(S("ID")).asInteger();
    if (b.isValid() && ds.bookmarkValid(b))
        ds.gotoBookmark(b);
    return list;
}
} // namespace

TEST(Dataset, NavigationFollowsTheVisibleRows)
{
    Dataset ds;
    makePeople(ds);
    EXPECT_EQ(ids(ds), (QList<int>{1, 2, 3, 4, 5}));
    ds.first();
    EXPECT_TRUE(ds.bof());
    EXPECT_FALSE(ds.eof());
    // A step before the first row leaves the cursor on row 1.
    ds.prior();
    EXPECT_TRUE(ds.bof());
    EXPECT_EQ(ds.recNo(), 1);
    ds.last();
    EXPECT_TRUE(ds.eof());
    ds.next();
    EXPECT_EQ(ds.recNo(), 5);
    // The result is the distance really moved: from row 5 a step of -10 stops at row 1, which is
    // -4.
    EXPECT_EQ(ds.moveBy(-10), -4);
    EXPECT_TRUE(ds.bof());
    ds.setRecNo(3);
    EXPECT_EQ(ds.fieldByName(S("Name")).asString(), S("Ackermann"));
    EXPECT_TRUE(ds.fieldByName(S("Geburt")).isNull());
    EXPECT_EQ(ds.fieldByName(S("Geburt")).displayText(), QString());

    Dataset empty;
    empty.addField(S("X"), FieldType::Integer);
    empty.createDataSet();
    empty.first();
    EXPECT_TRUE(empty.eof() && empty.bof());
    // Record numbers start at 1, and -1 stands for no record.
    EXPECT_EQ(empty.recNo(), -1);
    EXPECT_THROW(empty.deleteRecord(), DataError);
}

TEST(Dataset, PostCancelAndHooksThatAbort)
{
    Dataset ds;
    makePeople(ds);
    QStringList events;
    // The hook logs before it decides, so a refused post still leaves BeforePost in the list,
    // without AfterPost.
    ds.BeforePost = [&](Dataset& d) {
        events << S("BeforePost");
        if (d.fieldByName(S("Name")).asString().isEmpty())
            Abort();
    };
    ds.AfterPost = [&](Dataset&) { events << S("AfterPost"); };
    ds.AfterCancel = [&](Dataset&) { events << S("AfterCancel"); };

    ds.setRecNo(2);
    ds.edit();
    ds.fieldByName(S("Name")).setValue(QString());
    // Abort() in the hook leaves post() as an AbortOperation, which the caller has to catch.
    EXPECT_THROW(ds.post(), AbortOperation);
    EXPECT_EQ(ds.state(), DatasetState::Edit); // the edit goes on, nothing is lost
    ds.cancel();
    EXPECT_EQ(ds.fieldByName(S("Name")).asString(), S("Müller"));
    EXPECT_EQ(ds.updateStatus(), UpdateStatus::Unmodified);

    ds.append();
    // The new row counts as soon as it is appended, before any post; cancel() takes it out again.
    EXPECT_EQ(ds.recordCount(), 6);
    ds.cancel();
    EXPECT_EQ(ds.recordCount(), 5);

    // Moving away posts a pending edit.
    ds.setRecNo(1);
    ds.edit();
    ds.fieldByName(S("Ort")).setValue(S("Bonn"));
    ds.next();
    EXPECT_EQ(ds.state(), DatasetState::Browse);
    ds.first();
    EXPECT_EQ(ds.fieldByName(S("Ort")).asString(), S("Bonn"));
    // In order: the refused post, the two cancels, and the post that next() made on its own.
    EXPECT_EQ(events,
              (QStringList{S("BeforePost"), S("AfterCancel"), S("AfterCancel"), S("BeforePost"), S("AfterPost")}));

    // With the hook still set, the empty name would meet Abort() as well; without it, the refusal
    // can come from the required field alone.
    ds.BeforePost = nullptr;
    ds.fieldByName(S("Name")).setRequired(true);
    ds.insert();
    EXPECT_THROW(ds.post(), DataError);
    EXPECT_EQ(ds.state(), DatasetState::Insert);
    EXPECT_THROW(ds.fieldByName(S("ID")).setAsString(S("zwölf")), DataError);
    ds.cancel();
    EXPECT_THROW(ds.fieldByName(S("Name")).setValue(S("x")), DataError); // not editing
}

TEST(Dataset, OldAndNewValuesAndTheChangeLog)
{
    Dataset ds;
    // The mode is set before the rows are made, so later posts collect in the change log instead
    // of being written.
    ds.setUpdateMode(UpdateMode::Cached);
    makePeople(ds);
    ds.setRecNo(2);
    // The two references are taken once and used across edits and moves: a field reads the record
    // the cursor is on at that time.
    Field& name = ds.fieldByName(S("Name"));
    Field& ort = ds.fieldByName(S("Ort"));
    EXPECT_FALSE(name.hasNewValue());

    ds.edit();
    name.setValue(S("Meier"));
    EXPECT_EQ(name.oldValue().toString(), S("Müller"));
    ds.post();
    EXPECT_EQ(ds.updateStatus(), UpdateStatus::Modified);
    EXPECT_TRUE(name.hasNewValue());
    // Posting the record does not mark its untouched columns as changed.
    EXPECT_FALSE(ort.hasNewValue());

    // A second edit keeps the value read as the old one.
    ds.edit();
    name.setValue(S("Schulz"));
    ds.post();
    EXPECT_EQ(name.oldValue().toString(), S("Müller"));

    ds.setRecNo(5);
    ds.deleteRecord();
    ds.append();
    ds.fieldByName(S("ID")).setValue(6);
    ds.post();
    // An inserted row was not read from anywhere, so its fields have no old value.
    EXPECT_TRUE(ds.fieldByName(S("ID")).oldValue().isNull());
    // One modified, one deleted and one inserted row make 3. The two edits of row 2 count as one
    // change.
    EXPECT_EQ(ds.changeCount(), 3);

    ds.cancelUpdates();
    EXPECT_EQ(ds.changeCount(), 0);
    // Undoing the log drops the inserted row 6 and returns the deleted row 5 to its old place.
    EXPECT_EQ(ids(ds), (QList<int>{1, 2, 3, 4, 5}));
    ds.setRecNo(2);
    EXPECT_EQ(name.asString(), S("Müller"));
}

// An error from the calculation hook must not leave the controls disabled, or grids and editors
// would stay frozen for the rest of the screen's life.
TEST(Dataset, ControlsComeBackWhenTheCalcHookFailsDuringCancelUpdates)
{
    Dataset ds;
    ds.setUpdateMode(UpdateMode::Cached);
    ds.addField(S("Anzeige"), FieldType::String, 60, FieldKind::Calculated);
    // The flag is off while the rows are made and the model is attached, so the hook fails in
    // cancelUpdates() and not earlier.
    bool failing = false;
    ds.OnCalcFields = [&](Dataset& d) {
        if (failing)
            throw DataError(S("Berechnung fehlgeschlagen"));
        d.fieldByName(S("Anzeige")).setValue(d.fieldByName(S("Name")).asString());
    };
    makePeople(ds);
    DatasetModel model(&ds);
    // In Fatal mode a breach of the item model's rules ends the test program at once. The tester
    // is declared last and so goes before the model and the dataset it watches.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ds.append();
    ds.fieldByName(S("ID")).setValue(6);
    ds.post();

    failing = true;
    // The hook's error reaches the caller, yet the undo itself is complete: no change is pending
    // and the model is back from six rows to five.
    EXPECT_THROW(ds.cancelUpdates(), DataError);
    EXPECT_FALSE(ds.controlsDisabled());
    EXPECT_EQ(ds.changeCount(), 0);
    EXPECT_EQ(model.rowCount(), 5);

    // Grids and editors still hear of changes.
    failing = false;
    ds.setRecNo(2);
    ds.edit();
    ds.fieldByName(S("Name")).setValue(S("Meier"));
    ds.post();
    // The second row of the model shows the recalculated text, which proves that both the hook and
    // the change notices work again.
    EXPECT_EQ(model.data(model.index(1, model.columnOf(S("Anzeige")))).toString(), S("Meier"));
}

TEST(Dataset, BookmarksAndLocate)
{
    Dataset ds;
    makePeople(ds);
    ds.setRecNo(4);
    const Bookmark b = ds.bookmark();
    ds.first();
    ds.gotoBookmark(b);
    EXPECT_EQ(ds.fieldByName(S("ID")).asInteger(), 4);

    // The first option ignores case, the second accepts the beginning of a value: 'müller' finds
    // row 2 with the first, and 'Mue' finds Mueller, row 5, with the second. Several field names
    // are separated by semicolons, with one value for each.
    struct Case {
        const char* fields;
        QVariantList values;
        LocateOptions options;
        int wantId; // 0: not found
    } cases[] = {
        {"Name", {S("müller")}, {}, 0},
        {"Name", {S("müller")}, {true, false}, 2},
        {"Name", {S("Mue")}, {false, true}, 5},
        {"Ort;Name", {S("Köln"), S("Ackermann")}, {}, 3},
        {"ID", {S("4")}, {}, 4}, // converted to the field's type
        {"ID", {S("vier")}, {}, 0},
        {"Geburt", {QVariant()}, {}, 3},
    };
    for (const Case& c : cases) {
        // Gives the cases the same starting row, so that a hit of one does not influence the next.
        ds.first();
        const bool found = ds.locate(S(c.fields), c.values, c.options);
        EXPECT_EQ(found, c.wantId != 0) << c.fields;
        if (found) {
            EXPECT_EQ(ds.fieldByName(S("ID")).asInteger(), c.wantId) << c.fields;
        }
    }
    // Two fields with one value is a mistake in the call and throws, unlike a search without a
    // hit, which returns false.
    EXPECT_THROW(ds.locate(S("Name;Ort"), QVariantList{S("x")}), DataError);
    // The result comes back as a value, and an invalid one means that no row has the key.
    EXPECT_EQ(ds.lookup(S("ID"), {3}, S("Name")).toString(), S("Ackermann"));
    EXPECT_FALSE(ds.lookup(S("ID"), {99}, S("Name")).isValid());

    ds.setRecNo(4);
    ds.deleteRecord();
    // The bookmark belongs to its row. Once row 4 is deleted it does not slide to the row that
    // took its place, so callers should ask bookmarkValid() before going back.
    EXPECT_FALSE(ds.bookmarkValid(b));
    EXPECT_THROW(ds.gotoBookmark(b), DataError);
}

TEST(Dataset, FilterTextAndFunction)
{
    Dataset ds;
    makePeople(ds);
    // The wanted IDs follow from the rows of makePeople. In the last case row 4 matches by its
    // place, while the double negation comes down to Name LIKE 'Z%' and adds row 1. Both % and *
    // stand for any run of characters.
    struct Case {
        const char* filter;
        bool caseInsensitive;
        QList<int> want;
    } cases[] = {
        {"Ort = 'Bonn'", false, {2, 5}},
        {"UPPER(Name) LIKE '%MÜ%'", false, {2}},
        {"Name LIKE 'm*'", true, {2, 5}},
        {"Ort = 'Köln' AND NOT (ID > 2)", false, {1}},
        {"Geburt IS NULL OR Geburt >= '1971-01-01'", false, {3, 4, 5}},
        {"ID <> 1 AND (Ort = 'Aachen' OR Ort = 'Köln')", false, {3, 4}},
        {"Name = 'O''Brien'", false, {}},
        {"Ort NOT LIKE 'B%'", false, {1, 3, 4}},
        {"ID IN (1, 3, -2)", false, {1, 3}},
        {"Ort NOT IN ('Bonn', 'Köln')", false, {4}},
        {"Geburt NOT IN ('1950-01-02')", false, {2, 3, 4, 5}}, // NULL is not in the list
        {"Ort IN ('bonn')", false, {}},
        {"Ort IN ('bonn')", true, {2, 5}},
        {"Ort IN ('Aachen') OR NOT Name NOT LIKE 'Z%'", false, {1, 4}},
    };
    for (const Case& c : cases) {
        ds.setFilterText(S(c.filter));
        ds.setFilterCaseInsensitive(c.caseInsensitive);
        ds.setFiltered(true);
        // ids() walks the filtered view, so the comparison covers the order of the rows as well as
        // the choice.
        EXPECT_EQ(ids(ds), c.want) << c.filter;
        ds.setFiltered(false);
    }
    // Bad syntax is reported when the text is set, before filtering is switched on, so the error
    // meets the code that wrote the filter.
    for (const char* malformed : {"Name = 'unclosed", "Name ==", "Name NOT = 'x'", "ID IN 1", "ID IN (1,", "ID IN ()"})
        EXPECT_THROW(ds.setFilterText(S(malformed)), DataError) << malformed;

    // A row edited out of the filter leaves the view.
    ds.setFilterText(S("Ort = 'Bonn'"));
    ds.setFiltered(true);
    // The view holds rows 2 and 5, and the first of them is moved to another place, which leaves
    // row 5.
    ds.first();
    ds.edit();
    ds.fieldByName(S("Ort")).setValue(S("Köln"));
    ds.post();
    EXPECT_EQ(ids(ds), (QList<int>{5}));

    ds.setFilterText(QString());
    // Filtering is still on and the text is empty, so the function alone decides here.
    ds.setFilterFunction([](const Dataset& d) { return d.fieldByName(S("ID")).asInteger() % 2 == 1; });
    EXPECT_EQ(ids(ds), (QList<int>{1, 3, 5}));

    // A predicate tells the rows it looks at by their ids, which stay with the rows, not the cursor.
    QHash<quint64, int> seen;
    // Setting the function while filtering is on runs it over the rows at once. The map is
    // therefore full before the cursor moves, which the size check below relies on.
    ds.setFilterFunction([&seen](const Dataset& d) {
        seen.insert(d.rowId(), d.fieldByName(S("ID")).asInteger());
        return true;
    });
    ASSERT_EQ(seen.size(), 5);
    for (ds.first(); !ds.eof(); ds.next())
        EXPECT_EQ(seen.value(ds.rowId()), ds.fieldByName(S("ID")).asInteger());
    ds.close();
    // A closed dataset has no current row, and its row id is 0.
    EXPECT_EQ(ds.rowId(), 0u);
}

TEST(Dataset, SortingUsesGermanOrderAndKeepsPostedRowsInPlace)
{
    Dataset ds;
    makePeople(ds);
    ds.setIndexFieldNames(S("Name"));
    EXPECT_EQ(ids(ds), (QList<int>{3, 5, 2, 4, 1})); // Ackermann, Mueller, Müller, Öztürk, Zander (ü as u)
    ds.setIndexFieldNames(S("Ort DESC;Name"));
    // Descending places give Köln, Bonn, Aachen, and the names ascend within each: 3 and 1, then 5
    // and 2, then 4.
    EXPECT_EQ(ids(ds), (QList<int>{3, 1, 5, 2, 4}));
    ds.setIndexFieldNames(S("Geburt"));
    EXPECT_EQ(ids(ds).first(), 3); // empty dates first

    ds.setIndexFieldNames(S("Name"));
    ds.first();
    ds.edit();
    ds.fieldByName(S("Name")).setValue(S("Zz"));
    ds.post();
    EXPECT_EQ(ds.fieldByName(S("ID")).asInteger(), 3); // still on the posted record
    // The new name sorts behind Zander, so the row goes from position 1 to 5 and the cursor goes
    // with it. Code that edits in a loop over a sorted dataset has to allow for this.
    EXPECT_EQ(ds.recNo(), 5);
    EXPECT_THROW(ds.setIndexFieldNames(S("Unbekannt")), DataError);
}

TEST(Dataset, CalculatedAndLookupFields)
{
    // The lookup field keeps a pointer to this dataset. It is declared first so that it outlives
    // the one that refers to it.
    Dataset places;
    places.addField(S("Ort"), FieldType::String, 30);
    places.addField(S("PLZ"), FieldType::String, 5);
    places.createDataSet();
    for (auto [ort, plz] : {std::pair{"Köln", "50667"}, {"Bonn", "53111"}}) {
        places.append();
        places.fieldByName(S("Ort")).setValue(S(ort));
        places.fieldByName(S("PLZ")).setValue(S(plz));
        places.post();
    }

    Dataset ds;
    ds.addField(S("Anzeige"), FieldType::String, 60, FieldKind::Calculated);
    // To fill PLZ, the value of this record's Ort is searched in the Ort column of places, and the
    // PLZ of the row found is shown.
    FieldDef lookup;
    lookup.name = S("PLZ");
    lookup.type = FieldType::String;
    lookup.kind = FieldKind::Lookup;
    lookup.lookupDataset = &places;
    lookup.keyFields = S("Ort");
    lookup.lookupKeyFields = S("Ort");
    lookup.lookupResultField = S("PLZ");
    ds.addField(lookup);
    ds.OnCalcFields = [](Dataset& d) {
        d.fieldByName(S("Anzeige"))
            .setValue(QString(d.fieldByName(S("Name")).asString() + S(", ") + d.fieldByName(S("Ort")).asString()));
    };
    makePeople(ds);
    QLabel shown, plz;
    FieldLink shownLink(&shown, &ds, S("Anzeige"));
    FieldLink plzLink(&plz, &ds, S("PLZ"));
    // Row 2 lies in Bonn, so the lookup gives 53111.
    ds.setRecNo(2);
    EXPECT_EQ(ds.fieldByName(S("Anzeige")).asString(), S("Müller, Bonn"));
    EXPECT_EQ(ds.fieldByName(S("PLZ")).asString(), S("53111"));
    ds.edit();
    ds.fieldByName(S("Ort")).setValue(S("Köln"));
    // Assigning Ort recalculates both dependent fields while the edit is still open.
    EXPECT_EQ(ds.fieldByName(S("Anzeige")).asString(), S("Müller, Köln"));
    EXPECT_EQ(ds.fieldByName(S("PLZ")).asString(), S("50667"));
    // Their controls follow at once, not only after the post.
    EXPECT_EQ(shown.text(), S("Müller, Köln"));
    EXPECT_EQ(plz.text(), S("50667"));
    // The dataset is in edit mode here, so the refusal is due to the field being calculated.
    EXPECT_THROW(ds.fieldByName(S("Anzeige")).setValue(S("x")), DataError);
    // The move also posts the open edit. A key without a match gives a null field, not an error.
    ds.setRecNo(4); // Aachen has no place row
    EXPECT_TRUE(ds.fieldByName(S("PLZ")).isNull());
}

// Rows computed in code join the rows read: typed as read, their calculated fields computed,
// nothing to write back, and shown through the filter in force.
TEST(Dataset, RowsAddedAsIfRead)
{
    Dataset ds;
    ds.addField(S("Anzeige"), FieldType::String, 60, FieldKind::Calculated);
    ds.OnCalcFields = [](Dataset& d) {
        d.fieldByName(S("Anzeige"))
            .setValue(QString(d.fieldByName(S("Name")).asString() + S(", ") + d.fieldByName(S("Ort")).asString()));
    };
    makePeople(ds);
    // The filter is on before the rows are added, so they have to pass it on arrival.
    ds.setFilterText(S("Ort = 'Köln'"));
    ds.setFiltered(true);
    // The values follow the order of the stored fields ID, Name, Ort, Geburt; the calculated
    // Anzeige has no place in the list. The first ID is passed as text on purpose, to show that it
    // is converted.
    ds.appendReadRows({{S("6"), S("Adler"), S("Köln"), QDate(2001, 2, 3)}, {7, S("Berg"), S("Bonn"), QVariant()}});
    EXPECT_EQ(ids(ds), (QList<int>{1, 3, 6}));
    // Adding rows leaves the cursor where it was.
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_EQ(ds.changeCount(), 0);
    ds.last();
    EXPECT_EQ(ds.fieldByName(S("ID")).value().typeId(), QMetaType::Int);
    EXPECT_EQ(ds.fieldByName(S("Anzeige")).asString(), S("Adler, Köln"));
    EXPECT_EQ(ds.fieldByName(S("Geburt")).asDate(), QDate(2001, 2, 3));
    ds.setFiltered(false);
    // Five rows and the two added make 7; Berg in Bonn was taken in as well, but hidden by the
    // filter.
    EXPECT_EQ(ds.recordCount(), 7);
    // A row with two values for four stored fields is refused, and the count below shows that
    // nothing of it was added.
    EXPECT_THROW(ds.appendReadRows({{8, S("Kurz")}}), DataError);
    EXPECT_EQ(ds.recordCount(), 7);
}

TEST(DatasetModel, FollowsTheDatasetUnderTheModelTester)
{
    // Changes the dataset in many ways while the tester checks that the model announces its
    // inserts, removals and moves correctly.
    Dataset ds;
    makePeople(ds);
    DatasetModel model(&ds);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), S("Name"));
    // Columns follow the field order, and the text is the display form of the date, day first.
    EXPECT_EQ(model.data(model.index(0, 3)).toString(), S("02.01.1950"));

    ds.append();
    ds.fieldByName(S("ID")).setValue(6);
    ds.post();
    ds.first();
    ds.insert();
    ds.cancel();
    ds.setRecNo(3);
    ds.deleteRecord();
    // The posted row makes 6, the cancelled insert changes nothing, and the deletion brings the
    // count back to 5.
    EXPECT_EQ(model.rowCount(), 5);

    ds.setIndexFieldNames(S("Name"));
    ds.first();
    ds.edit();
    ds.fieldByName(S("Name")).setValue(S("Zz")); // moves to the end on post
    ds.post();
    EXPECT_EQ(model.data(model.index(4, 1)).toString(), S("Zz"));

    ds.setFilterText(S("ID > 3"));
    ds.setFiltered(true);
    EXPECT_EQ(model.rowCount(), ds.recordCount());

    // From here the dataset changes without telling the model, which is how a long routine keeps
    // its controls quiet.
    ds.disableControls();
    ds.setFiltered(false);
    ds.append();
    ds.fieldByName(S("ID")).setValue(7);
    ds.post();
    // The model still shows the 3 filtered rows, with IDs 4, 5 and 6, while the dataset already
    // holds 6 rows. Model indexes taken in this phase do not match the dataset.
    EXPECT_LT(model.rowCount(), ds.recordCount()); // silent until controls return
    ds.enableControls();
    EXPECT_EQ(model.rowCount(), ds.recordCount());

    // Writing through the model opens an edit on that row and leaves it open, so the post below is
    // still up to the caller.
    EXPECT_TRUE(model.setData(model.index(0, 2), S("Bremen")));
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    ds.post();
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), S("Bremen"));
    ds.close();
    // Closing empties the model too, instead of leaving rows without data behind.
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(FieldLink, EditorsShowAndWriteTheCurrentRecord)
{
    Dataset ds;
    // The two extra fields are not filled by makePeople, so they are null in all five rows until
    // the test sets them.
    ds.addField(S("Aktiv"), FieldType::Integer);
    ds.addField(S("Art"), FieldType::Integer);
    makePeople(ds);
    QLineEdit edit;
    FieldLink nameLink(&edit, &ds, S("Name"));
    QCheckBox box;
    FieldLink boxLink(&box, &ds, S("Aktiv"));
    // A checked box stores 1 and an unchecked one 0.
    boxLink.setCheckValues(1, 0);
    QStandardItemModel kinds;
    for (auto [id, text] : {std::pair{1, "Reha"}, {2, "Funktion"}})
        kinds.appendRow({new QStandardItem(QString::number(id)), new QStandardItem(S(text))});
    QComboBox combo;
    FieldLink comboLink(&combo, &ds, S("Art"));
    // Column 0 of the list gives the key that is stored, column 1 the text that is shown.
    comboLink.setListSource(&kinds, 0, 1);

    ds.setRecNo(2);
    EXPECT_EQ(edit.text(), S("Müller"));
    edit.setText(S("Müller-Lüdenscheidt"));
    // QLineEdit sends textEdited for input by the user, not for setText(), so the signal is sent
    // by hand.
    Q_EMIT edit.textEdited(edit.text()); // as typing does
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    box.setChecked(true);
    combo.setCurrentIndex(1);
    ds.post(); // the editor is asked for its value before the post
    EXPECT_EQ(ds.fieldByName(S("Name")).asString(), S("Müller-Lüdenscheidt"));
    EXPECT_EQ(ds.fieldByName(S("Aktiv")).asInteger(), 1);
    // The second entry has key 2: the field receives the key from the list, not the index 1 or the
    // text.
    EXPECT_EQ(ds.fieldByName(S("Art")).asInteger(), 2);

    ds.next();
    EXPECT_EQ(edit.text(), S("Ackermann"));
    // Row 3 has null in both fields, which shows as an unchecked box and a combo box without a
    // selection.
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(combo.currentIndex(), -1);
    ds.prior();
    EXPECT_EQ(combo.currentText(), S("Funktion"));

    // A list read again is no choice: the record stays as it is and the box shows its value.
    QStandardItemModel more;
    // Funktion is the first entry here and the second one in kinds. The link therefore has to
    // search for the key again when the list changes, as a remembered row number would show the
    // wrong text.
    for (auto [id, text] : {std::pair{2, "Funktion"}, {3, "Physio"}})
        more.appendRow({new QStandardItem(QString::number(id)), new QStandardItem(S(text))});
    QSortFilterProxyModel list;
    list.setSourceModel(&more);
    comboLink.setListSource(&list, 0, 1);
    EXPECT_EQ(combo.currentText(), S("Funktion"));
    list.setSourceModel(&kinds); // Reha first: the box's row changes with the list
    EXPECT_EQ(ds.state(), DatasetState::Browse);
    EXPECT_EQ(combo.currentText(), S("Funktion"));
    EXPECT_EQ(ds.fieldByName(S("Art")).asInteger(), 2);

    // Check values the field cannot take fail once; the link keeps following the records.
    EXPECT_THROW(boxLink.setCheckValues(S("ja"), S("nein")), DataError);
    boxLink.setCheckValues(1, 0);
    // Row 2 holds 1 from the post above, so the box shows it again once the values fit.
    EXPECT_TRUE(box.isChecked());
    ds.next();
    EXPECT_FALSE(box.isChecked());
}

// Text typed into an editor that its field cannot take is refused at the post with a German
// message that names the value, the kind of value and the field; a date cut short names the form
// it wants.
TEST(FieldLink, TypedTextTheFieldCannotTakeIsNamed)
{
    // The two dates fail differently: the first has the full form but names a day that does not
    // exist, the second lacks the four-digit year.
    const struct {
        const char* field;
        const char* typed;
        const char* message;
    } cases[] = {
        {"Geburt", "31.02.2024", "'31.02.2024' ist kein gültiges Datum für das Feld 'Geburt'."},
        // A date is typed whole: a two-digit year is no date here.
        {"Geburt", "07.03.58", "„07.03.58“ ist kein vollständiges Datum. Bitte als TT.MM.JJJJ eingeben."},
        {"ID", "zwölf", "'zwölf' ist kein gültiger Integerwert für das Feld 'ID'."},
    };
    for (const auto& c : cases) {
        // A fresh dataset and editor for each case, because the refused text and its open edit
        // stay behind.
        Dataset ds;
        makePeople(ds);
        QLineEdit edit;
        FieldLink link(&edit, &ds, S(c.field));
        RetypeText(&edit, S(c.typed));
        // Caught by hand because the exact message matters; a post that goes through is recorded
        // as a failure, and the loop goes on.
        try {
            ds.post();
            ADD_FAILURE() << c.typed << " was taken";
        } catch (const DataError& e) {
            EXPECT_EQ(e.message(), S(c.message)) << e.message().toStdString();
        }
        EXPECT_EQ(edit.text(), S(c.typed)) << "the input stays";
    }
}

// The box picks a first row of a list that fills by itself; that is no choice of the user.
TEST(FieldLink, AListReadAgainChangesNothing)
{
    Dataset ds;
    ds.addField(S("Art"), FieldType::Integer);
    ds.createDataSet();
    ds.append();
    ds.fieldByName(S("Art")).setValue(2);
    // The record is posted before the link exists, so the dataset is browsing and any later Edit
    // state must come from the combo box.
    ds.post();
    QStandardItemModel kinds;
    QComboBox combo;
    FieldLink link(&combo, &ds, S("Art"));
    link.setListSource(&kinds, 0, 1);
    kinds.appendRow({new QStandardItem(S("1")), new QStandardItem(S("Reha"))});
    // The record's key is 2 and the list has only key 1 so far, so nothing may be selected.
    EXPECT_EQ(combo.currentIndex(), -1);
    kinds.appendRow({new QStandardItem(S("2")), new QStandardItem(S("Funktion"))});
    EXPECT_EQ(combo.currentText(), S("Funktion"));
    // The selected entry moves from row 1 to row 0, and the box must keep its text without writing
    // to the record.
    kinds.removeRow(0);
    EXPECT_EQ(combo.currentText(), S("Funktion"));
    kinds.clear();
    // Filling, shrinking and emptying the list has not opened an edit.
    EXPECT_EQ(ds.state(), DatasetState::Browse);
    EXPECT_EQ(ds.fieldByName(S("Art")).asInteger(), 2);

    // A pick of the user still edits.
    kinds.appendRow({new QStandardItem(S("1")), new QStandardItem(S("Reha"))});
    // Key 2 is missing from the new list, so the box has no selection and going to row 0 is a real
    // change. The record takes key 1.
    combo.setCurrentIndex(0);
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    EXPECT_EQ(ds.fieldByName(S("Art")).asInteger(), 1);
}

// ---------------------------------------------------------------- with the server

class DatasetDb : public DbTest {
protected:
    // Runs before each test. The table may be left from an earlier test, so it is created only if
    // missing, and its rows are deleted before the two known ones go in. Row 1 has a value in each
    // column, row 2 is NULL wherever the table allows it.
    void SetUp() override
    {
        db().execute(S("CREATE TABLE IF NOT EXISTS t_people (ID INT PRIMARY KEY, Name VARCHAR(30) NOT NULL, "
                       "Notiz TEXT NULL, Betrag DECIMAL(10,2) NULL, Tag DATE NULL, Stempel DATETIME NULL, "
                       "Gross BIGINT NULL, Klein TINYINT NULL)"));
        db().execute(S("DELETE FROM t_people"));
        // 5000000000 does not fit into 32 bits, so a Gross read as a plain integer would show up
        // at once.
        db().execute(S("INSERT INTO t_people VALUES (1,'Zander','n1',12.50,'2024-01-02','2024-01-02 10:00:00',"
                       "5000000000,1),(2,'Müller',NULL,NULL,NULL,NULL,NULL,NULL)"));
    }
    // ID and Name of the people, changes kept until applyUpdates.
    static void openCachedPeople(Dataset& ds)
    {
        ds.setCommandText(S("SELECT ID, Name FROM t_people ORDER BY ID"));
        ds.setUpdateMode(UpdateMode::Cached);
        // Names the table that changes are written to and the key column that finds a row there.
        ds.setUpdateTable(S("t_people"), S("ID"));
        ds.open();
    }
};

TEST_F(DatasetDb, OpensWithTypedFields)
{
    Dataset ds;
    ds.setCommandText(S("SELECT * FROM t_people ORDER BY ID"));
    ds.open();
    // The checks below read fields of both rows, so the test stops here if they are missing.
    ASSERT_EQ(ds.recordCount(), 2);
    const struct {
        const char* name;
        FieldType type;
    } types[] = {{"ID", FieldType::Integer},     {"Name", FieldType::String},  {"Notiz", FieldType::Memo},
                 {"Betrag", FieldType::Bcd},     {"Tag", FieldType::Date},     {"Stempel", FieldType::DateTime},
                 {"Gross", FieldType::LargeInt}, {"Klein", FieldType::Integer}};
    for (const auto& t : types)
        EXPECT_EQ(ds.fieldByName(S(t.name)).dataType(), t.type) << t.name;
    // The width comes from the VARCHAR(30) of the column.
    EXPECT_EQ(ds.fieldByName(S("Name")).size(), 30);
    EXPECT_EQ(ds.fieldByName(S("Gross")).asLargeInt(), 5000000000LL);
    // The display form uses the decimal comma and keeps both places.
    EXPECT_EQ(ds.fieldByName(S("Betrag")).displayText(), S("12,50"));
    ds.next();
    EXPECT_TRUE(ds.fieldByName(S("Notiz")).isNull());
    EXPECT_TRUE(ds.fieldByName(S("Tag")).isNull());
    ds.close();
    EXPECT_EQ(ds.fieldCount(), 0); // columns come and go with the statement

    // A time field takes a TIME column, which the server hands over as text.
    Dataset times;
    // The field is declared in code before the statement runs, so its type decides how the
    // server's value is converted.
    times.addField(S("Ende"), FieldType::Time);
    times.setCommandText(S("SELECT CAST('17:45:10' AS TIME) Ende"));
    times.open();
    EXPECT_EQ(times.fieldByName(S("Ende")).asTime(), QTime(17, 45, 10));
}

// A pick list linked before its statement runs gets its columns with the rows: the open list
// shows the texts, not an empty strip over the keys.
TEST_F(DatasetDb, APickListReadAfterTheLinkDropsDownItsTexts)
{
    // A one-row dataset in memory takes the picked key, apart from the table that supplies the
    // list.
    Dataset row;
    row.addField(S("ID"), FieldType::Integer);
    row.createDataSet();
    row.append();
    row.fieldByName(S("ID")).setValue(2);
    row.post();
    Dataset people;
    DatasetModel list(&people);
    // The columns are named while the dataset is still closed and has no fields; they have to be
    // found when open() brings them.
    list.setColumns({S("ID"), S("Name")});
    QComboBox box;
    FieldLink link(&box, &row, S("ID"));
    link.setListSource(&list, 0, 1);
    box.show();

    people.setCommandText(S("SELECT ID, Name FROM t_people ORDER BY ID"));
    people.open();
    const DropDownRows opened = OpenDropDown(&box);
    ASSERT_TRUE(opened.opened);
    EXPECT_EQ(opened.rows, (QStringList{S("Zander"), S("Müller")}));
    EXPECT_EQ(opened.shownRows, 2);
    // The record holds key 2, so its text appears although the list arrived after the link.
    EXPECT_EQ(box.currentText(), S("Müller"));

    // Read again under another statement: still the texts, and a click on one picks its key.
    people.close();
    people.setCommandText(S("SELECT ID, Name FROM t_people ORDER BY Name"));
    people.open();
    EXPECT_EQ(OpenDropDown(&box).rows, (QStringList{S("Müller"), S("Zander")}));
    // In the new order Zander is the second entry, and its key is 1. The field therefore cannot
    // have been filled from the position in the list.
    ASSERT_TRUE(PickFromDropDown(&box, S("Zander")));
    EXPECT_EQ(row.fieldByName(S("ID")).asInteger(), 1);
}

TEST_F(DatasetDb, CalculatedFieldsOfAStatementSeeAnOpenDataset)
{
    Dataset ds;
    ds.addField(S("Gross"), FieldType::String, 30, FieldKind::Calculated);
    // The hook runs while open() is still reading rows. Were active() false at that time, Gross
    // would stay empty without any error, and the check at the end would fail.
    ds.OnCalcFields = [](Dataset& d) {
        // Routines shared with edited records refuse a closed dataset.
        if (d.active())
            d.fieldByName(S("Gross")).setValue(d.fieldByName(S("Name")).asString().toUpper());
    };
    ds.setCommandText(S("SELECT ID, Name FROM t_people ORDER BY ID"));
    ds.open();
    EXPECT_EQ(ds.fieldByName(S("Gross")).asString(), S("ZANDER"));
}

TEST_F(DatasetDb, ImmediateWriteBackWritesNullsAndChecksTheRowStillExists)
{
    Dataset ds;
    ds.setCommandText(S("SELECT * FROM t_people ORDER BY ID"));
    // No update mode is set, so each post or deletion below goes to the server by itself.
    ds.setUpdateTable(S("t_people"), S("ID"));
    ds.open();
    ds.append();
    ds.fieldByName(S("ID")).setValue(3);
    // Quote and backslash have to reach the table unchanged, which breaks if the value is pasted
    // unescaped into the statement.
    ds.fieldByName(S("Name")).setValue(S("O\"Neil\\"));
    ds.post();
    EXPECT_EQ(db().scalar(S("SELECT Name FROM t_people WHERE ID=3")).toString(), S("O\"Neil\\"));
    EXPECT_TRUE(db().scalar(S("SELECT Klein FROM t_people WHERE ID=3")).isNull()); // NULL stays NULL

    ds.first();
    ds.edit();
    ds.fieldByName(S("Betrag")).clear();
    // The row is searched with the old key 1 and receives the new key 10; searching with 10 would
    // find nothing.
    ds.fieldByName(S("ID")).setValue(10); // key changes are found by the old key
    ds.post();
    EXPECT_TRUE(db().scalar(S("SELECT Betrag FROM t_people WHERE ID=10")).isNull());

    // Another workstation deleted the row meanwhile: the post fails and the edit goes on.
    ds.locate(S("ID"), 2);
    // Deleted past the dataset, which still shows the row and lets it be edited.
    db().execute(S("DELETE FROM t_people WHERE ID=2"));
    ds.edit();
    ds.fieldByName(S("Name")).setValue(S("Neu"));
    EXPECT_THROW(ds.post(), DataError);
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    // Ends the failed edit. Without this the locate() below would move off the row and try the
    // same post again.
    ds.cancel();

    ds.locate(S("ID"), 3);
    ds.deleteRecord();
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM t_people WHERE ID=3")).toInt(), 0);
}

TEST_F(DatasetDb, CachedUpdatesAreWrittenAllOrNothing)
{
    Dataset ds;
    openCachedPeople(ds);
    // The first change is valid by itself, so the test can show that it is taken back together
    // with the second.
    ds.first();
    ds.edit();
    ds.fieldByName(S("Name")).setValue(S("Geändert"));
    ds.post();
    ds.append();
    ds.fieldByName(S("ID")).setValue(2); // collides with an existing row
    ds.fieldByName(S("Name")).setValue(S("Doppelt"));
    ds.post();
    // The new ID 2 violates the primary key, and the error comes when the changes are applied, not
    // at the post.
    EXPECT_THROW(ds.applyUpdates(), DbError);
    // The server still has the old name, although the update of row 1 was not the one that failed.
    EXPECT_EQ(db().scalar(S("SELECT Name FROM t_people WHERE ID=1")).toString(), S("Zander"));
    EXPECT_EQ(ds.changeCount(), 2); // nothing lost, the user can mend and retry

    ds.last();
    // Corrects the key on the pending row itself. It remains an insert, now with ID 4, and both
    // changes can go through.
    ds.edit();
    ds.fieldByName(S("ID")).setValue(4);
    ds.post();
    ds.applyUpdates();
    EXPECT_EQ(ds.changeCount(), 0);
    EXPECT_EQ(db().scalar(S("SELECT Name FROM t_people WHERE ID=1")).toString(), S("Geändert"));
    EXPECT_EQ(db().scalar(S("SELECT Name FROM t_people WHERE ID=4")).toString(), S("Doppelt"));
}

TEST_F(DatasetDb, CachedUpdatesInsideATransactionStayPendingUntilItsCommit)
{
    Dataset ds;
    openCachedPeople(ds);
    // After open() the cursor is on row 1. The test collects an update of that row and a deletion
    // of row 2.
    ds.edit();
    ds.fieldByName(S("Name")).setValue(S("Geändert"));
    ds.post();
    ds.last();
    ds.deleteRecord();

    // A later statement of the same save fails: the rows are rolled back and stay pending.
    {
        // Without commit() the transaction is rolled back when this block ends.
        Transaction tx(db());
        ds.applyUpdates();
        // The statements have run, but the outer transaction can still fail, so the two changes
        // stay in the log.
        EXPECT_EQ(ds.changeCount(), 2);
        // ID 1 exists, so this statement fails and the block ends without a commit.
        EXPECT_THROW(db().execute(S("INSERT INTO t_people (ID, Name) VALUES (1, 'Doppelt')")), DbError);
    }
    EXPECT_EQ(ds.changeCount(), 2);
    EXPECT_EQ(db().scalar(S("SELECT GROUP_CONCAT(Name ORDER BY ID) FROM t_people")).toString(), S("Zander,Müller"));

    // The same save again, and this time the outer transaction commits.
    {
        Transaction tx(db());
        ds.applyUpdates();
        // The commit is what clears the log: the count below falls from 2 to 0, and row 2 is gone
        // from the table.
        tx.commit();
    }
    EXPECT_EQ(ds.changeCount(), 0);
    EXPECT_EQ(db().scalar(S("SELECT GROUP_CONCAT(Name ORDER BY ID) FROM t_people")).toString(), S("Geändert"));
}

TEST_F(DatasetDb, AdoDataSetLinesAndBatchWrites)
{
    TZorvDevADODataSet ds;
    ds.SQL().add(S("SELECT ID, Name"));
    ds.SQL().add(S("FROM t_people ORDER BY ID"));
    // Lines are joined with CR LF, and the last one ends with it too. Code that compares or
    // extends the text has to count on that trailing break.
    EXPECT_EQ(ds.commandText(), S("SELECT ID, Name\r\nFROM t_people ORDER BY ID\r\n"));
    ds.setLockType(LockType::BatchOptimistic);
    ds.setUpdateTable(S("t_people"), S("ID"));
    ds.open();
    ds.edit();
    ds.fieldByName(S("Name")).setValue(S("Sofort"));
    ds.post(); // written with the post itself
    EXPECT_EQ(db().scalar(S("SELECT Name FROM t_people WHERE ID=1")).toString(), S("Sofort"));
    EXPECT_EQ(ds.changeCount(), 0);

    // Line numbers start at 0, so this replaces the second line.
    ds.SQL().setLine(1, S("FROM t_people WHERE ID=2"));
    EXPECT_FALSE(ds.active()); // a changed statement closes the dataset
    ds.open();
    EXPECT_EQ(ds.recordCount(), 1);

    TZorvDevADOCommand command;
    command.CommandLines()->Add(S("UPDATE t_people SET Name='A' WHERE ID=1"));
    command.CommandLines()->Clear();
    // The statement still runs after the clearing and changes one row.
    EXPECT_EQ(command.Execute(), 1); // clearing keeps the previous text
    // The first line added after clearing starts a new text instead of joining the kept one, as
    // the next check shows.
    command.CommandLines()->Add(S("UPDATE t_people SET Name='B' WHERE ID=99"));
    EXPECT_EQ(command.commandText(), S("UPDATE t_people SET Name='B' WHERE ID=99\r\n"));
    // The result is the number of rows affected; no row has ID 99.
    EXPECT_EQ(command.Execute(), 0);
}

TEST_F(DatasetDb, RefreshReturnsToTheSameRecord)
{
    Dataset ds;
    ds.setCommandText(S("SELECT ID, Name FROM t_people ORDER BY Name"));
    ds.setUpdateTable(S("t_people"), S("ID"));
    ds.open();
    // By name the order is Müller, Zander, so ID 1 is the second row.
    ds.locate(S("ID"), 1);
    db().execute(S("INSERT INTO t_people (ID, Name) VALUES (5, 'Aaron')"));
    // Aaron now sorts first and pushes ID 1 to the third position. The cursor must follow the
    // record, since its old number would lead to Müller.
    ds.refresh();
    EXPECT_EQ(ds.recordCount(), 3);
    EXPECT_EQ(ds.fieldByName(S("ID")).asInteger(), 1);
}

TEST_F(DatasetDb, NewRowsLeaveUnassignedColumnsToTheirDefaults)
{
    // Removes the row an earlier run may have left, because its key would collide with the insert
    // below.
    db().execute(S("DELETE FROM tab_kunden WHERE Kunden_ID='KN00000900'"));
    Dataset ds;
    ds.setCommandText(S("SELECT * FROM tab_kunden WHERE StandortID=1"));
    // The key has two columns, separated by a semicolon.
    ds.setUpdateTable(S("tab_kunden"), S("Kunden_ID;StandortID"));
    ds.open();
    ds.append();
    ds.fieldByName(S("Kunden_ID")).setValue(S("KN00000900"));
    ds.fieldByName(S("StandortID")).setValue(1);
    // The dotless ı is outside Latin-1, so the name also tests that text passes to the server and
    // back as Unicode.
    ds.fieldByName(S("Name_2")).setValue(S("Yılmaz"));
    ds.post();
    const SqlRows rows =
        db().select(S("SELECT Name_1, Name_2, IstAktiv, Geburtsdatum FROM tab_kunden WHERE Kunden_ID='KN00000900'"));
    ASSERT_EQ(rows.rows.size(), 1u);
    // Name_1 and IstAktiv were not assigned and hold an empty text and 1, not NULL. The insert
    // must leave such columns out of the statement, since an explicit NULL would not give the
    // defaults.
    EXPECT_EQ(rows.value(0, S("Name_1")).toString(), QString());
    EXPECT_EQ(rows.value(0, S("Name_2")).toString(), S("Yılmaz"));
    EXPECT_EQ(rows.value(0, S("IstAktiv")).toInt(), 1);
    EXPECT_TRUE(rows.value(0, S("Geburtsdatum")).isNull());
}

TEST_F(DatasetDb, FiltersOfStatementsCompareWithoutCase)
{
    // Case insensitivity is not switched on here. Rows from a statement compare without case by
    // themselves, whereas in the list built in code Ort IN ('bonn') finds nothing until the option
    // is set.
    Dataset ds;
    ds.setCommandText(S("SELECT ID, Name FROM t_people ORDER BY ID"));
    ds.open();
    const struct {
        QString filter;
        QList<int> want;
    } cases[] = {
        {FilterLikeExpr(&ds, S("Name"), S("mül")), {2}},
        {S("Name = 'müller'"), {2}},
        {S("Name LIKE 'z*'"), {1}},
        {S("Name NOT LIKE '%ÜLL%'"), {1}},
        {S("Name IN ('ZANDER', 'x')"), {1}},
    };
    for (const auto& c : cases) {
        ds.setFilterText(c.filter);
        ds.setFiltered(true);
        EXPECT_EQ(ids(ds), c.want) << c.filter.toStdString();
        ds.setFiltered(false);
    }
}

TEST_F(DatasetDb, RefreshRefusesWhileCachedChangesWait)
{
    Dataset ds;
    openCachedPeople(ds);
    // The edit is not posted yet when refresh() is called; it must count as a change that waits.
    ds.edit();
    ds.fieldByName(S("Name")).setValue(S("Zimmer"));
    try {
        ds.refresh();
        FAIL() << "refreshed over a pending change";
    } catch (const DataError& e) {
        // Only a part of the message is compared, so its wording can change around these words.
        EXPECT_TRUE(e.message().contains(S("nicht gespeichert"))) << e.message().toStdString();
    }
    EXPECT_EQ(ds.changeCount(), 1);
    // The refused refresh has not touched the typed value.
    EXPECT_EQ(ds.fieldByName(S("Name")).asString(), S("Zimmer"));

    ds.applyUpdates();
    // Changed past the dataset. With nothing pending any more, refresh() succeeds and brings this
    // value in.
    db().execute(S("UPDATE t_people SET Name='Zeller' WHERE ID=1"));
    ds.refresh();
    EXPECT_EQ(ds.fieldByName(S("Name")).asString(), S("Zeller"));
}

TEST_F(DatasetDb, HooksFireInTheOrderScreensRelyOn)
{
    Dataset ds;
    // No ID is above 100, so the first opening finds no rows and must fire no scroll hooks.
    ds.setCommandText(S("SELECT ID, Name FROM t_people WHERE ID > 100"));
    ds.setUpdateTable(S("t_people"), S("ID"));
    QStringList events;
    // Makes a hook that notes its own name. The pointer to the literal is copied into the hook,
    // while the list is shared by reference.
    const auto log = [&events](const char* name) { return [&events, name](Dataset&) { events << S(name); }; };
    ds.BeforeOpen = log("BeforeOpen");
    ds.AfterOpen = log("AfterOpen");
    ds.BeforeClose = log("BeforeClose");
    ds.AfterClose = log("AfterClose");
    ds.BeforeScroll = log("BeforeScroll");
    ds.AfterScroll = log("AfterScroll");
    ds.BeforeInsert = log("BeforeInsert");
    ds.AfterInsert = log("AfterInsert");
    ds.BeforeEdit = log("BeforeEdit");
    ds.AfterEdit = log("AfterEdit");
    ds.BeforePost = log("BeforePost");
    ds.AfterPost = log("AfterPost");
    ds.BeforeCancel = log("BeforeCancel");
    ds.AfterCancel = log("AfterCancel");
    ds.BeforeDelete = log("BeforeDelete");
    ds.AfterDelete = log("AfterDelete");
    bool refuseNewRecord = false;
    // Notes the call first and aborts afterwards, so a refused record still leaves OnNewRecord in
    // the list.
    ds.OnNewRecord = [&](Dataset&) {
        events << S("OnNewRecord");
        if (refuseNewRecord)
            Abort();
    };

    // The steps run in this order on one dataset, and each starts from the cursor, state and rows
    // the previous one left. A step cannot be moved or removed without checking those after it.
    const struct {
        const char* step;
        std::function<void()> run;
        const char* events;
        int recordCount;
        DatasetState state;
    } steps[] = {
        {"open without rows", [&] { ds.open(); }, "BeforeOpen, AfterOpen", 0, DatasetState::Browse},
        {"close", [&] { ds.close(); }, "BeforeClose, AfterClose", 0, DatasetState::Inactive},
        {"open",
         [&] {
             // The dataset was closed by the step before, so the new statement takes effect with
             // open(), now with two rows and therefore a scroll.
             ds.setCommandText(S("SELECT ID, Name FROM t_people ORDER BY ID"));
             ds.open();
         },
         "BeforeOpen, AfterOpen, AfterScroll", 2, DatasetState::Browse},
        {"next", [&] { ds.next(); }, "BeforeScroll, AfterScroll", 2, DatasetState::Browse},
        {"insert", [&] { ds.insert(); }, "BeforeInsert, BeforeScroll, OnNewRecord, AfterInsert, AfterScroll", 3,
         DatasetState::Insert},
        {"leave the new row nobody filled in", [&] { ds.prior(); },
         "BeforeCancel, AfterCancel, BeforeScroll, AfterScroll", 2, DatasetState::Browse},
        {"edit", [&] { ds.edit(); }, "BeforeEdit, AfterEdit", 2, DatasetState::Edit},
        {"first() on the unchanged edited row", [&] { ds.first(); }, "BeforeCancel, AfterCancel", 2,
         DatasetState::Browse},
        {"setRecNo() on the changed edited row",
         [&] {
             ds.edit();
             ds.fieldByName(S("Name")).setValue(S("Zoller"));
             // Going to the row it is already on still ends the edit: a changed record is posted,
             // an unchanged one cancelled as in the step before. Neither fires scroll hooks.
             ds.setRecNo(ds.recNo());
             EXPECT_EQ(db().scalar(S("SELECT Name FROM t_people WHERE ID=1")).toString(), S("Zoller"));
         },
         "BeforeEdit, AfterEdit, BeforePost, AfterPost", 2, DatasetState::Browse},
        {"cancel",
         [&] {
             ds.edit();
             ds.cancel();
         },
         "BeforeEdit, AfterEdit, BeforeCancel, AfterCancel", 2, DatasetState::Browse},
        {"a new record that cannot be set up",
         [&] {
             // The flag is on for this one append(). The new row is dropped again, the count stays
             // at 2, and the hooks after the insert do not fire.
             refuseNewRecord = true;
             EXPECT_THROW(ds.append(), AbortOperation);
             refuseNewRecord = false;
         },
         "BeforeInsert, BeforeScroll, OnNewRecord", 2, DatasetState::Browse},
        {"delete", [&] { ds.deleteRecord(); }, "BeforeDelete, BeforeScroll, AfterDelete, AfterScroll", 1,
         DatasetState::Browse},
    };
    for (const auto& step : steps) {
        // The list is shared by the steps, so it must be empty before the next one runs.
        events.clear();
        step.run();
        EXPECT_EQ(events.join(S(", ")).toStdString(), step.events) << step.step;
        EXPECT_EQ(ds.recordCount(), step.recordCount) << step.step;
        EXPECT_EQ(ds.state(), step.state) << step.step;
    }
    // Of the two rows one was deleted; neither the abandoned nor the refused new row reached the
    // server.
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM t_people")).toInt(), 1);
}

TEST_F(DatasetDb, TextEditorsKeepToTheWidthOfTheirColumns)
{
    // Three kinds of width: a short text, a long one edited in a memo, and TEXT without a limit
    // for the editor.
    db().execute(S("CREATE TABLE IF NOT EXISTS t_texts (ID INT PRIMARY KEY, Code VARCHAR(20) NULL, "
                   "Diagnose VARCHAR(500) NULL, Notiz TEXT NULL)"));
    db().execute(S("DELETE FROM t_texts"));
    db().execute(S("INSERT INTO t_texts (ID) VALUES (1)"));
    Dataset ds;
    ds.setCommandText(S("SELECT * FROM t_texts"));
    ds.setUpdateTable(S("t_texts"), S("ID"));
    QLineEdit code;
    QLineEdit narrow; // a limit of the form's own stays
    narrow.setMaxLength(8);
    QLineEdit notiz;
    QPlainTextEdit diagnose;
    // The links are made while the dataset is closed, so the column widths reach the editors with
    // open().
    FieldLink codeLink(&code, &ds, S("Code"));
    FieldLink narrowLink(&narrow, &ds, S("Code"));
    FieldLink notizLink(&notiz, &ds, S("Notiz"));
    FieldLink diagnoseLink(&diagnose, &ds, S("Diagnose"));
    ds.open();
    EXPECT_EQ(code.maxLength(), 20);
    // The column would allow 20, but the smaller limit is not widened.
    EXPECT_EQ(narrow.maxLength(), 8);
    EXPECT_EQ(notiz.maxLength(), QLineEdit().maxLength()); // TEXT: no width

    // Of 25 typed characters the editor takes 20, so the post below cannot exceed the column.
    TypeText(&code, QString(25, u'A'));
    EXPECT_EQ(code.text(), QString(20, u'A'));
    ds.post();
    EXPECT_EQ(db().scalar(S("SELECT Code FROM t_texts")).toString(), QString(20, u'A'));

    // A memo longer than its column is refused before the write, and keeps its text.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two UTF-16 units
    // The emoji case has 500 characters but 501 UTF-16 units, so counting with QString::size()
    // would refuse a text that fits.
    const struct {
        const char* name;
        QString text;
        const char* refusal;
    } memos[] = {
        {"at the limit", QString(500, u'x'), nullptr},
        {"an emoji counts once", QString(499, u'y') + emoji, nullptr},
        {"one too many", QString(501, u'z'),
         "Der Text im Feld „Diagnose“ ist zu lang: höchstens 500 Zeichen (jetzt 501)."},
    };
    for (const auto& memo : memos) {
        // Read before the change, so that a refused text can be compared with what the table held
        // until then.
        const QString stored = db().scalar(S("SELECT Diagnose FROM t_texts")).toString();
        diagnose.setPlainText(memo.text);
        QString message;
        try {
            ds.post();
        } catch (const DataError& e) {
            message = e.message();
        }
        // An accepted text leaves the message empty, so one comparison covers both outcomes.
        EXPECT_EQ(message, memo.refusal ? S(memo.refusal) : QString()) << memo.name;
        EXPECT_EQ(diagnose.toPlainText(), memo.text) << memo.name;
        EXPECT_EQ(db().scalar(S("SELECT Diagnose FROM t_texts")).toString(), memo.refusal ? stored : memo.text)
            << memo.name;
        if (memo.refusal) {
            EXPECT_EQ(ds.state(), DatasetState::Edit) << memo.name;
            // The refused text is still in an open edit, which has to end before the test goes on.
            ds.cancel();
        }
    }

    // Text the program sets past the editors: the server's refusal arrives in German.
    ds.edit();
    // The program's own assignment of 21 characters is accepted by the field, so the refusal comes
    // as a DbError from the server, not as the DataError of the memo check.
    ds.fieldByName(S("Code")).setValue(QString(21, u'B'));
    try {
        ds.post();
        ADD_FAILURE() << "text longer than its column was written";
    } catch (const DbError& e) {
        EXPECT_EQ(e.nativeCode(), kServerDataTooLong);
        EXPECT_EQ(e.message(), S("Der Text im Feld „Code“ ist zu lang und kann so nicht gespeichert werden."));
    }
}
