#pragma once

#include <QString>

#include <functional>

// Screens the attendance screens open that other parts of the program provide, installed at
// start-up. While one is missing, what would open it stays disabled or does nothing.
struct AttendanceScreenLinks {
    // The customer card of a customer at the current location.
    std::function<void(const QString& kundenId)> ShowKunde;
    // The customer card at one prescription or contract; false when it could not be shown.
    std::function<bool(const QString& kundenId, int standort, const QString& rkvId)> ShowKundeWithVerordnung;
    // The stored signature of a visit: the viewer shows it modally; false when there is none.
    std::function<bool(const QString& verlaufId, int standort, const QString& kunde)> ShowVisitSignature;
};
AttendanceScreenLinks& AttendanceLinks();
