#pragma once

#include <QList>
#include <QStringList>

#include <condition_variable>
#include <memory>
#include <mutex>

#include "components/sound/tone_sink.h"

// A sound output for tests: each melody's sink writes down what it was told, in order,
// without sounding or waiting. Entries: "program <ch> <prog>", "on <ch> <note> <vel>",
// "off <ch> <note>", "beep <hz> <ms>", "wait <ms>". Thread-safe.
class RecordingToneDevice : public ToneDevice, public std::enable_shared_from_this<RecordingToneDevice> {
public:
    // Whether open() finds a sound card.
    void setAvailable(bool available);
    int openCount() const;

    // While held, every sink blocks in its first call: a test can see melodies still playing.
    void hold(bool held);

    bool open() override;
    std::unique_ptr<ToneSink> createSink(std::stop_token stop) override;

    // The melodies whose sinks are done, in the order they finished.
    QList<QStringList> finished() const;
    int started() const;
    // Waits until `count` melodies have finished; false on timeout.
    bool waitFinished(int count, int timeoutMs) const;

private:
    friend class RecordingToneSink;
    void sinkDone(const QStringList& entries);
    void waitWhileHeld(const std::stop_token& stop);

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    bool m_available = true;
    bool m_held = false;
    int m_openCount = 0;
    int m_started = 0;
    QList<QStringList> m_finished;
};
