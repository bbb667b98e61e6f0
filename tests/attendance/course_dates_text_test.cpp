/*
 * Compares the text of generated course date statements with stored files. Each case passes its
 * values to SqlCourseDates and reads the file named in the case from the golden directory; in
 * write mode the result goes into that file instead. No database is involved, so only the wording
 * is checked, not what the statement returns.
 */
#include <QDate>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "data/domain/course_dates_sql.h"
#include "support/test_environment.h"
#include "support/text.h"

namespace {

// The statements the course attendance and the other older callers build must stay as they are,
// byte for byte, whatever variants the builder learns. MOVANTA_WRITE_GOLDEN=1 writes the files.
TEST(CourseDatesText, OlderCallersGetTheSameStatement)
{
    const struct {
        const char* file;
        int standort;
        const char* kursId;
        bool includeDaily;
        QDate from, to;
        bool allCourses, noRows;
    } cases[] = {
        {"course_dates_week.sql", 1, "KL00000001", false, QDate(2024, 5, 6), QDate(2024, 5, 12), false, false},
        {"course_dates_daily_all.sql", 2, "", true, QDate(2024, 5, 1), QDate(2024, 5, 1), true, false},
        {"course_dates_quoted_norows.sql", 1, "KL\"0\\1", false, QDate(2024, 12, 30), QDate(2025, 1, 2), false, true},
        {"course_dates_empty_period.sql", 1, "KL00000001", false, QDate(2024, 5, 2), QDate(2024, 5, 1), false, false},
    };
    const bool write = qEnvironmentVariable("MOVANTA_WRITE_GOLDEN") == QLatin1String("1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString sql =
            SqlCourseDates(c.standort, S(c.kursId), c.includeDaily, c.from, c.to, c.allCourses, c.noRows);
        QFile file(QDir(SourceDir()).filePath(S("tests/attendance/golden/") + S(c.file)));
        // Writing replaces the comparison: the case ends here, so a run in this mode passes
        // whatever the builder returned, as long as the files can be opened.
        if (write) {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(sql.toUtf8());
            continue;
        }
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(sql, QString::fromUtf8(file.readAll()));
    }
}

} // namespace
