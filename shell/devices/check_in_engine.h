#pragma once

#include <QDateTime>
#include <QString>

// The check-in engine of the attendance library, as the main window calls it. It works only
// while the current location is the login location and reports to the user itself (info panel,
// tunes, message list).
class CheckInEngine {
public:
    virtual ~CheckInEngine() = default;
    // The member card's key; an invalid time: now.
    virtual void CheckInByCustomerNo(const QString& customerNo, int mode, const QDateTime& time) = 0;
    // An insurance card: looked up among the current insurance-card rows.
    virtual void CheckInByInsuranceNo(const QString& insuranceNo, const QString& insurerNo, int mode,
                                      const QDateTime& time) = 0;
    // A card that is neither a member nor an insurance card.
    virtual void RejectCard() = 0;
    // Lists the customers holding the insurance number.
    virtual void ShowInsuranceNoOwners(const QString& insuranceNo) = 0;
};
