#pragma once

#include <QString>

#include <optional>

// How the character sets of German banks take a character beyond their own: a Latin letter with
// marks as its plain letters ("é" → "e", "ł" → "l", "Æ" → "AE", "ß" → "ss"; a plain letter
// stays), a combining mark left over after composing as nothing; nullopt for any other character
// (a digit, a sign, a Greek or Cyrillic letter, an emoji), which the caller replaces.
std::optional<QString> PlainLatinLetters(char32_t c);
