#include <gtest/gtest.h>

#include "prescriptions/prescriptions_library.h"
#include "shell/frames/frame_registry.h"

// Registering twice replaces the entries instead of adding copies.
TEST(PrescriptionsLibrary, RegistersIdempotently)
{
    RegisterPrescriptionsLibrary();
    const auto first = FrameRegistry::instance().classNames().size();
    RegisterPrescriptionsLibrary();
    EXPECT_EQ(FrameRegistry::instance().classNames().size(), first);
}
