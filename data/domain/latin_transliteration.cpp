#include "data/domain/latin_transliteration.h"

#include <memory>
#include <unicode/translit.h>
#include <unicode/unistr.h>
#include <unicode/utypes.h>
#include <utility>

namespace {

// Greek and Cyrillic first by the rules of their usage in names (ICU's general ones write "Ελένη"
// as "Elene" and "Жук" as "Zuk", from "ē" and "ž").
constexpr char kTransliterationId[] = "Greek-Latin/UNGEGN; Russian-Latin/BGN; Any-Latin; Latin-ASCII";

// One per thread: a transliterator may not be used by two threads at once, and making one takes
// milliseconds.
const icu::Transliterator* Transliterator()
{
    thread_local const std::unique_ptr<icu::Transliterator> transliterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(icu::Transliterator::createInstance(
            icu::UnicodeString::fromUTF8(kTransliterationId), UTRANS_FORWARD, status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return transliterator.get();
}

} // namespace

QString LatinTransliteration(const QString& text)
{
    const icu::Transliterator* transliterator = Transliterator();
    if (!transliterator || text.isEmpty())
        return text;
    icu::UnicodeString unicode(reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()));
    transliterator->transliterate(unicode);
    return QString(reinterpret_cast<const QChar*>(unicode.getBuffer()), unicode.length());
}
