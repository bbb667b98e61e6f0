/*
 * Sums per thread the time spent inside WaitingForUser objects, keeping a depth count so that
 * nested waits are not added twice.
 */
#include "data/core/user_waits.h"

namespace {

struct UserWaits {
    std::chrono::steady_clock::duration done{};
    std::chrono::steady_clock::time_point started;
    int open = 0;
};

// Boxes are shown from the GUI thread; another thread's waits are its own.
UserWaits& userWaits()
{
    thread_local UserWaits waits;
    return waits;
}

} // namespace

std::chrono::steady_clock::duration TimeWaitedForUser()
{
    const UserWaits& waits = userWaits();
    return waits.open > 0 ? waits.done + (std::chrono::steady_clock::now() - waits.started) : waits.done;
}

WaitingForUser::WaitingForUser()
{
    UserWaits& waits = userWaits();
    if (waits.open++ == 0)
        waits.started = std::chrono::steady_clock::now();
}

WaitingForUser::~WaitingForUser()
{
    UserWaits& waits = userWaits();
    // Ending the outermost wait adds the time: 0 to 10 s with 3 to 5 s nested inside adds 10 s.
    if (--waits.open == 0)
        waits.done += std::chrono::steady_clock::now() - waits.started;
}
