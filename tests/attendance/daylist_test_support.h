#pragma once

#include <QDate>
#include <QString>

#include <memory>

#include "attendance/daylist/daylist_frame.h"
#include "attendance_test_support.h"
#include "data/dataset/dataset.h"
#include "data/session/global_lookup.h"

class TDM_GlobalLookup;

// The day list's rows on Today() at location 1 (the clock at 10:00):
//   Anna Müller (KN1): RR00000001 and her contract VG00000004 at 09:00 (one row), an absence;
//   Peter Schmidt (KN2): FR00000002 08:00 checked out at 09:00, back at 09:45;
//   Lena Fischer (KN3): PR00000003 at 09:15;
// a visit of the day before for each prescription; rooms (men, women, both) with lockers; the
// contract model "Abo" with two unit services.
class DayListTest : public AttendanceTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A day list built as the frame manager would.
    std::unique_ptr<TFRAME_TAGESLISTE> open();
    // The rows as "Kunde|BereichAnz|Ende" in list order.
    static QStringList rows(const TFRAME_TAGESLISTE& frame, const QString& fields);
    // Moves the list to the row of the customer (the first one).
    static bool select(TFRAME_TAGESLISTE& frame, const QString& kunde);
    // Another visit, written as a workstation's check-in would.
    void visit(const QString& id, const QString& rkvId, const QString& time, int leistung);

    std::unique_ptr<TDM_GlobalLookup> lookup;
};

void StoreDayListRows(DbConnection& db, const QDate& day);

// The rows of a dataset in view order as texts of the fields ("Kunde|Ende"), joined by "|".
QStringList DatasetTexts(const Dataset& dataset, const QString& fields);
