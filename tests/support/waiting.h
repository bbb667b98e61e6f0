#pragma once

#include <functional>

class QWidget;

// Tests wait for what they expect, never for a fixed time.

// Runs the event loop until the condition holds; false when it did not within the time.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

// Shows the widget's window and handles what showing it set off (exposure, layouts, polish), so
// that a picture shows what the user sees; false when the window was not exposed in time.
bool ShowSettled(QWidget& widget, int timeoutMs = 5000);
