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
    void add(QObject* context, std::function<void()> call) { m_calls.emplace_back(context, std::move(call)); }
    void postAll();

    // Posts one call to its context at once.
    static void post(QObject* context, std::function<void()> call);

private:
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> m_calls;
};
