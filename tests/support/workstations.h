#pragma once

#include <QStringList>

#include <functional>

// Runs body(index) for `count` workstations at the same time, each on a thread of its own
// (a body opens its own connection there). Answers the texts of the errors the bodies raised.
QStringList RunWorkstationsAtOnce(int count, const std::function<void(int index)>& body);
