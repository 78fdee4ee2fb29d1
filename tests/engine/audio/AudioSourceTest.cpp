// Audio sources on the null device: playback time, ends, loops, pitch, pause and pause-all, gains and roll-off
// as heard in the mixed output, and what becoming active or inactive does.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

// Longer than the tween tests' step: a 0.5 s clip at normal pitch lasts five frames.
constexpr float kDt = 0.1f;
constexpr int kClipRate = 22050;
constexpr float kLevel = 0.5f;  // every sample of the test clip

/// `seconds` of a constant level at 22050 Hz mono.
std::shared_ptr<AudioClip> Constant(float seconds, float level = kLevel) {
    // Because each sample has the same level, a mixed frame shows the gain directly, wherever in
    // the clip it was taken: 0.5 s gives 11025 equal samples.
    const auto frames = static_cast<size_t>(seconds * kClipRate);
    return std::make_shared<AudioClip>("tone", std::vector<float>(frames, level), 1, kClipRate);
}

// Audio state is static and outlives a test. A listener volume or a pause-all left behind would
// change what the next test hears, so it is reset on both sides.
class AudioSourceTest : public vs::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Audio::Reset();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Audio::Reset();
    }
    // The clip is set after the component has been added, so creating a source starts no sound and
    // the tests call Play themselves.
    AudioSource* MakeSource(const char* name, std::shared_ptr<const AudioClip> clip) {
        auto* s = SceneObject::Create(name)->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        return s;
    }
    // The cast is unchecked and holds only while the active device is the null device.
    static const NullAudioDevice& Null() { return static_cast<const NullAudioDevice&>(Audio::Device()); }
    /// The left and right level of the last mixed frame.
    static std::pair<float, float> Heard() {
        // Blocks are interleaved stereo, so the last two samples are the left and right of the
        // newest frame. A block too short to hold one reads as silence.
        const auto& b = Null().LastBlock();
        return b.size() >= 2 ? std::pair{b[b.size() - 2], b.back()} : std::pair{0.0f, 0.0f};
    }
    static void Frames(int n) { Engine::Frames(n, kDt); }
};

struct EndCase {
    const char* what;
    bool loop;
    float pitch;
    int framesPlaying;  // still playing after this many frames of 0.1 s
    int framesEnded;    // stopped after this many (0: never)
};

// At pitch 2 the clip lasts 0.25 s: it still plays after 0.2 s and has ended by 0.3 s. At pitch
// 0.5 it lasts 1 s, ending on frame 10. The looping case runs 3 s, six times its length.
TEST_F(AudioSourceTest, ANonLoopingSourceStopsAfterItsLength) {
    // A 0.5 s clip: at pitch p it lasts 0.5 / p seconds of unscaled time.
    const EndCase cases[] = {
        {"as recorded", false, 1, 4, 5},
        {"twice as fast", false, 2, 2, 3},
        {"half as fast", false, 0.5f, 9, 10},
        {"looping never ends", true, 1, 30, 0},
    };
    for (const EndCase& c : cases) {
        AudioSource* s = MakeSource(c.what, Constant(0.5f));
        s->loop = c.loop;
        s->SetPitch(c.pitch);
        s->Play();
        Frames(c.framesPlaying);
        EXPECT_TRUE(s->IsPlaying()) << c.what;
        if (c.framesEnded > 0) {
            // The first stretch of frames has already passed, so just the difference is run.
            Frames(c.framesEnded - c.framesPlaying);
            EXPECT_FALSE(s->IsPlaying()) << c.what;
        }
        // Keeps the looping source from playing on after its case.
        s->Stop();
    }
}

TEST_F(AudioSourceTest, PlaybackTimeFollowsUnscaledTime) {
    AudioSource* s = MakeSource("Steps", Constant(1.0f));
    s->Play();
    Frames(2);
    EXPECT_NEAR(s->Time(), 0.2f, 1e-4f);
    Time::SetTimeScale(0);  // the game is paused; sounds are not
    Frames(3);
    EXPECT_NEAR(s->Time(), 0.5f, 1e-4f);
    // A seek while playing takes effect at once: one frame later the place is 0.95 s, still inside
    // the 1 s clip, and the next frame passes the end.
    s->SetTime(0.85f);
    Frames(1);
    EXPECT_TRUE(s->IsPlaying());
    Frames(1);
    EXPECT_FALSE(s->IsPlaying());
}

// 0.2 s is played before the pause and the ten paused frames add none. After UnPause two frames
// reach 0.4 s, and the third ends the clip at 0.5 s.
TEST_F(AudioSourceTest, PauseHoldsThePlace) {
    AudioSource* s = MakeSource("Engine", Constant(0.5f));
    s->Play();
    Frames(2);
    s->Pause();
    // A paused source counts as not playing, so IsPaused is needed to tell it from a stopped one.
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(s->IsPaused());
    Frames(10);
    EXPECT_NEAR(s->Time(), 0.2f, 1e-4f);
    EXPECT_EQ(Heard().first, 0.0f);
    s->UnPause();
    Frames(2);
    EXPECT_TRUE(s->IsPlaying());
    Frames(1);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, PauseAllResumesExactlyWhatItPaused) {
    AudioSource* playing = MakeSource("Playing", Constant(5));
    AudioSource* pausedBefore = MakeSource("PausedBefore", Constant(5));
    AudioSource* stopped = MakeSource("Stopped", Constant(5));
    AudioSource* gone = MakeSource("Gone", Constant(5));
    SceneObject* hidden = SceneObject::Create("Hidden");
    auto* inactive = hidden->AddComponent<AudioSource>();
    inactive->clip = Constant(5);
    playing->Play();
    pausedBefore->Play();
    gone->Play();
    pausedBefore->Pause();
    hidden->SetActive(false);
    Frames(1);

    Audio::PauseAll();
    EXPECT_FALSE(playing->IsPlaying());
    // The two are `playing` and `gone`. The source paused by hand, the one never started and the
    // one on the hidden object are not counted, so ResumeAll leaves them alone.
    EXPECT_EQ(Audio::PausedByPauseAll(), 2);
    AudioSource* startedDuring = MakeSource("Click", Constant(5));
    startedDuring->Play();  // a sound started while everything is held is not part of it
    // A held source may be destroyed before the resume, and ResumeAll has to cope with its
    // absence.
    Destroy(&gone->Owner());
    Frames(3);
    // One frame ran before the pause; the three held frames add nothing.
    EXPECT_NEAR(playing->Time(), 0.1f, 1e-4f);

    Audio::ResumeAll();
    EXPECT_TRUE(playing->IsPlaying());
    EXPECT_TRUE(pausedBefore->IsPaused());
    EXPECT_FALSE(stopped->IsPlaying());
    EXPECT_FALSE(inactive->IsPlaying());
    EXPECT_TRUE(startedDuring->IsPlaying());
    EXPECT_EQ(Audio::PausedByPauseAll(), 0);
    Audio::ResumeAll();  // nothing held: nothing changes
    EXPECT_TRUE(pausedBefore->IsPaused());
}

TEST_F(AudioSourceTest, OutputIsScaledByVolumeGroupAndListener) {
    AudioSource* s = MakeSource("Shot", Constant(5));
    s->SetVolume(0.8f);
    auto master = std::make_shared<AudioMixerGroup>("Master", 0.5f);
    // Group volumes multiply up through the parent: 0.5 * 0.5 gives the 0.25 in the expected
    // value.
    s->outputAudioMixerGroup = std::make_shared<AudioMixerGroup>("Sounds", 0.5f, master);
    AudioListener::SetVolume(0.5f);
    s->Play();
    Frames(1);
    // Comes to 0.5 * 0.8 * 0.25 * 0.5 = 0.05, the same in both ears.
    const float expected = kLevel * 0.8f * 0.25f * 0.5f;
    EXPECT_NEAR(Heard().first, expected, 1e-6f);
    EXPECT_NEAR(Heard().second, expected, 1e-6f);

    s->SetVolume(2);  // clamped
    EXPECT_EQ(s->Volume(), 1.0f);
    s->SetVolume(-1);
    EXPECT_EQ(s->Volume(), 0.0f);
    AudioListener::SetVolume(3);
    EXPECT_EQ(AudioListener::Volume(), 1.0f);
    s->SetVolume(1);
    // Muting silences the output but does not stop playback, so the source still reports that it
    // is playing.
    s->mute = true;
    Frames(1);
    EXPECT_EQ(Heard().first, 0.0f);
    EXPECT_TRUE(s->IsPlaying());
}

TEST_F(AudioSourceTest, LinearRollOffFadesToSilenceAtMaxDistance) {
    SceneObject::Create("Ears")->AddComponent<AudioListener>();
    struct Case {
        float distance;  // straight ahead of the listener, so both ears hear the same
        float blend;
        float gain;      // 1 - blend + blend * (11 - d) / (11 - 1), with the fade 1 inside 1 m and 0 past 11 m
    };
    // One source serves the seven cases, one frame each, so its clip has to be longer than 0.7 s.
    AudioSource* s = MakeSource("Crunch", Constant(20));
    s->rolloffMode = AudioRolloffMode::Linear;
    s->minDistance = 1;
    s->maxDistance = 11;
    s->Play();
    // At 6 m the fade is (11 - 6) / 10 = 0.5, and with a blend of 0.5 the gain is 0.5 + 0.5 * 0.5
    // = 0.75. With a blend of 0 the distance has no effect, so 20 m is still heard in full.
    for (Case c : {Case{0.5f, 1, 1}, Case{6, 1, 0.5f}, Case{8.5f, 1, 0.25f}, Case{11, 1, 0}, Case{20, 1, 0},
                   Case{6, 0.5f, 0.75f}, Case{20, 0, 1}}) {
        s->spatialBlend = c.blend;
        s->GetTransform().SetPosition({0, 0, c.distance});
        // The new blend and position are heard once another block has been mixed.
        Frames(1);
        EXPECT_NEAR(Heard().first, kLevel * c.gain, 1e-5f) << c.distance << " " << c.blend;
        EXPECT_NEAR(Heard().second, kLevel * c.gain, 1e-5f) << c.distance << " " << c.blend;
    }
}

TEST_F(AudioSourceTest, AThreeDSourceIsHeardOnItsSide) {
    SceneObject::Create("Ears")->AddComponent<AudioListener>();
    AudioSource* s = MakeSource("Jetpack", Constant(20));
    s->spatialBlend = 1;
    s->rolloffMode = AudioRolloffMode::Linear;
    s->GetTransform().SetPosition({1, 0, 0});  // to the right, within the minimum distance
    s->Play();
    Frames(1);
    EXPECT_NEAR(Heard().first, 0.0f, 1e-6f);
    // Panned fully to one side, that ear gets sqrt(2) times the level, about 0.707 here. A source
    // straight ahead gives each ear a gain of 1, so the total power is the same in both places.
    EXPECT_NEAR(Heard().second, kLevel * std::sqrt(2.0f), 1e-5f);
}

TEST_F(AudioSourceTest, OneShotsLayerOverThePlayingClip) {
    AudioSource* s = MakeSource("Gun", Constant(5));
    s->loop = true;
    s->Play();
    // The second argument scales this one-shot alone and may exceed 1: 0.25 * 2 is added to the
    // looping 0.5, giving 1.0.
    s->PlayOneShot(Constant(0.3f, 0.25f), 2);
    Frames(1);
    EXPECT_NEAR(Heard().first, kLevel + 0.25f * 2, 1e-6f);
    s->Stop();
    // With the looping clip stopped, a one-shot by itself keeps IsPlaying true for its 0.3 s,
    // which is three frames.
    s->PlayOneShot(Constant(0.3f));
    Frames(2);
    EXPECT_TRUE(s->IsPlaying());
    Frames(1);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, ActivationStartsAndStopsTheSound) {
    // Objects in the template scene stay silent, even with a clip and play on awake. The copy made
    // by Instantiate is live and starts at once.
    SceneObject* t = SceneManager::TemplateScene().CreateObject("Burst");
    auto* templ = t->AddComponent<AudioSource>();
    templ->clip = Constant(1);
    SceneObject* copy = Instantiate(*t);
    auto* s = copy->GetComponent<AudioSource>();
    EXPECT_TRUE(s->IsPlaying());  // play on awake
    EXPECT_FALSE(templ->IsPlaying());
    Frames(2);
    // Deactivating stops the sound instead of pausing it: the 0.2 s already played is lost and
    // activation begins again at 0.
    copy->SetActive(false);
    EXPECT_FALSE(s->IsPlaying());
    copy->SetActive(true);
    EXPECT_NEAR(s->Time(), 0.0f, 1e-6f);  // starts over
    s->SetEnabled(false);
    // Set up before Play so that the refusal message is captured.
    Log::Capture log;
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(log.Contains("AudioSource on 'Burst(Clone)': cannot play while disabled or inactive"));
    // Neither the template's source nor the disabled copy is listed among the sources.
    EXPECT_EQ(Audio::Sources().size(), 0u);
}

}  // namespace
