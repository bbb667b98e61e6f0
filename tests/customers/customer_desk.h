#pragma once

#include <gtest/gtest.h>
#include <memory>

#include "data/session/global_lookup.h"
#include "masterdata/masterdata_window.h"

// The demo provider's workstation at "Mitte" with the lookups the login loads (places,
// salutations, ...), which the customer screens show.
class CustomerDeskTest : public MasterdataWindowTest {
protected:
    void SetUp() override
    {
        MasterdataWindowTest::SetUp();
        lookup = std::make_unique<TDM_GlobalLookup>(nullptr, true);
        ASSERT_TRUE(lookup->LoadAll()) << lookup->lastError().toStdString();
    }
    void TearDown() override
    {
        MasterdataWindowTest::TearDown();
        lookup.reset();
    }

    std::unique_ptr<TDM_GlobalLookup> lookup;
};
