/*
 * Offers the term dialog's free function through one shared service object, created on first use.
 */
#include "contracts/terms/term_service.h"

#include "contracts/terms/term_dialog.h"

TVertragLaufzeitService& TVertragLaufzeitService::instance()
{
    static TVertragLaufzeitService service;
    return service;
}

bool TVertragLaufzeitService::EditVertragLaufzeit(QWidget* owner, const QString& vertragId, int standortId,
                                                  const QString& caption)
{
    // The leading :: picks the free function; without it the method would call itself endlessly.
    return ::EditVertragLaufzeit(owner, vertragId, standortId, caption);
}
