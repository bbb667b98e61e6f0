#include <gtest/gtest.h>

#include "attendance/attendance_library.h"
#include "shell/frames/frame_registry.h"

// Registering twice replaces the entries instead of adding copies.
TEST(AttendanceLibrary, RegistersIdempotently)
{
    RegisterAttendanceLibrary();
    const auto first = FrameRegistry::instance().classNames().size();
    RegisterAttendanceLibrary();
    EXPECT_EQ(FrameRegistry::instance().classNames().size(), first);
}
