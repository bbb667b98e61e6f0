#pragma once

#include <QString>

// Letters of other scripts in Latin letters of the ASCII set, as ICU transliterates them: Greek as
// in modern usage ("Ελένη" → "Eleni"), Cyrillic as names are written in English ("Жук" → "Zhuk"),
// the others by ICU's general rules ("北京" → "bei jing"); what has no transliteration (an emoji)
// stays as it is. Unchanged when ICU cannot make the transliterator.
QString LatinTransliteration(const QString& text);
