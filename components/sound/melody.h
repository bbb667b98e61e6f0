#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// One note or rest of a melody as the player sounds it.
struct MelodyStep {
    int note = 0;       // 60 is middle C; 0 is a rest
    int durationMs = 0; // 0: the note is struck and not held
    int instrument = 0; // program number of the note
    int velocity = 0;   // 0..127
    int channel = 0;    // output channel; never 9 (percussion) or 15

    bool operator==(const MelodyStep&) const = default;
};

// Melody texts: tokens separated by commas or blanks, letters in either case.
//   n    a note (0..127; 0 is a rest)          Dn  duration in ms of the notes that follow
//   In   instrument of the notes that follow   Vn  velocity, scaled by the volume
//   an empty token is a rest; any other token ends the melody.
QStringList SplitMelody(const QString& melody);
// The notes and rests up to the end of the melody or the first token that ends it.
std::vector<MelodyStep> ParseMelody(const QString& melody, int volumePercent);

// Velocity of the first notes at a volume: volume x 127 / 100.
int StartVelocity(int volumePercent);
// Frequency in whole hertz; note 57 is 440 Hz, twelve notes make an octave.
int NoteFrequency(int note);
// Channel of the next note: 0..8, 10..14, then 0 again.
int NextMelodyChannel(int channel);
