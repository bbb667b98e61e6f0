#include "data/domain/latin_letters.h"

namespace {

bool IsAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Letters that no decomposition takes apart.
struct Ersatz {
    char32_t zeichen;
    const char* text;
};
const Ersatz kOhneZerlegung[] = {
    {U'ß', "ss"}, {U'ẞ', "SS"}, {U'Æ', "AE"}, {U'æ', "ae"}, {U'Œ', "OE"}, {U'œ', "oe"}, {U'Ø', "O"},
    {U'ø', "o"},  {U'Ł', "L"},  {U'ł', "l"},  {U'Đ', "D"},  {U'đ', "d"},  {U'Ð', "D"},  {U'ð', "d"},
    {U'Þ', "TH"}, {U'þ', "th"}, {U'Ħ', "H"},  {U'ħ', "h"},  {U'ı', "i"},  {U'Ŋ', "N"},  {U'ŋ', "n"},
    {U'ĸ', "k"},  {U'Ŧ', "T"},  {U'ŧ', "t"},  {U'ƒ', "f"},
};

bool IsMark(QChar::Category category)
{
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

} // namespace

std::optional<QString> PlainLatinLetters(char32_t c)
{
    if (IsMark(QChar::category(c)))
        return QString();
    for (const Ersatz& e : kOhneZerlegung) {
        if (e.zeichen == c)
            return QString::fromLatin1(e.text);
    }
    // The base letters of the compatibility decomposition without their marks ("é" is "e" and an
    // accent, "ﬁ" is "fi"); a decomposition holding anything else is no Latin letter.
    const QString zerlegt = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD);
    QString out;
    for (const QChar z : zerlegt) {
        if (IsAsciiLetter(z))
            out += z;
        else if (!IsMark(z.category()))
            return std::nullopt;
    }
    if (out.isEmpty())
        return std::nullopt;
    return out;
}
