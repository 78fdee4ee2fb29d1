// The Shardel sound manager: one instance across scene loads, the three plays and what they give the source,
// ignoreExisting, Stop with and without auth, pruning once a clip has played, the questions, unknown names, and
// the destruction sound of a removal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioRolloffMode.h"
#include "engine/core/Objects.h"
#include "tests/voxel/shardel/EffectsFixture.h"

namespace {

using engine::AudioSource;
using engine::Vector3;
using Shardel::Sound;
using Shardel::SoundManager;

class SoundManagerTest : public vs::test::EffectsTest {
protected:
    /// The live sources of `sound`, by their objects.
    static std::vector<AudioSource*> Live(const Sound& sound) {
        std::vector<AudioSource*> out;
        for (const auto& ref : sound.source)
            if (AudioSource* s = ref.Get(); s && !s->Owner().IsBeingDestroyed()) out.push_back(s);
        return out;
    }
    static std::vector<engine::SceneObject*> Children(const SoundManager& m) {
        std::vector<engine::SceneObject*> out;
        for (engine::Transform* t : m.GetTransform().Children())
            if (!t->Owner().IsBeingDestroyed()) out.push_back(&t->Owner());
        return out;
    }
};

TEST_F(SoundManagerTest, OneInstanceKeptAcrossLoads) {
    SoundManager* first = Manager({MakeSound("Beep", 0.2f)});
    EXPECT_EQ(SoundManager::instance.Get(), first);
    EXPECT_EQ(first->Owner().GetScene(), &engine::SceneManager::KeptScene());

    engine::SceneManager::LoadNow("Next", nullptr);
    Step();
    ASSERT_EQ(SoundManager::instance.Get(), first) << "the manager outlives the load";
    const engine::Ref<engine::SceneObject> copy(&Manager({}, "Second Manager")->Owner());
    Step();
    EXPECT_TRUE(copy.IsNone()) << "a later copy removes its own object";
    EXPECT_EQ(SoundManager::instance.Get(), first);

    engine::DestroyImmediate(&first->Owner());
    EXPECT_TRUE(SoundManager::instance.IsNone());
    SoundManager* next = Manager({});
    EXPECT_EQ(SoundManager::instance.Get(), next) << "a manager made after the instance went takes its place";
}

// Plays of one sound in one frame: each makes its own source object unless ignoreExisting is false and one lives.
struct OverlapCase {
    const char* name;
    int form;             // 2, 3 or 6 arguments
    bool ignoreExisting;  // for the forms that take it
    int sources;          // after two plays
};

void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }

class SoundOverlap : public SoundManagerTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(SoundOverlap, TwoPlaysInOneFrame) {
    const OverlapCase& c = GetParam();
    SoundManager* m = Manager({MakeSound("Beep", 0.5f)});
    for (int k = 0; k < 2; ++k) {
        if (c.form == 2) m->Play("Beep", "Game");
        if (c.form == 3) m->Play("Beep", "Game", c.ignoreExisting);
        if (c.form == 6) m->Play("Beep", "Game", c.ignoreExisting, Vector3(1, 2, 3), true, 1);
    }
    EXPECT_EQ(Live(m->sounds[0]).size(), static_cast<size_t>(c.sources));
    EXPECT_EQ(m->sounds[0].source.size(), static_cast<size_t>(c.sources));
    const auto children = Children(*m);
    ASSERT_EQ(children.size(), static_cast<size_t>(c.sources));
    for (engine::SceneObject* child : children) {
        EXPECT_EQ(child->name, "Beep source");
        EXPECT_TRUE(child->GetComponent<AudioSource>()->IsPlaying());
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, SoundOverlap,
                         ::testing::Values(OverlapCase{"Plain", 2, true, 2}, OverlapCase{"IgnoreExisting", 3, true, 2},
                                           OverlapCase{"KeepExisting", 3, false, 1},
                                           OverlapCase{"PositionalIgnoreExisting", 6, true, 2},
                                           OverlapCase{"PositionalKeepExisting", 6, false, 1}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(SoundManagerTest, SourceTakesTheSoundsSettings) {
    Sound sound = MakeSound("Boom", 0.5f, 0.6f);
    sound.pitch = 1.2f;
    sound.pitchRandomize = 0.1f;
    sound.maxDis = 25;
    sound.use3Daudio = true;
    sound.group = std::make_shared<engine::AudioMixerGroup>("Sounds");
    SoundManager* m = Manager({sound});
    m->GetTransform().SetPosition(Vector3(10, 0, 0));

    m->Play("Boom", "a");
    AudioSource* plain = Live(m->sounds[0]).back();
    EXPECT_EQ(plain->GetTransform().LocalPosition(), Vector3::zero);
    EXPECT_FLOAT_EQ(plain->Volume(), 0.6f);
    EXPECT_FLOAT_EQ(plain->Pitch(), 1.2f) << "only the positional play randomises";
    EXPECT_FLOAT_EQ(plain->spatialBlend, 0) << "only the positional play is spatial";
    EXPECT_EQ(plain->clip, m->sounds[0].clip);
    EXPECT_EQ(plain->outputAudioMixerGroup, sound.group);
    EXPECT_EQ(plain->rolloffMode, engine::AudioRolloffMode::Linear);
    EXPECT_FLOAT_EQ(plain->maxDistance, 25);
    EXPECT_FALSE(plain->loop);

    float lowest = 9, highest = 0;
    for (int k = 0; k < 200; ++k) {
        m->Play("Boom", "b", true, Vector3(4, 5, 6), true, 0.5f);
        AudioSource* s = Live(m->sounds[0]).back();
        ASSERT_LT((s->GetTransform().Position() - Vector3(4, 5, 6)).Magnitude(), 1e-5f);
        ASSERT_FLOAT_EQ(s->Volume(), 0.3f);
        ASSERT_FLOAT_EQ(s->spatialBlend, 1);
        lowest = std::min(lowest, s->Pitch());
        highest = std::max(highest, s->Pitch());
    }
    EXPECT_GE(lowest, 1.1f - 1e-5f);
    EXPECT_LE(highest, 1.3f + 1e-5f);
    EXPECT_GT(highest - lowest, 0.15f) << "pitches spread over the range";
    m->Play("Boom", "c", true, Vector3(4, 5, 6), false, 1);
    EXPECT_FLOAT_EQ(Live(m->sounds[0]).back()->Pitch(), 1.2f);
    EXPECT_EQ(m->sounds[0].auth, "c");
}

// A non-looping source lives for its clip's length plus 0.1 s; the list keeps it until the next question prunes
// it. A looping one lives until stopped.
TEST_F(SoundManagerTest, SourcesGoAfterTheirClipAndArePruned) {
    Sound loop = MakeSound("Hum", 0.2f);
    loop.loop = true;
    SoundManager* m = Manager({MakeSound("Beep", 0.5f), loop});
    m->Play("Beep", "Game");
    m->Play("Hum", "Game");
    Step(28);  // 0.56 s: the clip has ended, its object not yet gone
    EXPECT_TRUE(m->IsPlaying("Beep"));
    EXPECT_FALSE(Live(m->sounds[0])[0]->IsPlaying()) << "the source itself stopped at the clip's end";
    Step(5);   // 0.66 s
    EXPECT_EQ(m->sounds[0].source.size(), 1u) << "destroyed sources stay listed until pruned";
    EXPECT_FALSE(m->IsPlaying("Beep"));
    EXPECT_TRUE(m->sounds[0].source.empty());
    EXPECT_TRUE(m->IsPlaying("Hum"));
    Step(50);
    EXPECT_TRUE(m->IsPlaying("Hum"));
    m->Stop("Hum");
    EXPECT_FALSE(m->IsPlaying("Hum"));
    Step();
    EXPECT_TRUE(Children(*m).empty());
}

TEST_F(SoundManagerTest, StopWithAuthActsOnlyForTheLastPlaysAuth) {
    SoundManager* m = Manager({MakeSound("Beep", 2)});
    m->Play("Beep", "Game");
    m->Play("Beep", "Game");
    m->Stop("Beep", "Player");
    EXPECT_EQ(Live(m->sounds[0]).size(), 2u);
    m->Stop("Beep", "Game");
    EXPECT_FALSE(m->IsPlaying("Beep"));
    Step();
    EXPECT_TRUE(Children(*m).empty()) << "stopped sources are destroyed";

    m->Play("Beep", "Game");
    m->Play("Beep", "Player");
    m->Stop("Beep", "Game");
    EXPECT_EQ(Live(m->sounds[0]).size(), 2u) << "the last play came with another auth";
    m->Stop("Beep");
    EXPECT_FALSE(m->IsPlaying("Beep"));
}

// An unknown name is warned about and changes nothing; in a list of names it is skipped and the others still
// answer.
TEST_F(SoundManagerTest, UnknownNames) {
    SoundManager* m = Manager({MakeSound("Beep", 1), MakeSound("Boom", 1)});
    engine::Log::Capture log;
    m->Play("Nope", "Game");
    m->Play("Nope", "Game", true, Vector3::zero, true, 1);
    m->Stop("Nope");
    EXPECT_FALSE(m->IsPlaying("Nope"));
    EXPECT_EQ(log.Count("Sound whit name Nope not found!"), 4);
    EXPECT_TRUE(Children(*m).empty());

    const std::vector<std::string> names{"Nope", "Boom"};
    log.Clear();
    EXPECT_FALSE(m->IsPlayingArray(names));
    m->Play("Boom", "Game");
    EXPECT_TRUE(m->IsPlayingArray(names)) << "an unknown name does not hide a playing sound";
    EXPECT_EQ(log.Count("Sound whit name Nope not found!"), 2);
    EXPECT_TRUE(m->IsPlayingArray(std::vector<std::string>{"Beep", "Boom"}));
    EXPECT_FALSE(m->IsPlayingArray(std::vector<std::string>{"Beep"}));
    EXPECT_FALSE(m->IsPlayingArray(std::vector<std::string>{}));
}

// A removal plays one of its object's destruction sounds at the hit with auth "Game", volume scaled by strength /
// soundVolumeScale kept within [0.1, 2] (0.7 / 100 gives 0.1), pitch drawn around the sound's pitch; two removals
// in one frame overlap.
TEST_F(SoundManagerTest, RemovalsPlayTheirDestructionSound) {
    Sound destruction = MakeSound("Destruction1", 0.4f, 0.5f);
    destruction.pitchRandomize = 0.2f;
    SoundManager* m = Manager({destruction});
    WriteVox("wall.vox", {vs::test::Box(6, 6, 6)});
    Shardel::VoxelObject* v = Load("Wall", "wall.vox");
    ASSERT_EQ(v->destructionSS->collisionClip, std::vector<std::string>{"Destruction1"});
    const Vector3 hit = v->MeshSpace().TransformPoint(Vector3(1, 1, 1));
    v->ComputeCollision(0.7f, hit, Vector3::up, -1);
    v->ComputeCollision(300, hit, Vector3::up, -1);
    const auto sources = Live(m->sounds[0]);
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(m->sounds[0].auth, "Game");
    EXPECT_FLOAT_EQ(sources[0]->Volume(), 0.5f * 0.1f);
    EXPECT_FLOAT_EQ(sources[1]->Volume(), 1.0f) << "scale 2 of 0.5, within the source's range";
    for (AudioSource* s : sources) {
        EXPECT_LT((s->GetTransform().Position() - hit).Magnitude(), 1e-4f);
        EXPECT_GE(s->Pitch(), 0.8f - 1e-5f);
        EXPECT_LE(s->Pitch(), 1.2f + 1e-5f);
    }
}

}  // namespace
