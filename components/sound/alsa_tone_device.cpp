/*
 * Sounds a melody on an ALSA playback device. A sink lets ToneSynth render 16-bit mono samples
 * into a small buffer and writes that to its PCM handle, which it owns and closes. Note calls only
 * change the synth's state; samples come out when beep(), wait() or the destructor renders, so a
 * tune moves forward only there. If the device cannot be opened or configured, a NullToneSink is
 * handed out instead.
 */
#include "components/sound/alsa_tone_device.h"

#include <algorithm>
#include <alsa/asoundlib.h>
#include <mutex>
#include <vector>

#include "components/sound/tone_synth.h"

namespace {

constexpr int SampleRate = 22050;
constexpr unsigned LatencyUs = 100000;
constexpr int ChunkFrames = SampleRate / 100; // 10 ms: a stop is noticed quickly

void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

void silenceAlsaMessages()
{
    // A workstation without sound would otherwise print ALSA's complaints on every tune.
    static std::once_flag once;
    // The handler belongs to the ALSA library as a whole, so it is installed once, before the
    // first open.
    std::call_once(once, [] { snd_lib_error_set_handler(&quietAlsa); });
}

snd_pcm_t* openPcm(const QByteArray& name)
{
    silenceAlsaMessages();
    snd_pcm_t* pcm = nullptr;
    // Opened without blocking so a busy device cannot hang the caller.
    if (snd_pcm_open(&pcm, name.constData(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
        return nullptr;
    return pcm;
}

class AlsaToneSink : public ToneSink {
public:
    AlsaToneSink(snd_pcm_t* pcm, std::stop_token stop) : m_pcm(pcm), m_stop(std::move(stop)), m_synth(SampleRate)
    {
        m_buffer.resize(ChunkFrames);
    }
    ~AlsaToneSink() override
    {
        if (m_ok && !m_stop.stop_requested()) {
            renderFor(50); // let the last note fade instead of cutting it
            snd_pcm_drain(m_pcm);
        } else {
            // Drop discards the queued samples so that a stopped thread ends at once, whereas
            // drain above blocks until they have played.
            snd_pcm_drop(m_pcm);
        }
        snd_pcm_close(m_pcm);
    }

    void programChange(int channel, int program) override { m_synth.programChange(channel, program); }
    void noteOn(int channel, int note, int velocity) override { m_synth.noteOn(channel, note, velocity); }
    void noteOff(int channel, int note) override { m_synth.noteOff(channel, note); }
    void beep(int frequencyHz, int durationMs) override
    {
        m_synth.startBeep(frequencyHz);
        renderFor(durationMs);
        // This only releases the beep; its short fade is heard in whatever is rendered next.
        m_synth.stopBeep();
    }
    void wait(int durationMs) override { renderFor(durationMs); }

private:
    void renderFor(int durationMs)
    {
        // A wait of 250 ms is 250 * 22050 / 1000 = 5512 frames, written as 25 chunks of 220 and
        // one of 12. The 64-bit product keeps long durations from overflowing.
        qint64 frames = qint64(std::max(0, durationMs)) * SampleRate / 1000;
        while (m_ok && frames > 0 && !m_stop.stop_requested()) {
            const int n = int(std::min<qint64>(frames, ChunkFrames));
            m_synth.render(m_buffer.data(), n);
            write(n);
            frames -= n;
        }
    }
    void write(int frames)
    {
        const int16_t* data = m_buffer.data();
        while (m_ok && frames > 0) {
            // ALSA may take fewer frames than offered, so the loop continues behind those taken.
            // After a successful recovery, as from an underrun, the result is 0 and the same
            // samples are offered again.
            snd_pcm_sframes_t written = snd_pcm_writei(m_pcm, data, snd_pcm_uframes_t(frames));
            if (written < 0)
                written = snd_pcm_recover(m_pcm, int(written), 1);
            if (written < 0) {
                m_ok = false; // the device went away: the rest of the tune is silent
                return;
            }
            data += written;
            frames -= int(written);
        }
    }

    snd_pcm_t* m_pcm;
    std::stop_token m_stop;
    ToneSynth m_synth;
    std::vector<int16_t> m_buffer;
    bool m_ok = true;
};

} // namespace

AlsaToneDevice::AlsaToneDevice(QByteArray pcmName) : m_pcmName(std::move(pcmName)) {}

bool AlsaToneDevice::open()
{
    snd_pcm_t* pcm = openPcm(m_pcmName);
    if (!pcm)
        return false;
    // The open was only a probe; createSink() opens a handle of its own for each tune.
    snd_pcm_close(pcm);
    return true;
}

std::unique_ptr<ToneSink> AlsaToneDevice::createSink(std::stop_token stop)
{
    snd_pcm_t* pcm = openPcm(m_pcmName);
    if (!pcm)
        return std::make_unique<NullToneSink>();
    // Blocking writes pace the play thread at the speed of the sound.
    if (snd_pcm_nonblock(pcm, 0) < 0 ||
        snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, SampleRate, 1, LatencyUs) < 0) {
        // No sink owns the handle yet, so it has to be closed here.
        snd_pcm_close(pcm);
        return std::make_unique<NullToneSink>();
    }
    return std::make_unique<AlsaToneSink>(pcm, std::move(stop));
}
