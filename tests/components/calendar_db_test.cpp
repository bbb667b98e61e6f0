/*
 * Drives a month calendar bound to one dataset field and checks both directions: clicks write the
 * field, while record changes, cancels and refused values bring the calendar back to what the
 * field holds. A test builds the one-field dataset, may put it into an edit state, and then binds
 * the calendar, which attaches the field before the signals are recorded. From there clicks go to
 * real widgets, and the checks read the field, the dataset state and the event names. The clock is
 * fixed, so today is 10 March 2026.
 */
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

#include "colour_value.h"
#include "components/calendar/calendar_clock.h"
#include "components/calendar/db_month_calendar.h"
#include "data/core/db_error.h"
#include "data/dataset/dataset.h"
#include "support/preset_dialogs.h"

namespace {

const QDateTime dbCalendarNow(QDate(2026, 3, 10), QTime(9, 0));
// Lies in another month than the clock's date and has a time other than midnight, so a lost time
// or a fall back to today shows up.
const QDateTime stored(QDate(2011, 5, 12), QTime(14, 30));

class DbMonthCalendarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetCalendarClock([] { return dbCalendarNow; });
    }
    void TearDown() override
    {
        // The calendar goes first, while the fixed clock is still installed and the dataset it
        // points to still exists.
        calendar.reset();
        SetCalendarClock({});
    }

    // One field "Termin" with the given rows, positioned on the first.
    void makeDataset(FieldType type, const QVariantList& values)
    {
        dataset.addField(QStringLiteral("Termin"), type, type == FieldType::String ? 20 : 0);
        dataset.createDataSet();
        for (const QVariant& v : values) {
            dataset.append();
            if (v.isValid())
                dataset.fieldByName(QStringLiteral("Termin")).setValue(v);
            dataset.post();
        }
        dataset.first();
    }

    void bind()
    {
        calendar = std::make_unique<TZorvDevDBMonthCalendar>();
        calendar->show();
        calendar->SetDataSource(&dataset);
        calendar->SetDataField(QStringLiteral("Termin"));
        // Connected only after the field is attached, so events from the first display of the
        // value are not recorded and a test can compare the whole list from its own first click.
        QObject::connect(calendar.get(), &TZorvDevDBMonthCalendar::OnChange, [this] { events << "Change"; });
        QObject::connect(calendar.get(), &TZorvDevDBMonthCalendar::OnItemClick, [this] { events << "Item"; });
    }

    QVariant value() const { return dataset.fieldByName(QStringLiteral("Termin")).value(); }
    void clickDay(int day) { QTest::mouseClick(calendar->dayItem(day), Qt::LeftButton); }

    PresetDialogs dialogs;
    Dataset dataset;
    std::unique_ptr<TZorvDevDBMonthCalendar> calendar;
    QStringList events;
};

TEST_F(DbMonthCalendarTest, DayClickWritesTheDateAndKeepsTheTime)
{
    makeDataset(FieldType::DateTime, {stored});
    dataset.edit();
    bind();
    EXPECT_EQ(calendar->CalDate(), QDate(2011, 5, 12));
    EXPECT_TRUE(calendar->dayItem(12)->IsCalDate());

    clickDay(20);
    EXPECT_EQ(value().toDateTime(), QDateTime(QDate(2011, 5, 20), QTime(14, 30)));
    EXPECT_EQ(events, QStringList({"Change", "Change", "Item"})); // read back, end of the choice, click
    EXPECT_TRUE(calendar->dayItem(20)->IsCalDate());
    dataset.post();
    EXPECT_EQ(value().toDateTime(), QDateTime(QDate(2011, 5, 20), QTime(14, 30)));
}

TEST_F(DbMonthCalendarTest, DrawsTheColoursOfTheMonthCalendar)
{
    makeDataset(FieldType::DateTime, {stored});
    bind();
    const QImage title = calendar->background();
    EXPECT_EQ(title.pixelColor(6, 2), ColourValue(0xFBEBDC)); // May 2011: not today's month
    EXPECT_EQ(title.pixelColor(6, 6), ColourValue(0xE6D0AF));
    EXPECT_EQ(calendar->dayItem(12)->grab().toImage().pixelColor(1, 8), ColourValue(0xDD9B60));

    // The quick change marks today's month in its fixed colour; the colour set has none.
    EXPECT_EQ(calendar->CalendarColors()->QuickNowColor(), QColor(Qt::black));
    // Moves to March 2026, so label 3 of the panel stands for today's month; its fixed colour is
    // expected although QuickNowColor of the colour set is black.
    calendar->SetCalDate(dbCalendarNow.date());
    QTest::mouseClick(calendar.get(), Qt::LeftButton, {}, QPoint(85, 9));
    ASSERT_NE(calendar->quickChange(), nullptr);
    EXPECT_EQ(calendar->quickChange()->label(3)->grab().toImage().pixelColor(0, 0), ColourValue(0xF2ECCC));
}

TEST_F(DbMonthCalendarTest, NullFieldShowsTodayAndTakesTheClickedDayAtMidnight)
{
    makeDataset(FieldType::DateTime, {});
    // With no rows, append opens a new record whose field is null. The calendar shows today
    // instead, and the click on 3 takes March 2026 from that display and midnight for the missing
    // time.
    dataset.append();
    bind();
    EXPECT_EQ(calendar->CalDate(), dbCalendarNow.date());

    clickDay(3);
    EXPECT_EQ(dataset.state(), DatasetState::Insert);
    EXPECT_EQ(value().toDateTime(), QDateTime(QDate(2026, 3, 3), QTime(0, 0)));
}

TEST_F(DbMonthCalendarTest, ClickOnABrowsingDatasetIsKept)
{
    makeDataset(FieldType::DateTime, {stored});
    bind();
    ASSERT_EQ(dataset.state(), DatasetState::Browse);
    clickDay(20);
    EXPECT_EQ(dataset.state(), DatasetState::Edit);
    EXPECT_EQ(value().toDateTime(), QDateTime(QDate(2011, 5, 20), QTime(14, 30)));
    EXPECT_EQ(calendar->CalDate(), QDate(2011, 5, 20));
}

TEST_F(DbMonthCalendarTest, ClickOnAnEmptyBrowsingDatasetFillsTheNewRecord)
{
    makeDataset(FieldType::Date, {});
    bind();
    // The click starts a new record, and a null field on its own shows today, 10 March. The day
    // clicked in April must outlast that step, giving 7 April and not 7 March.
    calendar->SetCalDate(QDate(2026, 4, 1)); // the user paged to April first
    clickDay(7);
    EXPECT_EQ(dataset.state(), DatasetState::Insert);
    EXPECT_EQ(value().toDate(), QDate(2026, 4, 7));
    EXPECT_EQ(calendar->CalDate(), QDate(2026, 4, 7));
}

TEST_F(DbMonthCalendarTest, ReadOnlyDatasetKeepsTheFieldAndShowsItAgain)
{
    makeDataset(FieldType::DateTime, {stored});
    dataset.setReadOnly(true);
    bind();
    // The write is refused and the field is shown again, so the mark returns to 12. Only the last
    // event is checked, which leaves the number of Change events open.
    clickDay(20);
    EXPECT_EQ(value().toDateTime(), stored);
    EXPECT_EQ(dataset.state(), DatasetState::Browse);
    EXPECT_EQ(calendar->CalDate(), stored.date());
    EXPECT_TRUE(calendar->dayItem(12)->IsCalDate());
    EXPECT_FALSE(calendar->dayItem(20)->IsCalDate());
    EXPECT_EQ(events.last(), QStringLiteral("Item"));
}

TEST_F(DbMonthCalendarTest, PagingMovesTheMarkButNotTheField)
{
    makeDataset(FieldType::DateTime, {stored});
    dataset.edit();
    bind();
    // The field keeps 12 May although the dataset is in edit state and could take the new date.
    QTest::mouseClick(calendar->nextButton(), Qt::LeftButton);
    EXPECT_EQ(calendar->CalDate(), QDate(2011, 6, 12));
    EXPECT_TRUE(calendar->dayItem(12)->IsCalDate());
    EXPECT_EQ(events, QStringList({"Change"}));
    EXPECT_EQ(value().toDateTime(), stored);
}

TEST_F(DbMonthCalendarTest, TextFieldGetsTheDateInTheFormat)
{
    makeDataset(FieldType::String, {QStringLiteral("01.02.2020"), QStringLiteral("kein Datum")});
    dataset.edit();
    bind();
    EXPECT_EQ(calendar->Format(), QStringLiteral("dd.mm.yyyy"));
    EXPECT_EQ(calendar->CalDate(), QDate(2020, 2, 1));
    clickDay(15);
    EXPECT_EQ(value().toString(), QStringLiteral("15.02.2020"));

    calendar->SetFormat(QStringLiteral("yyyy-mm-dd"));
    clickDay(16);
    EXPECT_EQ(value().toString(), QStringLiteral("2020-02-16"));

    // post() ends the edit before the move to the second row. For text that cannot be read as a
    // date the calendar shows day zero of the OLE Automation date count.
    dataset.post();
    dataset.next();
    EXPECT_EQ(calendar->CalDate(), QDate(1899, 12, 30)); // text that is no date
}

TEST_F(DbMonthCalendarTest, TodayLinkWritesTodayWithTheFieldsTime)
{
    makeDataset(FieldType::DateTime, {stored});
    dataset.edit();
    bind();
    QTest::mouseClick(calendar->todayLink(), Qt::LeftButton);
    EXPECT_EQ(value().toDateTime(), QDateTime(dbCalendarNow.date(), QTime(14, 30)));
    EXPECT_GE(events.count(QStringLiteral("Change")), 2);
    EXPECT_EQ(calendar->CalDate(), dbCalendarNow.date());
}

TEST_F(DbMonthCalendarTest, FollowsRecordChangesAndCancel)
{
    makeDataset(FieldType::Date, {QDate(2024, 1, 5), QDate(2025, 8, 9)});
    bind();
    dataset.next();
    EXPECT_EQ(calendar->CalDate(), QDate(2025, 8, 9));

    clickDay(20);
    EXPECT_EQ(value().toDate(), QDate(2025, 8, 20));
    dataset.cancel();
    EXPECT_EQ(value().toDate(), QDate(2025, 8, 9));
    EXPECT_EQ(calendar->CalDate(), QDate(2025, 8, 9));

    dataset.first();
    EXPECT_EQ(calendar->CalDate(), QDate(2024, 1, 5));
}

TEST_F(DbMonthCalendarTest, FieldCheckThatRefusesTheDateIsShown)
{
    makeDataset(FieldType::Date, {QDate(2024, 1, 5)});
    // Refuses the 13th of any month by throwing. The exception has to be caught before it passes
    // through Qt's event delivery, which does not support that; the text is then shown, and field
    // and calendar stay on 5 January.
    dataset.fieldByName(QStringLiteral("Termin")).OnValidate = [](Field&, const QVariant& v) {
        if (v.toDate().day() == 13)
            throw DataError(QStringLiteral("Kein Termin am 13."));
    };
    dataset.edit();
    bind();
    clickDay(13);
    EXPECT_TRUE(dialogs.wasShown(QStringLiteral("Kein Termin am 13.")));
    EXPECT_EQ(value().toDate(), QDate(2024, 1, 5));
    EXPECT_EQ(calendar->CalDate(), QDate(2024, 1, 5));
}

} // namespace
