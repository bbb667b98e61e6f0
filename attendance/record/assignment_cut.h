#pragma once

#include <QDate>

#include <optional>

// How a move into another course cuts one day out of an assignment.

// How an assignment running on day T loses that day. An invalid end is an open end.
struct AssignmentCut {
    bool remove = false;            // the row covered T alone
    std::optional<QDate> newStart;  // the row keeps what follows T (it began on T)
    std::optional<QDate> newEnd;    // the row keeps what precedes T
    std::optional<QDate> copyStart; // a copy keeps what follows T (from T + 1 to the old end)
    QDate copyEnd;                  // the copy's end (invalid: open)
    bool changes() const { return remove || newStart || newEnd || copyStart; }
};
AssignmentCut CutOutDay(const QDate& gueltigAb, const QDate& gueltigBis, const QDate& day);
