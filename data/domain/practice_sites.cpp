/*
 * Accepts a site number in two stages: the text must be nine ASCII digits, then its first two must
 * fall into a table of closed ranges.
 */
#include "data/domain/practice_sites.h"

namespace {
// The regional codes in use, as ranges of two-digit numbers.
struct CodeRange {
    int first;
    int last;
};
constexpr CodeRange kRegionalCodes[] = {
    {1, 3}, {6, 21}, {24, 25}, {27, 28}, {31, 31}, {37, 74}, {78, 81}, {83, 83}, {85, 91}, {93, 96}, {98, 98},
};
} // namespace

bool IsValidBSNR(const QString& bsnr)
{
    if (bsnr.size() != 9)
        return false;
    for (const QChar c : bsnr) {
        if (c < u'0' || c > u'9')
            return false;
    }
    // Has to come before the table lookup, because no range holds 99.
    if (bsnr == QLatin1String("999999999"))
        return true;
    const int region = bsnr.left(2).toInt();
    if (bsnr.toInt() <= 0)
        return false;
    for (const CodeRange& range : kRegionalCodes) {
        if (region >= range.first && region <= range.last)
            return true;
    }
    return false;
}
