#include <gtest/gtest.h>

#include "customers/customers_library.h"
#include "customers/interfaces/customer_privacy.h"
#include "shell/frames/frame_registry.h"

// Registering twice replaces the entries instead of adding copies.
TEST(CustomersLibrary, RegistersIdempotently)
{
    RegisterCustomersLibrary();
    const auto first = FrameRegistry::instance().classNames().size();
    RegisterCustomersLibrary();
    EXPECT_EQ(FrameRegistry::instance().classNames().size(), first);
}

// The screens of labels and documents open by their class names; the customer list's "DSGVO"
// entries find their export and erasure.
TEST(CustomersLibrary, RegistersDocumentScreensAndPrivacyServices)
{
    RegisterCustomersLibrary();
    for (const char* name : {"TFRAME_Etiketten", "TFRAME_Dokumentenuebersicht", "TFRAME_Kundenstammdaten_ZorvDevCtrl"})
        EXPECT_TRUE(FrameRegistry::instance().contains(QLatin1String(name))) << name;
    EXPECT_NE(CustomerDataExport(), nullptr);
    EXPECT_NE(CustomerErasure(), nullptr);
}
