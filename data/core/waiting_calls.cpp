/*
 * Calls are kept or posted to their context's event queue, never run inline, so the function that
 * ends a wait returns before they start.
 */
#include "data/core/waiting_calls.h"

namespace {
void PostToContext(QObject* context, std::function<void()> call)
{
    QMetaObject::invokeMethod(context, std::move(call), Qt::QueuedConnection);
}
} // namespace

void WaitingCalls::addOrPost(bool waiting, QObject* context, std::function<void()> call)
{
    if (!context)
        return;
    if (waiting)
        m_calls.emplace_back(context, std::move(call));
    else
        PostToContext(context, std::move(call));
}

void WaitingCalls::postAll()
{
    // Emptied before posting, so no call is posted twice.
    for (auto& [context, call] : std::exchange(m_calls, {})) {
        if (context)
            PostToContext(context, std::move(call));
    }
}
