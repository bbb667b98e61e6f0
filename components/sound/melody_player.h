#pragma once

#include <QStringList>

#include <stop_token>

class ToneSink;

// Plays a melody text to its end (or the first token that ends it) on the calling thread:
// through the speaker as beeps, otherwise as program changes, notes and note-offs; then a
// 250 ms pause and, for the sound card, a note-off on each of the 16 channels.
void PlayMelody(const QString& melody, int volumePercent, bool speaker, ToneSink& sink, std::stop_token stop = {});
