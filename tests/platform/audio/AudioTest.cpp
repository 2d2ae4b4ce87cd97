// Generated tones, the listener, sources timed by real time, the journal of starts and the
// mixer.

#include "platform/audio/Audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"

using namespace fg;

namespace {

// Sign changes in samples[begin, end): twice the frequency times the length of a tone.
int crossings(const std::vector<float>& s, size_t begin, size_t end) {
    int n = 0;
    for (size_t i = begin + 1; i < end; ++i) {
        // Zero counts as not negative, so a swing through exactly 0, such as -0.1, 0, 0.1, is one
        // crossing and not two.
        if ((s[i - 1] < 0) != (s[i] < 0)) {
            ++n;
        }
    }
    return n;
}

double energy(const std::vector<float>& s, size_t begin, size_t end) {
    double e = 0;
    for (size_t i = begin; i < end; ++i) {
        // The cast comes before the product, so the squares are both formed and summed in double.
        e += static_cast<double>(s[i]) * s[i];
    }
    return e;
}

TEST(AudioClipTest, TonesHaveTheirLengthLevelAndPitch) {
    struct Case {
        ToneShape shape;
        float hz;
        float seconds;
        double firstHalfHz;
        double secondHalfHz;
    };
    // The last two columns are the pitch expected in each half. A jingle changes note midway: the
    // rising one goes from 523 to 784.5 Hz, the falling one from 392 to about 261 Hz.
    const Case cases[] = {
        {ToneShape::Sine, 440, 0.2f, 440, 440},
        {ToneShape::Square, 1000, 0.05f, 1000, 1000},
        {ToneShape::RisingJingle, 523, 0.6f, 523, 523 * 1.5},
        {ToneShape::FallingJingle, 392, 0.6f, 392, 392 / 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hz);
        AudioClip clip = AudioClip::tone("t", c.hz, c.seconds, c.shape);
        const auto& s = clip.samples();
        EXPECT_EQ(clip.sampleRate(), 44100);
        EXPECT_EQ(s.size(), static_cast<size_t>(std::lround(c.seconds * 44100.0)));
        EXPECT_NEAR(clip.duration(), c.seconds, 1e-4);
        // Compared by magnitude, so a peak on the negative side of the wave counts too.
        const float peak = std::abs(*std::max_element(
            s.begin(), s.end(), [](float a, float b) { return std::abs(a) < std::abs(b); }));
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(peak, 1.0f);
        EXPECT_LT(std::abs(s.front()), 0.01f) << "no click at the start";
        EXPECT_LT(std::abs(s.back()), 0.01f) << "no click at the end";
        const size_t half = s.size() / 2;
        const double halfSeconds = c.seconds / 2.0;
        // A tone crosses zero twice per period. For 440 Hz over 0.2 s, each half lasts 0.1 s and
        // should give 2 * 440 * 0.1 = 88 crossings; the margin of 3 absorbs a crossing lost or
        // gained at the edges of a half.
        EXPECT_NEAR(crossings(s, 0, half), 2 * c.firstHalfHz * halfSeconds, 3);
        EXPECT_NEAR(crossings(s, half, s.size()), 2 * c.secondHalfHz * halfSeconds, 3);
    }
}

TEST(AudioClipTest, SquareToneSitsAtItsTwoLevels) {
    AudioClip clip = AudioClip::tone("click", 1000, 0.05f, ToneShape::Square);
    const auto& s = clip.samples();
    int atLevel = 0;
    for (float v : s) {
        atLevel += std::abs(std::abs(v) - 0.5f) < 1e-6f ? 1 : 0;
    }
    // 0.05 s is 2205 samples, so at least 1654 of them must lie on +0.5 or -0.5, which leaves at
    // most 551 for the fades.
    EXPECT_GT(atLevel, static_cast<int>(s.size() * 3 / 4)) << "only the fades leave the levels";
}

TEST(AudioClipTest, NoiseBurstIsRepeatableAndDiesAway) {
    // Noise accepts a frequency of 0, which makes a sine tone empty in the table of invalid tones
    // below.
    AudioClip a = AudioClip::tone("boom", 0, 0.8f, ToneShape::Noise);
    AudioClip b = AudioClip::tone("boom", 0, 0.8f, ToneShape::Noise);
    const auto& s = a.samples();
    ASSERT_EQ(s.size(), 35280u);
    EXPECT_EQ(s, b.samples()) << "the same sound in every run";
    const size_t q = s.size() / 4;
    // The quarters are 8820 samples each, so four times the energy means the first has more than
    // twice the RMS level of the last.
    EXPECT_GT(energy(s, 0, q), 4 * energy(s, 3 * q, s.size()));
    // More than 882 crossings in 0.2 s: a steady tone would need over 2205 Hz to reach that.
    EXPECT_GT(crossings(s, 0, q), static_cast<int>(q / 10)) << "noise, not a tone";
}

TEST(AudioClipTest, InvalidTonesAreEmpty) {
    struct Case {
        float hz;
        float seconds;
        ToneShape shape;
    };
    // Each row breaks one rule: a length that is zero, negative or NaN, or a pitch that is zero,
    // negative, NaN or above half the sample rate (30000 against 22050 Hz). The noise row is
    // refused for its length alone, since noise may have a frequency of 0.
    const Case cases[] = {{440, 0, ToneShape::Sine},
                          {440, -1, ToneShape::Sine},
                          {440, NAN, ToneShape::Square},
                          {0, 0.2f, ToneShape::Sine},
                          {-5, 0.2f, ToneShape::Square},
                          {30000, 0.2f, ToneShape::Sine},
                          {NAN, 0.2f, ToneShape::RisingJingle},
                          {0, -1, ToneShape::Noise}};
    for (const Case& c : cases) {
        AudioClip clip = AudioClip::tone("bad", c.hz, c.seconds, c.shape);
        EXPECT_TRUE(clip.samples().empty()) << c.hz << " Hz, " << c.seconds << " s";
        EXPECT_EQ(clip.duration(), 0);
    }
    // A length that is too great is cut to the limit, not refused like the invalid ones above.
    EXPECT_NEAR(AudioClip::tone("long", 440, 1e9f, ToneShape::Sine).duration(),
                AudioClip::kMaxToneSeconds, 1e-3);
}

// An engine with one speaker object; frames of 1/16 s keep real time exact in binary.
class AudioTest : public ::testing::Test {
protected:
    static constexpr float kDt = 0.0625f;

    void SetUp() override {
        engine.log().setQuiet(true);
        speaker = engine.activeScene().createObject("speaker");
        source = speaker->addComponent<AudioSource>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.runFrame(kDt);
        }
    }
    AudioSystem& audio() { return engine.audio(); }

    Engine engine;
    // Both pointers are set in SetUp and never deleted by the fixture; a test that wants the
    // speaker gone asks the engine to destroy it.
    GameObject* speaker = nullptr;
    AudioSource* source = nullptr;
    // 0.25 s: four frames.
    AudioClip quarter{"quarter", std::vector<float>(11025, 0.25f)};
    // As long as quarter but a separate object, so journal records of the two can be told apart by
    // clip pointer.
    AudioClip other{"other", std::vector<float>(11025, 0.25f)};
};

TEST_F(AudioTest, ListenerVolumeIsClampedAndKeptAcrossSceneLoads) {
    struct Case {
        float in;
        float kept;
    };
    // NaN has to be stored as 0: a NaN kept as it is would fail the comparison, because it equals
    // nothing.
    for (Case c : {Case{0.5f, 0.5f}, Case{-1, 0}, Case{2, 1}, Case{NAN, 0}, Case{1, 1}}) {
        audio().setVolume(c.in);
        EXPECT_EQ(audio().volume(), c.kept) << c.in;
    }
    // A value that none of the cases above leaves behind, so a volume reset by the scene load
    // would show.
    audio().setVolume(0.25f);
    audio().setPaused(true);
    engine.addScene("Next", [](Scene& s) { s.createObject("thing"); });
    engine.loadScene("Next");
    frames(2);
    EXPECT_EQ(engine.activeScene().name(), "Next");
    EXPECT_EQ(audio().volume(), 0.25f);
    EXPECT_TRUE(audio().paused());
}

TEST_F(AudioTest, ClipPlaysForItsLengthOfRealTimeWhateverTheTimeScale) {
    struct Case {
        float timeScale;
        int framesAfter;
        bool playing;
    };
    // Three frames are 0.1875 s and the clip still plays; four are exactly 0.25 s and it has
    // ended, so the end itself no longer counts as playing. The same limits hold at time scale 0,
    // where scaled time stands still.
    const Case cases[] = {{1, 0, true}, {1, 3, true},  {1, 4, false},      {1, 9, false},
                          {0, 3, true}, {0, 4, false}, {0.0001f, 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << ", " << c.framesAfter);
        engine.setTimeScale(c.timeScale);
        source->clip = &quarter;
        source->play();
        frames(c.framesAfter);
        EXPECT_EQ(source->isPlaying(), c.playing);
        // The rows with 0 frames also require the field to be set by play() itself, not by the
        // next frame.
        EXPECT_EQ(source->playing, c.playing) << "the registered field follows";
        source->stop();
    }
}

TEST_F(AudioTest, OneShotsOverlayAndNeverStopAPlayingClip) {
    source->clip = &quarter;
    source->play();
    frames(2);
    // Starts at 0.125 s, when the clip has two frames left, so it outlasts the clip by two frames.
    source->playOneShot(&other, 0.5f);
    EXPECT_EQ(audio().voiceCount(), 2);
    frames(2);  // the clip ends; the one-shot, started later, plays on
    EXPECT_EQ(audio().voiceCount(), 1);
    // Only the one-shot is left by now, so isPlaying() covers one-shots as well as what play()
    // started.
    EXPECT_TRUE(source->isPlaying());
    source->playOneShot(&other);
    source->play();  // replaces only what play() started
    EXPECT_EQ(audio().voiceCount(), 3);
    // The voice of the previous play() gives way to the new one while both one-shots stay, so the
    // count remains 3.
    source->play();
    EXPECT_EQ(audio().voiceCount(), 3);
    // Unlike play(), stop() also ends the one-shots.
    source->stop();
    EXPECT_EQ(audio().voiceCount(), 0);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, LoopPlaysUntilStopped) {
    source->clip = &quarter;
    source->loop = true;
    source->play();
    // 40 frames are 2.5 s, ten times the clip's length.
    frames(40);
    EXPECT_TRUE(source->isPlaying());
    source->stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, EveryStartIsRecordedWithItsFrameEvenWhenSilent) {
    frames(1);
    source->playOneShot(&quarter);
    frames(1);
    // The first one-shot was started a frame earlier, so a query from this frame on must leave it
    // out.
    const uint64_t second = engine.time().frameCount;
    audio().setVolume(0);
    source->playOneShot(&other);
    audio().setVolume(1);
    audio().setPaused(true);
    // The last start is silent three times over, by the pause, the source volume and the clip's
    // quiet source, yet it must still be journalled.
    source->volume = 0;
    source->clip = &quarter;
    source->play();
    ASSERT_EQ(audio().played().size(), 3u);
    std::vector<PlayRecord> since = audio().playedSince(second);
    // The given frame is included: both starts made in it are returned, in the order they were
    // made.
    ASSERT_EQ(since.size(), 2u);
    EXPECT_EQ(since[0].clip, &other);
    EXPECT_EQ(since[0].clipName, "other");
    EXPECT_EQ(since[0].source.get(), source);
    EXPECT_EQ(since[0].frame, second);
    EXPECT_DOUBLE_EQ(since[0].realTime, 2 * kDt);
    EXPECT_EQ(since[1].clip, &quarter);
    EXPECT_TRUE(audio().startedSince(&quarter, second));
    EXPECT_TRUE(audio().startedSince(&other, second));
    // One frame later nothing matches, which fixes the lower bound of the query.
    EXPECT_FALSE(audio().startedSince(&other, second + 1));
    EXPECT_EQ(audio().playedSince(second + 1).size(), 0u);
    audio().clear();
    EXPECT_TRUE(audio().played().empty());
    EXPECT_TRUE(source->isPlaying()) << "clearing the journal stops nothing";
}

TEST_F(AudioTest, JournalKeepsTheLatestStarts) {
    // A clip without samples still gets a journal entry for each start, so the journal can be
    // filled without sounding anything.
    AudioClip tick("tick", {});
    for (size_t i = 0; i < AudioSystem::kMaxRecords + 5; ++i) {
        // Only the very last start uses the other clip. With five starts too many, finding it at
        // the back shows that the oldest entries are dropped and not the newest.
        source->playOneShot(i == AudioSystem::kMaxRecords + 4 ? &other : &tick);
    }
    EXPECT_EQ(audio().played().size(), AudioSystem::kMaxRecords);
    EXPECT_EQ(audio().played().back().clip, &other);
}

TEST_F(AudioTest, HiddenDisabledOrDestroyedSourcesFallSilent) {
    source->clip = &quarter;
    source->loop = true;
    source->playOnAwake = true;
    speaker->setActive(false);
    source->play();
    // Neither way of starting gets past the hidden object, and neither leaves a journal entry.
    source->playOneShot(&other);
    EXPECT_TRUE(audio().played().empty()) << "a hidden source does not play";
    speaker->setActive(true);
    EXPECT_TRUE(source->isPlaying()) << "play on awake, each time it is shown";
    // The single entry is the start made by showing the object; the two refused calls are not made
    // up for later.
    EXPECT_EQ(audio().played().size(), 1u);
    source->setEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    // Enabling the component triggers play on awake just as showing its object does.
    source->setEnabled(true);
    EXPECT_TRUE(source->isPlaying());
    engine.destroy(speaker);
    frames(1);
    // The clip loops and would never end by itself, so a count of 0 can only come from the
    // destruction.
    EXPECT_EQ(audio().voiceCount(), 0);
}

// Mixing a four-sample clip at 8 samples per second: easy numbers to follow.
class MixTest : public AudioTest {
protected:
    std::vector<float> mix(int n, int rate = 8) {
        // Filled with a value no mix can produce: the mixer has to overwrite the buffer, silence
        // included, and a sample that it skipped or added to would show.
        std::vector<float> out(static_cast<size_t>(n), -7.0f);
        audio().mix(out.data(), n, rate);
        return out;
    }
    AudioClip ramp{"ramp", {0.1f, 0.2f, 0.3f, 0.4f}, 8};
};

TEST_F(MixTest, GainIsListenerTimesSourceTimesOneShotScale) {
    struct Case {
        float listener;
        float sourceVolume;
        float scale;
        float firstSample;
    };
    // The gains multiply: 0.1 * 1 * 0.5 * 0.5 = 0.025. Source volume and scale are limited first,
    // so a volume of 3 acts as 1 and a scale of -2 as 0 instead of inverting the wave.
    const Case cases[] = {{1, 1, 1, 0.1f}, {0.5f, 1, 1, 0.05f}, {1, 0.5f, 0.5f, 0.025f},
                          {0, 1, 1, 0},    {1, 3, 1, 0.1f},     {1, 1, -2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.listener << " " << c.sourceVolume << " " << c.scale);
        audio().setVolume(c.listener);
        source->volume = c.sourceVolume;
        source->playOneShot(&ramp, c.scale);
        EXPECT_NEAR(mix(1)[0], c.firstSample, 1e-6);
        // Drops the three samples not yet mixed, which would otherwise add to the next case.
        source->stop();
    }
}

TEST_F(MixTest, PlaysTheClipOnceThenSilence) {
    source->playOneShot(&ramp);
    std::vector<float> first = mix(3);
    // Each voice keeps its position between calls; no frame runs here, so mixing alone moves it
    // on.
    std::vector<float> rest = mix(3);
    EXPECT_EQ(first, (std::vector<float>{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(rest, (std::vector<float>{0.4f, 0, 0})) << "continues where it stopped";
}

TEST_F(MixTest, OverlaidClipsAddUpAndClip) {
    AudioClip loud("loud", {0.8f, 0.8f, -0.8f, -0.8f}, 8);
    source->playOneShot(&ramp);
    source->playOneShot(&loud);
    source->playOneShot(&loud);
    std::vector<float> out = mix(4);
    // The sums are 1.7, 1.8, -1.3 and -1.2, each limited to the range -1 to 1.
    EXPECT_EQ(out, (std::vector<float>{1, 1, -1, -1}));
    source->stop();
    source->playOneShot(&ramp);
    // The same clip twice makes two voices with positions of their own, so each sample doubles.
    source->playOneShot(&ramp);
    out = mix(2);
    EXPECT_NEAR(out[0], 0.2f, 1e-6);
    EXPECT_NEAR(out[1], 0.4f, 1e-6);
}

TEST_F(MixTest, PauseIsSilenceWhileTheClipRunsOn) {
    source->playOneShot(&ramp);
    audio().setPaused(true);
    EXPECT_EQ(mix(2), (std::vector<float>{0, 0}));
    audio().setPaused(false);
    // The two silent samples used up 0.1 and 0.2, so the sound resumes at 0.3.
    EXPECT_EQ(mix(2), (std::vector<float>{0.3f, 0.4f}));
}

TEST_F(MixTest, LoopWrapsAndOtherRatesInterpolate) {
    source->clip = &ramp;
    source->loop = true;
    source->play();
    std::vector<float> looped = mix(6);
    EXPECT_EQ(looped, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.2f}));
    source->stop();
    source->playOneShot(&ramp);
    // At twice the clip's rate each output sample advances half a clip sample: positions 0, 0.5, 1
    // and 1.5, with 0.15 halfway between 0.1 and 0.2.
    std::vector<float> doubled = mix(4, 16);
    const float expected[] = {0.1f, 0.15f, 0.2f, 0.25f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(doubled[static_cast<size_t>(i)], expected[i], 1e-6) << i;
    }
}

TEST_F(MixTest, ClipsThatEndedInRealTimeAreNotMixed) {
    AudioClip longRamp("longRamp", std::vector<float>(8000, 0.5f), 8000);  // 1 s
    source->playOneShot(&longRamp);
    // The mixer has taken nothing yet, so by its own position the clip would still give 0.5; real
    // time decides that it is over.
    frames(16);  // 1 s of real time, nothing mixed meanwhile
    EXPECT_EQ(mix(2), (std::vector<float>{0, 0}));
}

}  // namespace
