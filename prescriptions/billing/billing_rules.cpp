/*
 * Holds the decisions about providing a prescription for billing as functions that keep no state
 * and work only on the values passed in. Each decision returns its verdict together with the
 * German text to show, and the caller acts on it. The provision dialog calls CountEndFor and
 * LastVisitWarning whenever it recounts, and CheckProvisionChoice when its button is pressed.
 */
#include "prescriptions/billing/billing_rules.h"

#include <cmath>

#include "data/domain/check_ar.h"

BillingDecision DecideBillingState(const TCheckArState& state, const QString& kindText, bool korrigiert,
                                   bool mayChangeBilling)
{
    if (!state.CustomerActive)
        return {BillingStep::Error, QStringLiteral("Das Kundenkonto muss aktiv sein (Kundenstammdaten)!")};
    if (state.Finished)
        return {BillingStep::Error, kindText + QStringLiteral("ist auf fertig gesetzt!")};
    if (state.HasFinalBilling)
        return {BillingStep::Error, kindText + QStringLiteral("ist bereits endabgerechnet!")};
    if (state.InBilling)
        return {BillingStep::Error, kindText + QStringLiteral("befindet sich gerade in der Abrechnung!")};
    // Tested before the provision, so without new visits the question about withdrawal is not
    // reached. With 12 visits in all and none new the text refers to the last billing; with none
    // at all it says that none are entered.
    if (state.VisitsNew == 0)
        return {BillingStep::Error, state.VisitsAll > 0
                                        ? QStringLiteral("Keine Teilnahmen seit der letzten Abrechnung!")
                                        : QStringLiteral("Keine Teilnahmen eingetragen!")};
    if (state.HasProvision) {
        // The right matters only for a corrected prescription; an uncorrected one gets the
        // question whatever mayChangeBilling says.
        if (korrigiert && !mayChangeBilling)
            return {BillingStep::Information,
                    QStringLiteral("Die Verodnung ist bereits korrigiert und zur Abrechnung bereitgestellt.\n\r"
                                   "Rücknahme der Bereitstellung nur durch berechtigte Benutzer!")};
        return {BillingStep::AskWithdrawal,
                kindText + QStringLiteral("ist schon zur Abrechnung bereitgestellt.\n\rBereitstellung zurücknehmen?")};
    }
    return {BillingStep::Check, {}};
}

bool IsFinalProvision(int arArt)
{
    return arArt == pkEndabrechnung || arArt == pkEndabrechnungAbbruch;
}

ProvisionCountEnd CountEndFor(const QDate& chosen, const QDate& abgebrochenAm)
{
    // Chosen 30.04. with a break-off on 15.04. counts up to 15.04.; equal dates or no break-off
    // date keep the chosen one.
    if (abgebrochenAm.isValid() && chosen > abgebrochenAm)
        return {QStringLiteral("Teilnahmen bis zum Abbruch des Trainings:"), abgebrochenAm};
    return {QStringLiteral("Teilnahmen bis zum gewählten Abrechnungsdatum:"), chosen};
}

bool LastVisitWarning(const QString& rezeptId, int arArt, const QDateTime& lastVisit, const QDate& chosen)
{
    if (!rezeptId.startsWith(u'F') || arArt != pkZwischenabrechnung || !lastVisit.isValid() || !chosen.isValid())
        return false;
    // Days with their fractions, in whole weeks.
    const double days = static_cast<double>(lastVisit.secsTo(chosen.startOfDay())) / 86400.0;
    // Only full weeks count. From 1 March 10:00 to the start of 19 April is about 48.6 days, which
    // gives 6 and no warning; 20 April gives 7 and warns. A visit after the chosen date makes the
    // result negative and never warns.
    return std::floor(days / 7.0) > 6;
}

ProvisionCheck CheckProvisionChoice(int arArt, const QString& rezeptId, const QDate& chosen, const QDate& gueltigBis,
                                    int cTNall, int cAnzahl, const QDate& abgebrochenAm)
{
    // The last day of validity still belongs to the prescription: with GueltigBis 30.06. it counts
    // as ended from 01.07. on.
    const bool ended = !gueltigBis.isValid() || chosen > gueltigBis;
    switch (arArt) {
    case pkEndabrechnung:
        if (rezeptId.startsWith(u'F')) {
            if (!ended)
                return {ProvisionVerdict::Refuse, QStringLiteral("Verordnungsende nicht erreicht!")};
        } else if (rezeptId.startsWith(u'R')) {
            // Either condition is enough for a final billing here: all ordered visits attended, or
            // the end passed. 49 of 50 visits before the end is refused, 50 of 50 is accepted.
            if (cTNall < cAnzahl && !ended)
                return {ProvisionVerdict::Refuse, QStringLiteral("Verordnete Anzahl Teilnahmen nicht erfüllt!\n\r"
                                                                 "Verordnungsende nicht erreicht!")};
        } else {
            return {ProvisionVerdict::Abort, QStringLiteral("<Interner Fehler>")};
        }
        break;
    case pkEndabrechnungAbbruch:
        if (!abgebrochenAm.isValid())
            return {ProvisionVerdict::Refuse, QStringLiteral("Ein Abbruchdatum muss gesetzt werden!")};
        break;
    default:
        break;
    }
    return {ProvisionVerdict::Accept, {}};
}
