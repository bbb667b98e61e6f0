#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <stop_token>
#include <thread>
#include <vector>

class ToneDevice;

// An error while starting a tune; the message is German and shown as it stands.
class JingleError : public std::runtime_error {
public:
    explicit JingleError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Plays the short signal tunes (check-in done, attention, errors) on threads of their own, so
// the screen never waits for them. Silent until an output is chosen.
class TZorvDevJingle : public QObject {
    Q_OBJECT
public:
    enum OutputMode { OutputNone = 1, OutputAuto = 2, OutputSoundCard = 3, OutputSpeaker = 4 };
    enum PlayResult { PlayStarted = 0, PlayEmptyMelody = 3, PlayNoOutput = 4 };

    // Plays through the workstation's sound card (ALSA).
    explicit TZorvDevJingle(QObject* parent = nullptr);
    explicit TZorvDevJingle(std::shared_ptr<ToneDevice> device, QObject* parent = nullptr);
    // Stops the tunes still playing.
    ~TZorvDevJingle() override;

    // 0 started, 3 empty melody, 4 no output chosen. Throws JingleError when no thread starts.
    int Play(const QString& melody);
    // 1 none, 2 automatic, 3 sound card, 4 speaker; false when the sound card was demanded and
    // is not there (the output is then none) or for another number.
    bool SetOutputMode(int mode);
    // "auto", "speaker", "soundcard", "none" in any case; any other text counts as "auto".
    bool SetOutputModeText(const QString& text);
    // 0..100; false and no change for other values.
    bool SetVolume(int percent);

    int outputMode() const { return m_mode; }
    int volume() const { return m_volume; }
    bool usesSpeaker() const { return m_speaker; }
    // Waits for the tunes started so far; for tests and shut-down, never for the screen.
    bool waitIdle(int timeoutMs);

private:
    struct PlayThread {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    bool openDevice();
    void reapFinished();

    std::shared_ptr<ToneDevice> m_device;
    int m_mode = OutputNone;
    int m_volume = 100;
    bool m_deviceOpen = false;
    bool m_speaker = false;
    std::stop_source m_stop;
    std::vector<PlayThread> m_threads;
};
