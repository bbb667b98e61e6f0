// The rules of the two dialogs for past attendances, as case tables.
#include <functional>
#include <gtest/gtest.h>

#include "prescriptions/dialogs/past_visit_rules.h"
#include "support/text.h"

namespace {

// Takes day before month, as the German texts in the cases do, whereas QDate wants year, month,
// day.
QDate D(int day, int month, int year = 2024)
{
    return QDate(year, month, day);
}

// Issued 06.05.2024, billed up to 20.05.2024, today Friday 14.06.2024; Monday 03.06. and
// Wednesday 05.06. listed, two a week.
EntryDateCheck entry(const QDate& date)
{
    // The switches onePerDay, watchPerWeek, noneInAdvance and beforeIssueAllowed are left at their
    // defaults. The cases need the first three on and the last one off, so a changed default shows
    // up here as wrong reasons.
    EntryDateCheck check;
    check.date = date;
    check.billedUntil = D(20, 5);
    check.issueDate = D(6, 5);
    check.perWeek = 2;
    check.today = D(14, 6);
    // Each row carries its id so that an edited visit can be left out of the comparison. Moving
    // BV00000002 from 05.06. to 06.06. leaves one other visit in that week, which is below two.
    check.rows = {{S("BV00000001"), D(3, 6)}, {S("BV00000002"), D(5, 6)}};
    return check;
}

// Starting point of the AddDay cases: the dates and visits of entry(), plus 50 approved units and
// an approval period.
AddDayCheck pick(const QDate& day)
{
    AddDayCheck check;
    check.day = day;
    check.rehasport = true;
    check.approved = 50;
    check.issueDate = D(6, 5);
    check.gueltigAb = D(13, 5);
    check.gueltigBis = D(12, 11, 2025);
    // Lies after both the issue date and gueltigAb, so a case about either of them has to clear it
    // first; otherwise the day already falls into the billed period.
    check.lastBilled = D(20, 5);
    check.perWeek = 2;
    check.today = D(14, 6);
    check.listed = {D(3, 6), D(5, 6)};
    return check;
}

} // namespace

// The limits for billed and provided periods include their last day: 20.05. is refused and 21.05.
// passes. The issue date itself is refused too, unlike in AddDay, and a check without an issue
// date refuses 12.06. as well. The order of the rules matters because only one reason comes back:
// 03.06. is already listed and its week is full, yet the duplicate day is reported.
TEST(PastVisitRules, CheckEntryDate)
{
    const QString none;
    // These are the bare reasons; the keyboard dialog shows them behind "Datum ungültig: ".
    const QString billed = S("Zeitraum ist bereits abgerechnet");
    const QString provided = S("Zeitraum ist bereits korrigiert und zur AR bereitgestellt");
    const QString issue = S("Einträge vor dem Ausstellungsdatum nicht erlaubt");
    const QString day = S("Nur ein Eintrag pro Tag erlaubt");
    const QString week = S("Anzahl Teilnahmen pro Woche überschritten");
    const QString advance = S("Einträge im Voraus sind nicht erlaubt");
    const struct {
        const char* what;
        // Must set the date, since the loop starts from an invalid one. A perWeek of 0 still lets
        // 12.06. into an empty week here, while AddDay refuses a day under the same count.
        std::function<void(EntryDateCheck&)> change;
        QString reason;
    } cases[] = {
        {"the billed day itself", [](EntryDateCheck& c) { c.date = D(20, 5); }, billed},
        {"the day after it", [](EntryDateCheck& c) { c.date = D(21, 5); }, none},
        {"provided until the day", [](EntryDateCheck& c) { c.date = c.providedUntil = D(28, 5); }, provided},
        {"after the provision", [](EntryDateCheck& c) { c.providedUntil = D(28, 5), c.date = D(29, 5); }, none},
        {"the issue date", [](EntryDateCheck& c) { c.billedUntil = {}, c.date = D(6, 5); }, issue},
        {"the issue date ticked",
         [](EntryDateCheck& c) { c.billedUntil = {}, c.date = D(6, 5), c.beforeIssueAllowed = true; }, none},
        {"no issue date", [](EntryDateCheck& c) { c.issueDate = {}, c.date = D(12, 6); }, issue},
        {"a day listed", [](EntryDateCheck& c) { c.date = D(3, 6); }, day},
        {"a day listed, one a day off",
         [](EntryDateCheck& c) { c.date = D(3, 6), c.onePerDay = false, c.watchPerWeek = false; }, none},
        {"the edited row's own day", [](EntryDateCheck& c) { c.date = D(5, 6), c.verlaufId = S("BV00000002"); }, none},
        {"Friday after Monday and Wednesday", [](EntryDateCheck& c) { c.date = D(7, 6); }, week},
        {"Wednesday moved to Thursday", [](EntryDateCheck& c) { c.date = D(6, 6), c.verlaufId = S("BV00000002"); },
         none},
        {"the week not watched", [](EntryDateCheck& c) { c.date = D(7, 6), c.watchPerWeek = false; }, none},
        {"count 0, first of its week", [](EntryDateCheck& c) { c.perWeek = 0, c.date = D(12, 6); }, none},
        {"count 0, second of its week", [](EntryDateCheck& c) { c.perWeek = 0, c.date = D(4, 6); }, week},
        {"tomorrow", [](EntryDateCheck& c) { c.date = D(15, 6); }, advance},
        {"tomorrow allowed", [](EntryDateCheck& c) { c.date = D(15, 6), c.noneInAdvance = false; }, none},
        {"today", [](EntryDateCheck& c) { c.date = D(14, 6); }, none},
    };
    for (const auto& c : cases) {
        // A fresh check per case keeps one case's changes out of the next.
        EntryDateCheck check = entry(QDate());
        c.change(check);
        EXPECT_EQ(CheckEntryDate(check), c.reason) << c.what;
    }
}

// Unlike CheckEntryDate, this check can give several reasons at once and can ask instead of
// refusing. Approved units are compared with the listed days: with 2 approved and 2 listed, one
// more is refused for Rehasport but not for functional training. The case after the corrected
// period uses 11.06. because 04.06. would be the third visit of week 23.
TEST(PastVisitRules, AddDay)
{
    const struct {
        const char* what;
        std::function<void(AddDayCheck&)> change;
        // The two cases that pick 05.06. again raise perWeek to 3, because with 2 the repeated day
        // would also exceed the limit of its week.
        AddDayVerdict verdict;
        const char* message;
    } cases[] = {
        {"an open day", [](AddDayCheck& c) { c.day = D(10, 6); }, AddDayVerdict::Add, ""},
        {"approved units reached", [](AddDayCheck& c) { c.day = D(10, 6), c.approved = 2; }, AddDayVerdict::Refuse,
         "Die genehmigte Anzahl Übungseinheiten ist erreicht"},
        {"functional training has no such limit",
         [](AddDayCheck& c) { c.day = D(10, 6), c.approved = 2, c.rehasport = false; }, AddDayVerdict::Add, ""},
        {"after gueltigBis", [](AddDayCheck& c) { c.gueltigBis = D(7, 6), c.day = D(10, 6), c.notInAdvance = false; },
         AddDayVerdict::Refuse, "10.06.2024 nach dem Genehmigungszeitraum bis 07.06.2024"},
        {"an end decades ago is none", [](AddDayCheck& c) { c.gueltigBis = D(30, 12, 1899), c.day = D(10, 6); },
         AddDayVerdict::Add, ""},
        {"the last billed day", [](AddDayCheck& c) { c.day = D(20, 5); }, AddDayVerdict::Refuse,
         "20.05.2024 liegt in einem bereits abgerechneten Zeitraum"},
        {"the day after it", [](AddDayCheck& c) { c.day = D(21, 5); }, AddDayVerdict::Add, ""},
        {"the corrected period", [](AddDayCheck& c) { c.correctedUntil = D(3, 6), c.day = D(3, 6); },
         AddDayVerdict::Refuse, "03.06.2024 liegt im korrigierten und zur Abrechnung bereitgestellten Zeitraum"},
        {"after the corrected period", [](AddDayCheck& c) { c.correctedUntil = D(3, 6), c.day = D(11, 6); },
         AddDayVerdict::Add, ""},
        {"third of the week", [](AddDayCheck& c) { c.day = D(7, 6); }, AddDayVerdict::Refuse,
         "Maximale Anzahl Teilnahmen in KW 23/2024 wird überschritten"},
        {"count 0", [](AddDayCheck& c) { c.perWeek = 0, c.day = D(10, 6); }, AddDayVerdict::Refuse,
         "Maximale Anzahl Teilnahmen in KW 24/2024 wird überschritten"},
        {"30.12. and 02.01. of one ISO week count apart",
         [](AddDayCheck& c) {
             // All three days belong to ISO week 1 of 2025, so 02.01. would be the third visit if
             // the week number alone decided. It is added because the days before and after New
             // Year are counted separately. Today moves to 10.01.2025 so that the day is not in
             // the future.
             c.listed = {D(30, 12, 2024), D(31, 12, 2024)}, c.day = D(2, 1, 2025), c.today = D(10, 1, 2025);
         },
         AddDayVerdict::Add, ""},
        {"the issue date itself", [](AddDayCheck& c) { c.lastBilled = {}, c.gueltigAb = {}, c.day = D(6, 5); },
         AddDayVerdict::Add, ""},
        {"several reasons in one message",
         [](AddDayCheck& c) {
             // 01.05. breaks four rules: it is the third day of week 18, lies before the issue
             // date 06.05. and before gueltigAb 13.05., and comes after today, 30.04. The reasons
             // are expected in this order, one per line.
             c.lastBilled = {}, c.listed = {D(29, 4), D(30, 4)}, c.day = D(1, 5), c.today = D(30, 4);
         },
         AddDayVerdict::Refuse,
         "Maximale Anzahl Teilnahmen in KW 18/2024 wird überschritten\nTeilnahme am 01.05.2024 liegt vor dem "
         "Ausstellungsdatum\nTeilnahme am 01.05.2024 liegt vor dem Genehmigungsdatum\nTeilnahme 01.05.2024 liegt in "
         "der Zukunft"},
        {"the options off",
         [](AddDayCheck& c) {
             c.lastBilled = {}, c.listed = {D(29, 4), D(30, 4)}, c.day = D(1, 5), c.today = D(30, 4);
             // Same input as the case before; each switch turns off one of its four reasons, so
             // nothing is left to refuse the day.
             c.checkPerWeek = c.notBeforeIssue = c.notBeforeApproval = c.notInAdvance = false;
         },
         AddDayVerdict::Add, ""},
        {"the future", [](AddDayCheck& c) { c.day = D(15, 6); }, AddDayVerdict::Refuse,
         "Teilnahme 15.06.2024 liegt in der Zukunft"},
        {"a day listed already", [](AddDayCheck& c) { c.perWeek = 3, c.day = D(5, 6); }, AddDayVerdict::AskTwice,
         "05.06.2024 ist bereits vohanden - ein weiteres mal hinzufügen?"},
        {"twice a day allowed", [](AddDayCheck& c) { c.perWeek = 3, c.day = D(5, 6), c.onePerDay = false; },
         AddDayVerdict::Add, ""},
    };
    for (const auto& c : cases) {
        AddDayCheck check = pick(QDate());
        c.change(check);
        const AddDayResult result = AddDay(check);
        EXPECT_EQ(result.verdict, c.verdict) << c.what;
        // Compares the whole text, so the order of the reasons and the line breaks between them
        // count too.
        EXPECT_EQ(result.message, S(c.message)) << c.what;
    }
}

// Two-digit years split at 70: 69 becomes 2069 and 70 becomes 1970. Four-digit years are taken as
// typed.
TEST(PastVisitRules, TypedDates)
{
    EXPECT_EQ(DateFromEntryText(S("14.06.24")), D(14, 6));
    EXPECT_EQ(DateFromEntryText(S("01.07.69")), D(1, 7, 2069));
    EXPECT_EQ(DateFromEntryText(S("01.07.70")), D(1, 7, 1970));
    EXPECT_EQ(DateFromEntryText(S("30.06.2011")), D(30, 6, 2011));
    // An invalid QDate is how unusable text is reported. A missing year is not filled in, and
    // 31.02. does not roll over into March.
    for (const char* wrong : {"", "  .  .  ", "31.02.24", "14.06.", "1.6"})
        EXPECT_FALSE(DateFromEntryText(S(wrong)).isValid()) << wrong;
    EXPECT_EQ(EntryTextOfDate(D(3, 6)), S("03.06.24"));
}
