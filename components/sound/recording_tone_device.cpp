/*
 * Records the calls made to each sink as text, for tests to compare. A sink gathers entries in its
 * own list without locking and hands the list to the shared device on destruction, which is when
 * finished() first shows it. The device's flags, counters and results are guarded by one mutex,
 * and m_changed wakes threads waiting for a result or for the end of a hold.
 */
#include "components/sound/recording_tone_device.h"

#include <chrono>

class RecordingToneSink : public ToneSink {
public:
    RecordingToneSink(std::shared_ptr<RecordingToneDevice> device, std::stop_token stop)
        : m_device(std::move(device)), m_stop(std::move(stop))
    {
    }
    // A sink that received no call still reports an empty list and so counts as finished.
    ~RecordingToneSink() override { m_device->sinkDone(m_entries); }

    void programChange(int channel, int program) override
    {
        add(QStringLiteral("program %1 %2").arg(channel).arg(program));
    }
    void noteOn(int channel, int note, int velocity) override
    {
        add(QStringLiteral("on %1 %2 %3").arg(channel).arg(note).arg(velocity));
    }
    void noteOff(int channel, int note) override { add(QStringLiteral("off %1 %2").arg(channel).arg(note)); }
    void beep(int frequencyHz, int durationMs) override
    {
        add(QStringLiteral("beep %1 %2").arg(frequencyHz).arg(durationMs));
    }
    void wait(int durationMs) override { add(QStringLiteral("wait %1").arg(durationMs)); }

private:
    void add(const QString& entry)
    {
        // An empty list marks the first call, so a hold set later does not block a sink that has
        // already recorded something.
        if (m_entries.isEmpty())
            m_device->waitWhileHeld(m_stop);
        m_entries << entry;
    }

    std::shared_ptr<RecordingToneDevice> m_device;
    std::stop_token m_stop;
    QStringList m_entries;
};

void RecordingToneDevice::setAvailable(bool available)
{
    std::lock_guard lock(m_mutex);
    m_available = available;
}

int RecordingToneDevice::openCount() const
{
    std::lock_guard lock(m_mutex);
    return m_openCount;
}

void RecordingToneDevice::hold(bool held)
{
    {
        std::lock_guard lock(m_mutex);
        m_held = held;
    }
    m_changed.notify_all();
}

bool RecordingToneDevice::open()
{
    std::lock_guard lock(m_mutex);
    ++m_openCount;
    return m_available;
}

std::unique_ptr<ToneSink> RecordingToneDevice::createSink(std::stop_token stop)
{
    {
        std::lock_guard lock(m_mutex);
        ++m_started;
    }
    // The sink shares ownership, which keeps the device alive until the sink has reported. This
    // requires the device itself to be held by a shared_ptr.
    return std::make_unique<RecordingToneSink>(shared_from_this(), std::move(stop));
}

QList<QStringList> RecordingToneDevice::finished() const
{
    std::lock_guard lock(m_mutex);
    return m_finished;
}

int RecordingToneDevice::started() const
{
    std::lock_guard lock(m_mutex);
    return m_started;
}

bool RecordingToneDevice::waitFinished(int count, int timeoutMs) const
{
    std::unique_lock lock(m_mutex);
    // The condition is tested before waiting, so melodies that have already finished return true
    // at once.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_finished.size() >= count; });
}

void RecordingToneDevice::sinkDone(const QStringList& entries)
{
    {
        std::lock_guard lock(m_mutex);
        m_finished << entries;
    }
    m_changed.notify_all();
}

void RecordingToneDevice::waitWhileHeld(const std::stop_token& stop)
{
    std::unique_lock lock(m_mutex);
    // A stop request does not notify m_changed, so the wait runs in slices of 10 ms to notice it
    // soon.
    while (m_held && !stop.stop_requested())
        m_changed.wait_for(lock, std::chrono::milliseconds(10));
}
