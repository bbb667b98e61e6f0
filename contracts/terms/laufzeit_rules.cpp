/*
 * Works out dates and states in memory, without touching the database. ApplyLaufzeitRules takes a
 * copy of the term through the rules one after another, so each rule sees what the earlier ones
 * changed, and it uses ShiftByLaufzeitIntervall for the notice deadline and the new end.
 */
#include "contracts/terms/laufzeit_rules.h"

#include "contracts/record/contract_values.h"

QDate ShiftByLaufzeitIntervall(const QString& intervall, bool backwards, const QDate& date)
{
    if (!date.isValid())
        return {};
    bool ok = false;
    int n = intervall.trimmed().toInt(&ok);
    if (!ok || n < 0 || n > 9999)
        n = 0;
    // The last digit is the unit and the rest the count: "0032" means 3 months, which backwards
    // from 31 December gives 30 September.
    const int count = backwards ? -(n / 10) : n / 10;
    switch (n % 10) {
    case 1:
        return date.addDays(7LL * count);
    case 2:
        return date.addMonths(count);
    case 3:
        return date.addYears(count);
    default:
        return date.addDays(count);
    }
}

namespace {
void clearPause(LaufzeitStand& stand)
{
    stand.pauseBeginn = {};
    stand.pauseEnde = {};
    stand.pauseGrund.clear();
    stand.pauseKommentar.clear();
    stand.pauseModus.clear();
}
} // namespace

LaufzeitAenderung ApplyLaufzeitRules(const LaufzeitStand& stand, const QDate& heute)
{
    LaufzeitAenderung result;
    result.neu = stand;
    LaufzeitStand& neu = result.neu;
    // The first row is written even when nothing expired; without it the contract would be a
    // candidate again at the next check.
    if (stand.laufzeitId <= 0) {
        if (neu.status == vsLaeuft && neu.gueltigBis.isValid() && neu.gueltigBis < heute) {
            neu.status = vsAbgelaufen;
            neu.fertigDatum = heute.startOfDay();
            result.vertragSchreiben = true;
        }
        result.neueZeile = true;
        return result;
    }

    bool changed = false;
    if (neu.status == vsLaeuft && neu.pauseBeginn.isValid() && neu.pauseBeginn <= heute) {
        neu.status = vsPausiert;
        changed = true;
    }
    if (neu.status == vsPausiert && neu.pauseEnde.isValid() && neu.pauseEnde < heute) {
        neu.status = vsLaeuft;
        // Mode "1" adds the length of the pause, not counting its last day: a pause from 1 to 11
        // March moves the end by 10 days.
        if (neu.pauseModus.trimmed() == QLatin1String("1") && neu.gueltigBis.isValid() && neu.pauseBeginn.isValid())
            neu.gueltigBis = neu.gueltigBis.addDays(neu.pauseBeginn.daysTo(neu.pauseEnde));
        clearPause(neu);
        changed = true;
    }
    // An empty notice interval moves nothing, so the deadline is then the end date itself. One
    // call adds one interval at most.
    if (!neu.verlaengerungIntervall.trimmed().isEmpty() && neu.gueltigBis.isValid() &&
        ShiftByLaufzeitIntervall(neu.kuendigungIntervall, true, neu.gueltigBis) <= heute) {
        neu.gueltigBis = ShiftByLaufzeitIntervall(neu.verlaengerungIntervall, false, neu.gueltigBis);
        // The pause carries on in the new row. An invalid QDate is still a value here and clears
        // the old row's PauseEnde, whereas an unset optional would leave it alone.
        if (neu.status == vsPausiert)
            result.pauseEndeBisher = QDate();
        changed = true;
    }
    if (neu.gueltigBis.isValid() && neu.gueltigBis < heute) {
        if (neu.status == vsPausiert)
            result.pauseEndeBisher = neu.gueltigBis;
        neu.status = vsAbgelaufen;
        neu.fertigDatum = heute.startOfDay();
        clearPause(neu);
        changed = true;
    }
    result.neueZeile = changed;
    result.vertragSchreiben = changed;
    return result;
}
