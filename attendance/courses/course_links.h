#pragma once

#include <QString>

#include <functional>

// Screens the course screens open that other parts of the program provide, installed at start-up.
// While one is missing, what would open it does nothing.
struct CourseScreenLinks {
    // The customer card of a customer at a location.
    std::function<void(const QString& kundenId, int standort)> ShowKunde;
    // The customer's remarks dialog, modal.
    std::function<void(const QString& kundenId, int standort)> ShowKundenBemerkungen;
};
CourseScreenLinks& CourseLinks();
