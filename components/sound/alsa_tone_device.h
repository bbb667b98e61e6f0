#pragma once

#include <QByteArray>

#include "components/sound/tone_sink.h"

// The sound card through ALSA's PCM output, the notes made by the software synthesiser.
// Where the device cannot be opened every sink is silent; nothing reports an error.
class AlsaToneDevice : public ToneDevice {
public:
    explicit AlsaToneDevice(QByteArray pcmName = "default");

    bool open() override;
    std::unique_ptr<ToneSink> createSink(std::stop_token stop) override;

private:
    QByteArray m_pcmName;
};
