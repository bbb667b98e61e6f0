#pragma once

#include <QString>

#include <optional>

// Booleans of the configuration and the workstation settings: "True"/"False" in any case, or a
// whole number where anything but 0 is true ("-1" from check boxes). nullopt for other text.
std::optional<bool> ReadBooleanText(const QString& text);
