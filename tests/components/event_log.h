#pragma once

#include <string>
#include <vector>

// The events a control's handlers saw, in order, as the tests expect them.
using EventLog = std::vector<std::string>;
