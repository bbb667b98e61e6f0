#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

// Writes what one of the dialogs for past attendances collected, one statement a change on the
// main connection: deleted visits (with their day-list, detail and signature rows), changed
// dates and remarks, then new visits numbered within the location. A change that fails does not
// stop the others; its error is handed back for the dialog to show.

struct PastVisitChange {
    enum Kind { Deleted, Changed, New };
    Kind kind = New;
    // The stored visit; for a new one the dialog's own temporary id.
    QString verlaufId;
    QDateTime datum;
    QString bemerkung; // trimmed and written as NULL when empty
    int leistung = 2;
};

struct PastVisitWriteResult {
    // The ids of the changes that did not reach the database, and why (one text each).
    QStringList failedIds;
    QStringList errors;
    int written = 0;
};

PastVisitWriteResult WritePastVisits(const QString& rezeptId, int standort,
                                     const std::vector<PastVisitChange>& changes);
