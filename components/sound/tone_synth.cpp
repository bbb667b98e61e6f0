/*
 * Mixes a list of voices into 16-bit mono samples. noteOn() and startBeep() add voices, noteOff()
 * and stopBeep() only mark them released, and render() advances them sample by sample, then
 * removes those that have faded. Nothing here locks, so one synth must not be used from several
 * threads at once.
 */
#include "components/sound/tone_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr size_t MaxVoices = 32;
constexpr double MasterGain = 0.3;
constexpr double SilentLevel = 1e-4;

double noteFrequency(int note)
{
    // Note 69 gives 440 Hz and note 60 about 262 Hz.
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

double factorForTimeConstant(double seconds, int sampleRate)
{
    // The level is multiplied by this once per sample, so it falls to 1/e, about 37 percent, after
    // the given seconds.
    return seconds <= 0 ? 0.0 : std::exp(-1.0 / (seconds * sampleRate));
}

} // namespace

ToneSynth::ToneSynth(int sampleRate) : m_sampleRate(std::max(8000, sampleRate)) {}

void ToneSynth::programChange(int channel, int program)
{
    if (channel >= 0 && channel < 16)
        m_programs[channel] = std::clamp(program, 0, 127);
}

void ToneSynth::noteOn(int channel, int note, int velocity)
{
    if (channel < 0 || channel > 15 || note < 0 || note > 127)
        return;
    if (velocity <= 0) {
        noteOff(channel, note); // a note-on without velocity ends the note
        return;
    }
    // New voices go to the end, so the first is the oldest; it is cut off without a fade, even if
    // still held.
    if (m_voices.size() >= MaxVoices)
        m_voices.erase(m_voices.begin());
    const int program = m_programs[channel];
    Voice v;
    v.channel = channel;
    v.note = note;
    v.frequency = noteFrequency(note);
    v.amplitude = std::clamp(velocity, 0, 127) / 127.0;
    // The level climbs to 1 within 5 ms to avoid a click; at 22050 Hz that takes 111 samples.
    v.attackStep = 1.0 / (0.005 * m_sampleRate);
    // Pianos and chromatic percussion (the signal tunes' instruments) fade by themselves;
    // the other programs hold until their note-off.
    if (program < 8) {
        v.timbre = 0;
        v.decay = factorForTimeConstant(1.0, m_sampleRate);
    } else if (program < 16) {
        v.timbre = 1;
        v.decay = factorForTimeConstant(0.6, m_sampleRate);
    } else {
        v.timbre = 2;
        v.decay = 1.0;
    }
    v.release = factorForTimeConstant(0.04, m_sampleRate);
    m_voices.push_back(v);
}

void ToneSynth::noteOff(int channel, int note)
{
    // If the same note was struck more than once on the channel, all its voices are released
    // together.
    for (auto& v : m_voices)
        if (!v.square && v.channel == channel && v.note == note)
            v.released = true;
}

void ToneSynth::startBeep(int frequencyHz)
{
    stopBeep();
    // A tone at or above half the sample rate cannot be represented, so none is started; at 22050
    // Hz the limit is 11025.
    if (frequencyHz <= 0 || frequencyHz >= m_sampleRate / 2)
        return;
    Voice v;
    v.square = true;
    v.frequency = frequencyHz;
    v.amplitude = 0.5;
    v.attackStep = 1.0 / (0.002 * m_sampleRate);
    v.release = factorForTimeConstant(0.003, m_sampleRate);
    m_voices.push_back(v);
}

void ToneSynth::stopBeep()
{
    for (auto& v : m_voices)
        if (v.square)
            v.released = true;
}

double ToneSynth::sample(Voice& v) const
{
    const double twoPi = 2.0 * std::numbers::pi;
    double s = 0;
    if (v.square) {
        s = std::sin(v.phase) >= 0 ? 0.5 : -0.5;
    } else {
        switch (v.timbre) {
        case 0:
            s = std::sin(v.phase) + 0.4 * std::sin(2 * v.phase) + 0.15 * std::sin(3 * v.phase);
            break;
        case 1:
            s = std::sin(v.phase) + 0.25 * std::sin(4 * v.phase) + 0.1 * std::sin(6.3 * v.phase);
            break;
        default:
            s = std::sin(v.phase) + 0.3 * std::sin(2 * v.phase) + 0.2 * std::sin(3 * v.phase);
            break;
        }
        s *= 0.6;
    }
    v.phase += twoPi * v.frequency / m_sampleRate;
    if (v.phase > twoPi * 64)
        v.phase = std::fmod(v.phase, twoPi);
    if (v.rising) {
        v.level += v.attackStep;
        if (v.level >= 1.0) {
            v.level = 1.0;
            v.rising = false;
        }
    } else {
        v.level *= v.released ? v.release : v.decay;
    }
    // A note released during its attack fades from the level reached so far instead of climbing to
    // full level first.
    if (v.released && v.rising)
        v.rising = false;
    return s * v.level * v.amplitude;
}

void ToneSynth::render(int16_t* out, int frames)
{
    for (int i = 0; i < frames; ++i) {
        double mix = 0;
        for (auto& v : m_voices)
            mix += sample(v);
        // Several loud voices can still add up beyond full scale; the clamp keeps the conversion
        // to 16 bits in range.
        mix = std::clamp(mix * MasterGain, -1.0, 1.0);
        out[i] = int16_t(std::lround(mix * 32767.0));
    }
    // A voice that has just begun is also near zero, so rising ones are kept.
    std::erase_if(m_voices, [](const Voice& v) { return !v.rising && v.level < SilentLevel; });
}
