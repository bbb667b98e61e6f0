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

// The navigation opens the overview and the statistics by these class names.
TEST(PrescriptionsLibrary, RegistersTheOverviewAndTheStatistics)
{
    RegisterPrescriptionsLibrary();
    EXPECT_TRUE(FrameRegistry::instance().contains(QStringLiteral("TFRAME_Verordnungen")));
    EXPECT_TRUE(FrameRegistry::instance().contains(QStringLiteral("TFRAME_Rezepte_Statistik")));
}
