// The plain rules of the course attendance, the diabetes values, the course statistics, the day
// list's course panel and the assignment at a date, as tables of cases.
#include <QAbstractItemModelTester>
#include <QColor>
#include <QFont>

#include <gtest/gtest.h>

#include "attendance/courses/course_attendance_rules.h"
#include "attendance/courses/diabetes_values.h"
#include "attendance/daylist/daylist_courses.h"
#include "attendance/record/assignment_cut.h"
#include "attendance/statistics/course_statistics_pivot.h"
#include "support/qstring_print.h"
#include "support/text.h"

namespace {

// Covers the two derived columns of the attendance list, the remaining units and the state letter.
TEST(CourseAttendanceRules, RemainingUnitsAndLetter)
{
    // The prefix of the number selects the rule. For RR the used units are subtracted, 50 - 47 =
    // 3. For FR the value passes through and the 12 is ignored; for VG and PR the result is 0.
    const struct {
        const char* rkvId;
        qint64 vm, anzTn;
        qint64 vre;
    } remaining[] = {
        {"RR00000001", 50, 47, 3},                           // rehabilitation sport: units left
        {"FR00000002", -1, 12, -1},                          // functional training: the week mark as it is
        {"FR00000002", 1, 12, 1},   {"VG00000004", 0, 0, 0}, // contracts and the rest: nothing to count
        {"PR00000003", 0, 0, 0},
    };
    for (const auto& c : remaining)
        EXPECT_EQ(AttendanceRemaining(S(c.rkvId), c.vm, c.anzTn), c.vre) << c.rkvId << " " << c.vm;

    // 256 and 512 both mean that no state is set, and the loose visits then decide between "--"
    // and "?". The value 6 contains the 2 and still reads A, whereas 129, which is 128 + 1, has
    // its own letter U and is neither E nor K.
    const struct {
        qint64 leistung;
        const char* vids;
        const char* letter;
    } letters[] = {
        {256, "", "--"}, {256, "BV00000011", "?"}, {512, "", "--"}, {512, "BV00000011", "?"},
        {2, "", "A"},    {6, "BV00000011", "A"},   {1, "", "K"},    {128, "", "E"},
        {129, "", "U"},
    };
    for (const auto& c : letters)
        EXPECT_EQ(AttendanceLetter(c.leistung, S(c.vids)), S(c.letter)) << c.leistung << " " << c.vids;
}

// The first argument counts for provided, the second for billed. Values above 1 must work as well,
// so the test is for greater than zero and not for equal to one.
TEST(CourseAttendanceRules, LockLadder)
{
    EXPECT_EQ(AttendanceLockState(0, 0), AttendanceLock::Open);
    EXPECT_EQ(AttendanceLockState(0, 1), AttendanceLock::Billed);
    EXPECT_EQ(AttendanceLockState(1, 0), AttendanceLock::Provided);
    EXPECT_EQ(AttendanceLockState(1, 1), AttendanceLock::Provided) << "corrected and provided outranks billed";
    EXPECT_EQ(AttendanceLockState(2, 0), AttendanceLock::Provided);
}

// Save makes one decision per row, from its current state, the state read at loading and whether a
// visit already exists.
TEST(CourseAttendanceRules, SaveDecision)
{
    const QVariant none;
    const QVariant remark = S("Arzttermin");
    const struct {
        // True for a visit recorded in the series, false for a participant who is just assigned.
        // The same 512 deletes in the first case and does nothing in the second.
        bool phys;
        qint64 leistung;
        // On a recorded visit a changed remark alone leads to an update; on an assigned row that
        // still has 256 it is not written.
        QVariant bemerkung;
        qint64 loaded;
        QVariant loadedBemerkung;
        // Loose visits turn the insert into an attach, so the participant does not end up with a
        // second visit for the day.
        const char* vids;
        AttendanceWrite write;
    } cases[] = {
        // recorded visits: compared with what was read
        {true, 2, none, 2, none, "", AttendanceWrite::None},
        {true, 1, none, 2, none, "", AttendanceWrite::Update},
        {true, 128, remark, 128, none, "", AttendanceWrite::Update},
        {true, 128, remark, 128, remark, "", AttendanceWrite::None},
        {true, 512, none, 2, none, "", AttendanceWrite::Delete},
        // assigned participants: written once they have a state
        {false, 256, none, 256, none, "", AttendanceWrite::None},
        {false, 256, remark, 256, none, "", AttendanceWrite::None},
        {false, 2, none, 256, none, "", AttendanceWrite::Insert},
        {false, 129, none, 256, none, "", AttendanceWrite::Insert},
        {false, 2, none, 256, none, "BV00000014,BV00000015", AttendanceWrite::Attach},
        {false, 512, none, 256, none, "", AttendanceWrite::None},
    };
    for (const auto& c : cases) {
        AttendanceRow row;
        row.phys = c.phys;
        row.leistung = c.leistung;
        row.bemerkung = c.bemerkung;
        row.loadedLeistung = c.loaded;
        row.loadedBemerkung = c.loadedBemerkung;
        row.vids = S(c.vids);
        EXPECT_EQ(AttendanceSaveDecision(row), c.write) << c.phys << " " << c.leistung << " " << c.vids;
    }
}

// The texts are compared character by character, including the unusual order of the line ends. The
// frame test expects the same text for one billed and one provided participant, so a change of
// wording affects both files.
TEST(CourseAttendanceRules, RefusalTextsSingularAndPlural)
{
    AttendanceRefusals none;
    // No refusals give an empty text.
    EXPECT_TRUE(AttendanceRefusalText(none).isEmpty());

    AttendanceRefusals one;
    one.billed << S("Müller Anna");
    one.provided << S("Schmidt Peter");
    EXPECT_EQ(AttendanceRefusalText(one),
              S("Der Besuch von Müller Anna ist bereits abgerechnet und darf nicht verändert werden!\n\r\r"
                "\n\rDie Verordnung von Schmidt Peter ist korrigiert und bereitgestellt zur Abrechnung und darf "
                "nicht verändert werden!\n\r\r"));

    // Each group chooses singular or plural for itself: with two billed, two provided and one
    // lacking the right, the first two parts are lists and the last is a single sentence.
    AttendanceRefusals several;
    several.billed << S("Müller Anna") << S("Fischer Lena");
    several.provided << S("Schmidt Peter") << S("Wolf Gisela");
    several.noRight << S("Vogel Brigitte");
    EXPECT_EQ(AttendanceRefusalText(several),
              S("Die Besuche der folgenden Teilnehmer sind bereits abgerechnet und dürfen nicht verändert werden!\n\r"
                "\tMüller Anna\n\r\tFischer Lena\n\r"
                "Die Verordnungen der folgenden Teilnehmer sind korrigiert und bereitgestellt zur Abrechnung und "
                "dürfen nicht verändert werden!\n\r\tSchmidt Peter\n\r\tWolf Gisela\n\r"
                "\n\rDer Besuch von Vogel Brigitte darf nur mit dem Recht zum Löschen von Besuchen zurückgesetzt "
                "werden!\n\r\r"));
}

// A valid end is shown as a date unless it equals the start. An assignment of one day gets words
// instead, and these depend on whether that day is today.
TEST(CourseAttendanceRules, ShownEndOfAnAssignment)
{
    const QDate today = D("2026-03-12");
    EXPECT_EQ(AssignmentShownEnd(D("2026-01-08"), QDate(), today), S("offen"));
    EXPECT_EQ(AssignmentShownEnd(D("2026-01-08"), D("2026-06-30"), today), S("30.06.2026"));
    EXPECT_EQ(AssignmentShownEnd(today, today, today), S("nur Heute"));
    EXPECT_EQ(AssignmentShownEnd(D("2026-03-05"), D("2026-03-05"), today), S("nur an diesem Tag"));
}

// Removing one day from a period can delete it, shorten it at either end or split it in two.
TEST(CourseAttendanceRules, TodayIsCutOutOfAnAssignment)
{
    const QDate t = D("2026-03-12");
    const QDate open;
    // newStart and newEnd change the existing assignment, copyStart and copyEnd describe a second
    // one for the time after. An open assignment from 8 January, cut on 12 March, now ends on 11
    // March, and its copy starts on 13 March, again open. Empty fields with remove false mean that
    // nothing changes.
    const struct {
        const char* what;
        QDate a, b;
        bool remove;
        QDate newStart, newEnd, copyStart, copyEnd;
    } cases[] = {
        {"today alone", t, t, true, {}, {}, {}, {}},
        {"ends today", D("2026-01-08"), t, false, {}, D("2026-03-11"), {}, {}},
        {"open, begun before", D("2026-01-08"), open, false, {}, D("2026-03-11"), D("2026-03-13"), open},
        {"runs on, begun before",
         D("2026-01-08"),
         D("2026-06-30"),
         false,
         {},
         D("2026-03-11"),
         D("2026-03-13"),
         D("2026-06-30")},
        // An assignment that began today keeps what follows instead of going.
        {"open, begins today", t, open, false, D("2026-03-13"), {}, {}, {}},
        {"runs on, begins today", t, D("2026-06-30"), false, D("2026-03-13"), {}, {}, {}},
        {"not yet begun", D("2026-03-13"), open, false, {}, {}, {}, {}},
        {"over", D("2026-01-08"), D("2026-03-11"), false, {}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        const AssignmentCut cut = CutOutDay(c.a, c.b, t);
        EXPECT_EQ(cut.remove, c.remove) << c.what;
        // An empty optional is turned into an invalid date, so "no change" can be written as {} in
        // the table.
        EXPECT_EQ(cut.newStart.value_or(QDate()), c.newStart) << c.what;
        EXPECT_EQ(cut.newEnd.value_or(QDate()), c.newEnd) << c.what;
        EXPECT_EQ(cut.copyStart.value_or(QDate()), c.copyStart) << c.what;
        // copyEnd is a plain date and is invalid both for an open copy and for no copy at all.
        // Whether there is a copy can be told from copyStart alone.
        EXPECT_EQ(cut.copyEnd, c.copyEnd) << c.what;
    }
}

TEST(DiabetesValues, AgeAndLiterals)
{
    const QDate today = D("2026-03-12");
    EXPECT_EQ(AgeOn(D("1956-03-12"), today), 70) << "birthday today";
    EXPECT_EQ(AgeOn(D("1956-03-13"), today), 69) << "birthday later in the year";
    // Month goes before day: 5 December has the smaller day but is still to come, so 2026 - 1956 =
    // 70 becomes 69. On the next line, 31 January has the larger day but is already past.
    EXPECT_EQ(AgeOn(D("1956-12-05"), today), 69);
    EXPECT_EQ(AgeOn(D("1956-01-31"), today), 70);
    // Without a date of birth the age is 0.
    EXPECT_EQ(AgeOn(QDate(), today), 0);

    EXPECT_EQ(DiabetesValueLiteral(QVariant(), false), S("0")) << "empty is stored as 0";
    EXPECT_EQ(DiabetesValueLiteral(QVariant(), true), S("0"));
    // The flag marks a value with decimals. These are written with a point, and a whole number
    // keeps one decimal place, so 2.0 gives "2.0" and not "2".
    EXPECT_EQ(DiabetesValueLiteral(145, false), S("145"));
    EXPECT_EQ(DiabetesValueLiteral(1.5, true), S("1.5"));
    EXPECT_EQ(DiabetesValueLiteral(2.0, true), S("2.0"));
    EXPECT_EQ(DiabetesValueLiteral(0.25, true), S("0.25"));
}

// These letters follow other rules than those of the attendance list: 129 is U there and "-" here,
// and 6 is A there and "-" here.
TEST(CourseStatistics, LettersOfAVisitOrPlannedDate)
{
    const struct {
        QVariant leistung;
        int kuzu;
        const char* letter;
    } cases[] = {
        {S("1"), 1, "K"},    {S("2"), 1, "A"},   {S("2"), 0, "S"},  {S("2"), 2, "S"},
        {S("128"), 1, "E"},  {S("129"), 1, "-"}, {S("129"), 0, ""}, {QVariant(), 1, "-"},
        {QVariant(), 0, ""}, {S("2,2"), 1, "-"}, {S("6"), 1, "-"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatisticsLetter(c.leistung, c.kuzu), S(c.letter))
            << c.leistung.toString().toStdString() << " " << c.kuzu;
}

// Builds one input row of the pivot. The location is 1 throughout, so the participants differ by
// their customer number alone.
StatisticsRow R(const char* datum, QVariant leistung, int kuzu, const char* kundenId, const char* kunde)
{
    StatisticsRow row;
    row.datum = QDateTime::fromString(QString::fromLatin1(datum), Qt::ISODate);
    row.leistung = std::move(leistung);
    row.kuzu = kuzu;
    row.kundenId = QString::fromLatin1(kundenId);
    row.standort = 1;
    row.kunde = S(kunde);
    return row;
}

// Nine rows become three participants by four dates, first checked as plain data and then through
// the table model.
TEST(CourseStatistics, PivotWithCountRow)
{
    const std::vector<StatisticsRow> rows = {
        R("2026-03-05T09:00:00", S("2"), 1, "KN2", "Schmidt, Peter"),
        R("2026-03-05T09:00:00", QVariant(), 1, "KN1", "Müller, Anna"),
        R("2026-03-05T09:00:00", S("2"), 0, "KN3", "Ölmann, Udo"),
        // A recorded "A" of the prescription and the planned "-" of its bound contract share the cell.
        R("2026-03-12T09:00:00", S("2"), 1, "KN1", "Müller, Anna"),
        R("2026-03-12T09:00:00", QVariant(), 1, "KN1", "Müller, Anna"),
        R("2026-03-12T09:00:00", S("129"), 1, "KN2", "Schmidt, Peter"),
        // An attendance off the rhythm has its own column.
        R("2026-03-13T09:00:00", S("2"), 1, "KN2", "Schmidt, Peter"),
        R("2026-03-19T09:00:00", QVariant(), 1, "KN1", "Müller, Anna"),
        R("2026-03-19T09:00:00", S("1"), 1, "KN2", "Schmidt, Peter"),
    };
    const StatisticsPivot pivot = BuildStatisticsPivot(rows);
    // One column per distinct date and time, in order of time; a date appears once a single row
    // has it.
    EXPECT_EQ(pivot.columns, (QStringList{S("05.03 09:00"), S("12.03 09:00"), S("13.03 09:00"), S("19.03 09:00")}));
    ASSERT_EQ(pivot.participants.size(), 3);
    // German order: Ö sorts with O.
    EXPECT_EQ(pivot.participants[0].kunde, S("Müller, Anna"));
    EXPECT_EQ(pivot.participants[1].kunde, S("Ölmann, Udo"));
    EXPECT_EQ(pivot.participants[2].kunde, S("Schmidt, Peter"));
    // One cell per column, in column order. On 12 March the A wins over the "-" of the second row,
    // and the empty third cell means that there was no row for her on 13 March.
    EXPECT_EQ(pivot.participants[0].cells, (QStringList{S("-"), S("A"), QString(), S("-")}));
    EXPECT_EQ(pivot.participants[1].cells, (QStringList{S("S"), QString(), QString(), QString()}));
    EXPECT_EQ(pivot.participants[2].cells, (QStringList{S("A"), S("-"), S("A"), S("K")}));
    EXPECT_EQ(pivot.participants[0].atn, 1) << "the kept A counts";
    EXPECT_EQ(pivot.participants[1].atn, 1) << "a stand-in counts";
    EXPECT_EQ(pivot.participants[2].atn, 2);
    EXPECT_EQ(pivot.count, (QStringList{S("2/3 TN"), S("1/2 TN"), S("1/1 TN"), S("-")}));

    CourseStatisticsModel model;
    // Attached before the data is set, so that it also checks the signals of SetPivot and Clear.
    // Being declared after the model, it is destroyed first.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 0);
    model.SetPivot(pivot);
    // The count row and three participants. The six columns are name, ATN and four dates, so
    // participant i is in row i + 1 and date i in column i + 2.
    ASSERT_EQ(model.rowCount(), 4);
    ASSERT_EQ(model.columnCount(), 6);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), S("05.03 09:00"));
    EXPECT_EQ(model.index(0, 2).data().toString(), S("2/3 TN"));
    EXPECT_TRUE(model.index(0, 2).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(model.index(1, 1).data(Qt::FontRole).value<QFont>().bold()) << "ATN";
    EXPECT_EQ(model.index(1, 1).data().toInt(), 1);
    // Row 2, column 3 is Ölmann, Udo on 12 March, where he has no row. The "-" of Müller, Anna in
    // the next check is a value, so that cell has no background.
    EXPECT_EQ(model.index(2, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(223, 237, 223)) << "empty cell";
    EXPECT_FALSE(model.index(1, 2).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(model.index(3, 0).data(CourseStatisticsModel::KundenIdRole).toString(), S("KN2"));
    model.Clear();
    // After Clear even the count row is gone, as in a new model.
    EXPECT_EQ(model.rowCount(), 0);
}

// Each course takes three rows: name, time, and the three counts.
TEST(CoursePanelRows, OfTheDay)
{
    const QDate day = D("2026-03-12");
    // A day without courses still gives three rows, which carry the notice split over them and no
    // series, so they cannot be taken for a course.
    const QList<CoursePanelRow> none = CoursePanelRows({}, day, QDateTime(day, QTime(10, 0)));
    ASSERT_EQ(none.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(none[i].color, 8421504);
        EXPECT_TRUE(none[i].bold);
        EXPECT_EQ(none[i].alignment, 0);
        EXPECT_TRUE(none[i].serienId.isEmpty());
    }
    EXPECT_EQ(none[0].txt + u'|' + none[1].txt + u'|' + none[2].txt, S("Keine Kurse|an diesem|Tag"));

    // Begin and end are minutes since midnight: 480 is 08:00 and 525 is 08:45. The last three
    // numbers appear as Z, A and S.
    CourseOfDay early{S("TM00000001"), S("Rückenfit am Morgen mit Gerätetraining"), 480, 525, 9, 4, 1};
    CourseOfDay late{S("TM00000002"), S("Herzsport"), 1080, 1140, 12, 0, 0};
    CourseOfDay evening{S("TM00000003"), S("Aqua"), 1200, 1245, 3, 0, 0};
    const QList<CoursePanelRow> rows = CoursePanelRows({early, late, evening}, day, QDateTime(day, QTime(10, 0)));
    ASSERT_EQ(rows.size(), 9);
    EXPECT_EQ(rows[0].txt, S("Rückenfit am Morgen mi")) << "22 characters";
    EXPECT_TRUE(rows[0].bold);
    EXPECT_EQ(rows[1].txt, S("08:00 - 08:45"));
    EXPECT_EQ(rows[1].alignment, 2);
    // The counts are padded to two digits, which callers rely on when they search for the exact
    // text.
    EXPECT_EQ(rows[2].txt, S("Z 09 | A 04 | S 01"));
    EXPECT_FALSE(rows[2].bold);
    EXPECT_EQ(rows[2].rowCnt, 2);
    // Begin is the day plus 480 minutes. Compared with 10:00, this course has started while those
    // at 18:00 and 20:00 have not.
    EXPECT_EQ(rows[2].beginn, QDateTime(day, QTime(8, 0)));
    EXPECT_EQ(rows[5].txt, S("Z 12 | A 00 | S 00"));
    // Started series grey in turns, the others green and light blue in turns.
    EXPECT_EQ(rows[0].color, 13158600);
    // The first row of the second course, as each course takes three rows.
    EXPECT_EQ(rows[3].color, 16765102);
    EXPECT_EQ(rows[6].color, 8911466);
    EXPECT_EQ(rows[6].serienId, S("TM00000003"));
    // The colour numbers hold blue in the high byte and red in the low one: 8911466 is 0x87FA6A,
    // which becomes red 6A, green FA, blue 87.
    EXPECT_EQ(ColorOfBgr(8911466), QColor(0x6A, 0xFA, 0x87));

    // A past day: every series has started.
    const QList<CoursePanelRow> past = CoursePanelRows({late, evening}, day, QDateTime(day.addDays(1), QTime(7, 0)));
    // At 07:00 on the next day the clock is earlier than either start, so the date has to be
    // compared along with the time for these to count as started.
    EXPECT_EQ(past[0].color, 13158600);
    EXPECT_EQ(past[3].color, 14211288);
}

} // namespace
