#include "data/core/waiting_calls.h"

void WaitingCalls::postAll()
{
    for (auto& [context, call] : std::exchange(m_calls, {})) {
        if (context)
            post(context, std::move(call));
    }
}

void WaitingCalls::post(QObject* context, std::function<void()> call)
{
    QMetaObject::invokeMethod(context, std::move(call), Qt::QueuedConnection);
}
