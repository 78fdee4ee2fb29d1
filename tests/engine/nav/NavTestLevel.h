#pragma once
// Small hand-made levels for navigation tests: floors, walls and platforms as box sources, a world to build them
// into, and agents to walk on them.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavWorld.h"
#include "tests/support/EngineTest.h"

namespace vs::test {

/// A box source from its minimum and maximum corners.
inline engine::NavMeshBuildSource BoxFromTo(engine::Vector3 min, engine::Vector3 max) {
    return engine::NavMeshBuildSource::Box(max - min, engine::Matrix4x4::Translate((min + max) * 0.5f));
}

/// A 1 m thick floor whose top is at `y`, spanning x in [x0, x1] and z in [z0, z1].
inline engine::NavMeshBuildSource Floor(float x0, float z0, float x1, float z1, float y = 0.0f) {
    return BoxFromTo({x0, y - 1.0f, z0}, {x1, y, z1});
}

/// Horizontal distance.
inline float FlatDistance(engine::Vector3 a, engine::Vector3 b) {
    a.y = 0.0f;
    b.y = 0.0f;
    return engine::Vector3::Distance(a, b);
}

class NavTest : public EngineTest {
protected:
    engine::NavWorld* world = nullptr;
    engine::NavMeshBuildSettings settings;  ///< agent radius 0.5, 0.2 m voxels, 12.8 m tiles

    void SetUp() override {
        EngineTest::SetUp();
        world = &engine::SceneManager::ActiveScene().GetOrAddSystem<engine::NavWorld>();
        settings = world->Settings();
    }

    /// Builds `sources` into a new data set and adds it.
    std::shared_ptr<engine::NavMeshData> Build(const std::vector<engine::NavMeshBuildSource>& sources) {
        auto data = engine::NavMeshBuilder::BuildNavMeshData(settings, sources);
        EXPECT_TRUE(data && world->AddData(data));
        return data;
    }

    /// An agent object at `position` (the agent attaches when it is added).
    engine::NavMeshAgent* Spawn(engine::Vector3 position, const char* name = "agent") {
        engine::SceneObject* o = engine::SceneObject::Create(name);
        o->transform.SetPosition(position);
        return o->AddComponent<engine::NavMeshAgent>();
    }

    /// Runs 0.02 s frames until `done` holds or `seconds` passed; calls `each` after every frame. True if done.
    static bool RunUntil(const std::function<bool()>& done, float seconds,
                         const std::function<void()>& each = nullptr) {
        const int frames = static_cast<int>(seconds / 0.02f);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Step();
            if (each) each();
        }
        return done();
    }
};

}  // namespace vs::test
