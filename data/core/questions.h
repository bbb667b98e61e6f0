#pragma once

#include <QString>

// Questions every area asks, through the message service.

// Kinds: 0 Besuch, 1 Kontakt, 2 Vertrag, 3 Eintrag, 4 Kurszuordnung.
bool ConfirmDelete(int kind, bool allowed);
bool ConfirmByCode(const QString& caption, const QString& text);
[[nodiscard]] bool StartMailTo(const QString& address, bool showError);
// Shown only when MOVANTA_DEBUG_MESSAGES=1 (read once).
void DebugMessage(const QString& text);
bool CheckDisplayDpi();
