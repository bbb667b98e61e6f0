#pragma once

#include <QObject>

#include <functional>

// The collapsible panels, the page container and the tab strip report through assignable
// handlers, one per event as the forms wire them; the sender comes first so that one handler
// can serve several controls. A handler that may veto takes a bool& that is true beforehand.
using PanelNotifyEvent = std::function<void(QObject* sender)>;

// A handler that calls whatever `target` holds when it runs: a control passes its parts' events
// on to handlers the form may assign later. The target must outlive the handler.
template <typename... Args> std::function<void(Args...)> RelayTo(const std::function<void(Args...)>& target)
{
    return [&target](Args... args) {
        if (target)
            target(args...);
    };
}
