#pragma once

#include <QString>

struct SessionContext;

// Kinds of a right on an appointment; a grant holds them as the bits 1, 2, 4 and 8.
enum class TerminRight { Lesen = 0, Bearbeiten = 1, Erstellen = 2, Loeschen = 3 };

// Whether a grant's bit set holds the kind.
constexpr bool GrantHolds(int berechtigungen, TerminRight kind)
{
    return (berechtigungen & (1 << static_cast<int>(kind))) != 0;
}

// The rights rule of an appointment for the session's user: an administrator may everything, the
// owner of the appointment's calendar too, anyone else what his grant on that calendar holds; an
// empty id allows nothing. Database errors pass to the caller.
bool HasTerminRight(const SessionContext& context, TerminRight kind, const QString& terminId);
