// The day list on the demo provider with today's demo check-ins, drawn offscreen. With
// MOVANTA_WRITE_SCREENSHOTS=1 each picture is kept as docs/attendance-<name>.png.
#include <QApplication>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "attendance/followup/followup_checkin_dialog.h"
#include "attendance/history/service_details_dialog.h"
#include "attendance/history/visit_history_dialog.h"
#include "attendance/remarks/remarks_dialog.h"
#include "components/panels/chevron_panel.h"
#include "data/core/db_connection.h"
#include "data/dataset/dataset.h"
#include "data/session/global_lookup.h"
#include "daylist_test_support.h"
#include "support/server_clock.h"
#include "support/test_environment.h"
#include "support/text.h"

namespace {

// The demo is loaded once and shared by the tests of the suite, so a test that adds rows has to
// take them back itself, as the second one does with a transaction per round. Signature setting
// and lookup data are made anew for each test.
class DayListDemo : public AttendanceTest {
public:
    static void SetUpTestSuite()
    {
        // The base prepares the suite first; the demo script is then laid as of Today(), which is
        // the Thursday 12.03.2026 that the printed heading names.
        AttendanceTest::SetUpTestSuite();
        loadDemoOn(Today(), {S("45-daylist.sql")});
    }

protected:
    void SetUp() override
    {
        AttendanceTest::SetUp();
        window->signaturesOn = true;
        lookup = std::make_unique<TDM_GlobalLookup>(nullptr, true);
        // A fatal failure here makes GoogleTest skip the test body, while TearDown still runs.
        ASSERT_TRUE(lookup->LoadAll()) << lookup->lastError().toStdString();
    }
    void TearDown() override
    {
        // The lookup goes before the base takes down its own part, the reverse of the order in
        // SetUp. The reset also holds when SetUp stopped early and the pointer is still empty.
        lookup.reset();
        AttendanceTest::TearDown();
    }

    // AfterConstruction is a separate step after the constructor, so tests get their list from
    // here and not by constructing it directly. The caller owns it.
    std::unique_ptr<TFRAME_TAGESLISTE> open()
    {
        auto list = std::make_unique<TFRAME_TAGESLISTE>(nullptr);
        list->AfterConstruction();
        return list;
    }

    // The name is only the middle of the file name: "daylist" becomes attendance-daylist.png. The
    // result tells whether the picture succeeded, so callers wrap it in an expectation.
    static bool picture(QWidget& widget, const char* name, const QSize& size)
    {
        return KeepWidgetPicture(widget, S("attendance-%1.png").arg(S(name)), size);
    }

    std::unique_ptr<TDM_GlobalLookup> lookup;
};

TEST_F(DayListDemo, TodaysCheckInsWithTheirDetailsAndDialogs)
{
    auto list = open();
    Dataset& rows = list->ClientDataSet_Tagesliste();
    // Nine rows: the absences are not listed, the customer who came back has two.
    EXPECT_EQ(rows.recordCount(), 9);
    // locate() moves the cursor, and the field checks after it read that row; a failed search has
    // to end the test, or they would read another customer's values.
    ASSERT_TRUE(rows.locate(S("Kunde"), S("Lehmann, Sophie")));
    EXPECT_EQ(rows.fieldByName(S("BereichAnz")).asString(), S("R (48), Karte(7,7)"));
    EXPECT_EQ(rows.fieldByName(S("DS_Display")).asInteger(), 1);
    ASSERT_TRUE(rows.locate(S("Kunde"), S("Hartmann, Jürgen")));
    EXPECT_EQ(rows.fieldByName(S("BereichAnz")).asString(), S("PT (9,5)"));
    ASSERT_TRUE(rows.locate(S("Kunde"), S("Vogel, Brigitte")));
    // Details text and remarks belong to the row the cursor was just put on.
    EXPECT_EQ(list->DetailsText(), S("Versichertendaten gültig bis 31.12.2024|Ackerstraße 40|10115 Berlin"));
    EXPECT_EQ(list->ClientDataSet_Bemerkungen().recordCount(), 2);
    EXPECT_TRUE(picture(*list, "daylist", QSize(1180, 720)));

    // The built-in report of the list.
    ASSERT_TRUE(list->CanPrint());
    const QString text = PrintedText(*list, S("Tagesliste"));
    EXPECT_TRUE(text.contains(S("Tagesliste - Donnerstag, den 12.03.2026"))) << text.toStdString();
    EXPECT_TRUE(text.contains(S("Frau Vogel, Brigitte")));
    // Every row prints its times as the list has them: "Beginn", and "Ende" once checked out.
    for (rows.first(); !rows.eof(); rows.next()) {
        auto time = [&rows](const char* field) { return rows.fieldByName(S(field)).asTime().toString(S("hh:mm")); };
        // Escaped, so that a character of the name with a meaning in patterns is matched
        // literally.
        const QString kunde = QRegularExpression::escape(rows.fieldByName(S("Kunde")).asString());
        // One arg() call with three values fills the places in a single pass, so a percent sign in
        // a name is not taken for a place. A row without check-out yields an empty time, and the
        // pattern then asks nothing of the line's end. The multiline option lets ^ and $ match at
        // each printed line.
        const QRegularExpression line(S("^\\s*\\d+\\s+%1\\s+.*%2.*%3\\s*$").arg(time("Beginn"), kunde, time("Ende")),
                                      QRegularExpression::MultilineOption);
        EXPECT_TRUE(text.contains(line)) << line.pattern().toStdString();
    }
    EXPECT_TRUE(text.contains(S("Kunden in der Liste: 9")));

    TForm_Kunde_Bemerkungen remarks;
    remarks.LoadBemerkungen(S("KN00000451"), 1);
    // The list showed two remarks for its row; the dialog is expected to hold five.
    EXPECT_EQ(remarks.ClientDataSet_Bemerkungen().recordCount(), 5);
    EXPECT_TRUE(picture(remarks, "remarks", QSize(560, 520)));

    TForm_Besuchshistorie history(nullptr, S("KN00000451"), 1);
    ASSERT_TRUE(history.LoadHistory());
    EXPECT_EQ(history.ADOQueryTL().recordCount(), 4);
    EXPECT_TRUE(picture(history, "history", QSize(560, 300)));

    TForm_RezeptDetails details;
    ASSERT_TRUE(details.LoadDetails(S("Vogel, Brigitte"), S("RR00000451"), 1, 1));
    EXPECT_EQ(details.ClientDataSet_Details().recordCount(), 5);
    EXPECT_TRUE(picture(details, "prescription-details", QSize(520, 340)));

    TForm_DLG_FolgekursCheckIn followUp;
    ASSERT_TRUE(followUp.LoadFolgekurse(1, QTime(8, 0), Today()));
    ASSERT_EQ(followUp.ClientDataSet_FolgeKurs().recordCount(), 1);
    EXPECT_EQ(followUp.ClientDataSet_FolgeKurs().fieldByName(S("Kunde")).asString(), S("Vogel, Brigitte"));
    EXPECT_TRUE(picture(followUp, "followup", QSize(460, 220)));
}

// Whenever scripts/run lays today's rows (just after midnight, before dawn, in the afternoon, just
// before midnight), every arrival, check-out and signature lies on that day and before that moment.
TEST_F(DayListDemo, TodaysRowsLieBeforeTheMomentTheyAreMade)
{
    const QTime moments[] = {QTime(0, 20), QTime(5, 50), QTime(13, 5), QTime(23, 55)};
    for (int i = 0; i < int(std::size(moments)); ++i) {
        // Each round gets a day of its own after the one the suite was loaded for: 13.03. at
        // 00:20, 14.03. at 05:50, 15.03. at 13:05 and 16.03. at 23:55.
        const QDateTime made(Today().addDays(i + 1), moments[i]);
        SCOPED_TRACE(made.toString(Qt::ISODate).toStdString());
        Transaction scratch(db()); // rolled back: each moment starts from the same demo
        // Taken before the scripts run: visits with a higher number are the ones this round added,
        // which keeps the suite's own demo rows out of the check.
        const QString last = text(S("SELECT MAX(Verlauf_ID) FROM tab_besuchsverlauf WHERE StandortID = 1"));
        SetServerClock(db(), made);
        for (const char* part : {"45-daylist.sql", "46-course-attendance.sql", "50-checkin.sql"})
            loadScript(S("demo-daily.d/") + S(part));
        // Only the scripts need the set clock; the checks below compare with `made` and not with
        // the server's time.
        SetServerClock(db(), QDateTime());
        // Left joins keep visits that have no day-list row or no signature, with NULL in those
        // columns. The location stands in the join conditions, since in WHERE it would drop these
        // visits again.
        const SqlRows rows =
            db().select(S("SELECT v.Datum, l.Ende, s.Erfassungszeitpunkt FROM tab_besuchsverlauf v "
                          "LEFT JOIN tab_tagesliste l ON l.Verlauf_ID = v.Verlauf_ID AND l.Standort_ID = 1 "
                          "LEFT JOIN tab_besuchsverlauf_dsig s ON s.Verlauf_ID = v.Verlauf_ID "
                          "AND s.Standort_ID = 1 WHERE v.StandortID = 1 AND v.Verlauf_ID > ?"),
                        {last});
        // The exact number guards the loop, which would pass without checking anything on an empty
        // result.
        ASSERT_EQ(rows.rows.size(), 12u);
        int left = 0;
        int signatures = 0;
        for (size_t row = 0; row < rows.rows.size(); ++row) {
            const QDateTime arrived = rows.value(row, S("Datum")).toDateTime();
            const QVariant checkOut = rows.value(row, S("Ende"));
            const QVariant signedAt = rows.value(row, S("Erfassungszeitpunkt"));
            SCOPED_TRACE(S("Beginn %1, Ende %2, signiert %3")
                             .arg(arrived.toString(Qt::ISODate), checkOut.toString(), signedAt.toString())
                             .toStdString());
            EXPECT_TRUE(arrived.date() == made.date() && arrived <= made);
            if (!checkOut.isNull()) {
                ++left;
                // "Ende" is compared as a time without a date, which is enough because the arrival
                // was just checked to lie on the day of `made`. In the 00:20 round both times must
                // fall between 00:00 and 00:20.
                EXPECT_TRUE(arrived.time() <= checkOut.toTime() && checkOut.toTime() <= made.time());
            }
            if (!signedAt.isNull()) {
                ++signatures;
                // The signature carries its own date, so whole moments are compared here.
                EXPECT_TRUE(arrived <= signedAt.toDateTime() && signedAt.toDateTime() <= made);
            }
        }
        // Rows with NULL skip their checks above; these two totals make sure that check-outs and
        // signatures were there to be checked.
        EXPECT_EQ(left, 2);
        EXPECT_EQ(signatures, 3);
    }
}

} // namespace
