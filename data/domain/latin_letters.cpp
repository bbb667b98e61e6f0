#include "data/domain/latin_letters.h"

#include <QList>

#include <algorithm>
#include <iterator>

namespace {

bool IsAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Characters that no decomposition takes apart into plain letters: every such Latin letter of
// Latin-1 and Latin Extended-A and -B and the small letters of their capitals ("ə" of "Ə", "ʒ" of
// "Ʒ", which "ǯ" holds; a letter with a decomposition goes through its parts: "Ǣ" is "Æ" and a
// macron), and the apostrophes typed for "'". Sorted by code point.
struct Ersatz {
    char32_t zeichen;
    const char* text;
};
const Ersatz kOhneZerlegung[] = {
    {U'`', "'"},  {U'´', "'"}, {U'Æ', "AE"}, {U'Ð', "D"},  {U'Ø', "O"},  {U'Þ', "TH"}, {U'ß', "ss"}, {U'æ', "ae"},
    {U'ð', "d"},  {U'ø', "o"}, {U'þ', "th"}, {U'Đ', "D"},  {U'đ', "d"},  {U'Ħ', "H"},  {U'ħ', "h"},  {U'ı', "i"},
    {U'ĸ', "k"},  {U'Ŀ', "L"}, {U'ŀ', "l"},  {U'Ł', "L"},  {U'ł', "l"},  {U'Ŋ', "N"},  {U'ŋ', "n"},  {U'Œ', "OE"},
    {U'œ', "oe"}, {U'Ŧ', "T"}, {U'ŧ', "t"},  {U'ƀ', "b"},  {U'Ɓ', "B"},  {U'Ƃ', "B"},  {U'ƃ', "b"},  {U'Ƅ', "H"},
    {U'ƅ', "h"},  {U'Ɔ', "O"}, {U'Ƈ', "C"},  {U'ƈ', "c"},  {U'Ɖ', "D"},  {U'Ɗ', "D"},  {U'Ƌ', "D"},  {U'ƌ', "d"},
    {U'ƍ', "d"},  {U'Ǝ', "E"}, {U'Ə', "A"},  {U'Ɛ', "E"},  {U'Ƒ', "F"},  {U'ƒ', "f"},  {U'Ɠ', "G"},  {U'Ɣ', "G"},
    {U'ƕ', "hv"}, {U'Ɩ', "I"}, {U'Ɨ', "I"},  {U'Ƙ', "K"},  {U'ƙ', "k"},  {U'ƚ', "l"},  {U'ƛ', "l"},  {U'Ɯ', "M"},
    {U'Ɲ', "N"},  {U'ƞ', "n"}, {U'Ɵ', "O"},  {U'Ƣ', "OI"}, {U'ƣ', "oi"}, {U'Ƥ', "P"},  {U'ƥ', "p"},  {U'Ʀ', "R"},
    {U'Ƨ', "Z"},  {U'ƨ', "z"}, {U'Ʃ', "SH"}, {U'ƪ', "sh"}, {U'ƫ', "t"},  {U'Ƭ', "T"},  {U'ƭ', "t"},  {U'Ʈ', "T"},
    {U'Ʊ', "U"},  {U'Ʋ', "V"}, {U'Ƴ', "Y"},  {U'ƴ', "y"},  {U'Ƶ', "Z"},  {U'ƶ', "z"},  {U'Ʒ', "Z"},  {U'Ƹ', "Z"},
    {U'ƹ', "z"},  {U'ƺ', "z"}, {U'ƻ', "dz"}, {U'Ƽ', "Q"},  {U'ƽ', "q"},  {U'ƾ', "ts"}, {U'ƿ', "w"},  {U'ǀ', "c"},
    {U'ǁ', "x"},  {U'ǂ', "q"}, {U'ǃ', "q"},  {U'ǝ', "e"},  {U'Ǥ', "G"},  {U'ǥ', "g"},  {U'Ƕ', "HV"}, {U'Ƿ', "W"},
    {U'Ȝ', "Y"},  {U'ȝ', "y"}, {U'Ƞ', "N"},  {U'ȡ', "d"},  {U'Ȣ', "OU"}, {U'ȣ', "ou"}, {U'Ȥ', "Z"},  {U'ȥ', "z"},
    {U'ȴ', "l"},  {U'ȵ', "n"}, {U'ȶ', "t"},  {U'ȷ', "j"},  {U'ȸ', "db"}, {U'ȹ', "qp"}, {U'Ⱥ', "A"},  {U'Ȼ', "C"},
    {U'ȼ', "c"},  {U'Ƚ', "L"}, {U'Ⱦ', "T"},  {U'ȿ', "s"},  {U'ɀ', "z"},  {U'Ɂ', "'"},  {U'ɂ', "'"},  {U'Ƀ', "B"},
    {U'Ʉ', "U"},  {U'Ʌ', "V"}, {U'Ɇ', "E"},  {U'ɇ', "e"},  {U'Ɉ', "J"},  {U'ɉ', "j"},  {U'Ɋ', "Q"},  {U'ɋ', "q"},
    {U'Ɍ', "R"},  {U'ɍ', "r"}, {U'Ɏ', "Y"},  {U'ɏ', "y"},  {U'ɓ', "b"},  {U'ɔ', "o"},  {U'ɖ', "d"},  {U'ɗ', "d"},
    {U'ə', "a"},  {U'ɛ', "e"}, {U'ɠ', "g"},  {U'ɣ', "g"},  {U'ɨ', "i"},  {U'ɩ', "i"},  {U'ɯ', "m"},  {U'ɲ', "n"},
    {U'ɵ', "o"},  {U'ʀ', "r"}, {U'ʃ', "sh"}, {U'ʈ', "t"},  {U'ʉ', "u"},  {U'ʊ', "u"},  {U'ʋ', "v"},  {U'ʌ', "v"},
    {U'ʒ', "z"},  {U'ʹ', "'"}, {U'ʻ', "'"},  {U'ʼ', "'"},  {U'ẞ', "SS"}, {U'‘', "'"},  {U'’', "'"},  {U'‛', "'"},
    {U'′', "'"},  {U'ⱥ', "a"}, {U'ⱦ', "t"},
};

const Ersatz* ErsatzFuer(char32_t c)
{
    const auto* it = std::lower_bound(std::begin(kOhneZerlegung), std::end(kOhneZerlegung), c,
                                      [](const Ersatz& e, char32_t z) { return e.zeichen < z; });
    return it != std::end(kOhneZerlegung) && it->zeichen == c ? it : nullptr;
}

bool IsMark(QChar::Category category)
{
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

} // namespace

std::optional<QString> PlainLatinLetters(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    // A soft hyphen or zero-width joiner inside a word would otherwise split it.
    if (IsMark(category) || category == QChar::Other_Format)
        return QString();
    if (const Ersatz* e = ErsatzFuer(c))
        return QString::fromLatin1(e->text);
    // The base letters of the compatibility decomposition without their marks ("é" is "e" and an
    // accent, "ﬁ" is "fi", "ǽ" is "æ" and an accent); a decomposition holding anything else is no
    // Latin letter.
    const QList<uint> zerlegt = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD).toUcs4();
    QString out;
    for (const uint z : zerlegt) {
        if (z < 0x80 && IsAsciiLetter(QChar(char16_t(z))))
            out += QChar(char16_t(z));
        else if (const Ersatz* e = ErsatzFuer(z))
            out += QString::fromLatin1(e->text);
        else if (!IsMark(QChar::category(z)))
            return std::nullopt;
    }
    if (out.isEmpty())
        return std::nullopt;
    return out;
}
