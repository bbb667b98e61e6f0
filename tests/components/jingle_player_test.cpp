/*
 * Runs the jingle component against a device that records each output call as a line of text, so
 * order, channels and durations can be compared as lists. Playing returns at once and the tune
 * runs on, which is why the tests wait for the device to report finished tunes before they read a
 * recording. The device is held by a shared pointer and can still be questioned after the
 * component is gone. The last test uses an ALSA device that cannot be opened.
 */
#include <gtest/gtest.h>

#include "components/sound/alsa_tone_device.h"
#include "components/sound/melody_player.h"
#include "components/sound/recording_tone_device.h"
#include "components/sound/zorv_dev_jingle.h"
#include "support/waiting.h"

namespace {

// Four notes lasting 75 + 75 + 75 + 200 = 425 ms.
const QString Rising = QStringLiteral("I11,D75,60,64,67,D200,72");

// What a sound card tune ends with: a pause of 250 ms, then a note-off on all sixteen channels,
// including those that melody steps skip.
QStringList closingNoteOffs()
{
    QStringList out{QStringLiteral("wait 250")};
    for (int ch = 0; ch < 16; ++ch)
        out << QStringLiteral("off %1 0").arg(ch);
    return out;
}

QStringList playOne(TZorvDevJingle& jingle, RecordingToneDevice& device, const QString& melody)
{
    // The number of recordings so far is also the index of the next one. waitFinished takes a
    // total and not an increase, hence before + 1.
    const int before = int(device.finished().size());
    EXPECT_EQ(jingle.Play(melody), TZorvDevJingle::PlayStarted);
    EXPECT_TRUE(device.waitFinished(before + 1, 5000));
    // value() returns an empty list when the tune did not arrive in time, so the caller's
    // comparison fails without reading past the end.
    return device.finished().value(before);
}

} // namespace

TEST(JinglePlayer, OutputChoice)
{
    auto device = std::make_shared<RecordingToneDevice>();
    TZorvDevJingle jingle(device);
    // Silent until the settings choose an output.
    EXPECT_EQ(jingle.outputMode(), TZorvDevJingle::OutputNone);
    EXPECT_EQ(jingle.Play(Rising), TZorvDevJingle::PlayNoOutput);
    EXPECT_EQ(jingle.volume(), 100);

    // The words are matched without regard to case.
    EXPECT_TRUE(jingle.SetOutputModeText(QStringLiteral("SoundCard")));
    EXPECT_EQ(jingle.outputMode(), TZorvDevJingle::OutputSoundCard);
    EXPECT_TRUE(jingle.SetOutputModeText(QStringLiteral("SPEAKER")));
    EXPECT_EQ(jingle.outputMode(), TZorvDevJingle::OutputSpeaker);
    EXPECT_TRUE(jingle.usesSpeaker());
    EXPECT_TRUE(jingle.SetOutputModeText(QStringLiteral("none")));
    EXPECT_EQ(jingle.outputMode(), TZorvDevJingle::OutputNone);
    EXPECT_TRUE(jingle.SetOutputModeText(QStringLiteral("lautsprecher"))); // unknown word: automatic
    EXPECT_EQ(jingle.outputMode(), TZorvDevJingle::OutputSoundCard);
    EXPECT_FALSE(jingle.usesSpeaker());
    EXPECT_EQ(device->openCount(), 1); // opened once, then kept
    // A number outside the known modes is refused and the current mode stays. This differs from an
    // unknown word, which is accepted as automatic.
    EXPECT_FALSE(jingle.SetOutputMode(5));
    EXPECT_EQ(jingle.outputMode(), TZorvDevJingle::OutputSoundCard);

    // 0 and 100 are the limits. The refused values are neither stored nor clamped, so the volume
    // is still 0 afterwards.
    EXPECT_TRUE(jingle.SetVolume(0));
    EXPECT_FALSE(jingle.SetVolume(101));
    EXPECT_FALSE(jingle.SetVolume(-1));
    EXPECT_EQ(jingle.volume(), 0);

    // Without a sound card: automatic falls back to the speaker, a demanded card to silence.
    auto none = std::make_shared<RecordingToneDevice>();
    none->setAvailable(false);
    TZorvDevJingle quiet(none);
    // Falling back still counts as success for the automatic choice. A demanded card that is
    // missing returns false and also drops the speaker chosen before, leaving no output.
    EXPECT_TRUE(quiet.SetOutputMode(TZorvDevJingle::OutputAuto));
    EXPECT_EQ(quiet.outputMode(), TZorvDevJingle::OutputSpeaker);
    EXPECT_TRUE(quiet.usesSpeaker());
    EXPECT_FALSE(quiet.SetOutputMode(TZorvDevJingle::OutputSoundCard));
    EXPECT_EQ(quiet.outputMode(), TZorvDevJingle::OutputNone);
    EXPECT_EQ(quiet.Play(Rising), TZorvDevJingle::PlayNoOutput);
}

TEST(JinglePlayer, SoundCardAndSpeakerGetTheNotesInOrder)
{
    auto device = std::make_shared<RecordingToneDevice>();
    TZorvDevJingle jingle(device);
    ASSERT_TRUE(jingle.SetOutputMode(TZorvDevJingle::OutputSoundCard));
    // Each note moves to the next channel, and its instrument must be set there before the note is
    // struck. The note is released after its duration and before the next one begins.
    QStringList expected{"program 0 11", "on 0 60 127", "wait 75",      "off 0 60",    "program 1 11", "on 1 64 127",
                         "wait 75",      "off 1 64",    "program 2 11", "on 2 67 127", "wait 75",      "off 2 67",
                         "program 3 11", "on 3 72 127", "wait 200",     "off 3 72"};
    EXPECT_EQ(playOne(jingle, *device, Rising), expected + closingNoteOffs());

    // A note without a duration is struck and not released; a bad token ends the tune.
    EXPECT_EQ(playOne(jingle, *device, QStringLiteral("60,X5,62")),
              QStringList({"program 0 0", "on 0 60 127"}) + closingNoteOffs());
    // The volume scales the velocity.
    ASSERT_TRUE(jingle.SetVolume(50));
    // 64 at half volume is 32. The rest of the recording is left out, as it does not depend on the
    // volume.
    EXPECT_EQ(playOne(jingle, *device, QStringLiteral("D10,V64,60")).mid(0, 2),
              QStringList({"program 0 0", "on 0 60 32"}));

    ASSERT_TRUE(jingle.SetOutputMode(TZorvDevJingle::OutputSpeaker));
    // A beep carries its own duration, so no separate wait or note-off follows it. The tune still
    // closes with the 250 ms pause.
    EXPECT_EQ(playOne(jingle, *device, Rising),
              QStringList({"beep 523 75", "beep 659 75", "beep 784 75", "beep 1047 200", "wait 250"}));
    // A rest cannot be a beep, so it becomes a plain wait of the same length.
    EXPECT_EQ(playOne(jingle, *device, QStringLiteral("D30,57,0,69")),
              QStringList({"beep 440 30", "wait 30", "beep 880 30", "wait 250"}));

    // An output is chosen at this point, so the result can only come from the text. Blanks alone
    // count as empty.
    EXPECT_EQ(jingle.Play(QString()), TZorvDevJingle::PlayEmptyMelody);
    EXPECT_EQ(jingle.Play(QStringLiteral("  ")), TZorvDevJingle::PlayEmptyMelody);
}

TEST(JinglePlayer, PlayNeverWaitsAndTunesOverlap)
{
    auto device = std::make_shared<RecordingToneDevice>();
    device->hold(true); // every tune hangs in its first note until released
    {
        // The inner block ends the component's life before the last check, while the device lives
        // on.
        TZorvDevJingle jingle(device);
        ASSERT_TRUE(jingle.SetOutputMode(TZorvDevJingle::OutputSoundCard));
        // Both calls come back while the first tune hangs in its first note, and both tunes play
        // at once: neither call waited for a tune.
        EXPECT_EQ(jingle.Play(Rising), TZorvDevJingle::PlayStarted);
        EXPECT_EQ(jingle.Play(QStringLiteral("I10,D200,71,D150,67")), TZorvDevJingle::PlayStarted);
        // Two started and none finished proves that the tunes overlap. Starting happens after Play
        // has returned, so the count has to be waited for.
        EXPECT_TRUE(WaitUntil([&device] { return device->started() == 2; }));
        // Must run into its 50 ms limit, since both tunes are still held.
        EXPECT_FALSE(jingle.waitIdle(50));
        EXPECT_TRUE(device->finished().isEmpty());

        device->hold(false);
        EXPECT_TRUE(device->waitFinished(2, 5000));
        EXPECT_TRUE(jingle.waitIdle(5000));

        // Destroying the component stops what still plays.
        device->hold(true);
        EXPECT_EQ(jingle.Play(Rising), TZorvDevJingle::PlayStarted);
    }
    // The device is still on hold, so the third tune can finish only because the destructor ended
    // it.
    EXPECT_TRUE(device->waitFinished(3, 5000));
}

TEST(JinglePlayer, MachineWithoutSoundStaysSilentAndQuick)
{
    // A device that cannot be opened: the choice falls back, tunes play to nothing at once.
    auto device = std::make_shared<AlsaToneDevice>("movanta_no_such_pcm");
    EXPECT_FALSE(device->open());
    auto sink = device->createSink({});
    // The sink is dereferenced on the next line, so a null pointer has to stop the test here.
    ASSERT_NE(sink, nullptr);
    PlayMelody(Rising, 100, false, *sink);

    TZorvDevJingle jingle(device);
    EXPECT_TRUE(jingle.SetOutputMode(TZorvDevJingle::OutputAuto));
    EXPECT_EQ(jingle.outputMode(), TZorvDevJingle::OutputSpeaker);
    // The fallback chose the speaker, so Play reports a start even though nothing can be heard.
    EXPECT_EQ(jingle.Play(Rising), TZorvDevJingle::PlayStarted);
    // Two seconds would be enough even for the full length of 425 ms plus the closing 250 ms.
    EXPECT_TRUE(jingle.waitIdle(2000));
}
