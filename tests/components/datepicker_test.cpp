/*
 * Tests a date picker bound to a dataset field, in both directions: what the field holds must show
 * in the box, and picked, typed or deleted dates must reach the field. Most tests fill a one-field
 * dataset with makeDataset(), attach a picker with bind(), act on it, and compare field, text and
 * dataset state. Their "now" is a constant, and message boxes are recorded and answered by the
 * preset dialogs. The last two tests use the plain picker to check where its default time comes
 * from.
 */
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

#include "components/calendar/db_date_time_picker.h"
#include "data/core/db_connection.h"
#include "data/dataset/dataset.h"
#include "support/drop_downs.h"
#include "support/preset_dialogs.h"
#include "support/server_clock.h"
#include "support/test_database.h"

namespace {

// Several tests spell this moment out as text, such as "10.03.2026 09:15", so a change here has to
// be made there too.
const QDateTime pickerNow(QDate(2026, 3, 10), QTime(9, 15));

// The server's "now" stands still in these tests.
class FixedPicker : public TZorvDevDbDateTimePicker {
public:
    // Takes the place of the time source lookup, so these tests need no connection.
    QDateTime DefaultDateTime() const override { return pickerNow; }
};

class DatePickerTest : public ::testing::Test {
protected:
    // Adds one posted record per value and ends on the first. An invalid QVariant leaves the field
    // unset, which makes a NULL record. Call it before bind(), which expects the field to exist.
    void makeDataset(FieldType type, const QVariantList& values)
    {
        dataset.addField(QStringLiteral("Datum"), type, type == FieldType::String ? 20 : 0);
        dataset.createDataSet();
        for (const QVariant& v : values) {
            dataset.append();
            if (v.isValid())
                dataset.fieldByName(QStringLiteral("Datum")).setValue(v);
            dataset.post();
        }
        dataset.first();
    }

    void bind(const QString& format = QStringLiteral("dd.MM.yyyy"))
    {
        picker = std::make_unique<FixedPicker>();
        picker->SetFormat(format);
        picker->SetDataSource(&dataset);
        picker->SetDataField(QStringLiteral("Datum"));
        picker->show();
        // Connected last, so that changes counts what the test does and not signals raised while
        // binding and showing.
        QObject::connect(picker.get(), &TZorvDevDbDateTimePicker::OnChange, [this] { ++changes; });
    }

    Field& field() const { return dataset.fieldByName(QStringLiteral("Datum")); }
    void ctrl(Qt::Key key) { QTest::keyClick(picker.get(), key, Qt::ControlModifier); }

    PresetDialogs dialogs;
    Dataset dataset;
    // Declared after the dataset and therefore destroyed before it, so the picker never outlives
    // the data it points to.
    std::unique_ptr<FixedPicker> picker;
    int changes = 0;
};

TEST_F(DatePickerTest, NullFieldShowsAnEmptyBoxStandingAtNow)
{
    makeDataset(FieldType::DateTime, {QVariant()});
    bind();
    EXPECT_TRUE(picker->IsEmptyDate());
    EXPECT_EQ(picker->text(), QString());
    EXPECT_EQ(picker->dateTime(), pickerNow); // the calendar opens at today

    // Picking a date (as the drop-down calendar does) fills the field at once.
    picker->setDateTime(QDateTime(QDate(2024, 6, 1), QTime(10, 0)));
    EXPECT_FALSE(picker->IsEmptyDate());
    // No test code called edit(): the picker itself moved the browsing dataset into Edit, and the
    // value is in the field before a post.
    EXPECT_EQ(dataset.state(), DatasetState::Edit);
    EXPECT_EQ(field().value().toDateTime(), QDateTime(QDate(2024, 6, 1), QTime(10, 0)));
    EXPECT_EQ(picker->text(), QStringLiteral("01.06.2024"));
    EXPECT_EQ(changes, 1);
}

// The calendar of an empty picker opens at today; a click on that day takes it like any other.
TEST_F(DatePickerTest, AClickOnTheDayTheCalendarOpensAtFillsAnEmptyField)
{
    makeDataset(FieldType::Date, {QVariant()});
    bind();
    ASSERT_TRUE(PickShownDay(picker.get()));
    EXPECT_FALSE(picker->IsEmptyDate());
    EXPECT_EQ(dataset.state(), DatasetState::Edit);
    EXPECT_EQ(field().asDate(), pickerNow.date());
    EXPECT_EQ(picker->text(), QStringLiteral("10.03.2026"));
    EXPECT_EQ(changes, 1);
    // A filled picker takes the same day without another change.
    ASSERT_TRUE(PickShownDay(picker.get()));
    EXPECT_EQ(changes, 1);
}

// 30.12.1899 at midnight is the zero of the Delphi date-time count and stands for no date. One
// minute later is a real value, and a time field at 00:00 is a real time. The string row shows
// that the rule also holds for text that reads as the zero date.
TEST_F(DatePickerTest, MidnightIsADateButTheZeroDateTimeIsEmpty)
{
    const struct {
        FieldType type;
        QVariant value;
        const char* format;
        const char* text; // nullptr: the empty box
    } cases[] = {
        {FieldType::DateTime, QDateTime(QDate(2024, 3, 5), QTime(0, 0)), "dd.MM.yyyy", "05.03.2024"},
        {FieldType::Date, QDate(2024, 3, 5), "dd.MM.yyyy", "05.03.2024"},
        {FieldType::Time, QTime(0, 0), "HH:mm", "00:00"},
        {FieldType::DateTime, QDateTime(QDate(1899, 12, 30), QTime(0, 1)), "dd.MM.yyyy HH:mm", "30.12.1899 00:01"},
        {FieldType::DateTime, QDateTime(QDate(1899, 12, 30), QTime(0, 0)), "dd.MM.yyyy HH:mm", nullptr},
        {FieldType::Date, QDate(1899, 12, 30), "dd.MM.yyyy", nullptr},
        {FieldType::String, QStringLiteral("30.12.1899"), "dd.MM.yyyy", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        // Each row needs its own dataset and picker because the field type changes; the fixture's
        // members stay unused here.
        Dataset ds;
        ds.addField(QStringLiteral("Datum"), c.type, c.type == FieldType::String ? 20 : 0);
        ds.createDataSet();
        ds.append();
        ds.fieldByName(QStringLiteral("Datum")).setValue(c.value);
        ds.post();

        FixedPicker p;
        p.SetFormat(QString::fromLatin1(c.format));
        p.SetDataSource(&ds);
        p.SetDataField(QStringLiteral("Datum"));
        p.show();
        if (!c.text) {
            // Shown like NULL: an empty box standing at now, and leaving it writes NULL.
            EXPECT_TRUE(p.IsEmptyDate());
            EXPECT_EQ(p.text(), QString());
            EXPECT_EQ(p.dateTime(), pickerNow);
            // Until this point the field still holds the zero date; UpdateData() is what turns it
            // into NULL.
            ds.edit();
            p.UpdateData();
            ds.post();
            EXPECT_TRUE(ds.fieldByName(QStringLiteral("Datum")).isNull());
            continue;
        }
        EXPECT_FALSE(p.IsEmptyDate());
        EXPECT_EQ(p.text(), QString::fromLatin1(c.text));

        // Entering, an arrow key (marks the field modified) and a post write the value back, not NULL.
        QTest::keyClick(&p, Qt::Key_Left);
        ASSERT_EQ(ds.state(), DatasetState::Edit);
        ds.post();
        // The expected value goes through the field's own conversion, so both sides are compared
        // in the type the field stores.
        EXPECT_EQ(ds.fieldByName(QStringLiteral("Datum")).value(),
                  ds.fieldByName(QStringLiteral("Datum")).convert(c.value));
        EXPECT_FALSE(ds.fieldByName(QStringLiteral("Datum")).isNull());
    }
}

TEST_F(DatePickerTest, CtrlDeleteAsksAndClearsOnYes)
{
    const QDateTime value(QDate(2024, 3, 5), QTime(8, 0));
    makeDataset(FieldType::DateTime, {value});
    bind();

    // The answer has to be set before the key press, because the question is asked and answered
    // within it.
    dialogs.answer(DlgButton::No);
    ctrl(Qt::Key_Delete);
    // Fatal on purpose: the lines below read the first entry.
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Datum löschen?"));
    EXPECT_EQ(dialogs.shown()[0].buttons, DlgButton::Yes | DlgButton::No);
    EXPECT_EQ(field().value().toDateTime(), value);
    EXPECT_FALSE(picker->IsEmptyDate());

    dialogs.answer(DlgButton::Yes);
    ctrl(Qt::Key_Delete);
    EXPECT_TRUE(field().isNull()); // written at once, before any post
    EXPECT_TRUE(picker->IsEmptyDate());
    EXPECT_EQ(picker->text(), QString());
    // The post must not write a date still held by the picker back over the NULL.
    dataset.post();
    EXPECT_TRUE(field().isNull());
}

TEST_F(DatePickerTest, CtrlDeleteWithoutQuestionOrWhenNotAllowed)
{
    const QDate value(2024, 3, 5);
    makeDataset(FieldType::Date, {value});
    bind();
    picker->SetConfirmDelete(false);
    ctrl(Qt::Key_Delete);
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_TRUE(field().isNull());
    // Drops the unposted NULL, so the second half starts from the stored date again.
    dataset.cancel();
    EXPECT_EQ(field().value().toDate(), value);
    EXPECT_FALSE(picker->IsEmptyDate()); // cancel shows the field again

    const QString message = QStringLiteral("Das Datum \"Teilnahme ab\" darf nicht leer sein...");
    picker->SetNullAllowed(false);
    picker->SetNullNotAllowedMsg(message);
    ctrl(Qt::Key_Delete);
    // The question is still switched off from above, so the one dialog recorded is the refusal.
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].type, DlgType::Error);
    EXPECT_EQ(dialogs.shown()[0].text, message);
    EXPECT_EQ(field().value().toDate(), value);
    EXPECT_FALSE(picker->IsEmptyDate());
}

TEST_F(DatePickerTest, CtrlInsertAndTypingFillAnEmptyField)
{
    // Two NULL records: Ctrl+Insert fills the first, typing the second.
    makeDataset(FieldType::DateTime, {QVariant(), QVariant()});
    bind(QStringLiteral("dd.MM.yyyy HH:mm"));
    ctrl(Qt::Key_Insert);
    EXPECT_EQ(field().value().toDateTime(), pickerNow);
    EXPECT_FALSE(picker->IsEmptyDate());
    EXPECT_EQ(picker->text(), QStringLiteral("10.03.2026 09:15"));
    dataset.post();

    // A date typed into the empty box fills the field once it is taken whole, with the time
    // the box stood at.
    dataset.next();
    ASSERT_TRUE(picker->IsEmptyDate());
    QTest::keyClicks(picker.get(), QStringLiteral("15.03.2026"));
    // Typing alone leaves the field untouched; Return is what takes the date over.
    EXPECT_TRUE(field().isNull());
    QTest::keyClick(picker.get(), Qt::Key_Return);
    EXPECT_EQ(field().value().toDateTime(), QDateTime(QDate(2026, 3, 15), pickerNow.time()));
    EXPECT_FALSE(picker->IsEmptyDate());
    EXPECT_EQ(picker->text(), QStringLiteral("15.03.2026 09:15"));
}

// A string field stores the date as text in the picker's format, so setting 6 March 2024 writes
// "06.03.2024". Text that cannot be read in that format shows as empty.
TEST_F(DatePickerTest, TextFieldIsWrittenAndReadInTheFormat)
{
    makeDataset(FieldType::String, {QStringLiteral("05.03.2024"), QStringLiteral("irgendwann")});
    bind();
    EXPECT_EQ(picker->date(), QDate(2024, 3, 5));
    picker->setDate(QDate(2024, 3, 6));
    EXPECT_EQ(field().value().toString(), QStringLiteral("06.03.2024"));
    dataset.post();

    dataset.next();
    EXPECT_TRUE(picker->IsEmptyDate()); // text that reads as no date
}

TEST_F(DatePickerTest, ReadOnlyDatasetRefusesChanges)
{
    const QDate value(2024, 3, 5);
    makeDataset(FieldType::Date, {value});
    // Set after the records are in, since makeDataset() has to append and post them.
    dataset.setReadOnly(true);
    bind();
    picker->setDate(QDate(2025, 1, 1));
    EXPECT_EQ(field().value().toDate(), value);
    // The refused date must not stay in the box either; the picker goes back to the field's value.
    EXPECT_EQ(picker->date(), value);
    // With a Yes standing ready, a question asked by mistake would go on to delete, and the checks
    // below would notice.
    dialogs.answer(DlgButton::Yes);
    ctrl(Qt::Key_Delete);
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_FALSE(field().isNull());
}

TEST_F(DatePickerTest, EmptyBrowsingDatasetKeepsTheFirstDate)
{
    makeDataset(FieldType::Date, {});
    bind();
    // There is no record to edit, so setting the date has to start an insert and must survive the
    // move to the new record.
    picker->setDate(QDate(2024, 7, 8));
    EXPECT_EQ(dataset.state(), DatasetState::Insert);
    EXPECT_EQ(field().value().toDate(), QDate(2024, 7, 8));
}

TEST_F(DatePickerTest, FollowsTheCurrentRecord)
{
    // The NULL between two dates checks both changes: the old date must disappear, and the empty
    // state must not stick to the next record.
    makeDataset(FieldType::Date, {QDate(2024, 1, 2), QVariant(), QDate(2025, 2, 3)});
    bind();
    EXPECT_EQ(picker->date(), QDate(2024, 1, 2));
    dataset.next();
    EXPECT_TRUE(picker->IsEmptyDate());
    dataset.next();
    EXPECT_EQ(picker->date(), QDate(2025, 2, 3));
}

TEST(DatePickerDefault, ClosedConnectionAnswersTheWorkstationClock)
{
    Dataset ds;
    DbConnection closed(QStringLiteral("picker-closed"));
    ds.setConnection(&closed);
    TZorvDevDbDateTimePicker picker;
    // The source answers 2001, so a result close to the present proves that it was not used while
    // the connection is closed.
    picker.SetTimeSource([] { return QDateTime(QDate(2001, 1, 1), QTime(0, 0)); });
    picker.SetDataSource(&ds);
    const QDateTime answer = picker.DefaultDateTime();
    // The clock is read twice, once by the picker and once here, hence a tolerance of a minute
    // instead of equality.
    EXPECT_LT(qAbs(answer.secsTo(QDateTime::currentDateTime())), 60);

    // A picker without a data source has no connection to ask and must behave the same way.
    TZorvDevDbDateTimePicker unbound;
    unbound.SetTimeSource([] { return QDateTime(QDate(2001, 1, 1), QTime(0, 0)); });
    EXPECT_LT(qAbs(unbound.DefaultDateTime().secsTo(QDateTime::currentDateTime())), 60);
}

class DatePickerServerTime : public DbTest {};

TEST_F(DatePickerServerTime, OpenConnectionAnswersTheServerClock)
{
    // A fixed moment, so that the equality checks below cannot be met by the workstation's running
    // clock.
    const QDateTime serverNow(QDate(2030, 7, 1), QTime(12, 0));
    SetServerClock(db(), serverNow);
    Dataset ds;
    ds.setConnection(&db());
    ds.addField(QStringLiteral("Datum"), FieldType::Date);
    ds.createDataSet();

    TZorvDevDbDateTimePicker picker;
    // Set before the field is bound, so that the empty box can take its standing time from it. The
    // query runs on DbConnection::main() while the clock was set through db(), so both must see
    // the same server time.
    picker.SetTimeSource([] { return DbConnection::main()->scalar(QStringLiteral("SELECT NOW()")).toDateTime(); });
    picker.SetDataSource(&ds);
    picker.SetDataField(QStringLiteral("Datum"));
    EXPECT_EQ(picker.DefaultDateTime(), serverNow);
    EXPECT_EQ(picker.dateTime(), serverNow); // the empty box stands at the server's now

    // A failing clock falls back to the workstation.
    picker.SetTimeSource([]() -> QDateTime { throw DbError(QStringLiteral("weg"), 2006); });
    EXPECT_LT(qAbs(picker.DefaultDateTime().secsTo(QDateTime::currentDateTime())), 60);
    SetServerClock(db(), QDateTime());
}

} // namespace
