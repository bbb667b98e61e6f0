#pragma once

#include <QObject>

#include <functional>

// The collapsible panels, the page container and the tab strip report through assignable
// handlers, one per event as the forms wire them; the sender comes first so that one handler
// can serve several controls. A handler that may veto takes a bool& that is true beforehand.
using PanelNotifyEvent = std::function<void(QObject* sender)>;
