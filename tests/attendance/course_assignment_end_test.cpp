/*
 * Runs KurszuweisungEnd over a table of cases and checks both results together: the earliest of up
 * to four end dates, and the two-letter code telling which of them it was. The prefix of the first
 * argument matters too, since the same dates give VO for an RR number and VT for a VG number.
 */
#include <QDate>

#include <gtest/gtest.h>

#include "data/domain/course_assignment_end.h"
#include "support/text.h"

namespace {

TEST(CourseAssignmentEnd, TheEarliestEndAndWhoseItIs)
{
    // nullptr stands for an end that is not set; with none set, the expected date is unset too and
    // the code is "--".
    const struct {
        const char* rkv;
        const char *vo, *ks, *kuzu, *kurs;
        const char* bis;
        const char* ted;
    } cases[] = {
        // A prescription ending 30 June in a series ending 31 July, the assignment open-ended.
        {"RR00000001", "2025-06-30", "2025-07-31", nullptr, nullptr, "2025-06-30", "VO"},
        {"VG00000001", "2025-06-30", "2025-07-31", nullptr, nullptr, "2025-06-30", "VT"},
        {"FR00000002", nullptr, nullptr, nullptr, nullptr, nullptr, "--"},
        {"PR00000001", nullptr, "2025-07-31", "2025-07-15", nullptr, "2025-07-15", "TN"},
        {"RR00000001", "2025-09-30", "2025-08-31", "2025-12-31", "2025-08-01", "2025-08-01", "KU"},
        {"RR00000001", "2025-09-30", "2025-08-31", nullptr, nullptr, "2025-08-31", "KI"},
        // Equal dates: the first in the order service, series, assignment, course wins.
        {"RR00000001", "2025-08-31", "2025-08-31", "2025-08-31", "2025-08-31", "2025-08-31", "VO"},
        {"RR00000001", nullptr, "2025-08-31", "2025-08-31", "2025-08-31", "2025-08-31", "KI"},
        {"RR00000001", nullptr, nullptr, "2025-08-31", "2025-08-31", "2025-08-31", "TN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rkv) + " " + c.ted);
        const CourseAssignmentEnd end = KurszuweisungEnd(S(c.rkv), D(c.vo), D(c.ks), D(c.kuzu), D(c.kurs));
        EXPECT_EQ(end.gueltigBis, D(c.bis));
        EXPECT_EQ(end.ted, S(c.ted));
    }
}

} // namespace
