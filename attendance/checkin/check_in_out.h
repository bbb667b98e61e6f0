#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

#include "attendance/checkin/checkin_model.h"
#include "attendance/checkin/service_rules.h"
#include "shell/devices/check_in_engine.h"
#include "shell/settings/config_rows.h"

class TFRAME_AuswahlCheckIN;
struct SqlRows;

// The check-in engine: every arrival at the front desk (member card, insurance card, a customer
// number given by hand, the message list's re-check) is decided here. Check-in works only at the
// location chosen at login. The customer is refused, checked out (a second card after more than
// five minutes), checked in directly when exactly one choice is admissible, or put on the message
// list. Each outcome is told in the info panel and with a tune; nothing is modal except the
// location refusal and the list of an insurance number's holders. Main thread only.
class TCheckInOut : public QObject, public CheckInEngine {
    Q_OBJECT
public:
    // The melodies of the outcomes.
    static const QString TuneSuccess;
    static const QString TuneRefusal;
    static const QString TuneAlarm;
    static const QString TuneCheckOut;
    static const QString TuneDirectFailure;

    explicit TCheckInOut(QObject* owner = nullptr);
    // Frees the waiting customers; the message list stays as it is.
    ~TCheckInOut() override;

    // ---- what the main window calls
    void CheckInByCustomerNo(const QString& customerNo, int mode, const QDateTime& time) override;
    void CheckInByInsuranceNo(const QString& insuranceNo, const QString& insurerNo, int mode,
                              const QDateTime& time) override;
    void RejectCard() override;
    void ShowInsuranceNoOwners(const QString& insuranceNo) override;

    // ---- the steps
    // The customer's status and services in one read (SqlCheckInDecision); raises "CheckStatus
    // Fehler" when it fails.
    SqlRows ReadDecision(const TKunde& kunde);
    // 1 refused, 2 checked out, 3 go on to the services.
    int CheckCustomerStatus(TKunde& kunde, const SqlRows& decision);
    // Ends today's open visits of the customer (only for a number of 10 characters).
    void CheckOutCustomer(const QString& customerNo, const QDateTime& time);
    // Judges the services of the decision's read and checks in directly when that is the
    // decision; false when the direct check-in failed.
    bool LoadCustomerServices(TKunde& kunde, const SqlRows& read);

    // ---- telling the front desk
    void ShowCustomerMessages(const TKunde& kunde, const QString& melody, bool forced);
    void ShowLine(const QString& customerNo, const QString& text, bool forced, const QString& melody);
    // Success and check-out tunes only when all tunes are wanted and no re-check runs; forced ones always.
    void PlayTune(const QString& melody, bool forced);
    // `serverNow`: the server's time the check-in has read, if any.
    void RefreshDayList(const QString& customerNo, int location, const QDateTime& serverNow = {});

    // ---- the message list
    const std::vector<std::unique_ptr<TKunde>>& Pending() const { return m_pending; }
    TKunde* PendingCustomer(const QString& customerNo) const;
    // Removes and frees the waiting customer; with `closeWhenEmpty` the shown message list closes
    // once nobody waits any more.
    void RemovePending(const TKunde* kunde, bool closeWhenEmpty);
    // The customer's remarks (open ones only); answers whether open remarks remain.
    bool ShowRemarks(const QString& customerNo, int location);
    TFRAME_AuswahlCheckIN* MessageListFrame() const;

    // The settings in force for the check-in that runs (read from the main window before each).
    const TCheckInSettings& Settings() const { return m_settings; }

    // Set while the message list checks a customer again: the list comes to the front, success
    // tunes stay silent.
    bool RecheckToFront = false;
    bool RecheckMuted = false;
    // Lines on prescriptions with few units left, collected by the service rules.
    QString FewUnitsText;

Q_SIGNALS:
    // A tune was started (also without a sound output).
    void tunePlayed(const QString& melody);

private:
    void checkIn(const QString& customerNo, const QDateTime& time);
    void directCheckIn(TKunde& kunde);
    void loadLookups();
    std::vector<ServiceRow> serviceRows(const TKunde& kunde, const SqlRows& decision);

    std::vector<std::unique_ptr<TKunde>> m_pending;
    // The customer of the check-in that runs, for the captions of single lines.
    const TKunde* m_current = nullptr;
    TCheckInSettings m_settings;
    ServiceLookups m_lookups;
};
