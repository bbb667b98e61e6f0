#include "components/sound/melody.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

bool isSeparatorSpace(QChar c)
{
    return c.unicode() <= ' ';
}

// Digits only: no sign, no blanks, no other notation.
std::optional<qint64> parseCount(QStringView text)
{
    // Nine digits give at most 999999999, which still fits the int the callers convert to.
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    qint64 v = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}

} // namespace

QStringList SplitMelody(const QString& melody)
{
    // Blanks around commas do not make tokens; two commas in a row do (an empty token), and
    // so does a comma at the end.
    QStringList tokens;
    const qsizetype n = melody.size();
    qsizetype i = 0;
    auto skipSpace = [&] {
        while (i < n && isSeparatorSpace(melody[i]))
            ++i;
    };
    skipSpace();
    while (i < n) {
        const qsizetype start = i;
        while (i < n && melody[i] != u',' && !isSeparatorSpace(melody[i]))
            ++i;
        // The text "60,,62," gives "60", an empty token, "62" and another empty token; an empty
        // text gives no tokens.
        tokens << melody.mid(start, i - start);
        skipSpace();
        if (i < n && melody[i] == u',') {
            ++i;
            skipSpace();
            if (i >= n)
                tokens << QString();
        }
    }
    return tokens;
}

int StartVelocity(int volumePercent)
{
    // A volume of 50 gives 50 * 127 / 100 = 63, and volumes above 100 stay at 127.
    return std::clamp(volumePercent * 127 / 100, 0, 127);
}

int NoteFrequency(int note)
{
    // Note 69 gives 880 Hz and note 45 gives 220 Hz.
    return int(std::lround(440.0 * std::pow(2.0, (note - 57) / 12.0)));
}

int NextMelodyChannel(int channel)
{
    // Channel 9 is the percussion channel and 15 stays free.
    if (channel == 8)
        return 10;
    if (channel >= 14 || channel < 0)
        return 0;
    return channel + 1;
}

std::vector<MelodyStep> ParseMelody(const QString& melody, int volumePercent)
{
    std::vector<MelodyStep> steps;
    int duration = 0;
    int instrument = 0;
    int velocity = StartVelocity(volumePercent);
    int channel = 0;
    for (const QString& token : SplitMelody(melody)) {
        int note = 0;
        if (!token.isEmpty()) {
            const QChar kind = token[0].toUpper();
            if (kind == u'D' || kind == u'I' || kind == u'V') {
                const auto value = parseCount(QStringView(token).mid(1));
                // A letter without a plain number, such as "D" or "D-5", leaves the token loop;
                // the steps gathered so far are still returned.
                if (!value)
                    break;
                if (kind == u'D') {
                    duration = int(*value);
                } else if (kind == u'I') {
                    if (*value > 127)
                        break;
                    instrument = int(*value);
                } else {
                    // V100 at a volume of 50 gives 100 * 50 / 100 = 50, replacing the starting
                    // velocity.
                    velocity = int(std::clamp<qint64>(*value * volumePercent / 100, 0, 127));
                }
                continue;
            }
            const auto value = parseCount(token);
            if (!value || *value > 127)
                break;
            note = int(*value);
        }
        steps.push_back({note, duration, instrument, velocity, channel});
        channel = NextMelodyChannel(channel);
    }
    return steps;
}
