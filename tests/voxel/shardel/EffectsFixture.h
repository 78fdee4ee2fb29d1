#pragma once
// Fixture for the contact forwarder, the voxel effects and the sound manager: the voxel object fixture with the
// game's own services installed (sound manager, contact forwarder), and a loader for destructible objects.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "tests/voxel/shardel/ShardelFixture.h"
#include "voxel/shardel/ShardelHooks.h"
#include "voxel/shardel/SoundManager.h"
#include "voxel/shardel/VoxelObject.h"

namespace vs::test {

class EffectsTest : public ShardelTest {
protected:
    void SetUp() override {
        ShardelTest::SetUp();
        Shardel::ShardelHooks::Get() = Shardel::ShardelHooks::Defaults();
    }

    /// A loaded, meshed, destructible object on model `file`, removing voxels one by one without frame waits.
    Shardel::VoxelObject* Load(const std::string& name, const std::string& file,
                               const std::function<void(Shardel::VoxelObject&)>& setup = nullptr,
                               engine::Transform* parent = nullptr) {
        Shardel::VoxelObject* v = Spawn(
            name, file,
            [&](Shardel::VoxelObject& o) {
                o.destructible = true;
                o.destructionType = Shardel::VoxelObject::DestructionType::PassiveVoxelRemoval;
                o.delayRecalculation = false;
                if (setup) setup(o);
            },
            parent);
        Step();
        EXPECT_TRUE(StepUntilMeshed(*v)) << name;
        return v;
    }

    /// A silent clip of `seconds`.
    static std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds) {
        const int rate = 1000;
        return std::make_shared<engine::AudioClip>(name, std::vector<float>(static_cast<size_t>(seconds * rate)), 1, rate);
    }
    /// A sound record with audible defaults.
    static Shardel::Sound MakeSound(const std::string& name, float seconds, float volume = 0.8f) {
        Shardel::Sound s;
        s.name = name;
        s.clip = Clip(name, seconds);
        s.volume = volume;
        s.pitch = 1;
        s.maxDis = 40;
        return s;
    }
    /// A sound manager on a new object, knowing `sounds`.
    static Shardel::SoundManager* Manager(std::vector<Shardel::Sound> sounds, const std::string& name = "Sound Manager") {
        engine::SceneObject* object = engine::SceneObject::Create(name);
        object->SetActive(false);
        auto* manager = object->AddComponent<Shardel::SoundManager>();
        manager->sounds = std::move(sounds);
        object->SetActive(true);
        return manager;
    }
};

}  // namespace vs::test
