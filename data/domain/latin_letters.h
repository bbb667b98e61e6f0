#pragma once

#include <QString>

#include <optional>

// How the character sets of German banks take a character beyond their own: a Latin letter with
// marks as its plain letters ("é" → "e", "ł" → "l", "Æ" → "AE", "Ə" → "A", "ß" → "ss"; a plain
// letter stays), so that no Latin letter leaves a gap in a name; a typographic apostrophe or prime
// ("’", "ʼ", "′", "´") as "'"; a combining mark left over after composing and a format character
// (soft hyphen, zero-width space or joiner) as nothing; nullopt for any other character (a digit,
// a sign, a Greek or Cyrillic letter, an emoji), which the caller replaces.
std::optional<QString> PlainLatinLetters(char32_t c);
