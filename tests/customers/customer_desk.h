#pragma once

#include <gtest/gtest.h>
#include <memory>

#include "data/session/global_lookup.h"
#include "support/shell/desk_window.h"

// The lookups the login loads (places, salutations, ...), which the customer screens show;
// nullptr (with a failure) when they cannot be read.
inline std::unique_ptr<TDM_GlobalLookup> LoadedLookups()
{
    auto lookup = std::make_unique<TDM_GlobalLookup>(nullptr, true);
    if (!lookup->LoadAll()) {
        ADD_FAILURE() << lookup->lastError().toStdString();
        return nullptr;
    }
    return lookup;
}

// The demo provider's workstation at "Mitte" with the lookups loaded.
class CustomerDeskTest : public MasterdataWindowTest {
protected:
    void SetUp() override
    {
        MasterdataWindowTest::SetUp();
        lookup = LoadedLookups();
        ASSERT_TRUE(lookup);
    }
    void TearDown() override
    {
        MasterdataWindowTest::TearDown();
        lookup.reset();
    }

    std::unique_ptr<TDM_GlobalLookup> lookup;
};
