#include <gtest/gtest.h>

#include "customers/customers_library.h"
#include "shell/frames/frame_registry.h"

// Registering twice replaces the entries instead of adding copies.
TEST(CustomersLibrary, RegistersIdempotently)
{
    RegisterCustomersLibrary();
    const auto first = FrameRegistry::instance().classNames().size();
    RegisterCustomersLibrary();
    EXPECT_EQ(FrameRegistry::instance().classNames().size(), first);
}
