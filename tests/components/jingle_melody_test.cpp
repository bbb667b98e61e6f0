/*
 * Tests the path from a melody text to sound in three separate parts: parsing the text into steps,
 * turning note numbers into speaker frequencies, and synthesising samples. Parsed steps are
 * flattened into short strings so that a whole tune can be compared in one go. The synthesiser is
 * judged by the loudness of its buffers and not by exact samples, which leaves its waveform free
 * to change.
 */
#include <gtest/gtest.h>

#include "components/sound/melody.h"
#include "components/sound/tone_synth.h"

namespace {

// "note:duration:instrument:velocity@channel" per step.
QStringList steps(const QString& melody, int volume)
{
    // The list stays empty when parsing yields no step.
    QStringList out;
    for (const MelodyStep& s : ParseMelody(melody, volume))
        out << QStringLiteral("%1:%2:%3:%4@%5")
                   .arg(s.note)
                   .arg(s.durationMs)
                   .arg(s.instrument)
                   .arg(s.velocity)
                   .arg(s.channel);
    return out;
}

} // namespace

TEST(JingleMelody, MelodyTextsGiveTheirNotes)
{
    struct Case {
        const char* melody;
        int volume;
        QStringList expected;
    };
    // I, D and V set values that hold for the following notes until changed; without them a note
    // gets instrument 0, duration 0 and velocity 127. Velocity is scaled by the volume in percent
    // and cut to a whole number: 127 * 50 / 100 gives 63. V300 is limited to 127, but a note of
    // 128 ends the tune. Steps before a bad token are kept.
    const Case cases[] = {
        // The tunes the program plays.
        {"I11,D75,60,64,67,D200,72", 100, {"60:75:11:127@0", "64:75:11:127@1", "67:75:11:127@2", "72:200:11:127@3"}},
        {"I11,D75,72,67,64,D200,60,0",
         100,
         {"72:75:11:127@0", "67:75:11:127@1", "64:75:11:127@2", "60:200:11:127@3", "0:200:11:127@4"}},
        {"I10,D200,71,D150,67", 100, {"71:200:10:127@0", "67:150:10:127@1"}},
        {"I11,D100,60,57", 100, {"60:100:11:127@0", "57:100:11:127@1"}},
        // Velocity follows the volume.
        {"60", 50, {"60:0:0:63@0"}},
        {"V64,60", 50, {"60:0:0:32@0"}},
        {"V300,60", 100, {"60:0:0:127@0"}},
        {"V100,60", 0, {"60:0:0:0@0"}},
        // Letters in either case; blanks separate like commas.
        {"i11,d75,v100,60", 100, {"60:75:11:100@0"}},
        {"D50 60 62", 100, {"60:50:0:127@0", "62:50:0:127@1"}},
        {"D50, 60 ,62", 100, {"60:50:0:127@0", "62:50:0:127@1"}},
        // Empty tokens are rests, also a trailing comma.
        {"D50,60,,62,", 100, {"60:50:0:127@0", "0:50:0:127@1", "62:50:0:127@2", "0:50:0:127@3"}},
        // A token that is not understood ends the melody there.
        {"D50,60,X5,62", 100, {"60:50:0:127@0"}},
        {"D50,60,D7x,62", 100, {"60:50:0:127@0"}},
        {"D50,60,D-5,62", 100, {"60:50:0:127@0"}},
        {"D50,60,I,62", 100, {"60:50:0:127@0"}},
        {"D50,60,6.5,62", 100, {"60:50:0:127@0"}},
        {"D50,60,128,62", 100, {"60:50:0:127@0"}},
        {"I200,60", 100, {}},
        {"", 100, {}},
        {"   ", 100, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(steps(QString::fromUtf8(c.melody), c.volume), c.expected) << c.melody;
}

TEST(JingleMelody, ChannelsSkipPercussionAndWrap)
{
    // Sixteen notes are enough to pass the end of the channel cycle. Channel 9, counted from zero,
    // is percussion in General MIDI; after 14 the count returns to 0, so a cycle has 14 channels.
    QStringList notes;
    for (int i = 0; i < 16; ++i)
        notes << QString::number(60 + i);
    std::vector<int> channels;
    for (const auto& s : ParseMelody(notes.join(u','), 100))
        channels.push_back(s.channel);
    EXPECT_EQ(channels, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 0, 1}));

    const auto alarm =
        ParseMelody(QStringLiteral("I11,D25,57,69,57,69,57,D200,0,D25,69,57,69,57,69,D200,0,D25,57,69,57,69,57"), 100);
    // The size must be right before fixed positions are read. Rests take a channel too: the rest
    // at index 5 has channel 5, and index 16 has 16 - 14 = 2.
    ASSERT_EQ(alarm.size(), 17u);
    EXPECT_EQ(alarm[5], (MelodyStep{0, 200, 11, 127, 5}));
    EXPECT_EQ(alarm[16], (MelodyStep{57, 25, 11, 127, 2}));
}

TEST(JingleMelody, SpeakerFrequencies)
{
    // Note 57 is the 440 Hz reference here, and twelve notes double the frequency. Results are
    // rounded: note 72 is 440 * 2^(15/12) = 1046.5, expected as 1047.
    const std::pair<int, int> table[] = {{57, 440}, {69, 880}, {60, 523}, {64, 659}, {67, 784}, {72, 1047}, {45, 220}};
    for (const auto& [note, hz] : table)
        EXPECT_EQ(NoteFrequency(note), hz) << note;
}

TEST(JingleMelody, SynthesiserSoundsAndFadesOut)
{
    ToneSynth synth(22050);
    // 2205 samples at 22050 Hz are 100 ms of sound.
    std::vector<int16_t> buffer(2205);
    auto peak = [&] {
        int p = 0;
        for (int16_t s : buffer)
            p = std::max(p, std::abs(int(s)));
        return p;
    };
    synth.programChange(0, 11);
    synth.noteOn(0, 60, 127);
    synth.render(buffer.data(), int(buffer.size()));
    EXPECT_GT(peak(), 1000);
    synth.noteOff(0, 60);
    // Ten buffers give the released note one second to fade. Each overwrites the one before, so
    // the peak below is that of the last 100 ms.
    for (int i = 0; i < 10; ++i)
        synth.render(buffer.data(), int(buffer.size()));
    EXPECT_TRUE(synth.isSilent());
    EXPECT_EQ(peak(), 0);

    synth.startBeep(440);
    synth.render(buffer.data(), int(buffer.size()));
    EXPECT_GT(peak(), 1000);
    synth.stopBeep();
    // Sound ends while rendering, so a buffer has to be drawn after the stop before silence can be
    // expected.
    synth.render(buffer.data(), int(buffer.size()));
    EXPECT_TRUE(synth.isSilent());
}
