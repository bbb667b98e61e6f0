#pragma once

#include <memory>

#include "data/session/global_lookup.h"
#include "support/shell/desk_window.h"

// The demo database with the administrator at "Mitte" and the lookup lists the login loads.
class ContractsDeskTest : public MasterdataWindowTest {
protected:
    void SetUp() override
    {
        MasterdataWindowTest::SetUp();
        m_lookup = std::make_unique<TDM_GlobalLookup>(nullptr, true);
        ASSERT_TRUE(m_lookup->LoadAll()) << m_lookup->lastError().toStdString();
    }
    void TearDown() override
    {
        m_lookup.reset();
        MasterdataWindowTest::TearDown();
    }

    std::unique_ptr<TDM_GlobalLookup> m_lookup;
};
