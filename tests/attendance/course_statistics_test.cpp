// The course statistics on the server: planned dates from the assignments, attendances of
// participants and of stand-ins, and a bound contract's planned date beside its prescription.
#include <QComboBox>

#include <gtest/gtest.h>

#include "attendance/statistics/course_statistics_frame.h"
#include "attendance/statistics/course_statistics_pivot.h"
#include "attendance/statistics/frozen_columns_view.h"
#include "course_attendance_test_support.h"
#include "data/dataset/dataset.h"
#include "support/rows.h"
#include "support/text.h"

namespace {

class CourseStatisticsOnServer : public CourseAttendanceTest {
protected:
    void SetUp() override
    {
        CourseAttendanceTest::SetUp();
        // Thursdays 19.02. to 12.03.: Anna's prescription takes part through her contract bound to
        // it; she came twice and was ill once. Peter came once and once on a Friday. Lena came once
        // with a prescription that has no assignment (a stand-in); her physiotherapy never counts.
        exec(S("UPDATE tab_vertraege SET Verordnung_ID='RR00000001' WHERE Rezept_ID='VG00000004'"));
        exec(S("UPDATE tab_kurse_zuordnungen SET RKV_ID='VG00000004' WHERE RKV_ID='RR00000001'"));
        Rows(db()).prescription("RR00000005", "KN00000003").units(50).valid("2026-01-05", "2027-01-04").insert();
        const struct {
            const char* id;
            const char* rkv;
            const char* datum;
            int leistung;
        } visits[] = {
            {"BV00000031", "RR00000001", "2026-02-19 09:02:00", 2},
            {"BV00000032", "RR00000001", "2026-02-26 09:00:00", 1},
            {"BV00000033", "RR00000001", "2026-03-05 09:00:00", 2},
            {"BV00000034", "FR00000002", "2026-02-19 09:00:00", 2},
            {"BV00000035", "RR00000005", "2026-03-05 09:00:00", 2},
            {"BV00000036", "PR00000003", "2026-02-19 09:00:00", 2},
            {"BV00000037", "FR00000002", "2026-03-06 09:00:00", 2}, // a Friday: its own column
        };
        for (const auto& v : visits) {
            Rows(db()).visit(v.id, v.rkv, v.datum).leistung(v.leistung).insert();
            Rows(db()).visitSeries(v.id, "TM00000001").insert();
        }
    }

    std::unique_ptr<TFRAME_Kursstatistik> open()
    {
        auto frame = std::make_unique<TFRAME_Kursstatistik>(nullptr);
        frame->AfterConstruction();
        frame->resize(1000, 500);
        frame->show();
        return frame;
    }

    static QStringList table(const CourseStatisticsModel& model)
    {
        QStringList rows;
        for (int row = 0; row < model.rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model.columnCount(); ++column)
                cells << model.index(row, column).data().toString();
            rows << cells.join(u'|');
        }
        return rows;
    }
};

TEST_F(CourseStatisticsOnServer, PlannedDatesAttendancesAndStandIns)
{
    auto frame = open();
    // The series list starts on the choice and runs nothing.
    EXPECT_EQ(frame->SerienId(), S("##########"));
    EXPECT_EQ(frame->ADOQuery_Serien().fieldByName(S("Kurs")).asString(), S("--- Kurs auswählen ---"));
    EXPECT_TRUE(frame->ADOQuery_Serien().locate(S("Serien_ID"), S("TM00000003")));
    EXPECT_EQ(frame->ADOQuery_Serien().fieldByName(S("Kurs")).asString(), S("Mo 18:00 Aqua - ab 05.01.2026"));

    frame->SetQuery(TFRAME_Kursstatistik::AttendanceInPeriod);
    frame->SetPeriod(QDate(2026, 2, 19), QDate(2026, 3, 12));
    EXPECT_EQ(frame->Model().rowCount(), 0) << "no series chosen";
    frame->SetSeries(S("TM00000001"));
    // Anna's attendances stay beside her contract's planned dates; Lena's stand-in counts.
    EXPECT_EQ(table(frame->Model()), (QStringList{S("||2/2 TN|-|2/3 TN|1/1 TN|-"), S("Fischer, Lena|1|||S||"),
                                                  S("Müller, Anna|2|A|K|A||-"), S("Schmidt, Peter|2|A|-|-|A|-")}))
        << table(frame->Model()).join(u'\n').toStdString();
    EXPECT_EQ(frame->Model().headerData(2, Qt::Horizontal).toString(), S("19.02 09:00"));
    EXPECT_EQ(frame->Model().headerData(5, Qt::Horizontal).toString(), S("06.03 09:00"));
    EXPECT_EQ(frame->Table()->FrozenView()->isColumnHidden(1), false);
    EXPECT_EQ(frame->Table()->FrozenView()->isColumnHidden(2), true) << "only Kunde and ATN stay";
}

} // namespace
