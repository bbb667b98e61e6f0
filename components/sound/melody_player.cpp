/*
 * Drives a sink through the steps ParseMelody makes of the text, so the tempo comes from how long
 * the sink's calls take. The speaker path needs only beep() and wait(); the other path strikes
 * notes, waits and releases them. A stop request is checked before each step and once more before
 * the closing pause.
 */
#include "components/sound/melody_player.h"

#include "components/sound/melody.h"
#include "components/sound/tone_sink.h"

namespace {

constexpr int ClosingPauseMs = 250;
constexpr int ChannelCount = 16;

} // namespace

void PlayMelody(const QString& melody, int volumePercent, bool speaker, ToneSink& sink, std::stop_token stop)
{
    for (const MelodyStep& step : ParseMelody(melody, volumePercent)) {
        if (stop.stop_requested())
            return;
        if (speaker) {
            if (step.note > 0)
                sink.beep(NoteFrequency(step.note), step.durationMs);
            else
                sink.wait(step.durationMs);
            continue;
        }
        if (step.note > 0) {
            sink.programChange(step.channel, step.instrument);
            sink.noteOn(step.channel, step.note, step.velocity);
        }
        // A note of duration 0 is struck and left to ring.
        if (step.durationMs != 0) {
            sink.wait(step.durationMs);
            // A held rest gets here as well and sends a note-off for note 0.
            sink.noteOff(step.channel, step.note);
        }
    }
    if (stop.stop_requested())
        return;
    sink.wait(ClosingPauseMs);
    if (speaker)
        return;
    for (int channel = 0; channel < ChannelCount; ++channel)
        sink.noteOff(channel, 0);
}
