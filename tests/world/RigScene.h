#pragma once
// A map scene for tests: a floor, the registry and the player rig with its HUD, built the way a scene function
// builds a map (everything wakes once the scene is complete).

#include "engine/core/Prefs.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "tests/support/EngineTest.h"
#include "world/player/MobsController.h"
#include "world/player/PlayerRig.h"

namespace vs::test {

class RigScene : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Prefs::DeleteAll();
        BeforeScene();
        PrepareOptions();
        engine::SceneManager::LoadNow("Map", [this](engine::Scene& scene) {
            engine::SceneObject* floor = scene.CreateObject("Ground");
            floor->tag = "ground";
            floor->transform.SetPosition({0, -0.5f, 0});
            floor->AddComponent<engine::BoxCollider>()->SetSize({100, 1, 100});
            registry = scene.CreateObject("MobsController")->AddComponent<MobsController>();
            options.registry = registry;
            rig = BuildPlayerRig(scene, options);
            BuildExtras(scene);
        });
    }
    void TearDown() override {
        engine::Prefs::DeleteAll();
        EngineTest::TearDown();
    }
    /// Services a test needs before the scene is built (screen, input, UI events).
    virtual void BeforeScene() {}
    /// Tests change the options here before the scene is built.
    virtual void PrepareOptions() { options.position = {2, 0, 3}; }
    /// Tests add objects of their own to the map here.
    virtual void BuildExtras(engine::Scene& /*scene*/) {}

    PlayerRigOptions options;
    MobsController* registry = nullptr;
    PlayerRig rig;
};

}  // namespace vs::test
