// The SDL output opened on SDL's dummy driver: it opens, takes mixed frames without overfilling its queue, and
// closes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlAudioDevice.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

class SdlAudioDeviceTest : public vs::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        setenv("SDL_AUDIODRIVER", "dummy", 1);  // no sound card needed, and none played to
    }
    void TearDown() override {
        EngineTest::TearDown();
        Audio::Reset();
    }
};

TEST_F(SdlAudioDeviceTest, MixesIntoSdlsQueue) {
    std::string error;
    auto device = SdlAudioDevice::Open({44100, 0.05f}, error);
    ASSERT_NE(device, nullptr) << error;
    EXPECT_EQ(device->SampleRate(), 44100);
    const int target = device->TargetFrames();
    EXPECT_EQ(target, 2205);
    SdlAudioDevice* raw = device.get();
    Audio::SetDevice(std::move(device));

    auto* s = SceneObject::Create("Beep")->AddComponent<AudioSource>();
    s->clip = std::make_shared<AudioClip>("beep", std::vector<float>(22050, 0.25f), 1, 22050);
    s->loop = true;
    s->Play();
    Engine::Frames(3, 1.0f / 60);
    EXPECT_LE(raw->QueuedFrames(), target);
    EXPECT_GT(s->Time(), 0.0f);
    EXPECT_TRUE(s->IsPlaying());
    Audio::SetDevice(nullptr);  // closes the SDL device
    EXPECT_STREQ(Audio::Device().Name(), "null");
}

}  // namespace
