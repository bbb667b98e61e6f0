#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <vector>

// The rules a single visit of a prescription must pass before it is written from the attendance
// list of a prescription frame. Pure: the caller gathers the limits from the prescription row,
// the list and the server; nothing here reads the database.

// A row of a prescription's attendance list: the two pseudo rows ("VD"), visits ("RD") and
// billed visits ("RR").
struct ListedVisit {
    QString verlaufId;
    QDateTime datum;
    QString source;
};

struct VisitPostCheck {
    int rezeptArtId = 0;
    // The visit being posted; an empty id for a new one.
    QString verlaufId;
    QDateTime datum;
    // Kind 2 only: the units the prescription still has as of today (the visit's date plays no part).
    int remainingUnits = 0;
    QDate ausstellungsdatum;
    // Visits up to and including this day are billed; invalid when nothing is billed.
    QDate billedUntil;
    // A corrected prescription refuses visits up to and including the day of its latest
    // provision; invalid when it is not in correction.
    QDate correctionDate;
    int unitsPerWeek = 0;
    // The global switch "Ignore_AnzahlProWoche".
    bool ignoreUnitsPerWeek = false;
    QDate today;
    // The list as shown, pseudo rows included; the visit's own row is skipped by its id.
    std::vector<ListedVisit> visits;
};

enum class VisitPostVerdict {
    Accept,
    Refuse,    // `message` says why; the post is aborted
    AskFuture, // a day after today: ask `message` (OK / Cancel) before writing
};

struct VisitPostResult {
    VisitPostVerdict verdict = VisitPostVerdict::Accept;
    int rule = 0; // 1..7: the rule that refused or asks
    QString message;
};

// The seven rules in their order; the first that fails decides. Dates are compared as
// calendar days, so 09:00 on the last billed day is billed.
VisitPostResult CheckVisitPost(const VisitPostCheck& check);

// Before a new visit is added (every kind but 2): the list already holds as many visits as the
// prescription approves. Counts the rows below the two pseudo rows.
bool ApprovedUnitsReached(int rezeptArtId, int listedRows, int approvedUnits);

inline const QString kVisitUnitsReachedText =
    QStringLiteral("Besuchsverlauf: Die verordnete Anzahl wurden bereits erreicht oder noch nicht eingetragen");
