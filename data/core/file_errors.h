#pragma once

#include <QString>

// Why a file could not be read or written, in German for the user, from the system's error
// number (errno): "Kein Platz mehr auf dem Datenträger", "Keine Berechtigung", ...; the system's
// own texts are English, and Qt's say "Unknown error" where a write stops part-way.
QString GermanFileError(int errorNumber);
