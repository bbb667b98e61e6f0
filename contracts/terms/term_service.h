#pragma once

#include "customers/interfaces/contracts.h"

// The term dialog for the customer screens and the contracts overview.
class TVertragLaufzeitService : public ContractTermService {
public:
    static TVertragLaufzeitService& instance();
    bool EditVertragLaufzeit(QWidget* owner, const QString& vertragId, int standortId, const QString& caption) override;
};
