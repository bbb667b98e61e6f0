/*
 * Forwards the daily maintenance calls to the free check functions and the recount batch, taking
 * the session's connection anew at each call and keeping no state in between.
 */
#include "contracts/terms/daily_contract_checks.h"

#include "contracts/terms/laufzeit_checks.h"
#include "data/core/dialogs.h"
#include "data/domain/batchrun_movanta.h"
#include "shell/session/session_context.h"

TPruefeVertraege& TPruefeVertraege::instance()
{
    static TPruefeVertraege checks;
    return checks;
}

bool TPruefeVertraege::CheckVertraegeEndetMitVO(const ContractProgress& progress)
{
    // The leading :: is needed: inside this class the bare name finds the method itself, which
    // does not take these arguments.
    const QStringList unberuehrt = ::CheckVertraegeEndetMitVO(Session().connection(), progress);
    if (!unberuehrt.isEmpty())
        ShowWarning(EndetMitVOWarnung(unberuehrt));
    return true;
}

bool TPruefeVertraege::CheckVertraegeLaufzeit(const ContractProgress& progress)
{
    return ::CheckVertraegeLaufzeit(Session().connection(), progress);
}

bool TPruefeVertraege::runFunctionalTrainingRecount(const QDate& date)
{
    return TBatchrunMovanta::CreateForAll(date, &Session().connection())->Execute();
}
