#pragma once

#include "shell/mainwindow/contract_maintenance.h"

// The daily contract maintenance of the login on the session's connection: contracts bound to a
// used-up prescription end, the term rules apply, functional-training prescriptions are recounted.
class TPruefeVertraege : public ContractMaintenance {
public:
    static TPruefeVertraege& instance();

    // Shows one warning naming the contracts whose EndetMitVO is outside 1 to 32; they stay as
    // they are and the rest counts as done.
    bool CheckVertraegeEndetMitVO(const ContractProgress& progress) override;
    bool CheckVertraegeLaufzeit(const ContractProgress& progress) override;
    bool runFunctionalTrainingRecount(const QDate& date) override;
};
