#pragma once

#include <functional>

// Runs a handler of a screen (a click, a command, a frame hook) so that nothing it raises
// leaves through the event loop: errors are shown in German, a silent cancellation stays
// silent. Answers whether the handler ran through.
bool RunAtScreenBoundary(const std::function<void()>& handler);
