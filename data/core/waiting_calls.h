#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>
#include <vector>

// Calls that wait for the end of something (work that lets events run, an open transaction) and
// are then posted as events of their own, each to its context: the caller that ended the wait is
// still on the stack. A call whose context is gone by then is dropped.
class WaitingCalls {
public:
    // Keeps the call while `waiting`, else posts it at once; nothing without a context.
    void addOrPost(bool waiting, QObject* context, std::function<void()> call);
    void postAll();

private:
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> m_calls;
};
