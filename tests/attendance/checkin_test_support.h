#pragma once

#include <QAction>
#include <QDateTime>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

#include "attendance/checkin/check_in_out.h"
#include "attendance_test_support.h"
#include "shell/frames/frame_manager.h"
#include "shell/infopanel/info_panel_services.h"
#include "shell/settings/config_rows.h"

class TFRAME_AuswahlCheckIN;
class TFRAME_TAGESLISTE;

// Makes the window a check-in desk: a frame manager for the message list and the day list (its
// owner ends it before the window) and the menu action of the message list.
std::unique_ptr<TZorvDevFrameManager> EquipCheckInDesk(TestMainWindow& window);

// A fresh database per suite with customers at Mitte (1) and Nord (2) on Thursday Today(), the
// clock at 10:00, and the engine of the desk. Prescriptions, contracts, courses and visits come
// from the helpers below, case by case.
class CheckInTest : public AttendanceTest {
protected:
    void SetUp() override;
    void TearDown() override;

    TestMainWindow& desk() const { return *window; }
    void at(const QTime& time) { setClock(QDateTime(Today(), time)); }
    void checkIn(const QString& kunde) { engine->CheckInByCustomerNo(kunde, 0, QDateTime()); }

    // A rehabilitation-sport (1) or functional-training (2) prescription with the weekly count.
    void prescription(const QString& id, const QString& kunde, int kind, int units, int perWeek,
                      const QString& from = QStringLiteral("2026-01-05"),
                      const QString& to = QStringLiteral("2027-01-04"));
    // A contract of the model "Fitness Plus" (bound to a prescription when given) and its services.
    void contract(const QString& id, const QString& kunde, const QString& verordnung = {});
    void contractService(const QString& id, int leistungId, int dpz, const QString& art, int dienstleistung);
    // A weekly series of its own course, starting on the date (its weekday) at the minute.
    void series(const QString& id, const QDate& first, int startMinute, bool active = true);
    void assign(const QString& rkvId, const QString& serienId);
    void visit(const QString& id, const QString& rkvId, const QTime& time, int leistung, const QDate& day = {});

    // The visits of the location as "RKV|hh:mm:ss|Leistung|Serie" in id order.
    QStringList visits();
    // The lines of the customer hints so far as "<priority> <text>".
    QStringList hintLines() const;
    // The message list of the desk, nullptr while closed.
    TFRAME_AuswahlCheckIN* messageList() const;
    // The day list, opened in the desk's frame manager.
    TFRAME_TAGESLISTE* openDayList();

    std::unique_ptr<TZorvDevFrameManager> manager;
    std::unique_ptr<TCheckInOut> engine;
    QStringList tunes;
};
