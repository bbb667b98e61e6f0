// Writing a check-in: the visits of one entry with their course series.
#include <QStringList>
#include <QTime>

#include <optional>
#include <vector>

#include "attendance/checkin/checkin_model.h"
#include "attendance/checkin/checkin_sql.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/domain/visit_writers.h"
#include "data/session/lock_conflicts.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"

namespace {

// Every visit names its record and a service; otherwise a line for the front desk, and nothing is written.
bool visitsComplete(const TKunde& kunde, const std::vector<ArrivingVisit>& visits)
{
    for (const ArrivingVisit& visit : visits) {
        if (!visit.rkvId.isEmpty() && visit.leistung != 0)
            continue;
        if (MainWindowServices* window = MainWindow())
            window->AddInfoPanelAlert(kunde.DisplayName,
                                      QStringLiteral("Beim Speichern des BVs trat ein Fehler auf!\n\r") +
                                          kunde.DisplayName);
        return false;
    }
    return true;
}

} // namespace

QString TKunde::FindCourseSeries(TRezept& entry, const QString& rkvId)
{
    const bool onlyCourseToday = CoursesToday() == 1;
    for (const auto& course : Courses) {
        if (!course->IsToday || course->RKV_ID != rkvId || !(course->Selected || onlyCourseToday))
            continue;
        // Without signatures the visit counts from the course's start; a signature keeps the real time.
        if (!Session().signaturesOn)
            entry.VisitTime = QDateTime(entry.VisitTime.date(), course->StartTime);
        return course->Serien_ID;
    }
    return {};
}

bool TKunde::CheckIn(TRezept* entry)
{
    if (!entry)
        return false;
    std::vector<ArrivingVisit> visits;
    if (entry->HasMergedServices) {
        const QString prescriptionSeries = FindCourseSeries(*entry, entry->Verordnung_ID);
        // Both visits of the arrival carry the time the prescription's course gave.
        const QDateTime time = entry->VisitTime;
        if (const int bits = entry->SelectedBits(true))
            visits.push_back({entry->Verordnung_ID, bits, prescriptionSeries, time});
        if (const int bits = entry->SelectedBits(false))
            visits.push_back({entry->Rezept_ID, bits, FindCourseSeries(*entry, entry->Rezept_ID), time});
        if (visits.empty())
            return true;
    } else {
        visits.push_back(
            {entry->Rezept_ID, entry->SelectedBits(), FindCourseSeries(*entry, entry->Rezept_ID), entry->VisitTime});
    }

    // Visits dated at their course's start keep the moment of the arrival in their day-list rows:
    // the five minutes of a second card count from it. The visits of one arrival (a prescription's
    // and its contract's) and those rows are written together or not at all, numbered under one
    // hold of the numbering lock, which is given back after the commit. A deadlock (with another
    // desk's delete of a visit) took them back whole: they are written again.
    if (!visitsComplete(*this, visits))
        return false;
    const QDateTime visitTime = visits.front().time;
    const bool keepArrival = visitTime != CheckInTime;
    DbConnection& db = Session().connection();
    try {
        const bool written = RetryOnDeadlock(!db.inTransaction(), [&] {
            VisitInsertBatch numbering(db);
            std::optional<Transaction> together;
            if (visits.size() > 1 || keepArrival)
                together.emplace(db);
            if (!numbering.InsertArrival(Location(), visits))
                return false;
            QStringList records;
            for (const ArrivingVisit& visit : visits)
                records << visit.rkvId;
            if (keepArrival)
                db.execute(SqlArrivalRows(records, Location(), visitTime, CheckInTime));
            if (together)
                together->commit();
            return true;
        });
        if (!written)
            return false;
    } catch (const DataError& e) {
        throw DataError(QStringLiteral("InsBV Fehler:\r\n") + e.message());
    }

    CheckedIn = true;
    if (MainWindowServices* window = MainWindow()) {
        for (const ArrivingVisit& visit : visits)
            window->SetVisitSignatureRequest(visit.rkvId, Location(), 0, visit.time, DisplayName);
    }
    return true;
}
