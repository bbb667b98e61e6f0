/*
 * Turns a melody text into sound on a thread per tune, so a caller gets its answer before the
 * first note. An output mode has to be set first: that opens the tone device and fixes the mode
 * and speaker flag, which each tune copies at its start together with the volume, so later changes
 * reach later tunes only. Ended threads are collected at the next start or wait through a flag
 * they set last, and destruction stops the rest over one shared stop source.
 */
#include "components/sound/zorv_dev_jingle.h"

#include <QThread>

#include <chrono>
#include <system_error>

#include "components/sound/alsa_tone_device.h"
#include "components/sound/melody.h"
#include "components/sound/melody_player.h"

TZorvDevJingle::TZorvDevJingle(QObject* parent) : TZorvDevJingle(std::make_shared<AlsaToneDevice>(), parent) {}

TZorvDevJingle::TZorvDevJingle(std::shared_ptr<ToneDevice> device, QObject* parent)
    : QObject(parent), m_device(std::move(device))
{
}

TZorvDevJingle::~TZorvDevJingle()
{
    // The stop request comes before the joins; otherwise each join would wait for its tune to play
    // to the end.
    m_stop.request_stop();
    for (auto& t : m_threads)
        if (t.thread.joinable())
            t.thread.join();
}

bool TZorvDevJingle::openDevice()
{
    // An opened device stays open, so switching modes back and forth opens it once.
    if (m_deviceOpen)
        return true;
    if (m_device && m_device->open()) {
        m_deviceOpen = true;
        return true;
    }
    m_speaker = true;
    return false;
}

bool TZorvDevJingle::SetOutputMode(int mode)
{
    if (mode < OutputNone || mode > OutputSpeaker)
        return false;
    // Cleared first because openDevice() sets it only when opening fails, and a flag from an
    // earlier choice would otherwise stay.
    m_speaker = false;
    switch (mode) {
    case OutputNone:
        m_mode = OutputNone;
        return true;
    case OutputAuto:
        m_mode = openDevice() ? OutputSoundCard : OutputSpeaker;
        return true;
    case OutputSoundCard:
        if (openDevice()) {
            m_mode = OutputSoundCard;
            return true;
        }
        m_mode = OutputNone;
        return false;
    default:
        m_mode = OutputSpeaker;
        m_speaker = true;
        return true;
    }
}

bool TZorvDevJingle::SetOutputModeText(const QString& text)
{
    const QString t = text.trimmed();
    int mode = OutputAuto;
    if (t.compare(QLatin1String("speaker"), Qt::CaseInsensitive) == 0)
        mode = OutputSpeaker;
    else if (t.compare(QLatin1String("soundcard"), Qt::CaseInsensitive) == 0)
        mode = OutputSoundCard;
    else if (t.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
        mode = OutputNone;
    return SetOutputMode(mode);
}

bool TZorvDevJingle::SetVolume(int percent)
{
    if (percent < 0 || percent > 100)
        return false;
    m_volume = percent;
    return true;
}

void TZorvDevJingle::reapFinished()
{
    // The flag is tested before the join, so a tune still playing is kept in the list and never
    // blocks the caller.
    std::erase_if(m_threads, [](PlayThread& t) {
        if (!t.done->load())
            return false;
        t.thread.join();
        return true;
    });
}

int TZorvDevJingle::Play(const QString& melody)
{
    if (m_mode != OutputSoundCard && m_mode != OutputSpeaker)
        return PlayNoOutput;
    if (SplitMelody(melody).isEmpty())
        return PlayEmptyMelody;
    reapFinished();
    try {
        // Shared by the thread and its list entry, since a short tune can end before the entry is
        // added.
        auto done = std::make_shared<std::atomic<bool>>(false);
        // The thread gets copies only: it may outlive nothing of the component but the device.
        std::thread thread(
            [device = m_device, melody, volume = m_volume, speaker = m_speaker, stop = m_stop.get_token(), done] {
                // An exception leaving a thread's function would end the whole program.
                try {
                    if (device) {
                        auto sink = device->createSink(stop);
                        PlayMelody(melody, volume, speaker, *sink, stop);
                    }
                } catch (...) {
                    // A failing sound output leaves the tune unheard; nothing else depends on it.
                }
                done->store(true);
            });
        m_threads.push_back({std::move(thread), std::move(done)});
    } catch (const std::exception& e) {
        throw JingleError(QStringLiteral("Jingle Fehler #1:\n") + QString::fromLocal8Bit(e.what()));
    }
    return PlayStarted;
}

bool TZorvDevJingle::waitIdle(int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        reapFinished();
        if (m_threads.empty())
            return true;
        // Tested after the reaping, so a timeout of 0 still reports true when all tunes have
        // ended.
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        QThread::msleep(5);
    }
}
