/*
 * Checks the billing rules as plain functions, with values passed in and neither database nor
 * window involved. The two larger tests run tables of cases and compare the decision as well as
 * the exact German text the user would read. Where several conditions hold at once, the order in
 * which the rules test them decides, so a changed order shows up as a different text. The later
 * tests fix the limits of dates and counts and the short texts of an overview row.
 */
#include <gtest/gtest.h>

#include "data/domain/check_ar.h"
#include "prescriptions/billing/billing_rules.h"
#include "prescriptions/lists/verordnungen_sql.h"
#include "support/text.h"

namespace {

// The blank at the end is needed: the messages are joined to this text, as in "Die Verordnung ist
// auf fertig gesetzt!".
const QString kKind = QStringLiteral("Die Verordnung ");

// A state that goes on to the pre-billing check; each case changes what it names.
TCheckArState Good()
{
    // Twelve visits with four new ones keep both visit errors away. With VisitsNew at 0 the text
    // speaks of none since the last billing, and with VisitsAll at 0 too, of none at all.
    TCheckArState state;
    state.CustomerActive = true;
    state.VisitsAll = 12;
    state.VisitsNew = 4;
    return state;
}

} // namespace

TEST(BillingRules, TheBillingStateDecidesTheFirstMatchingCase)
{
    // Several cases set two conditions to fix which one wins. An inactive account beats a finished
    // prescription, finished beats finally billed, that beats a running billing, and this one
    // beats the lack of new visits. Lacking new visits in turn beats an existing provision. The
    // correction and the right to change matter just for the provided cases.
    const struct Case {
        const char* name;
        std::function<void(TCheckArState&)> change;
        bool korrigiert;
        bool mayChange;
        BillingStep step;
        QString text;
    } cases[] = {
        {"good", [](TCheckArState&) {}, false, false, BillingStep::Check, {}},
        {"inactive before everything", [](TCheckArState& s) { s.CustomerActive = false, s.Finished = true; }, false,
         false, BillingStep::Error, S("Das Kundenkonto muss aktiv sein (Kundenstammdaten)!")},
        {"finished", [](TCheckArState& s) { s.Finished = true, s.HasFinalBilling = true; }, false, false,
         BillingStep::Error, S("Die Verordnung ist auf fertig gesetzt!")},
        {"finally billed", [](TCheckArState& s) { s.HasFinalBilling = true, s.InBilling = true; }, false, false,
         BillingStep::Error, S("Die Verordnung ist bereits endabgerechnet!")},
        {"in billing", [](TCheckArState& s) { s.InBilling = true, s.VisitsNew = 0; }, false, false, BillingStep::Error,
         S("Die Verordnung befindet sich gerade in der Abrechnung!")},
        {"nothing new", [](TCheckArState& s) { s.VisitsNew = 0, s.HasProvision = true; }, false, false,
         BillingStep::Error, S("Keine Teilnahmen seit der letzten Abrechnung!")},
        {"no visits", [](TCheckArState& s) { s.VisitsNew = 0, s.VisitsAll = 0; }, false, false, BillingStep::Error,
         S("Keine Teilnahmen eingetragen!")},
        {"provided", [](TCheckArState& s) { s.HasProvision = true; }, false, false, BillingStep::AskWithdrawal,
         S("Die Verordnung ist schon zur Abrechnung bereitgestellt.\n\rBereitstellung zurücknehmen?")},
        {"provided and corrected", [](TCheckArState& s) { s.HasProvision = true; }, true, false,
         BillingStep::Information,
         S("Die Verodnung ist bereits korrigiert und zur Abrechnung bereitgestellt.\n\rRücknahme der Bereitstellung "
           "nur durch berechtigte Benutzer!")},
        {"provided, corrected, with the right", [](TCheckArState& s) { s.HasProvision = true; }, true, true,
         BillingStep::AskWithdrawal,
         S("Die Verordnung ist schon zur Abrechnung bereitgestellt.\n\rBereitstellung zurücknehmen?")},
    };
    for (const Case& c : cases) {
        // A new state for each case, so that the changes of one do not reach the next.
        TCheckArState state = Good();
        c.change(state);
        const BillingDecision decision = DecideBillingState(state, kKind, c.korrigiert, c.mayChange);
        EXPECT_EQ(decision.step, c.step) << c.name;
        EXPECT_EQ(decision.text, c.text) << c.name;
    }
}

TEST(BillingRules, TheProvisionChoiceIsCheckedByKindAndPrescription)
{
    // The end of validity is compared with the chosen day: an end one day earlier has passed,
    // while an end on the chosen day itself still counts as not reached.
    const QDate chosen(2024, 6, 13);
    const QDate later(2024, 12, 31);
    const QDate earlier(2024, 6, 12);
    const QString notReached = S("Verordnungsende nicht erreicht!");
    const QString notFulfilled = S("Verordnete Anzahl Teilnahmen nicht erfüllt!\n\rVerordnungsende nicht erreicht!");
    // Kind 0 is accepted without a look at end or count. For kind 1 an FR prescription must have
    // passed its end, and 50 of 50 visits do not help; without an end date it is accepted. An RR
    // prescription needs either the end or the full count, so 49 of 50 fails and 10 of 50 passes
    // once the end is over. Kind 2 asks for a break-off date, and an unknown prefix under kind 1
    // aborts.
    const struct Case {
        int arArt;
        const char* id;
        QDate gueltigBis;
        int all;
        int anzahl;
        QDate abgebrochen;
        ProvisionVerdict verdict;
        QString text;
    } cases[] = {
        {0, "FR00000001", later, 0, 50, {}, ProvisionVerdict::Accept, {}},
        {1, "FR00000001", later, 50, 50, {}, ProvisionVerdict::Refuse, notReached},
        {1, "FR00000001", chosen, 0, 50, {}, ProvisionVerdict::Refuse, notReached},
        {1, "FR00000001", earlier, 0, 50, {}, ProvisionVerdict::Accept, {}},
        {1, "FR00000001", {}, 0, 50, {}, ProvisionVerdict::Accept, {}},
        {1, "RR00000001", later, 49, 50, {}, ProvisionVerdict::Refuse, notFulfilled},
        {1, "RR00000001", later, 50, 50, {}, ProvisionVerdict::Accept, {}},
        {1, "RR00000001", earlier, 10, 50, {}, ProvisionVerdict::Accept, {}},
        {1, "PR00000001", later, 10, 50, {}, ProvisionVerdict::Abort, S("<Interner Fehler>")},
        {2, "RR00000001", later, 10, 50, {}, ProvisionVerdict::Refuse, S("Ein Abbruchdatum muss gesetzt werden!")},
        {2, "FR00000001", later, 10, 50, earlier, ProvisionVerdict::Accept, {}},
    };
    for (const Case& c : cases) {
        const ProvisionCheck check =
            CheckProvisionChoice(c.arArt, S(c.id), chosen, c.gueltigBis, c.all, c.anzahl, c.abgebrochen);
        EXPECT_EQ(check.verdict, c.verdict) << c.arArt << " " << c.id << " " << c.gueltigBis.toString().toStdString();
        EXPECT_EQ(check.text, c.text) << c.arArt << " " << c.id;
    }
    // Kind 0 is the partial billing; 1, the regular end, and 2, the break-off, are both final.
    EXPECT_FALSE(IsFinalProvision(0));
    EXPECT_TRUE(IsFinalProvision(1));
    EXPECT_TRUE(IsFinalProvision(2));
}

TEST(BillingRules, TheCountEndsAtTheBreakOffAndALongGapWarns)
{
    const QDate chosen(2024, 6, 13);
    // The earlier of the two days ends the count, and the label tells which one it was. Without a
    // break-off date the chosen day stands.
    EXPECT_EQ(CountEndFor(chosen, {}).label, S("Teilnahmen bis zum gewählten Abrechnungsdatum:"));
    EXPECT_EQ(CountEndFor(chosen, {}).end, chosen);
    EXPECT_EQ(CountEndFor(chosen, QDate(2024, 6, 1)).label, S("Teilnahmen bis zum Abbruch des Trainings:"));
    EXPECT_EQ(CountEndFor(chosen, QDate(2024, 6, 1)).end, QDate(2024, 6, 1));
    EXPECT_EQ(CountEndFor(chosen, chosen).end, chosen) << "the break-off day itself";

    const QDateTime days42(chosen.addDays(-42), QTime(0, 0));
    const QDateTime days50(chosen.addDays(-50), QTime(17, 0));
    EXPECT_FALSE(LastVisitWarning(S("FR00000001"), 0, days42, chosen));
    EXPECT_TRUE(LastVisitWarning(S("FR00000001"), 0, days50, chosen));
    // The gap is measured in time, back from the start of the chosen day. A visit at midnight 49
    // days before is exactly seven weeks old and warns; one at 00:01 is a minute short of that and
    // does not.
    EXPECT_TRUE(LastVisitWarning(S("FR00000001"), 0, QDateTime(chosen.addDays(-49), QTime(0, 0)), chosen));
    EXPECT_FALSE(LastVisitWarning(S("FR00000001"), 0, QDateTime(chosen.addDays(-49), QTime(0, 1)), chosen));
    // The warning needs a partial billing, an FR prescription and a valid last visit; each of
    // these three lines takes one of them away.
    EXPECT_FALSE(LastVisitWarning(S("FR00000001"), 1, days50, chosen)) << "final billing";
    EXPECT_FALSE(LastVisitWarning(S("RR00000001"), 0, days50, chosen)) << "rehabilitation sport";
    EXPECT_FALSE(LastVisitWarning(S("FR00000001"), 0, QDateTime(), chosen)) << "no visit";
}

TEST(BillingRules, OverviewTextsOfARow)
{
    // The number counts the partial billings so far. For a waiting provision it is raised by one,
    // so 1 gives "2.TA", while a billed stage shows it as it is, so 2 gives "2. TA".
    EXPECT_EQ(AnzeigeAR(S("bereitTA"), 1, false), S("zur 2.TA"));
    EXPECT_EQ(AnzeigeAR(S("bereitEA"), 1, false), S("zur EAR"));
    EXPECT_EQ(AnzeigeAR(S("TA"), 2, false), S("2. TA"));
    EXPECT_EQ(AnzeigeAR(S("EA"), 2, false), S("EAR"));
    // The flag adds the mark of a break-off to the final billing.
    EXPECT_EQ(AnzeigeAR(S("EA"), 2, true), S("EAR Abb"));
    EXPECT_EQ(AnzeigeAR(QString(), 0, false), QString());
    EXPECT_EQ(AnzeigeVoArt(S("RR00000001")), S("Reha"));
    EXPECT_EQ(AnzeigeVoArt(S("FR00000001")), S("Fkt"));
    // The two unknown kinds are told apart: PR gives one question mark, VG two.
    EXPECT_EQ(AnzeigeVoArt(S("PR00000001")), S("?"));
    EXPECT_EQ(AnzeigeVoArt(S("VG00000001")), S("??"));
    // Numbers from 0 to 999 are taken as typed and blanks around them are ignored. A negative
    // number, 1500 or text that is no number gives the default passed in, here 30.
    const std::pair<const char*, int> numbers[] = {{"12", 12}, {"0", 0},  {"999", 999}, {"1500", 30},
                                                   {"-1", 30}, {"x", 30}, {"", 30},     {" 7 ", 7}};
    for (const auto& [text, value] : numbers)
        EXPECT_EQ(NumericFlexParameter(S(text), 30), value) << text;
    // The default depends on the filter: the year of the given day, a fixed 15, or no text at all.
    EXPECT_EQ(DefaultFlexParameter(vfFertige, QDate(2024, 6, 14)), S("2024"));
    EXPECT_EQ(DefaultFlexParameter(vfNeueTeilnahmen, QDate(2024, 6, 14)), S("15"));
    EXPECT_EQ(DefaultFlexParameter(vfArzt, QDate(2024, 6, 14)), QString());
}
