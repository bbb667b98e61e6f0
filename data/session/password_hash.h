#pragma once

#include <QString>

// Stored user passwords. PasswordHash is the legacy form (lower-case MD5 hex of the UTF-8 bytes)
// that stored databases may still hold; new passwords are stored as libsodium Argon2id strings.
// Neither passwords nor hashes are ever logged.

// Lower-case form of MD5HexOfString; throws DataError "Fehler in Hashfunktion".
QString PasswordHash(const QString& text);
// "$argon2id$..." string (interactive limits); throws DataError "Fehler in Hashfunktion".
QString HashPassword(const QString& password);
// Checks against an Argon2 string or a legacy 32-digit MD5 hex value (of the UTF-8 or, as some
// stored databases hold them, the Windows-1252 bytes); anything else is false.
[[nodiscard]] bool VerifyPassword(const QString& password, const QString& stored);
// True when the stored form should be replaced by a fresh HashPassword after the next successful
// login: the legacy MD5 form, Argon2 strings with other than the current parameters, and anything
// unreadable.
[[nodiscard]] bool PasswordNeedsRehash(const QString& stored);
