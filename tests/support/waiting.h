#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// Tests wait for what they expect, never for a fixed time.

// Runs the event loop until the condition holds; false when it did not within the time.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

// Shows the widget's window and handles what showing it set off (exposure, layouts, polish), so
// that a picture shows what the user sees; false when the window was not exposed in time.
bool ShowSettled(QWidget& widget, int timeoutMs = 5000);

// Acts once a window of type W is up as the active popup or modal window; the caller does next
// what opens it (a modal window runs its own event loop until it closes). Keep the answer until
// the window has closed.
template <class W> std::unique_ptr<QTimer> WhenUp(std::function<void(W&)> act)
{
    auto poll = std::make_unique<QTimer>();
    poll->setInterval(10);
    QTimer* timer = poll.get();
    QObject::connect(timer, &QTimer::timeout, [timer, act = std::move(act)] {
        auto* up = qobject_cast<W*>(QApplication::activePopupWidget());
        if (!up)
            up = qobject_cast<W*>(QApplication::activeModalWidget());
        if (!up || !up->isVisible())
            return;
        timer->stop();
        act(*up);
    });
    poll->start();
    return poll;
}
