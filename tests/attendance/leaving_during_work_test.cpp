// The attendance screens whose work lets events run, asked to go in the middle of that work on the
// real main window: they stay until the work has returned complete.
#include <QAction>
#include <QComboBox>
#include <QDate>

#include <functional>
#include <gtest/gtest.h>

#include "attendance/statistics/course_statistics_frame.h"
#include "attendance/statistics/course_statistics_pivot.h"
#include "data/dataset/dataset.h"
#include "shell/session/session_context.h"
#include "support/shell/leaving_during_work.h"
#include "support/text.h"

namespace {

using AttendanceLeavingDuringWork = DeskAtWork<MasterdataWindowTest>;

TEST_F(AttendanceLeavingDuringWork, EachScreenStaysUntilItsWorkHasReturned)
{
    const FrameWork screens[] = {
        {"Kursstatistik",
         [this] {
             auto* statistics = static_cast<TFRAME_Kursstatistik*>(open("Action_Show_Frame_Kursstatistik"));
             if (!statistics)
                 return statistics;
             // The diabetes group's twenty weeks; the group is chosen last.
             const QDate yesterday = Session().serverDate().addDays(-1);
             statistics->SetQuery(TFRAME_Kursstatistik::AttendanceInPeriod);
             statistics->SetPeriod(yesterday.addDays(-7 * 19), yesterday);
             return statistics;
         },
         [](TFRAME_DEFAULT& frame, const std::function<void()>& ask) {
             auto& statistics = static_cast<TFRAME_Kursstatistik&>(frame);
             Dataset& series = statistics.ADOQuery_Serien();
             for (int row = 0; row < series.recordCount(); ++row) {
                 if (series.rowValue(row, series.fieldByName(S("Serien_ID"))).toString() == S("TM00004601"))
                     statistics.ComboBox_Kurs()->setCurrentIndex(row);
             }
             ask();
             Q_EMIT statistics.ComboBox_Kurs()->activated(statistics.ComboBox_Kurs()->currentIndex());
         },
         [](TFRAME_DEFAULT& frame) {
             EXPECT_EQ(static_cast<TFRAME_Kursstatistik&>(frame).Model().rowCount(), 7)
                 << "the count row and six participants";
         }},
    };
    for (const FrameWork& screen : screens)
        ExpectLeavingWaitsForTheWork(*desk, "Action_ShowKursplan", screen);
}

} // namespace
