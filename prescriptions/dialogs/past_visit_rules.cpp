/*
 * Decides whether a date may be entered as a past attendance, once for typed dates and once for
 * picked days. Both checks work on a filled struct alone and hand back the text to show, so they
 * can be called in any order and as often as needed. CheckEntryDate() stops at the first broken
 * rule, while AddDay() also gathers reasons and can ask for a second entry on the same day. The
 * last two functions turn dates into the text of the entry fields and back.
 */
#include "prescriptions/dialogs/past_visit_rules.h"

#include <QStringList>

#include <algorithm>

#include "data/core/typed_dates.h"
#include "data/domain/visit_week.h"

namespace {

QString DayText(const QDate& day)
{
    return day.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

QString CheckEntryDate(const EntryDateCheck& check)
{
    const QDate day = check.date;
    // The last billed day is itself closed: billed until 31 March, the first day accepted is 1
    // April.
    if (check.billedUntil.isValid() && day <= check.billedUntil)
        return QStringLiteral("Zeitraum ist bereits abgerechnet");
    if (check.providedUntil.isValid() && day <= check.providedUntil)
        return QStringLiteral("Zeitraum ist bereits korrigiert und zur AR bereitgestellt");
    // Without an issue date nothing is after it.
    if (!check.beforeIssueAllowed && (!check.issueDate.isValid() || day <= check.issueDate))
        return QStringLiteral("Einträge vor dem Ausstellungsdatum nicht erlaubt");
    int inWeek = 0;
    for (const ListedDay& row : check.rows) {
        // Skipping the edited row lets an entry move within its week without counting twice.
        if (row.verlaufId == check.verlaufId)
            continue;
        if (check.onePerDay && row.day == day)
            return QStringLiteral("Nur ein Eintrag pro Tag erlaubt");
        if (SameVisitWeek(row.day, day))
            ++inWeek;
    }
    // The new entry is not in inWeek, hence the + 1: with perWeek 2 and one other entry 2 > 2 is
    // false and the date passes, with two others 3 > 2 refuses it. The first entry of a week
    // passes whatever perWeek says.
    if (check.watchPerWeek && inWeek > 0 && inWeek + 1 > check.perWeek)
        return QStringLiteral("Anzahl Teilnahmen pro Woche überschritten");
    if (check.noneInAdvance && check.today.isValid() && day > check.today)
        return QStringLiteral("Einträge im Voraus sind nicht erlaubt");
    return {};
}

AddDayResult AddDay(const AddDayCheck& check)
{
    const QDate day = check.day;
    const QString text = DayText(day);
    auto refuse = [](const QString& message) { return AddDayResult{AddDayVerdict::Refuse, message}; };
    // The listed days do not yet include the new one, so 50 approved units with 50 listed refuse
    // the 51st.
    if (check.rehasport && static_cast<int>(check.listed.size()) >= check.approved)
        return refuse(QStringLiteral("Die genehmigte Anzahl Übungseinheiten ist erreicht"));
    // An end date decades before the day is no real end (an empty one stored as day 0).
    if (check.gueltigBis.isValid() && day > check.gueltigBis && check.gueltigBis > day.addYears(-10))
        return refuse(text + QStringLiteral(" nach dem Genehmigungszeitraum bis ") + DayText(check.gueltigBis));
    if (check.lastBilled.isValid() && day <= check.lastBilled)
        return refuse(text + QStringLiteral(" liegt in einem bereits abgerechneten Zeitraum"));
    if (check.correctedUntil.isValid() && day <= check.correctedUntil)
        return refuse(text + QStringLiteral(" liegt im korrigierten und zur Abrechnung bereitgestellten Zeitraum"));

    QStringList reasons;
    // From here on reasons are collected, so the user sees all that stand against the day at once.
    // Here perWeek 0 refuses even the first day of a week, unlike in CheckEntryDate().
    if (check.checkPerWeek) {
        int inWeek = 0;
        for (const QDate& listed : check.listed)
            inWeek += SameVisitWeek(listed, day) ? 1 : 0;
        if (inWeek >= check.perWeek)
            reasons << QStringLiteral("Maximale Anzahl Teilnahmen in KW %1/%2 wird überschritten")
                           .arg(IsoWeekOf(day).week)
                           .arg(day.year());
    }
    // The issue date itself is allowed here, and a missing one sets no limit; CheckEntryDate() is
    // stricter on both points.
    if (check.notBeforeIssue && check.issueDate.isValid() && day < check.issueDate)
        reasons << QStringLiteral("Teilnahme am ") + text + QStringLiteral(" liegt vor dem Ausstellungsdatum");
    if (check.notBeforeApproval && check.gueltigAb.isValid() && day < check.gueltigAb)
        reasons << QStringLiteral("Teilnahme am ") + text + QStringLiteral(" liegt vor dem Genehmigungsdatum");
    if (check.notInAdvance && check.today.isValid() && day > check.today)
        reasons << QStringLiteral("Teilnahme ") + text + QStringLiteral(" liegt in der Zukunft");
    if (!reasons.isEmpty())
        return refuse(reasons.join(u'\n'));

    // Asked last, so the question comes up only for a day that no other rule refuses.
    if (check.onePerDay && std::find(check.listed.begin(), check.listed.end(), day) != check.listed.end())
        return {AddDayVerdict::AskTwice, text + QStringLiteral(" ist bereits vohanden - ein weiteres mal hinzufügen?")};
    return {};
}

QDate DateFromEntryText(const QString& text)
{
    return ReadTypedDate(text, TwoDigitYears::Allowed).date;
}

// 5 March 2024 becomes "05.03.24". The century is lost, so only years from 1970 to 2069 come back
// unchanged through DateFromEntryText().
QString EntryTextOfDate(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yy")) : QString();
}
