#pragma once
// Fixture for tests of the real map scenes: a fresh engine and preference store, the game's build list, and one
// map loaded and started.

#include <string>

#include "content/BuildList.h"
#include "engine/core/Objects.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Button.h"
#include "tests/support/EngineTest.h"

namespace vs::test {

class MapTest : public EngineTest {
protected:
    /// Loads the map scene `sceneName` from the game's build list and runs its first frame.
    void LoadMap(const std::string& sceneName) {
        engine::Prefs::DeleteAll();
        engine::SceneManager::SetBuildList(content::BuildList());
        ASSERT_TRUE(engine::SceneManager::LoadNow(engine::SceneManager::IndexOf(sceneName)));
        Step();
    }
    void TearDown() override {
        engine::Prefs::DeleteAll();
        EngineTest::TearDown();
    }
    /// The button (active or not) whose object has `name`, or nullptr.
    static engine::Button* ButtonNamed(const std::string& name) {
        for (engine::Button* b : engine::FindObjectsOfType<engine::Button>(true))
            if (b->Owner().name == name) return b;
        return nullptr;
    }
};

}  // namespace vs::test
