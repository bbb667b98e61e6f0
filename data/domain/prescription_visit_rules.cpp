/*
 * Decides whether a single visit may be written, by testing it against limits the caller has
 * gathered. CheckVisitPost returns at the first rule that fails, so the order decides which
 * message the user sees. The limits given as dates switch their rule off when invalid.
 */
#include "data/domain/prescription_visit_rules.h"

#include "data/domain/prescription_kinds.h"
#include "data/domain/visit_week.h"

namespace {

VisitPostResult refuse(int rule, const QString& message)
{
    return {VisitPostVerdict::Refuse, rule, message};
}

} // namespace

VisitPostResult CheckVisitPost(const VisitPostCheck& check)
{
    const QDate day = check.datum.date();
    if (!check.datum.isValid() || !day.isValid())
        return refuse(1, QStringLiteral("Besuchsverlauf: Bitte ein Datum angeben"));
    if (check.rezeptArtId == raFunktionstraining && check.remainingUnits < 1)
        return refuse(2, kVisitUnitsReachedText);
    if (check.ausstellungsdatum.isValid() && check.ausstellungsdatum > day)
        return refuse(3, QStringLiteral("Besuchsverlauf: Das Datum liegt vor dem Ausstellungsdatum"));
    if (check.billedUntil.isValid() && check.billedUntil >= day)
        return refuse(4, QStringLiteral("Besuchsverlauf: Das Datum ist bereits abgerechnet oder ungültig"));
    if (check.correctionDate.isValid() && day <= check.correctionDate)
        return refuse(5, QStringLiteral("Besuchsverlauf: Datum liegt im korrigierten Zeitraum"));

    // With two units per week and two other visits in the same week the count reaches 3, which is
    // refused.
    int inWeek = 1; // the visit itself
    for (const ListedVisit& other : check.visits) {
        if (other.source == QLatin1String("VD") || other.verlaufId == check.verlaufId)
            continue;
        const QDate otherDay = other.datum.date();
        if (otherDay == day)
            return refuse(6, QStringLiteral("Besuchsverlauf: Nur ein Eintrag pro Tag erlaubt"));
        if (!check.ignoreUnitsPerWeek && SameVisitWeek(otherDay, day))
            ++inWeek;
    }
    if (!check.ignoreUnitsPerWeek && inWeek > check.unitsPerWeek)
        return refuse(6, QStringLiteral("Besuchsverlauf: zu viele Besuche pro Woche"));

    // Comes last, so that the question is asked only for a visit no other rule refuses.
    if (check.today.isValid() && day > check.today)
        return {VisitPostVerdict::AskFuture, 7,
                QStringLiteral(
                    "Besuchsverlauf: Das Datum liegt in der Zukunft!\r\n\r\nSoll der Eintrag gepeichert werden?")};
    return {};
}

bool ApprovedUnitsReached(int rezeptArtId, int listedRows, int approvedUnits)
{
    // The two pseudo rows are taken off first: 12 listed rows are 10 visits, which reaches 10
    // approved units.
    return rezeptArtId != raFunktionstraining && listedRows - 2 >= approvedUnits;
}
