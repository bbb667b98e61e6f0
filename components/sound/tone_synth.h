#pragma once

#include <cstdint>
#include <vector>

// A small software synthesiser in place of a MIDI synthesiser: decaying or held tones per
// program, mixed to mono 16-bit samples, and a square-wave beep for the speaker sound.
class ToneSynth {
public:
    explicit ToneSynth(int sampleRate);

    int sampleRate() const { return m_sampleRate; }
    void programChange(int channel, int program);
    void noteOn(int channel, int note, int velocity);
    void noteOff(int channel, int note);
    void startBeep(int frequencyHz);
    void stopBeep();
    // Adds the next frames of the sounding voices to nothing and writes them out.
    void render(int16_t* out, int frames);
    bool isSilent() const { return m_voices.empty(); }

private:
    struct Voice {
        int channel = 0;
        int note = 0;
        double frequency = 0;
        double amplitude = 0;
        double phase = 0;
        double level = 0;      // envelope
        double attackStep = 0; // per sample while rising
        double decay = 1.0;    // factor per sample while held
        double release = 1.0;  // factor per sample after the note-off
        bool rising = true;
        bool released = false;
        bool square = false;
        int timbre = 0;
    };
    double sample(Voice& v) const;

    int m_sampleRate;
    int m_programs[16] = {};
    std::vector<Voice> m_voices;
};
