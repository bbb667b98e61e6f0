#pragma once

#include <memory>
#include <stop_token>

// Where one melody sounds. The play thread owns its sink; calls that take time block that
// thread only, and return early once a stop is requested.
class ToneSink {
public:
    virtual ~ToneSink() = default;
    virtual void programChange(int channel, int program) = 0;
    virtual void noteOn(int channel, int note, int velocity) = 0;
    virtual void noteOff(int channel, int note) = 0;
    // A plain tone as a PC speaker gives it, for the duration.
    virtual void beep(int frequencyHz, int durationMs) = 0;
    // Lets the sounding notes go on for the time.
    virtual void wait(int durationMs) = 0;
};

// Takes every call and sounds nothing, at once: the output of a machine without sound.
class NullToneSink : public ToneSink {
public:
    void programChange(int, int) override {}
    void noteOn(int, int, int) override {}
    void noteOff(int, int) override {}
    void beep(int, int) override {}
    void wait(int) override {}
};

// The sound output of the workstation. Shared by the play threads: thread-safe.
class ToneDevice {
public:
    virtual ~ToneDevice() = default;
    // Whether the sound card can be used; the answer may be kept for the device's life.
    virtual bool open() = 0;
    // A sink for one melody, made on its play thread; never null (a null sink when the card
    // is not there).
    virtual std::unique_ptr<ToneSink> createSink(std::stop_token stop) = 0;
};
