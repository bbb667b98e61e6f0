#pragma once

#include <memory>

#include "data/session/global_lookup.h"
#include "support/shell/desk_window.h"

// A desk suite with the lookup lists the login loads.
template <class Desk> class WithLookupLists : public Desk {
protected:
    void SetUp() override
    {
        Desk::SetUp();
        m_lookup = std::make_unique<TDM_GlobalLookup>(nullptr, true);
        ASSERT_TRUE(m_lookup->LoadAll()) << m_lookup->lastError().toStdString();
    }
    void TearDown() override
    {
        m_lookup.reset();
        Desk::TearDown();
    }

    std::unique_ptr<TDM_GlobalLookup> m_lookup;
};

// The demo database with the administrator at "Mitte".
using ContractsDeskTest = WithLookupLists<MasterdataWindowTest>;
// The same in the shown main window; pictures are kept in docs/ when asked.
using ContractsScreenshotTest = WithLookupLists<MasterdataScreenshotTest>;
