#pragma once

#include <chrono>

// How long the program has waited for the user's answer in its boxes and dialogs, summed since it
// started (and the wait going on). Work whose own time is bounded (a report's run) leaves it out:
// a slow click is no work of its own. Every box of the dialog service and every RunModal counts.
std::chrono::steady_clock::duration TimeWaitedForUser();

// Marks a wait for the user while it lives; a wait inside another counts once.
class WaitingForUser {
public:
    WaitingForUser();
    ~WaitingForUser();
    WaitingForUser(const WaitingForUser&) = delete;
    WaitingForUser& operator=(const WaitingForUser&) = delete;
};
