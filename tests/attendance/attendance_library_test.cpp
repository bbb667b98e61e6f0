#include <gtest/gtest.h>

#include "attendance/attendance_library.h"
#include "attendance/common/attendance_links.h"
#include "attendance/courses/course_links.h"
#include "attendance/daylist/daylist_frame.h"
#include "shell/frames/frame_registry.h"

// Registering twice replaces the entries instead of adding copies.
TEST(AttendanceLibrary, RegistersIdempotently)
{
    RegisterAttendanceLibrary();
    const auto first = FrameRegistry::instance().classNames().size();
    RegisterAttendanceLibrary();
    EXPECT_EQ(FrameRegistry::instance().classNames().size(), first);
    // The day list opens from the main window; the course plan reaches the remarks dialog and the
    // customer card, the day list's signature column the viewer.
    EXPECT_TRUE(FrameRegistry::instance().contains(TFRAME_TAGESLISTE::StaticClassName()));
    EXPECT_TRUE(bool(CourseLinks().ShowKundenBemerkungen));
    EXPECT_TRUE(bool(CourseLinks().ShowKunde));
    EXPECT_TRUE(bool(AttendanceLinks().ShowVisitSignature));
}
